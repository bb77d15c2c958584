/*
 * Lists local directories through the OS/2 find calls and answers questions about the current
 * directory and its drive. A search starts in startSearch, which hands out the system's own
 * handle; findNext continues it and findClose ends it. Changing the directory moves the process
 * first and then reads the result back. Drive facts come through getDriveInfo, which keeps them
 * for a short time and reads them again after a change of drive.
 */
#include "quor/vfs/GVfsLocal.h"

#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

#include "quor/primitives/GCharacter.h"

namespace {

constexpr ULONG FindAllMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;
// In milliseconds: information 999 ms old is still used, at 1000 ms it is read again.
constexpr unsigned long long DriveInfoLifetime = 1000;

// The answer must not change while a search is open: findNext asks again to choose its buffer,
// whose layout has to match the level the search was started with.
bool UseLongSizes()
{
  return GSystem::GetPlatformID() >= GSystem::PLATFORM_OS2_WARP45;
}

// 1 for A: and so on; 0 for a path without a drive.
int DriveNumberOf(const GString& path)
{
  if (path.length() < 2 || path.charAt(1) != ':')
    return 0;
  return GCharacter::ToUpperCase(path.charAt(0)) - 64;
}

}  // namespace

GVfsLocal::GVfsLocal() : currentDirectory(GFile::GetCurrentDir(0)) {}

GVfsLocal::~GVfsLocal() {}

void GVfsLocal::fillList(GFile::List& list, const GString& pathPattern, bool includeFiles, bool includeDirs,
                         bool includeHidden, bool includeSystem)
{
  // A pattern that matches nothing is an empty list here.
  (void)list.fill(pathPattern, includeFiles, includeDirs, includeHidden, includeSystem);
}

int GVfsLocal::findFirst(GFileItem& item, const GString& dir, bool* cancel, int* preloadCount)
{
  (void)cancel;
  (void)preloadCount;
  return startSearch(item, dir, UseLongSizes() ? FIL_STANDARDL : FIL_STANDARD);
}

int GVfsLocal::findFirstNamesAndKinds(GFileItem& item, const GString& dir)
{
  // findNext reads the long layout of this level only where sizes are long.
  return startSearch(item, dir, UseLongSizes() ? FIL_LXKINDSL : FIL_STANDARD);
}

// Returns the search handle with the first entry in item, or 0 when nothing was found or the call
// failed; after 0 there is nothing to close.
int GVfsLocal::startSearch(GFileItem& item, const GString& dir, ULONG level)
{
  GString pattern = dir.isEmpty() ? currentDirectory : dir;
  GFile::AppendSlash(pattern);
  pattern += "*.*";
  HDIR hdir = HDIR_CREATE;
  ULONG count = 1;
  APIRET rc;
  if (level != FIL_STANDARD) {
    FILEFINDBUF3L buffer{};
    rc = DosFindFirst(pattern.cstring(), &hdir, FindAllMask, &buffer, sizeof(buffer), &count, level);
    if (rc == NO_ERROR && count > 0)
      item.setFromFindBuffer(buffer);
  } else {
    FILEFINDBUF3 buffer{};
    rc = DosFindFirst(pattern.cstring(), &hdir, FindAllMask, &buffer, sizeof(buffer), &count, FIL_STANDARD);
    if (rc == NO_ERROR && count > 0)
      item.setFromFindBuffer(buffer);
  }
  if (rc != NO_ERROR)
    return 0;
  if (count == 0 || hdir == 0) {
    // The caller gets 0 and could not close the search itself, so a handle that was opened is
    // closed here.
    findClose(static_cast<int>(hdir));
    return 0;
  }
  return static_cast<int>(hdir);
}

