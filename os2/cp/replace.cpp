// LxReplaceFile: a finished file takes another file's place in one step.
//
// DosMove never replaces a target, so a program that saves a file by writing
// a new one beside it needs this call. The rename is atomic: at every moment
// the old or the new text is complete under the name, and both the new file
// and its directory are flushed before the call answers. What the user set up
// around the old file stays: a symbolic link keeps pointing where it pointed
// (its target is replaced), the mode, owner and extended attributes go over
// to the new file, and a read-only file is refused. A file with other hard
// links, or one whose directory cannot take a new entry, cannot be replaced
// by a rename without parting it from those names; its contents are
// overwritten in place instead.

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "errors.h"
#include "fd.h"
#include "os2/dosfile.h"
#include "paths.h"

namespace os2 {
namespace {

// Chains of links longer than this are loops, as the kernel counts them.
constexpr int MaxLinkHops = 40;

std::string BaseOf(const std::string& native)
{
  size_t slash = native.rfind('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

// Follows symbolic links at the last component to the entry they end at,
// which may not exist yet (a link to a file still to be made).
APIRET FollowLinks(std::string path, std::string* out)
{
  for (int hop = 0; hop < MaxLinkHops; hop++) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT)
        return ApiretFromErrno(errno);
      *out = path;
      return NO_ERROR;
    }
    if (!S_ISLNK(st.st_mode)) {
      *out = path;
      return NO_ERROR;
    }
    std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0)
      return ApiretFromErrno(errno);
    if (static_cast<size_t>(n) >= buffer.size())
      return ERROR_FILENAME_EXCED_RANGE;
    std::string link(buffer.data(), static_cast<size_t>(n));
    path = link.starts_with('/') ? link : NativeParentOf(path) + "/" + link;
  }
  return ApiretFromErrno(ELOOP);
}

// Writes every byte of from, read from its start, to to.
int CopyContents(int from, int to)
{
  char block[65536];
  off_t offset = 0;
  for (;;) {
    ssize_t n = pread(from, block, sizeof block, offset);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (n == 0)
      return 0;
    offset += n;
    if (!WriteAll(to, block, static_cast<size_t>(n)))
      return errno;
  }
}

// Gives the new file the extended attributes of the old one. Only the user
// namespace must come over: it holds the OS/2 attributes and EAs. The other
// namespaces need privileges or are set by the system itself, so what cannot
// be copied there is left to the system's defaults.
int CopyAttributes(const std::string& from, int to)
{
  ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size < 0)
    return errno == ENOTSUP ? 0 : errno;
  std::vector<char> names(static_cast<size_t>(size) + 1);
  size = listxattr(from.c_str(), names.data(), names.size());
  if (size < 0)
    return errno;
  std::vector<char> value;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    const bool user = std::strncmp(name, "user.", 5) == 0;
    ssize_t n = getxattr(from.c_str(), name, nullptr, 0);
    if (n >= 0) {
      value.resize(static_cast<size_t>(n) + 1);
      n = getxattr(from.c_str(), name, value.data(), value.size());
    }
    if (n < 0 || fsetxattr(to, name, value.data(), static_cast<size_t>(n), 0) != 0) {
      if (user)
        return errno;
    }
  }
  return 0;
}

// Flushes a directory so that a rename in it survives a crash. File systems
// that cannot flush a directory say so with EINVAL; there is nothing to do.
int SyncDirectory(const std::string& dir)
{
  UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid())
    return errno;
  if (fsync(fd.get()) != 0 && errno != EINVAL)
    return errno;
  return 0;
}

APIRET OverwriteInPlace(const std::string& target, int source, const std::string& temp)
{
  UniqueFd fd(open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid())
    return ApiretFromErrno(errno);
  int err = CopyContents(source, fd.get());
  if (err == 0 && fsync(fd.get()) != 0)
    err = errno;
  if (err == 0)
    err = fd.close();
  if (err != 0)
    return ApiretFromErrno(err);
  (void)unlink(temp.c_str());
  return NO_ERROR;
}

}  // namespace
}  // namespace os2

using namespace os2;

APIRET LxReplaceFile(PCSZ tempPath, PCSZ targetPath)
{
  ResolvedPath temp, target;
  APIRET rc = ResolvePath(tempPath, &temp);
  if (rc != NO_ERROR)
    return rc;
  rc = ResolvePath(targetPath, &target);
  if (rc != NO_ERROR)
    return rc;
  if (target.atDriveRoot)
    return ERROR_ACCESS_DENIED;
  UniqueFd source(open(temp.native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!source.valid())
    return errno == ELOOP ? ERROR_ACCESS_DENIED : ApiretFromErrno(errno);
  struct stat sourceStat {};
  if (fstat(source.get(), &sourceStat) != 0)
    return ApiretFromErrno(errno);
  if (!S_ISREG(sourceStat.st_mode))
    return ERROR_ACCESS_DENIED;

  std::string real;
  rc = FollowLinks(target.native, &real);
  if (rc != NO_ERROR)
    return rc;
  const std::string dir = NativeParentOf(real);
  struct stat old {};
  const bool exists = lstat(real.c_str(), &old) == 0;
  if (!exists && errno != ENOENT)
    return ApiretFromErrno(errno);
  if (exists) {
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0)
      return ERROR_ACCESS_DENIED;
    if (old.st_dev == sourceStat.st_dev && old.st_ino == sourceStat.st_ino)
      return ERROR_ACCESS_DENIED;
    if (old.st_nlink > 1 || access(dir.c_str(), W_OK) != 0)
      return OverwriteInPlace(real, source.get(), temp.native);
  }

  // A rename cannot leave its file system; a temporary file elsewhere (the
  // target lies behind a link to another mount) is first copied beside it.
  struct stat dirStat {};
  if (stat(dir.c_str(), &dirStat) != 0)
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ApiretFromErrno(errno);
  std::string staged = temp.native;
  UniqueFd stagedFd;
  bool ownStage = false;
  if (dirStat.st_dev != sourceStat.st_dev) {
    std::string name = dir + "/." + BaseOf(real) + ".XXXXXX";
    stagedFd.reset(mkostemp(name.data(), O_CLOEXEC));
    if (!stagedFd.valid())
      return ApiretFromErrno(errno);
    staged = name;
    ownStage = true;
    int err = CopyContents(source.get(), stagedFd.get());
    if (err != 0) {
      (void)unlink(staged.c_str());
      return ApiretFromErrno(err);
    }
  } else {
    stagedFd = std::move(source);
  }

  int err = 0;
  if (exists) {
    if (old.st_uid != sourceStat.st_uid || old.st_gid != sourceStat.st_gid)
      (void)fchown(stagedFd.get(), old.st_uid, old.st_gid);
    if (fchmod(stagedFd.get(), old.st_mode & 07777) != 0)
      err = errno;
    if (err == 0)
      err = CopyAttributes(real, stagedFd.get());
  }
  if (err == 0 && fsync(stagedFd.get()) != 0)
    err = errno;
  if (err == 0 && rename(staged.c_str(), real.c_str()) != 0)
    err = errno;
  if (err != 0) {
    if (ownStage)
      (void)unlink(staged.c_str());
    return ApiretFromErrno(err);
  }
  if (ownStage)
    (void)unlink(temp.native.c_str());
  err = SyncDirectory(dir);
  return err == 0 ? NO_ERROR : ApiretFromErrno(err);
}
