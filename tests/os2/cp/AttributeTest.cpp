/*
 * Checks how OS/2 file attributes and timestamps map onto Linux modes, a user attribute and local
 * time. The first group of tests sets values through the Dos calls on drive T: and reads them back
 * both through those calls and through lstat, stat or getxattr, so a fault shared by the layer's
 * setter and getter still shows. The second group calls the time conversion directly and compares
 * it with localtime_r while a scope object switches the process-wide TZ.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../../../os2/cp/attributes.h"
#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using support::MakeFile;
using support::TestDrive;

// Uses lstat, so a link would report its own mode and not its target's. A failed lookup gives 0,
// the same as a file without permissions.
mode_t ModeOf(const std::string& path)
{
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Folds an error into the result so that one EXPECT_EQ covers both outcomes: file not found, code
// 2, comes back as 0xDEAD0002, which no expected attribute set equals.
ULONG AttributesOf(const char* path)
{
  FILESTATUS3 fs{};
  APIRET rc = DosQueryPathInfo(path, FIL_STANDARD, &fs, sizeof(fs));
  return rc == NO_ERROR ? fs.attrFile : 0xDEAD0000 | rc;
}

// The rest of the structure stays zero, and zero dates leave the file's times as they are, so only
// the attributes change.
APIRET SetAttributes(const char* path, ULONG attributes)
{
  FILESTATUS3 fs{};
  fs.attrFile = attributes;
  return DosSetPathInfo(path, FIL_STANDARD, &fs, sizeof(fs), 0);
}

// Removes its probe again, so the file goes back to the test without a user attribute.
bool UserXattrsWork(const std::string& path)
{
  return setxattr(path.c_str(), "user.probe", "1", 1, 0) == 0 && removexattr(path.c_str(), "user.probe") == 0;
}

using AttributeTest = TestDrive;

TEST_F(AttributeTest, ReadOnlyIsTheOwnersWritePermission)
{
  MakeFile(native("f"), "x", 0644);
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED), AttributesOf("T:\\f"));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_READONLY | FILE_ARCHIVED));
  EXPECT_EQ(0444u, ModeOf(native("f")));
  EXPECT_EQ(static_cast<ULONG>(FILE_READONLY | FILE_ARCHIVED), AttributesOf("T:\\f"));
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_ARCHIVED));
  EXPECT_EQ(0644u, ModeOf(native("f")));
  // A missing last component and a missing directory before it give different codes.
  EXPECT_EQ(0xDEAD0000u | ERROR_FILE_NOT_FOUND, AttributesOf("T:\\missing"));
  EXPECT_EQ(0xDEAD0000u | ERROR_PATH_NOT_FOUND, AttributesOf("T:\\nodir\\missing"));
}

TEST_F(AttributeTest, ExecutePermissionFollowsFileExecWhereReadable)
{
  // Others have no read permission in 0640, so FILE_EXEC adds execute for owner and group only and
  // gives 0750, not 0751.
  MakeFile(native("prog"), "#!/bin/sh\n", 0640);
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\prog", FILE_ARCHIVED | FILE_EXEC));
  EXPECT_EQ(0750u, ModeOf(native("prog")));
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_EXEC), AttributesOf("T:\\prog"));
  // FILE_LINK on an ordinary file is accepted without effect; leaving out FILE_EXEC is what takes
  // the execute bits away.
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
  MakeFile(native("f"), "x");
  MakeFile(native(".dot"), "x");
  // Nothing was stored for this file: the leading dot alone makes it hidden. This check needs no
  // user attributes, so it stands before the skip.
  EXPECT_EQ(static_cast<ULONG>(FILE_HIDDEN | FILE_ARCHIVED), AttributesOf("T:\\.dot"));
  if (!UserXattrsWork(native("f")))
    GTEST_SKIP() << "no user attributes on this file system";
  // FILE_ARCHIVED is left out on purpose: a fresh file reports it, so its absence has to be
  // remembered too.
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_HIDDEN | FILE_SYSTEM));
  EXPECT_EQ(static_cast<ULONG>(FILE_HIDDEN | FILE_SYSTEM), AttributesOf("T:\\f"));
  unsigned char b = 0;
  // The stored value is exactly one byte holding the OS/2 bits, here 2 | 4 = 6.
  ASSERT_EQ(1, getxattr(native("f").c_str(), "user.os2.attr", &b, 1));
  EXPECT_EQ(FILE_HIDDEN | FILE_SYSTEM, b);
  // The attribute is the layer's; the EA calls do not show it.
  char buf[512];
  // On input the count asks for as many entries as fit; on return it is the number found.
  ULONG count = 0xFFFFFFFF;
  ASSERT_EQ(NO_ERROR,
            DosEnumAttribute(ENUMEA_REFTYPE_PATH, "T:\\f", 1, buf, sizeof(buf), &count, ENUMEA_LEVEL_NO_VALUE));
  EXPECT_EQ(0u, count);
  // Read-only and hidden together: the attribute is still written.
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_READONLY | FILE_HIDDEN));
  EXPECT_EQ(static_cast<ULONG>(FILE_READONLY | FILE_HIDDEN), AttributesOf("T:\\f"));
  // The file is already 0444 here, and writing a user attribute needs write permission, yet the
  // hidden bit must still go away.
  ASSERT_EQ(NO_ERROR, SetAttributes("T:\\f", FILE_READONLY | FILE_ARCHIVED));
  EXPECT_EQ(static_cast<ULONG>(FILE_READONLY | FILE_ARCHIVED), AttributesOf("T:\\f"));
}

TEST_F(AttributeTest, TimesAreLocalWithTwoSecondSteps)
{
  MakeFile(native("f"), "x");
  FILESTATUS3 before{};
  ASSERT_EQ(NO_ERROR, DosQueryPathInfo("T:\\f", FIL_STANDARD, &before, sizeof(before)));
  FILESTATUS3 fs{};
  fs.attrFile = FILE_ARCHIVED;
  // The fields run day, month, years since 1980, and below two-second units, minutes, hours: 15
  // June 2021, 10:20:30 local time, with 15 standing for 30 seconds.
  fs.fdateLastWrite = FDATE{15, 6, 2021 - 1980};
  fs.ftimeLastWrite = FTIME{15, 20, 10};
  fs.fdateCreation = FDATE{1, 1, 1};  // accepted and ignored
  ASSERT_EQ(NO_ERROR, DosSetPathInfo("T:\\f", FIL_STANDARD, &fs, sizeof(fs), 0));
  struct stat st {};
  ASSERT_EQ(0, stat(native("f").c_str(), &st));
  struct tm tm {};
  ASSERT_NE(nullptr, localtime_r(&st.st_mtime, &tm));
  EXPECT_EQ(2021 - 1900, tm.tm_year);
  // tm_mon counts from 0, so June is 5.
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
  // Ten bytes cannot hold a FILESTATUS3, and the call must refuse instead of filling part of it.
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, DosQueryPathInfo("T:\\f", FIL_STANDARD, &tooSmall, 10));
  EXPECT_EQ(ERROR_INVALID_LEVEL, DosQueryPathInfo("T:\\f", 99, &tooSmall, sizeof(tooSmall)));
}

TEST_F(AttributeTest, SettingThroughALinkLeavesTheTargetAlone)
{
  MakeFile(native("target"), "x", 0644);
  ASSERT_EQ(0, symlink("target", native("link").c_str()));
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_LINK), AttributesOf("T:\\link"));
  // The call succeeds although neither the target's mode nor its attributes may change.
  EXPECT_EQ(NO_ERROR, SetAttributes("T:\\link", FILE_READONLY | FILE_HIDDEN));
  EXPECT_EQ(0644u, ModeOf(native("target")));
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED), AttributesOf("T:\\target"));
}

TEST_F(AttributeTest, HandleInformationMatchesThePath)
{
  MakeFile(native("f"), std::string(300, 'x'), 0755);
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, DosOpen("T:\\f", &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, nullptr));
  FILESTATUS3 fs{};
  ASSERT_EQ(NO_ERROR, DosQueryFileInfo(hf, FIL_STANDARD, &fs, sizeof(fs)));
  EXPECT_EQ(300u, fs.cbFile);
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_EXEC), fs.attrFile);
  // The structure still holds the queried values, so the fields not changed here are written back
  // as they were. Dropping FILE_EXEC and adding FILE_READONLY turns 0755 into 0444.
  fs.attrFile = FILE_ARCHIVED | FILE_READONLY;
  fs.fdateLastWrite = FDATE{2, 3, 30};
  fs.ftimeLastWrite = FTIME{0, 0, 12};
  ASSERT_EQ(NO_ERROR, DosSetFileInfo(hf, FIL_STANDARD, &fs, sizeof(fs)));
  EXPECT_EQ(NO_ERROR, DosClose(hf));
  // Checked after the close, so a close that disturbed the mode or the times set through the
  // handle would show.
  EXPECT_EQ(0444u, ModeOf(native("f")));
  FILESTATUS3L l{};
  ASSERT_EQ(NO_ERROR, DosQueryPathInfo("T:\\f", FIL_STANDARDL, &l, sizeof(l)));
  EXPECT_EQ(30, l.fdateLastWrite.year);
  EXPECT_EQ(3, l.fdateLastWrite.month);
  EXPECT_EQ(12, l.ftimeLastWrite.hours);
  EXPECT_EQ(300, l.cbFile);
}

}  // namespace

namespace {

// Sets TZ for the life of the object and puts the old one back.
class ZoneScope
{
public:
  explicit ZoneScope(const char* zone)
  {
    // The value is copied before setenv runs, because setenv may invalidate the pointer getenv
    // returned.
    const char* old = std::getenv("TZ");
    hadOld = old != nullptr;
    if (hadOld)
      previous = old;
    setenv("TZ", zone, 1);
    // localtime_r need not look at TZ again by itself, so each change is followed by tzset.
    tzset();
  }
  // An unset TZ is removed again and not set to an empty string, which means something else to the
  // library.
  ~ZoneScope()
  {
    if (hadOld)
      setenv("TZ", previous.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool hadOld = false;
  std::string previous;
};

TEST(LocalTimeTest, DatesAndTimesAgreeWithTheLibraryInEveryZone)
{
  // Zones with summer time, with a half-hour shift, with odd offsets, with
  // leap seconds counted, and one switched to at run time after another was
  // in use; times around their changes, at the ends of what FDATE holds,
  // and spread over the years.
  const char* zones[] = {
      "UTC",          "Europe/Berlin",       "America/St_Johns", "Australia/Lord_Howe", "Asia/Kathmandu",
      "Pacific/Apia", "right/Europe/London", "<+0130>-1:30",     "Europe/Berlin"};
  // Among these, 315532800 is the start of 1980 in UTC and 4354819200 that of 2108, each with its
  // preceding second; 1711846800 and 1729990800 are Berlin's changes of 2024, and 1325239200 is
  // where Apia skipped a day.
  std::vector<time_t> times = {0,          315532799,  315532800,  315536400,  1711846799, 1711846800,
                               1711850399, 1711850400, 1729990799, 1729990800, 1729994400, 4354819199,
                               4354819200, 4354905600, 1483228799, 1483228800, 1483228801, 1483228825,
                               1483228826, 1483228827, -1,         1325239200, 1325325600};
  // Steps of about 90 days from 1979 into 2109 reach both sides of the FDATE range.
  for (time_t t = 300000000; t < 4400000000; t += 7777777)
    for (time_t d : {0, 1799, 1800, 3599})
      times.push_back(t + d);
  for (const char* zone : zones) {
    ZoneScope scope(zone);
    // Twice: the second pass answers from what the first one kept.
    for (int pass = 0; pass < 2; ++pass)
      for (time_t t : times) {
        struct tm tm {};
        ASSERT_NE(nullptr, localtime_r(&t, &tm));
        // Anything before 1980 is expected as the earliest value, 1 January 1980 at midnight.
        FDATE expectedDate{1, 1, 0};
        FTIME expectedTime{0, 0, 0};
        // Seven bits of year end at 1980 + 127 = 2107, so later times are held at 31 December
        // 2107, 23:59:58.
        if (tm.tm_year > 207) {
          expectedDate = FDATE{31, 12, 127};
          expectedTime = FTIME{29, 59, 23};
        } else if (tm.tm_year >= 80) {
          expectedDate = FDATE{static_cast<USHORT>(tm.tm_mday), static_cast<USHORT>(tm.tm_mon + 1),
                               static_cast<USHORT>(tm.tm_year - 80)};
          // Odd seconds round down: 59 becomes 29. A counted leap second, 60, becomes 30.
          expectedTime = FTIME{static_cast<USHORT>(tm.tm_sec / 2), static_cast<USHORT>(tm.tm_min),
                               static_cast<USHORT>(tm.tm_hour)};
        }
        struct statx_timestamp stamp {};
        stamp.tv_sec = t;
        FDATE date{};
        FTIME time{};
        os2::ToFDateTime(stamp, &date, &time);
        // The checks below do not stop the loop, so each failure has to name its zone and time.
        const std::string where = std::string(zone) + " at " + std::to_string(t);
        EXPECT_EQ(expectedDate.day, date.day) << where;
        EXPECT_EQ(expectedDate.month, date.month) << where;
        EXPECT_EQ(expectedDate.year, date.year) << where;
        EXPECT_EQ(expectedTime.hours, time.hours) << where;
        EXPECT_EQ(expectedTime.minutes, time.minutes) << where;
        EXPECT_EQ(expectedTime.twosecs, time.twosecs) << where;
      }
  }
}

}  // namespace
