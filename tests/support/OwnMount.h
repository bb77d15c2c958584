// A check run on a file system mounted for it alone, in a child process, so
// that tests can meet a full disk or another file system's rules.
#ifndef TESTS_SUPPORT_OWNMOUNT_H
#define TESTS_SUPPORT_OWNMOUNT_H

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/TempDir.h"

namespace support {

// Runs check in a child process that has a private mount namespace with a new
// file system of the given type (and mount options, if any) mounted on a
// fresh directory. The child's exit code is the answer: 0 passed, 77 could
// not mount (skip), else failed.
inline int RunOnOwnMount(const char* fsType, const std::function<int(const std::string& dir)>& check,
                         const char* options = nullptr)
{
  pid_t pid = fork();
  if (pid < 0)
    return 77;
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(77);
    std::string dir = support::MakeTempDir("mount");
    if (dir.empty())
      _exit(77);
    if (mount("none", dir.c_str(), fsType, 0, options) != 0) {
      (void)rmdir(dir.c_str());
      _exit(77);
    }
    int rc = check(dir);
    (void)umount(dir.c_str());
    (void)rmdir(dir.c_str());
    _exit(rc);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return 1;
  return WEXITSTATUS(status);
}

}  // namespace support

#endif
