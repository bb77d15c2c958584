#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "quor/util/GSystemInfo.h"

namespace {

// A figure of /proc/meminfo in bytes, such as "MemAvailable: %lld kB".
long long MemInfoBytes(const char* format)
{
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr)
    return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::sscanf(line, format, &kib) == 1)
      break;
  std::fclose(f);
  return kib * 1024;
}

TEST(GSystemInfoTest, UpTimeSplitsIntoItsUnits)
{
  GTimeAmount t;
  GSystemInfo::SplitMillis(90061001ULL, t);
  EXPECT_EQ(1, t.days);
  EXPECT_EQ(1, t.hours);
  EXPECT_EQ(1, t.minutes);
  EXPECT_EQ(1, t.seconds);
  EXPECT_EQ(1, t.millis);
  GSystemInfo::SplitMillis(86399999ULL, t);
  EXPECT_EQ(0, t.days);
  EXPECT_EQ(23, t.hours);
  EXPECT_EQ(999, t.millis);
}

TEST(GSystemInfoTest, ListsEveryProcessWithItsParent)
{
  GSystemInfo info;
  ASSERT_GT(info.getNumberOfProcesses(), 0);
  GInteger self(static_cast<int>(getpid()));
  GProcessInfo* me = info.processes.get(self);
  ASSERT_NE(nullptr, me);
  EXPECT_EQ(static_cast<unsigned>(getppid()), me->ppid);
  EXPECT_GE(info.getNumberOfThreads(), info.getNumberOfProcesses());
  EXPECT_EQ(0, info.getStateBufferSize() % 4096);

  // The buffer only grows: a second update starts with the size it reached.
  int size = info.getStateBufferSize();
  info.update();
  EXPECT_GE(info.getStateBufferSize(), size);
  EXPECT_NE(nullptr, info.processes.get(self));
}

TEST(GSystemInfoTest, MemoryFiguresComeFromTheSystem)
{
  GSystemInfo info;
  EXPECT_EQ(static_cast<unsigned long long>(MemInfoBytes("MemTotal: %lld kB")), info.getTotalPhysicalMemory());
  long long avail = MemInfoBytes("MemAvailable: %lld kB");
  ASSERT_GT(avail, 0);
  // In full, also beyond the 4 GB of the 32-bit system queries.
  double expected = static_cast<double>(avail);
  double got = static_cast<double>(info.getFreePhysicalMemory());
  EXPECT_NEAR(expected, got, expected * 0.05);
  EXPECT_GT(info.upTime.getTotalMillis(), 0ULL);
}

// The figures alone, as the status bar reads them each second, agree with the
// full snapshot; processes may come and go between the two readings.
TEST(GSystemInfoTest, FiguresAloneAgreeWithTheFullSnapshot)
{
  GSystemInfo empty(GSystemInfo::Start::Empty);
  EXPECT_FALSE(empty.hasFigures());
  EXPECT_EQ(0, empty.getNumberOfProcesses());
  EXPECT_EQ(0ULL, empty.getTotalPhysicalMemory());

  GSystemInfo full;
  empty.updateFigures();
  EXPECT_TRUE(empty.hasFigures());
  EXPECT_NEAR(full.getNumberOfProcesses(), empty.getNumberOfProcesses(), 20 + full.getNumberOfProcesses() / 10);
  EXPECT_NEAR(full.getNumberOfThreads(), empty.getNumberOfThreads(), 40 + full.getNumberOfThreads() / 10);
  EXPECT_EQ(full.getTotalPhysicalMemory(), empty.getTotalPhysicalMemory());
  EXPECT_GT(empty.getFreePhysicalMemory(), 0ULL);
  EXPECT_GT(empty.upTime.getTotalMillis(), 0ULL);

  // The table of a full snapshot goes: it would no longer match the counts.
  full.updateFigures();
  EXPECT_EQ(0, full.processes.getCount());
  EXPECT_GT(full.getNumberOfProcesses(), 0);
}

}  // namespace
