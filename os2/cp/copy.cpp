// The layer's calls for copying files: kernel copies, reservation of space,
// permission bits and exact times, links copied as links, a rename over a
// finished copy, and the identity of a path.
//
// A copy in the file manager keeps what `cp -p` keeps: the bytes, the
// permission bits and the times to the nanosecond. OS/2's calls carry times
// in two-second steps only, so these calls exist beside them.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "errors.h"
#include "fd.h"
#include "handles.h"
#include "os2/dosfile.h"
#include "paths.h"

namespace os2 {
namespace {

bool Reads(ULONG access)
{
  return access == OPEN_ACCESS_READONLY || access == OPEN_ACCESS_READWRITE;
}

bool Writes(ULONG access)
{
  return access == OPEN_ACCESS_WRITEONLY || access == OPEN_ACCESS_READWRITE;
}

APIRET ResolveTwo(PCSZ first, PCSZ second, ResolvedPath* a, ResolvedPath* b)
{
  APIRET rc = ResolvePath(first, a);
  return rc != NO_ERROR ? rc : ResolvePath(second, b);
}

}  // namespace
}  // namespace os2

using namespace os2;

APIRET LxCopyFileRange(HFILE from, HFILE to, ULONG cb, PULONG cbActual)
{
  if (cbActual == nullptr)
    return ERROR_INVALID_PARAMETER;
  *cbActual = 0;
  std::shared_ptr<OpenFile> in = LookupHandle(from);
  std::shared_ptr<OpenFile> out = LookupHandle(to);
  if (!in || !out)
    return ERROR_INVALID_HANDLE;
  if (!Reads(in->access) || !Writes(out->access))
    return ERROR_ACCESS_DENIED;
  if (!in->regular || !out->regular)
    return ERROR_NOT_SUPPORTED;
  ssize_t n = copy_file_range(in->fd.get(), nullptr, out->fd.get(), nullptr, cb, 0);
  if (n < 0) {
    // Pairs the kernel cannot copy between (other file systems on older
    // kernels, special files) are left to read and write.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
        errno == ETXTBSY)
      return ERROR_NOT_SUPPORTED;
    return ApiretFromErrno(errno);
  }
  *cbActual = static_cast<ULONG>(n);
  return NO_ERROR;
}

APIRET LxAllocateFile(HFILE hf, LONGLONG size)
{
  if (size < 0)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  if (!Writes(f->access))
    return ERROR_ACCESS_DENIED;
  if (size == 0)
    return NO_ERROR;
  // fallocate itself, not posix_fallocate, which writes zeros where the
  // file system cannot reserve and so doubles the work of a copy.
  if (fallocate(f->fd.get(), 0, 0, static_cast<off_t>(size)) != 0) {
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
      return ERROR_NOT_SUPPORTED;
    return ApiretFromErrno(errno);
  }
  return NO_ERROR;
}

APIRET LxCopyPathInfo(PCSZ src, PCSZ dst)
{
  ResolvedPath from, to;
  APIRET rc = ResolveTwo(src, dst, &from, &to);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (lstat(from.native.c_str(), &st) != 0)
    return ApiretFromErrno(errno);
  struct stat target {};
  if (lstat(to.native.c_str(), &target) != 0)
    return ApiretFromErrno(errno);
  if (!S_ISLNK(target.st_mode) && (target.st_mode & 0777) != (st.st_mode & 0777) &&
      chmod(to.native.c_str(), st.st_mode & 0777) != 0)
    return ApiretFromErrno(errno);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (utimensat(AT_FDCWD, to.native.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET LxCopyLink(PCSZ src, PCSZ dst)
{
  ResolvedPath from, to;
  APIRET rc = ResolveTwo(src, dst, &from, &to);
  if (rc != NO_ERROR)
    return rc;
  std::vector<char> target(PATH_MAX + 1);
  ssize_t n = readlink(from.native.c_str(), target.data(), target.size());
  if (n < 0)
    return errno == EINVAL ? ERROR_ACCESS_DENIED : ApiretFromErrno(errno);
  if (static_cast<size_t>(n) >= target.size())
    return ERROR_FILENAME_EXCED_RANGE;
  target[static_cast<size_t>(n)] = '\0';
  if (symlink(target.data(), to.native.c_str()) != 0)
    return errno == EEXIST ? ERROR_ACCESS_DENIED : ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET LxRenameOver(PCSZ from, PCSZ to)
{
  ResolvedPath source, target;
  APIRET rc = ResolveTwo(from, to, &source, &target);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (lstat(source.native.c_str(), &st) != 0)
    return ApiretFromErrno(errno);
  if (!S_ISREG(st.st_mode))
    return ERROR_ACCESS_DENIED;
  struct stat old {};
  if (lstat(target.native.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode) || (old.st_dev == st.st_dev && old.st_ino == st.st_ino))
      return ERROR_ACCESS_DENIED;
  } else if (errno != ENOENT) {
    return ApiretFromErrno(errno);
  }
  if (rename(source.native.c_str(), target.native.c_str()) != 0)
    return ApiretFromErrno(errno);
  UniqueFd dir(open(NativeParentOf(target.native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid() && fsync(dir.get()) != 0 && errno != EINVAL)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET LxQueryPathId(PCSZ path, BOOL followLink, PLXPATHID id)
{
  if (id == nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if ((followLink ? stat(p.native.c_str(), &st) : lstat(p.native.c_str(), &st)) != 0)
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ApiretFromErrno(errno);
  id->device = st.st_dev;
  id->inode = st.st_ino;
  id->kind = S_ISREG(st.st_mode)   ? LXPK_FILE
             : S_ISDIR(st.st_mode) ? LXPK_DIRECTORY
             : S_ISLNK(st.st_mode) ? LXPK_LINK
                                   : LXPK_OTHER;
  return NO_ERROR;
}

APIRET LxQueryPathWithin(PCSZ dir, PCSZ path, PBOOL within)
{
  if (within == nullptr)
    return ERROR_INVALID_PARAMETER;
  *within = FALSE;
  ResolvedPath d, p;
  APIRET rc = ResolveTwo(dir, path, &d, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat top {};
  if (stat(d.native.c_str(), &top) != 0)
    return ApiretFromErrno(errno);
  // The deepest part of the path that exists, with its links resolved; its
  // real ancestors are then found lexically.
  std::string existing = p.native;
  std::vector<char> real(PATH_MAX + 1);
  while (realpath(existing.c_str(), real.data()) == nullptr) {
    if (errno != ENOENT || existing == "/")
      return ApiretFromErrno(errno);
    existing = NativeParentOf(existing);
  }
  std::string level = real.data();
  for (;;) {
    struct stat st {};
    if (stat(level.c_str(), &st) == 0 && st.st_dev == top.st_dev && st.st_ino == top.st_ino) {
      *within = TRUE;
      return NO_ERROR;
    }
    if (level == "/")
      return NO_ERROR;
    level = NativeParentOf(level);
  }
}
