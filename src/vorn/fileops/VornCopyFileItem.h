#ifndef VORNCOPYFILEITEM_H
#define VORNCOPYFILEITEM_H

#include "quor/primitives/GString.h"

// One file or directory of a copy, move or delete job, or of the size count
// before one: its full source path and, for a copy or move, its full
// destination path (empty until the job has one).
class VornCopyFileItem : public GObject
{
private:
  GString srcPath;
  GString dstPath;

public:
  VornCopyFileItem(const GString& srcPath, const GString* dstPath);
  virtual ~VornCopyFileItem() override;

  const GString& getSourcePath() const { return srcPath; }
  const GString& getDestPath() const { return dstPath; }
  void setDestPath(const GString& path) { dstPath = path; }
};

#endif
