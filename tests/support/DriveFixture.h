// A fresh directory mapped as drive T: for the file-layer tests, and a way to
// run a check on a file system mounted for it alone.
#ifndef TESTS_SUPPORT_DRIVEFIXTURE_H
#define TESTS_SUPPORT_DRIVEFIXTURE_H

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "os2.h"
#include "support/TempDir.h"

namespace testdrive {

using support::Exists;
using support::ReadFile;
using support::RemoveTree;

inline void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644)
{
  ASSERT_TRUE(support::WriteFile(path, content, mode)) << path;
}

// Drive T: is a new directory for every test; the current drive is C: again
// afterwards.
class TestDrive : public ::testing::Test
{
protected:
  std::string root;

  void SetUp() override
  {
    root = support::MakeTempDir("drive");
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(NO_ERROR, LxMapDrive('T', root.c_str()));
  }

  void TearDown() override
  {
    EXPECT_EQ(NO_ERROR, DosSetDefaultDisk(3));
    EXPECT_EQ(NO_ERROR, LxMapDrive('T', nullptr));
    RemoveTree(root);
  }

  std::string native(const std::string& rel) const { return root + "/" + rel; }
};

// Runs check in a child process that has a private mount namespace with a new
// file system of the given type mounted on a fresh directory. The child's
// exit code is the answer: 0 passed, 77 could not mount (skip), else failed.
inline int RunOnOwnMount(const char* fsType, const std::function<int(const std::string& dir)>& check)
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
    if (mount("none", dir.c_str(), fsType, 0, nullptr) != 0) {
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

}  // namespace testdrive

#endif