bool GVfsLocal::findNext(int handle, GFileItem& item)
{
  ULONG count = 1;
  APIRET rc;
  if (UseLongSizes()) {
    FILEFINDBUF3L buffer{};
    rc = DosFindNext(static_cast<HDIR>(handle), &buffer, sizeof(buffer), &count);
    if (rc == NO_ERROR && count > 0)
      item.setFromFindBuffer(buffer);
  } else {
    FILEFINDBUF3 buffer{};
    rc = DosFindNext(static_cast<HDIR>(handle), &buffer, sizeof(buffer), &count);
    if (rc == NO_ERROR && count > 0)
      item.setFromFindBuffer(buffer);
  }
  // The end of the listing and an error both give false, and neither closes the handle: the caller
  // still has to call findClose.
  return rc == NO_ERROR && count > 0;
}

void GVfsLocal::findClose(int handle)
{
  if (handle == 0)
    return;
  APIRET rc = DosFindClose(static_cast<HDIR>(handle));
  if (rc != NO_ERROR)
    GTRACE_(GLog::PROD, GString("DosFindClose() returned %d.", GVArgs(static_cast<int>(rc))));
}

GString GVfsLocal::getCurrentDirectory(bool withSlash)
{
  GString dir = currentDirectory;
  if (withSlash)
    GFile::AppendSlash(dir);
  return dir;
}

const GString& GVfsLocal::getFileSystemName()
{
  return getDriveInfo().fsName;
}

GString GVfsLocal::getRootDir()
{
  return GFile::GetDrive(currentDirectory) + "\\";
}

bool GVfsLocal::isCurrentDirectoryTheRoot()
{
  return getRootDir().equalsIgnoreCase(currentDirectory);
}

GVfs::File* GVfsLocal::preparePhysicalFile(const GString& fileName, WorkStatus& status, const GString& tempPrefix)
{
  (void)status;
  (void)tempPrefix;
  // The name is put behind the current directory unchanged, so it must be relative to it.
  return new File(fileName, getCurrentDirectory(true) + fileName, false, false);
}

int GVfsLocal::setCurrentDirectory(const GString& dir)
{
  const APIRET rc = GFile::SetCurrentDir(dir);
  if (rc != NO_ERROR)
    return static_cast<int>(rc);
  try {
    currentDirectory = GFile::GetCurrentDir(0);
  } catch (GFile::DriveQueryException& e) {
    return e.getErrorCode();
  }
  const int drive = DriveNumberOf(currentDirectory);
  // The information describes another drive now; the capability answers
  // must not use it until it has been read for this one.
  if (drive != driveInfo.drive)
    driveInfoRefreshed = false;
  // Recorded at once, so that the next change compares with this drive even if its information was
  // not read in between.
  driveInfo.drive = drive;
  return 0;
}

bool GVfsLocal::isFileNameCaseSensitive()
{
  return GFile::IsCaseSensitiveFileSystem(currentDirectory);
}

void GVfsLocal::updateDriveInfo(bool force)
{
  // If the clock steps back, the unsigned difference below wraps to a huge value and the drive is
  // read again.
  const unsigned long long now = GSystem::CurrentTimeMillis();
  if (!force && driveInfoRefreshed && now - lastDriveInfoRefresh < DriveInfoLifetime)
    return;
  // A drive that cannot be read keeps its cleared information.
  (void)driveInfo.update(DriveNumberOf(currentDirectory));
  lastDriveInfoRefresh = now;
  // Set after a failed read too, so an unreadable drive is not asked again on every call within
  // the lifetime.
  driveInfoRefreshed = true;
}

GDriveInfo& GVfsLocal::getDriveInfo()
{
  updateDriveInfo(false);
  return driveInfo;
}

char GVfsLocal::getCurrentDriveLetter()
{
  // The letter is in the directory: no need to ask the drive (a panel's
  // reader may be asking it on its own thread meanwhile).
  const int drive = DriveNumberOf(currentDirectory);
  // Drive 3 gives 67, the letter C. Only a directory without a drive letter falls back to the
  // drive information, which may cause a read.
  return static_cast<char>((drive > 0 ? drive : getDriveInfo().drive) + 64);
}

GString GVfsLocal::getCurrentDriveStr()
{
  return GString("%c:", GVArgs(getCurrentDriveLetter()));
}

bool GVfsLocal::isFAT()
{
  return getFileSystemName().equals("FAT");
}
