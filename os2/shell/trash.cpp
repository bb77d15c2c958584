// The trash can: the freedesktop.org trash.
//
// A file or directory goes into the trash of its own file system: the home
// trash ($XDG_DATA_HOME/Trash) when it lives on the same file system as that,
// otherwise $topdir/.Trash/$uid (when the administrator made .Trash, sticky
// and no link) or $topdir/.Trash-$uid. The move is one rename, done before the
// call returns; where no trash can serve the file it fails and the file stays
// where it was. Nothing here deletes anything for good.

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "../cp/ascii.h"
#include "../cp/errors.h"
#include "../cp/handles.h"
#include "../cp/paths.h"
#include "../cp/percent.h"
#include "../cp/rename.h"
#include "os2/utf8.h"
#include "os2/dosfile.h"
#include "userdirs.h"

namespace os2 {
namespace {

constexpr int MaxNameTries = 1000;

[[nodiscard]] bool MakeDirs(const std::string& path, mode_t mode)
{
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  if (path == "/" || !MakeDirs(NativeParentOf(path), mode))
    return false;
  return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// A trash directory that is ours to use: a real directory, no link.
[[nodiscard]] bool UsableTrash(const std::string& dir, dev_t dev)
{
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != dev || st.st_uid != geteuid())
    return false;
  return MakeDirs(dir + "/files", 0700) && MakeDirs(dir + "/info", 0700);
}

// The user's data directory, made (private, as the base directory rules
// ask) where it is missing; false when it is not on the entry's file system.
// Links in it are the user's choice and are followed.
[[nodiscard]] bool DataHomeOn(const std::string& dataHome, dev_t dev)
{
  struct stat st {};
  if (stat(dataHome.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) && st.st_dev == dev;
  if (errno != ENOENT || dataHome == "/" || !DataHomeOn(NativeParentOf(dataHome), dev))
    return false;
  return mkdir(dataHome.c_str(), 0700) == 0 || errno == EEXIST;
}

// The highest directory above the entry on the same file system.
std::string TopDirOf(const std::string& physicalParent, dev_t dev)
{
  std::string top = physicalParent;
  while (top != "/") {
    std::string up = NativeParentOf(top);
    struct stat st {};
    if (stat(up.c_str(), &st) != 0 || st.st_dev != dev)
      break;
    top = up;
  }
  return top;
}

// Finds the trash for an entry; topDir is empty for the home trash, whose
// info files hold absolute paths.
[[nodiscard]] bool TrashFor(dev_t dev, const std::string& physicalParent, std::string* trash, std::string* topDir)
{
  const std::string dataHome = XdgBaseDir("XDG_DATA_HOME", "/.local/share");
  if (!dataHome.empty()) {
    std::string homeTrash = dataHome + "/Trash";
    // The home trash, and the data directory above it, are made where they
    // are missing, on the file system of the data directory.
    if (DataHomeOn(dataHome, dev)) {
      if ((mkdir(homeTrash.c_str(), 0700) == 0 || errno == EEXIST) && UsableTrash(homeTrash, dev)) {
        *trash = homeTrash;
        topDir->clear();
        return true;
      }
    }
  }
  std::string top = TopDirOf(physicalParent, dev);
  const std::string uid = std::to_string(geteuid());
  std::string shared = (top == "/" ? std::string() : top) + "/.Trash";
  struct stat st {};
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && st.st_dev == dev) {
    std::string mine = shared + "/" + uid;
    if ((mkdir(mine.c_str(), 0700) == 0 || errno == EEXIST) && UsableTrash(mine, dev)) {
      *trash = mine;
      *topDir = top;
      return true;
    }
  }
  std::string own = (top == "/" ? std::string() : top) + "/.Trash-" + uid;
  if ((mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) && UsableTrash(own, dev)) {
    *trash = own;
    *topDir = top;
    return true;
  }
  return false;
}

// Room for ".trashinfo" and a number in a 255-byte name, cut at a character.
std::string ShortenedName(const std::string& name)
{
  constexpr size_t MaxNameLength = 255 - 10 - 5;
  if (name.size() <= MaxNameLength)
    return name;
  size_t n = 0;
  while (n < name.size() && n + utf8::Length(name, n) <= MaxNameLength)
    n += utf8::Length(name, n);
  return name.substr(0, n);
}

}  // namespace
}  // namespace os2

using namespace os2;

APIRET LxMoveToTrash(PCSZ path)
{
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  if (p.atDriveRoot)
    return ERROR_ACCESS_DENIED;
  struct stat st {};
  if (lstat(p.native.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      return ApiretFromErrno(errno);
    struct stat dst {};
    return stat(NativeParentOf(p.native).c_str(), &dst) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  }
  // As with DosDeleteDir, a drive's current directory stays where it is.
  if (S_ISDIR(st.st_mode) && IsCurrentDirOfSomeDrive(p.native))
    return ERROR_CURRENT_DIRECTORY;
  const std::string base = p.native.substr(p.native.rfind('/') + 1);
  char parent[PATH_MAX];
  if (realpath(NativeParentOf(p.native).c_str(), parent) == nullptr)
    return ApiretFromErrno(errno);
  const std::string physical = (std::string(parent) == "/" ? std::string() : std::string(parent)) + "/" + base;

  std::string trash, topDir;
  if (!TrashFor(st.st_dev, parent, &trash, &topDir))
    return ERROR_NOT_SUPPORTED;

  std::string stored = physical;
  if (!topDir.empty() && topDir != "/" && stored.compare(0, topDir.size() + 1, topDir + "/") == 0)
    stored = stored.substr(topDir.size() + 1);
  else if (topDir == "/")
    stored = stored.substr(1);
  char date[32];
  time_t now = time(nullptr);
  struct tm tm {};
  if (localtime_r(&now, &tm) == nullptr || strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &tm) == 0)
    return ERROR_GEN_FAILURE;
  const std::string info = "[Trash Info]\nPath=" + PercentEncode(stored) + "\nDeletionDate=" + date + "\n";

  const std::string stem = ShortenedName(base);
  for (int i = 1; i <= MaxNameTries; ++i) {
    std::string name = i == 1 ? stem : stem + "." + std::to_string(i);
    std::string infoPath = trash + "/info/" + name + ".trashinfo";
    std::string target = trash + "/files/" + name;
    // The info file, made exclusively, reserves the name.
    UniqueFd fd(open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) {
      if (errno == EEXIST)
        continue;
      return ApiretFromErrno(errno);
    }
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
      fd.reset();
      (void)unlink(infoPath.c_str());
      continue;
    }
    if (!WriteAll(fd.get(), info) || fd.close() != 0) {
      int err = errno;
      (void)unlink(infoPath.c_str());
      return ApiretFromErrno(err != 0 ? err : EIO);
    }
    if (int err = RenameNoReplace(p.native.c_str(), target.c_str()); err != 0) {
      (void)unlink(infoPath.c_str());
      if (err == EEXIST)
        continue;
      return err == EXDEV ? ERROR_NOT_SUPPORTED : ApiretFromErrno(err);
    }
    return NO_ERROR;
  }
  return ERROR_CANNOT_MAKE;
}
