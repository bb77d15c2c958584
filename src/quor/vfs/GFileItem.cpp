/*
 * Moves one directory entry between the system's find and status records and a GFileItem. An item
 * is filled from a path search, from a find buffer handed in by a directory walk, or from an open
 * handle; the two find-buffer overloads differ only in the width of the sizes they read. In the
 * other direction, both setters build the same status record from the attributes and time stamps
 * and pass it to the system. Find buffers carry a bare name, so an item filled from one has no
 * drive or directory in its path.
 */
#include "quor/vfs/GFileItem.h"

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

namespace {

// These bits widen a search: plain files match anyway, and each bit admits entries that have that
// attribute as well.
constexpr ULONG FindAllMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;

}  // namespace

GFileItem::GFileItem() : ordinal(0), attributes(0), size(0), allocatedSize(0) {}

GFileItem::GFileItem(const GString& path) : ordinal(0), attributes(0), size(0), allocatedSize(0)
{
  // HDIR_CREATE asks for a search handle of its own, which has to be closed after a successful
  // find. With a count of 1, a path containing wildcards yields just its first match.
  HDIR hdir = HDIR_CREATE;
  ULONG count = 1;
  APIRET rc;
  if (GSystem::GetPlatformID() >= GSystem::PLATFORM_OS2_WARP45) {
    FILEFINDBUF3L buffer{};
    rc = DosFindFirst(path.cstring(), &hdir, FindAllMask, &buffer, sizeof(buffer), &count, FIL_STANDARDL);
    if (rc == NO_ERROR)
      setFromFindBuffer(buffer);
  } else {
    FILEFINDBUF3 buffer{};
    rc = DosFindFirst(path.cstring(), &hdir, FindAllMask, &buffer, sizeof(buffer), &count, FIL_STANDARD);
    if (rc == NO_ERROR)
      setFromFindBuffer(buffer);
  }
  if (rc != NO_ERROR)
    gthrow_(GFileNotFoundException(path));
  // The item is complete by now, so a failed close is traced and does not fail the construction.
  APIRET closeRc = DosFindClose(hdir);
  if (closeRc != NO_ERROR)
    GTRACE_(GLog::PROD, GString("DosFindClose() returned %d.", GVArgs(static_cast<int>(closeRc))));
}

GFileItem::GFileItem(const GFileItem& src)
    : GObject(), ordinal(src.ordinal), attributes(src.attributes), timeCreate(src.timeCreate), timeWrite(src.timeWrite),
      timeAccess(src.timeAccess), size(src.size), allocatedSize(src.allocatedSize), path(src.path)
{}

GFileItem::~GFileItem() {}

GFileItem& GFileItem::operator=(const GFileItem& src)
{
  if (this != &src) {
    ordinal = src.ordinal;
    attributes = src.attributes;
    timeCreate = src.timeCreate;
    timeWrite = src.timeWrite;
    timeAccess = src.timeAccess;
    size = src.size;
    allocatedSize = src.allocatedSize;
    path = src.path;
  }
  return *this;
}

GObject& GFileItem::operator=(const GObject& src)
{
  if (const GFileItem* item = dynamic_cast<const GFileItem*>(&src))
    return *this = *item;
  return GObject::operator=(src);
}

GString GFileItem::getFullPath() const
{
  return path.getFullPath();
}

GString GFileItem::getDirectoryPath() const
{
  // The directory part decides, not the drive: "C:a.txt" has a drive but no directory and gives
  // "".
  if (!path.containsDirectory())
    return GString::Empty;
  return path.getDrive() + path.getDirectory();
}

void GFileItem::clear()
{
  ordinal = 0;
  attributes = 0;
  timeCreate.clear();
  timeWrite.clear();
  timeAccess.clear();
  size = 0;
  allocatedSize = 0;
  path = GFile();
}

