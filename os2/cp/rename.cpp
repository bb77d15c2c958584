#include "rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace os2 {
namespace {

std::atomic<bool> flagsMissing{false};

// Without hard links (FAT and exFAT answer EPERM) a file moves as a
// directory does.
bool HasNoHardLinks(int err)
{
  return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS;
}

int CheckedRename(const char* from, const char* to)
{
  // The check and the rename are two steps; an entry made between them by
  // another program could still be replaced, which is as close as these file
  // systems allow.
  struct stat dst {};
  if (lstat(to, &dst) == 0)
    return EEXIST;
  if (errno != ENOENT)
    return errno;
  return rename(from, to) == 0 ? 0 : errno;
}

}  // namespace

int RenameNoReplace(const char* from, const char* to)
{
  if (!flagsMissing.load(std::memory_order_relaxed)) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
      return 0;
    // FUSE file systems such as ntfs-3g and exfat answer EINVAL to the flag.
    if (errno != EINVAL)
      return errno;
  }
  struct stat src {};
  if (lstat(from, &src) != 0)
    return errno;
  if (S_ISDIR(src.st_mode))
    return CheckedRename(from, to);
  // link() refuses an existing target atomically and does not follow a
  // symbolic link, so the link itself moves.
  if (link(from, to) != 0) {
    int err = errno;
    return HasNoHardLinks(err) ? CheckedRename(from, to) : err;
  }
  if (unlink(from) != 0) {
    int err = errno;
    (void)unlink(to);
    return err;
  }
  return 0;
}

void SetRenameFlagsMissingForTesting(bool missing)
{
  flagsMissing.store(missing, std::memory_order_relaxed);
}

}  // namespace os2
