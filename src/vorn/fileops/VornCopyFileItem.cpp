/*
 * Holds the source and destination path of one job entry, turning a null destination pointer into
 * an empty string, and logs the pair when debug logging is on.
 */
#include "vorn/fileops/VornCopyFileItem.h"

#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

VornCopyFileItem::VornCopyFileItem(const GString& srcPath, const GString* dstPath)
    : srcPath(srcPath), dstPath(dstPath != nullptr ? *dstPath : GString::Empty)
{
  if (GLog::Filter(GLog::DEBUG))
    GLog::Log(nullptr, this, __FILE__, __LINE__, "VornCopyFileItem::VornCopyFileItem()",
              GString("srcPath=\"%s\", dstPath=\"%s\"", GVArgs(this->srcPath).add(this->dstPath)));
}

VornCopyFileItem::~VornCopyFileItem() = default;
