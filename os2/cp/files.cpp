// Names in the file system: DosMove, DosDelete, DosCreateDir, DosDeleteDir.
//
// The safe outcomes of OS/2 hold here too: a move never replaces an existing
// target, a rename across file systems answers ERROR_NOT_SAME_DEVICE so the
// caller copies and deletes, a read-only entry is not deleted, a directory
// goes only when it is empty, and a symbolic link is removed as a link,
// never through it.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "ascii.h"
#include "errors.h"
#include "os2/dosfile.h"
#include "paths.h"
#include "rename.h"

namespace os2 {
namespace {

// ERROR_PATH_NOT_FOUND when the directory of a missing entry is missing too.
APIRET MissingCode(const std::string& native)
{
  struct stat st {};
  if (stat(NativeParentOf(native).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

}  // namespace
}  // namespace os2

using namespace os2;

APIRET DosMove(PCSZ oldName, PCSZ newName)
{
  ResolvedPath from, to;
  APIRET rc = ResolvePath(oldName, &from);
  if (rc != NO_ERROR)
    return rc;
  rc = ResolvePath(newName, &to);
  if (rc != NO_ERROR)
    return rc;
  if (from.drive != to.drive)
    return ERROR_NOT_SAME_DEVICE;
  struct stat src {};
  if (lstat(from.native.c_str(), &src) != 0)
    return errno == ENOENT || errno == ENOTDIR ? MissingCode(from.native) : ApiretFromErrno(errno);
  if (from.atDriveRoot || to.atDriveRoot)
    return ERROR_ACCESS_DENIED;
  // As with DosDeleteDir, a drive's current directory stays where it is.
  if (S_ISDIR(src.st_mode) && IsCurrentDirOfSomeDrive(from.native))
    return ERROR_CURRENT_DIRECTORY;
  int err = RenameNoReplace(from.native.c_str(), to.native.c_str());
  if (err == 0)
    return NO_ERROR;
  if (err == EEXIST) {
    // On a file system that ignores case, renaming NAME to name finds the
    // entry itself as the target; that rename replaces nothing.
    struct stat dst {};
    if (lstat(to.native.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino &&
        NativeParentOf(from.native) == NativeParentOf(to.native) && EqualsIgnoringAsciiCase(from.native, to.native) &&
        from.native != to.native) {
      if (rename(from.native.c_str(), to.native.c_str()) == 0)
        return NO_ERROR;
      return ApiretFromErrno(errno);
    }
    return ERROR_ACCESS_DENIED;
  }
  if (err == ENOENT)
    return ERROR_PATH_NOT_FOUND;
  return ApiretFromErrno(err);
}

APIRET DosDelete(PCSZ fileName)
{
  ResolvedPath p;
  APIRET rc = ResolvePath(fileName, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (lstat(p.native.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? MissingCode(p.native) : ApiretFromErrno(errno);
  // lstat: a link, also one to a directory, is removed itself.
  if (S_ISDIR(st.st_mode))
    return ERROR_ACCESS_DENIED;
  if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
    return ERROR_ACCESS_DENIED;
  if (unlink(p.native.c_str()) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET DosCreateDir(PCSZ dirName, PEAOP2 eaop2)
{
  ResolvedPath p;
  APIRET rc = ResolvePath(dirName, &p);
  if (rc != NO_ERROR)
    return rc;
  if (mkdir(p.native.c_str(), 0777) != 0) {
    if (errno == EEXIST)
      return ERROR_ACCESS_DENIED;
    if (errno == ENOENT)
      return ERROR_PATH_NOT_FOUND;
    return ApiretFromErrno(errno);
  }
  if (eaop2 != nullptr && eaop2->fpFEA2List != nullptr) {
    ULONG cb = sizeof(EAOP2);
    rc = DosSetPathInfo(dirName, FIL_QUERYEASIZE, eaop2, cb, 0);
    if (rc != NO_ERROR) {
      (void)rmdir(p.native.c_str());
      return rc;
    }
  }
  return NO_ERROR;
}

APIRET DosDeleteDir(PCSZ dirName)
{
  ResolvedPath p;
  APIRET rc = ResolvePath(dirName, &p);
  if (rc != NO_ERROR)
    return rc;
  if (p.atDriveRoot)
    return ERROR_ACCESS_DENIED;
  struct stat st {};
  if (lstat(p.native.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? MissingCode(p.native) : ApiretFromErrno(errno);
  if (S_ISLNK(st.st_mode)) {
    // A link shown as a directory goes as a link; its target stays whole.
    struct stat target {};
    if (stat(p.native.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
      return ERROR_PATH_NOT_FOUND;
    if (unlink(p.native.c_str()) != 0)
      return ApiretFromErrno(errno);
    return NO_ERROR;
  }
  if (!S_ISDIR(st.st_mode))
    return ERROR_PATH_NOT_FOUND;
  if ((st.st_mode & S_IWUSR) == 0)
    return ERROR_ACCESS_DENIED;
  if (IsCurrentDirOfSomeDrive(p.native))
    return ERROR_CURRENT_DIRECTORY;
  if (rmdir(p.native.c_str()) != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST)
      return ERROR_DIR_NOT_EMPTY;
    return ApiretFromErrno(errno);
  }
  return NO_ERROR;
}
