/*
 * Checks a time of day with hours, minutes, seconds and milliseconds, above all its conversion to
 * and from the 16-bit file time word. Two helpers copy the bits between the FTIME structure and a
 * plain integer, so that tests can look at single fields or build words that no valid time would
 * give. The other tests cover the clock, the ordering, assignment and printing with locale data
 * taken from the fixture's profile.
 */
#include "quor/util/GTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ProfileFixture.h"
#include "quor/util/GLocaleData.h"

namespace {

// Copies the bytes with memcpy, as a structure cannot be cast to an integer; this counts on FTIME
// being two bytes wide.
uint16_t wordOf(FTIME ftime)
{
  uint16_t word;
  std::memcpy(&word, &ftime, sizeof word);
  return word;
}

FTIME ftimeOf(uint16_t word)
{
  FTIME ftime;
  std::memcpy(&ftime, &word, sizeof ftime);
  return ftime;
}

class GTimeTest : public ProfileFixture
{};

}  // namespace

TEST_F(GTimeTest, PacksIntoTheFileTimeWordInTwoSecondSteps)
{
  GTime time(13, 45, 59, 750);
  uint16_t word = wordOf(time.toFTIME());
  // The low five bits hold half the seconds: 59 / 2 = 29. Minutes take the next six bits and hours
  // the top five.
  EXPECT_EQ(29, word & 0x1F);
  EXPECT_EQ(45, (word >> 5) & 0x3F);
  EXPECT_EQ(13, word >> 11);
  // 29 * 2 = 58: the odd second and the 750 milliseconds are lost.
  EXPECT_TRUE(GTime(ftimeOf(word)) == GTime(13, 45, 58, 0));
}

TEST_F(GTimeTest, FileTimeRoundTripsForEvenSeconds)
{
  for (int h : {0, 9, 23})
    for (int m : {0, 31, 59})
      for (int s : {0, 2, 58}) {
        GTime time(h, m, s, 0);
        EXPECT_TRUE(GTime(time.toFTIME()) == time) << h << ":" << m << ":" << s;
      }
}

TEST_F(GTimeTest, SecondsBitsAreDoubled)
{
  // Five bits can hold 31, which doubles to 62. The value is neither rejected nor limited to 59.
  GTime time(ftimeOf(static_cast<uint16_t>((1 << 11) | (2 << 5) | 31)));
  EXPECT_EQ(1, time.getHours());
  EXPECT_EQ(2, time.getMinutes());
  EXPECT_EQ(62, time.getSeconds());
  EXPECT_EQ(0, time.getMillis());

  // Set to a nonzero value first, to show that setFromFTIME also clears the milliseconds, which
  // the word does not hold.
  time.setMillis(500);
  time.setFromFTIME(ftimeOf(0));
  EXPECT_TRUE(time == GTime(0, 0, 0, 0));
}

TEST_F(GTimeTest, ClockTimeHasMillisecondsInStepsOfTen)
{
  GTime now;
  EXPECT_GE(now.getHours(), 0);
  EXPECT_LE(now.getHours(), 23);
  EXPECT_GE(now.getMinutes(), 0);
  EXPECT_LE(now.getMinutes(), 59);
  EXPECT_GE(now.getSeconds(), 0);
  EXPECT_LE(now.getSeconds(), 59);
  EXPECT_GE(now.getMillis(), 0);
  EXPECT_LE(now.getMillis(), 990);
  EXPECT_EQ(0, now.getMillis() % 10);
}

TEST_F(GTimeTest, ComparesHoursMinutesSecondsThenMilliseconds)
{
  // Rows such as 1:59:59.999 against 2:00 have larger minor fields on the smaller side, so a lower
  // field must not outvote a higher one.
  struct Case {
    GTime a, b;
    bool less;
  } cases[] = {
      {GTime(1, 0, 0, 0), GTime(2, 0, 0, 0), true},  {GTime(1, 59, 59, 999), GTime(2, 0, 0, 0), true},
      {GTime(1, 1, 1, 1), GTime(1, 1, 1, 2), true},  {GTime(1, 1, 2, 0), GTime(1, 1, 1, 999), false},
      {GTime(5, 5, 5, 5), GTime(5, 5, 5, 5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.less, c.a < c.b);
    EXPECT_EQ(c.less, c.b > c.a);
  }
  EXPECT_TRUE(GTime(1, 2, 3, 4) != GTime(1, 2, 3, 5));
}

TEST_F(GTimeTest, AssignmentAndClear)
{
  GTime time(1, 2, 3, 4);
  GTime other(0, 0, 0, 0);
  other = time;
  EXPECT_TRUE(other == time);
  other.clear();
  EXPECT_TRUE(other == GTime(0, 0, 0, 0));
  other.set(4, 3, 2, 1);
  other.setHours(7);
  EXPECT_TRUE(other == GTime(7, 3, 2, 1));
}

TEST_F(GTimeTest, PrintsInTheGivenNationalFormat)
{
  GLocaleData twelve;
  EXPECT_STREQ("01:05:09pm", GTime(13, 5, 9, 0).toString(true, &twelve).cstring());
  EXPECT_STREQ("01:05pm", GTime(13, 5, 9, 0).toString(false, &twelve).cstring());
  writeNational("iTime=1\nsTime=.\n");
  GLocaleData european;
  EXPECT_STREQ("13.05.09", GTime(13, 5, 9, 0).toString(true, &european).cstring());
}
