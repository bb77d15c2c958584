#include <gtest/gtest.h>

#include <string>

#include "quor/sys/GSystem.h"

namespace {

std::string Str(const GString& s)
{
  return s.cstring();
}

TEST(GSystem, PlatformIsWarp45)
{
  EXPECT_EQ(1060, GSystem::GetPlatformID());
  EXPECT_EQ(1060, GSystem::GetPlatformID());
  EXPECT_EQ("OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)", Str(GSystem::GetPlatformName()));
}

TEST(GSystem, PlatformIDFollowsTheVersionTable)
{
  struct Case {
    ULONG major;
    ULONG minor;
    unsigned short id;
    const char* name;
  };
  const Case cases[] = {
      {20, 0, 1010, "OS/2 2.0"},
      {20, 9, 1010, "OS/2 2.0"},
      {20, 10, 1020, "OS/2 2.1"},
      {20, 11, 1030, "OS/2 2.11"},
      {20, 29, 1030, "OS/2 2.11"},
      {20, 30, 1040, "OS/2 Warp 3.0"},
      {20, 39, 1040, "OS/2 Warp 3.0"},
      {20, 40, 1050, "OS/2 Warp 4.0"},
      {20, 44, 1050, "OS/2 Warp 4.0"},
      {20, 45, 1060, "OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)"},
      {20, 99, 1060, "OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)"},
      {0, 0, 1040, "OS/2 Warp 3.0"},
      {30, 45, 1040, "OS/2 Warp 3.0"},
  };
  for (const Case& c : cases) {
    unsigned short id = GSystem::GetPlatformIDForVersion(c.major, c.minor);
    EXPECT_EQ(c.id, id) << c.major << "." << c.minor;
    EXPECT_EQ(c.name, Str(GSystem::GetPlatformNameForID(id))) << c.major << "." << c.minor;
  }
}

TEST(GSystem, ApiRetStringIsTheSystemTextWithoutLineEnd)
{
  EXPECT_EQ("", Str(GSystem::GetApiRetString(0)));
  EXPECT_EQ("The system cannot find the file specified.", Str(GSystem::GetApiRetString(2)));
  EXPECT_EQ("Access is denied.", Str(GSystem::GetApiRetString(5)));
}

TEST(GSystem, ApiRetStringOfAnUnknownCodeNamesTheNumber)
{
  EXPECT_EQ("Unknown error code: 99999", Str(GSystem::GetApiRetString(99999)));
}

TEST(GSystem, CurrentTimeMillisNeverDecreases)
{
  unsigned long long last = GSystem::CurrentTimeMillis();
  EXPECT_GT(last, 0u);
  for (int i = 0; i < 1000; ++i) {
    unsigned long long now = GSystem::CurrentTimeMillis();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(GSystem, MillisClockFollowsTheCounterAcrossAWrap)
{
  GSystem::MillisClock clock;
  EXPECT_EQ(0xFFFFFF00ULL, clock.advance(0xFFFFFF00));
  EXPECT_EQ(0xFFFFFFF0ULL, clock.advance(0xFFFFFFF0));
  // The counter passes zero: the 0x10 before and the 0x20 after both count.
  EXPECT_EQ(0x100000020ULL, clock.advance(0x20));
  EXPECT_EQ(0x100000120ULL, clock.advance(0x120));
  EXPECT_EQ(0x100000120ULL, clock.current());
}

}  // namespace