void GFileItem::setFromFindBuffer(const FILEFINDBUF3& buffer)
{
  ordinal = 0;
  attributes = static_cast<int>(buffer.attrFile);
  timeCreate.setFromFileDateTime(buffer.fdateCreation, buffer.ftimeCreation);
  timeWrite.setFromFileDateTime(buffer.fdateLastWrite, buffer.ftimeLastWrite);
  timeAccess.setFromFileDateTime(buffer.fdateLastAccess, buffer.ftimeLastAccess);
  size = buffer.cbFile;
  allocatedSize = buffer.cbFileAlloc;
  // The name is taken by its reported length. After a search for "C:\docs\a.txt" the path holds
  // just "a.txt", so a caller who needs the directory must keep it.
  GString name;
  name.append(buffer.achName, buffer.cchName);
  path = GFile(name);
}

void GFileItem::setFromFindBuffer(const FILEFINDBUF3L& buffer)
{
  ordinal = 0;
  attributes = static_cast<int>(buffer.attrFile);
  timeCreate.setFromFileDateTime(buffer.fdateCreation, buffer.ftimeCreation);
  timeWrite.setFromFileDateTime(buffer.fdateLastWrite, buffer.ftimeLastWrite);
  timeAccess.setFromFileDateTime(buffer.fdateLastAccess, buffer.ftimeLastAccess);
  size = static_cast<unsigned long long>(buffer.cbFile);
  allocatedSize = static_cast<unsigned long long>(buffer.cbFileAlloc);
  GString name;
  name.append(buffer.achName, buffer.cchName);
  path = GFile(name);
}

bool GFileItem::isProgramFile() const
{
  const GString& ext = path.getExtension();
  if (ext.equalsIgnoreCase(".exe") || ext.equalsIgnoreCase(".com") || ext.equalsIgnoreCase(".cmd") ||
      ext.equalsIgnoreCase(".bat"))
    return true;
  // Without one of these extensions the execute bit decides, and a directory carrying that bit
  // does not count.
  return isExecutable() && !isDirectory();
}

bool GFileItem::IsZipFilePath(const GString& path)
{
  return GFile(path).getExtension().equalsIgnoreCase(".zip");
}

FILESTATUS3 GFileItem::toFileStatus() const
{
  // The sizes stay 0 here, since setting file information does not resize a file. FTIME counts
  // seconds in steps of two, so an odd second such as 13 cannot be stored exactly.
  FILESTATUS3 info{};
  info.attrFile = static_cast<ULONG>(attributes);
  info.fdateCreation = timeCreate.getDate().toFDATE();
  info.ftimeCreation = timeCreate.getTime().toFTIME();
  info.fdateLastAccess = timeAccess.getDate().toFDATE();
  info.ftimeLastAccess = timeAccess.getTime().toFTIME();
  info.fdateLastWrite = timeWrite.getDate().toFDATE();
  info.ftimeLastWrite = timeWrite.getTime().toFTIME();
  return info;
}

APIRET GFileItem::setPathInfo(const GString& path) const
{
  FILESTATUS3 info = toFileStatus();
  return DosSetPathInfo(path.cstring(), FIL_STANDARD, &info, sizeof(info), 0);
}

APIRET GFileItem::setFileInfo(GSysFileHandle handle) const
{
  FILESTATUS3 info = toFileStatus();
  return DosSetFileInfo(handle, FIL_STANDARD, &info, sizeof(info));
}

APIRET GFileItem::queryFileInfo(GSysFileHandle handle)
{
  // The 64-bit level, so that a file of 4 GiB or more keeps its size.
  FILESTATUS3L info{};
  APIRET rc = DosQueryFileInfo(handle, FIL_STANDARDL, &info, sizeof(info));
  if (rc != NO_ERROR)
    return rc;
  // Members change only after the query has succeeded. Ordinal and path keep their values, because
  // the record read through a handle contains no name.
  attributes = static_cast<int>(info.attrFile);
  timeCreate.setFromFileDateTime(info.fdateCreation, info.ftimeCreation);
  timeWrite.setFromFileDateTime(info.fdateLastWrite, info.ftimeLastWrite);
  timeAccess.setFromFileDateTime(info.fdateLastAccess, info.ftimeLastAccess);
  size = static_cast<unsigned long long>(info.cbFile);
  allocatedSize = static_cast<unsigned long long>(info.cbFileAlloc);
  return NO_ERROR;
}
