/*
 * Asks LxIsOnFileSystem about a table of paths, each paired with an identity that
 * LxQueryFileSystemId gave beforehand for T: or C:\proc, and compares both the return code and the
 * answer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "os2.h"
#include "support/DriveFixture.h"

namespace {

using FsIdTest = support::TestDrive;

TEST_F(FsIdTest, APathIsOnTheFileSystemOfAnIdentityOnlyOnItsDeviceAndNeverThroughALink)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  ASSERT_EQ(0, symlink("dir", native("link").c_str()));
  LXFSID drive{};
  ASSERT_EQ(NO_ERROR, LxQueryFileSystemId("T:\\", &drive));
  ASSERT_FALSE(drive.pseudo);
  LXFSID proc{};
  // Where proc yields no pseudo identity, the last case falls back to the drive's, for which the
  // answer is FALSE as well.
  const bool haveProc = LxQueryFileSystemId("C:\\proc", &proc) == NO_ERROR && proc.pseudo;
  struct Case {
    const char* path;
    const LXFSID* id;
    APIRET rc;
    BOOL on;
  } cases[] = {
      {"T:\\dir", &drive, NO_ERROR, TRUE},
      {"T:\\link", &drive, NO_ERROR, FALSE},
      {"T:\\missing", &drive, ERROR_FILE_NOT_FOUND, FALSE},
      {"C:\\proc", &drive, NO_ERROR, FALSE},
      // A pseudo file system holds nothing a walk enters, even its own.
      {"C:\\proc\\self", haveProc ? &proc : &drive, NO_ERROR, FALSE},
  };
  for (const Case& c : cases) {
    // 2 is neither TRUE nor FALSE, so a call that leaves the answer unwritten fails below, even
    // when it returns an error.
    BOOL on = 2;
    const APIRET rc = LxIsOnFileSystem(c.path, c.id, &on);
    // Any error will do for the missing path.
    if (c.rc == ERROR_FILE_NOT_FOUND) {
      EXPECT_NE(NO_ERROR, rc) << c.path;
    } else {
      EXPECT_EQ(c.rc, rc) << c.path;
    }
    EXPECT_EQ(c.on, on) << c.path;
  }
  BOOL on = FALSE;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxIsOnFileSystem("T:\\dir", nullptr, &on));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxIsOnFileSystem("T:\\dir", &drive, nullptr));
}

}  // namespace
