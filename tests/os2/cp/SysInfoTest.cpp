/*
 * Compares the system figures that the layer reports with fixed expectations and with what Linux
 * says in /proc. DosQuerySysInfo is asked for single values and for ranges, and must refuse a
 * wrong range or a short buffer. The swap and uptime calls are read next to the kernel's own
 * files, with some room where the value moves between the two readings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <chrono>
#include <thread>

#include "os2.h"

namespace {

TEST(DosQuerySysInfo, ReportsVersion2045AndBootDriveC)
{
  ULONG version[2] = {};
  ASSERT_EQ(NO_ERROR, DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof(version)));
  EXPECT_EQ(20u, version[0]);
  EXPECT_EQ(45u, version[1]);
  ULONG drive = 0;
  ASSERT_EQ(NO_ERROR, DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &drive, sizeof(drive)));
  EXPECT_EQ(3u, drive);
}

TEST(DosQuerySysInfo, MillisecondCounterAdvances)
{
  ULONG first = 0;
  ULONG second = 0;
  ASSERT_EQ(NO_ERROR, DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &first, sizeof(first)));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(NO_ERROR, DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &second, sizeof(second)));
  // Unsigned subtraction gives the right distance even if the 32-bit counter wraps between the
  // readings.
  ULONG elapsed = second - first;
  EXPECT_GE(elapsed, 50u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(DosQuerySysInfo, FillsEveryIndexOfTheRange)
{
  ULONG all[QSV_MAX] = {};
  ASSERT_EQ(NO_ERROR, DosQuerySysInfo(1, QSV_MAX, all, sizeof(all)));
  // Indexes start at 1 and the array at 0, so the value of an index stands one place lower.
  EXPECT_EQ(20u, all[QSV_VERSION_MAJOR - 1]);
  EXPECT_EQ(45u, all[QSV_VERSION_MINOR - 1]);
  EXPECT_GT(all[QSV_PAGE_SIZE - 1], 0u);
  EXPECT_GT(all[QSV_TOTPHYSMEM - 1], 0u);
}

TEST(DosQuerySysInfo, RefusesBadRangesAndShortBuffers)
{
  ULONG values[2] = {};
  // Two values need two ULONGs, and the size given covers one.
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, values, sizeof(ULONG)));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQuerySysInfo(0, 1, values, sizeof(values)));
  // Both indexes exist, but the range runs backwards.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQuerySysInfo(12, 11, values, sizeof(values)));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQuerySysInfo(QSV_MAX + 1, QSV_MAX + 1, values, sizeof(values)));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQuerySysInfo(1, 1, nullptr, sizeof(values)));
}

TEST(LxQuerySwap, AgreesWithTheKernelsMemoryFigures)
{
  ULONGLONG total = 1, free = 1;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxQuerySwap(nullptr, &free));
  ASSERT_EQ(NO_ERROR, LxQuerySwap(&total, &free));
  EXPECT_LE(free, total);
  // /proc/meminfo counts the same areas in KiB; the free part moves.
  std::ifstream in("/proc/meminfo");
  std::string key;
  unsigned long long kb = 0;
  std::string unit;
  // This start value cannot be a real total, so it shows whether the line was found; 0 would be a
  // valid answer without swap.
  unsigned long long meminfoTotal = ~0ULL;
  // The loop takes a name, a number and a unit at a time. It stops soon after the lines without a
  // unit begin, which come after SwapTotal.
  while (in >> key >> kb >> unit) {
    if (key == "SwapTotal:")
      meminfoTotal = kb * 1024ULL;
  }
  ASSERT_NE(~0ULL, meminfoTotal);
  EXPECT_EQ(meminfoTotal, total);
}

TEST(LxQueryUptime, AgreesWithTheKernelsUptimeInFull)
{
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxQueryUptime(nullptr));
  double seconds = -1;
  std::ifstream("/proc/uptime") >> seconds;
  ULONGLONG millis = 0;
  ASSERT_EQ(NO_ERROR, LxQueryUptime(&millis));
  ASSERT_GE(seconds, 0);
  EXPECT_NEAR(seconds, double(millis) / 1000.0, 2.0);
  // The 32-bit counter is the same clock cut, not a clock of its own.
  ULONG counter = 0;
  ASSERT_EQ(NO_ERROR, DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &counter, sizeof counter));
  // The counter is read after the full value, so their difference modulo 2 to the power of 32 is
  // the short time between the calls, even after a wrap.
  EXPECT_LE(ULONG(counter - ULONG(millis)), 2000u);
}

}  // namespace
