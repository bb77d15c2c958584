// A fresh directory mapped as drive T: for the file-layer tests, and a way to
// run a check on a file system mounted for it alone.
#ifndef TESTS_OS2_CP_TESTDRIVE_H
#define TESTS_OS2_CP_TESTDRIVE_H

#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "os2.h"

namespace testdrive {

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
  return remove(path);
}

inline void RemoveTree(const std::string& path)
{
  (void)nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

inline void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644)
{
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(static_cast<ssize_t>(content.size()), write(fd, content.data(), content.size()));
  ASSERT_EQ(0, close(fd));
}

inline std::string ReadFile(const std::string& path)
{
  std::string out;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return "<missing>";
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof(buf))) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

inline bool Exists(const std::string& path)
{
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Drive T: is a new directory for every test; the current drive is C: again
// afterwards.
class TestDrive : public ::testing::Test
{
protected:
  std::string root;

  void SetUp() override
  {
    char tmpl[] = "/tmp/os2-drive-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    char real[PATH_MAX];
    ASSERT_NE(nullptr, realpath(tmpl, real));
    root = real;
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
    char tmpl[] = "/tmp/os2-mount-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
      _exit(77);
    if (mount("none", tmpl, fsType, 0, nullptr) != 0)
      _exit(77);
    int rc = check(tmpl);
    (void)umount(tmpl);
    (void)rmdir(tmpl);
    _exit(rc);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return 1;
  return WEXITSTATUS(status);
}

}  // namespace testdrive

#endif
