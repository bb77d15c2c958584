#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using testdrive::TestDrive;
using testdrive::WriteFile;

mode_t ModeOf(const std::string& path)
{
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ULONG AttributesOf(const char* path)
{
  FILESTATUS3 fs{};
  APIRET rc = DosQueryPathInfo(path, FIL_STANDARD, &fs, sizeof(fs));
  return rc == NO_ERROR ? fs.attrFile : 0xDEAD0000 | rc;
}

APIRET SetAttributes(const char* path, ULONG attributes)
{
  FILESTATUS3 fs{};
  fs.attrFile = attributes;
  return DosSetPathInfo(path, FIL_STANDARD, &fs, sizeof(fs), 0);
}

bool UserXattrsWork(const std::string& path)
{
  return setxattr(path.c_str(), "user.probe", "1", 1, 0) == 0 && removexattr(path.c_str(), "user.probe") == 0;
}

using AttributeTest = TestDrive;

TEST_F(AttributeTest, ReadOnlyIsTheOwnersWritePermission)
{
  WriteFile(native("f"), "x", 0644);
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED), AttributesOf("T:\\f"));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_READONLY | FILE_ARCHIVED));
  EXPECT_EQ(0444u, ModeOf(native("f")));
  EXPECT_EQ(static_cast<ULONG>(FILE_READONLY | FILE_ARCHIVED), AttributesOf("T:\\f"));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_ARCHIVED));
  EXPECT_EQ(0644u, ModeOf(native("f")));
  EXPECT_EQ(0xDEAD0000u | ERROR_FILE_NOT_FOUND, AttributesOf("T:\\missing"));
  EXPECT_EQ(0xDEAD0000u | ERROR_PATH_NOT_FOUND, AttributesOf("T:\\nodir\\missing"));
}

TEST_F(AttributeTest, ExecutePermissionFollowsFileExecWhereReadable)
{
  WriteFile(native("prog"), "#!/bin/sh\n", 0640);
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\prog", FILE_ARCHIVED | FILE_EXEC));
  EXPECT_EQ(0750u, ModeOf(native("prog")));
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_EXEC), AttributesOf("T:\\prog"));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\prog", FILE_ARCHIVED | FILE_LINK));
  EXPECT_EQ(0640u, ModeOf(native("prog")));
  // A directory keeps its search permission whatever the bits say.
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\dir", FILE_DIRECTORY));
  EXPECT_EQ(0755u, ModeOf(native("dir")));
  EXPECT_EQ(static_cast<ULONG>(FILE_DIRECTORY), AttributesOf("T:\\dir") & ~static_cast<ULONG>(FILE_ARCHIVED));
}

TEST_F(AttributeTest, HiddenSystemAndArchiveLiveInTheAttribute)
{
  WriteFile(native("f"), "x");
  WriteFile(native(".dot"), "x");
  EXPECT_EQ(static_cast<ULONG>(FILE_HIDDEN | FILE_ARCHIVED), AttributesOf("T:\\.dot"));
  if (!UserXattrsWork(native("f")))
    GTEST_SKIP() << "no user attributes on this file system";
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_HIDDEN | FILE_SYSTEM));
  EXPECT_EQ(static_cast<ULONG>(FILE_HIDDEN | FILE_SYSTEM), AttributesOf("T:\\f"));
  unsigned char b = 0;
  ASSERT_EQ(1, getxattr(native("f").c_str(), "user.os2.attr", &b, 1));
  EXPECT_EQ(FILE_HIDDEN | FILE_SYSTEM, b);
  // The attribute is the layer's; the EA calls do not show it.
  char buf[512];
  ULONG count = 0xFFFFFFFF;
  ASSERT_EQ(NO_ERROR,
            DosEnumAttribute(ENUMEA_REFTYPE_PATH, "T:\\f", 1, buf, sizeof(buf), &count, ENUMEA_LEVEL_NO_VALUE));
  EXPECT_EQ(0u, count);
  // Read-only and hidden together: the attribute is still written.
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_READONLY | FILE_HIDDEN));
  EXPECT_EQ(static_cast<ULONG>(FILE_READONLY | FILE_HIDDEN), AttributesOf("T:\\f"));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_READONLY | FILE_ARCHIVED));
  EXPECT_EQ(static_cast<ULONG>(FILE_READONLY | FILE_ARCHIVED), AttributesOf("T:\\f"));
}

TEST_F(AttributeTest, TimesAreLocalWithTwoSecondSteps)
{
  WriteFile(native("f"), "x");
  FILESTATUS3 before{};
  ASSERT_EQ(NO_ERROR, DosQueryPathInfo("T:\\f", FIL_STANDARD, &before, sizeof(before)));
  FILESTATUS3 fs{};
  fs.attrFile = FILE_ARCHIVED;
  fs.fdateLastWrite = FDATE{15, 6, 2021 - 1980};
  fs.ftimeLastWrite = FTIME{15, 20, 10};
  fs.fdateCreation = FDATE{1, 1, 1};  // accepted and ignored
  ASSERT_EQ(NO_ERROR, DosSetPathInfo("T:\\f", FIL_STANDARD, &fs, sizeof(fs), 0));
  struct stat st {};
  ASSERT_EQ(0, stat(native("f").c_str(), &st));
  struct tm tm {};
  ASSERT_NE(nullptr, localtime_r(&st.st_mtime, &tm));
  EXPECT_EQ(2021 - 1900, tm.tm_year);
  EXPECT_EQ(5, tm.tm_mon);
  EXPECT_EQ(15, tm.tm_mday);
  EXPECT_EQ(10, tm.tm_hour);
  EXPECT_EQ(20, tm.tm_min);
  EXPECT_EQ(30, tm.tm_sec);

  FILESTATUS3 after{};
  ASSERT_EQ(NO_ERROR, DosQueryPathInfo("T:\\f", FIL_STANDARD, &after, sizeof(after)));
  EXPECT_EQ(15, after.ftimeLastWrite.twosecs);
  // Zero dates left the access time alone.
  EXPECT_EQ(before.fdateLastAccess.day, after.fdateLastAccess.day);
  EXPECT_EQ(before.ftimeLastAccess.minutes, after.ftimeLastAccess.minutes);
  EXPECT_NE(1, after.fdateCreation.year);

  FILESTATUS3 tooSmall{};
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, DosQueryPathInfo("T:\\f", FIL_STANDARD, &tooSmall, 10));
  EXPECT_EQ(ERROR_INVALID_LEVEL, DosQueryPathInfo("T:\\f", 99, &tooSmall, sizeof(tooSmall)));
}

TEST_F(AttributeTest, SettingThroughALinkLeavesTheTargetAlone)
{
  WriteFile(native("target"), "x", 0644);
  ASSERT_EQ(0, symlink("target", native("link").c_str()));
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_LINK), AttributesOf("T:\\link"));
  EXPECT_EQ(NO_ERROR, SetAttributes("T:\\link", FILE_READONLY | FILE_HIDDEN));
  EXPECT_EQ(0644u, ModeOf(native("target")));
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED), AttributesOf("T:\\target"));
}

TEST_F(AttributeTest, HandleInformationMatchesThePath)
{
  WriteFile(native("f"), std::string(300, 'x'), 0755);
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, DosOpen("T:\\f", &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, nullptr));
  FILESTATUS3 fs{};
  ASSERT_EQ(NO_ERROR, DosQueryFileInfo(hf, FIL_STANDARD, &fs, sizeof(fs)));
  EXPECT_EQ(300u, fs.cbFile);
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_EXEC), fs.attrFile);
  fs.attrFile = FILE_ARCHIVED | FILE_READONLY;
  fs.fdateLastWrite = FDATE{2, 3, 30};
  fs.ftimeLastWrite = FTIME{0, 0, 12};
  ASSERT_EQ(NO_ERROR, DosSetFileInfo(hf, FIL_STANDARD, &fs, sizeof(fs)));
  EXPECT_EQ(NO_ERROR, DosClose(hf));
  EXPECT_EQ(0444u, ModeOf(native("f")));
  FILESTATUS3L l{};
  ASSERT_EQ(NO_ERROR, DosQueryPathInfo("T:\\f", FIL_STANDARDL, &l, sizeof(l)));
  EXPECT_EQ(30, l.fdateLastWrite.year);
  EXPECT_EQ(3, l.fdateLastWrite.month);
  EXPECT_EQ(12, l.ftimeLastWrite.hours);
  EXPECT_EQ(300, l.cbFile);
}

}  // namespace
