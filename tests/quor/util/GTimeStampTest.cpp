/*
 * Checks a time stamp made of a date part and a time part: packing into file date and time,
 * ordering, reading the clock, setters and printing. The stamp helper builds fixed values, so that
 * a result can be compared with a complete stamp instead of field by field. The printing tests use
 * the profile fixture: they write national settings first and then create the locale data that is
 * handed to the print methods.
 */
#include "quor/util/GTimeStamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ProfileFixture.h"
#include "quor/util/GLocaleData.h"

namespace {

class GTimeStampTest : public ProfileFixture
{};

GTimeStamp stamp(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
  return GTimeStamp(GDate(y, mo, d), GTime(h, mi, s, ms));
}

}  // namespace

TEST_F(GTimeStampTest, FileDateAndTimeRoundTrip)
{
  GTimeStamp original = stamp(2004, 12, 24, 18, 5, 9, 120);
  GTimeStamp packed(original.getDate().toFDATE(), original.getTime().toFTIME());
  // The file time counts seconds in steps of two and has no milliseconds, so 9.120 seconds come
  // back as 8.
  EXPECT_TRUE(packed == stamp(2004, 12, 24, 18, 5, 8, 0));

  GTimeStamp other = stamp(1, 1, 1, 1, 1);
  other.setFromFileDateTime(original.getDate().toFDATE(), original.getTime().toFTIME());
  EXPECT_TRUE(other == packed);
}

TEST_F(GTimeStampTest, DatesDecideBeforeTimes)
{
  // The first two rows pair the earlier date with the later time of day, which fails if the time
  // is compared first. The last row holds equal stamps: neither is less.
  struct Case {
    GTimeStamp a, b;
    bool less;
  } cases[] = {
      {stamp(2004, 12, 24, 23, 59), stamp(2004, 12, 25, 0, 0), true},
      {stamp(2004, 12, 25, 0, 0), stamp(2004, 12, 24, 23, 59), false},
      {stamp(2004, 12, 24, 10, 0), stamp(2004, 12, 24, 11, 0), true},
      {stamp(2004, 12, 24, 10, 1), stamp(2004, 12, 24, 10, 0), false},
      {stamp(2004, 12, 24, 10, 0, 1), stamp(2004, 12, 24, 10, 0, 2), true},
      {stamp(2004, 12, 24, 10, 0, 1, 5), stamp(2004, 12, 24, 10, 0, 1, 6), true},
      {stamp(2004, 12, 24, 10, 0, 1, 5), stamp(2004, 12, 24, 10, 0, 1, 5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.less, c.a < c.b);
    EXPECT_EQ(c.less, c.b > c.a);
  }
  EXPECT_TRUE(stamp(2004, 1, 1, 0, 0) != stamp(2004, 1, 1, 0, 0, 0, 1));
}

TEST_F(GTimeStampTest, ClockStampIsOneSaneInstant)
{
  GTimeStamp now;
  EXPECT_GE(now.getYear(), 2020);
  EXPECT_GE(now.getMonth(), 1);
  EXPECT_LE(now.getMonth(), 12);
  EXPECT_GE(now.getDay(), 1);
  EXPECT_LE(now.getDay(), 31);
  EXPECT_LE(now.getHours(), 23);
  EXPECT_EQ(0, now.getMillis() % 10);
  GTimeStamp later;
  // Two readings may fall into the same clock step and be equal, so only going backwards is an
  // error.
  EXPECT_FALSE(later < now);
}

TEST_F(GTimeStampTest, SettersForwardToTheParts)
{
  GTimeStamp s = stamp(2000, 1, 1, 0, 0);
  s.setYear(2005);
  s.setMonth(6);
  s.setDay(7);
  s.setHours(8);
  s.setMinutes(9);
  s.setSeconds(10);
  EXPECT_TRUE(s == stamp(2005, 6, 7, 8, 9, 10));
  s.setTime(1, 2, 3, 4);
  EXPECT_TRUE(s.getTime() == GTime(1, 2, 3, 4));
  GTimeStamp copy(s);
  EXPECT_TRUE(copy == s);
  s.clear();
  EXPECT_TRUE(s == stamp(0, 0, 0, 0, 0));
  copy = s;
  EXPECT_TRUE(copy == s);
}

TEST_F(GTimeStampTest, PrintsDateBlankTime)
{
  // The settings must be in the file before the locale object that uses them is created.
  writeNational("iDate=1\niTime=1\nsDate=.\nsTime=:\n");
  GLocaleData european;
  GTimeStamp s = stamp(2004, 12, 24, 18, 5, 9);
  EXPECT_STREQ("24.12.2004 18:05:09", s.toString(true, &european).cstring());
  EXPECT_STREQ("24.12.2004 18:05", s.toString(false, &european).cstring());
  EXPECT_STREQ("24.12.2004", s.getDateString(&european).cstring());
  EXPECT_STREQ("18:05", s.getTimeString(false, &european).cstring());
}

TEST_F(GTimeStampTest, ClearedStampPrintsABlankAndMidnight)
{
  GLocaleData defaults;
  GTimeStamp s = stamp(0, 0, 0, 0, 0);
  // A cleared date prints as nothing, but the blank between date and time stays. Hour 0 prints as
  // 00 with am, not as 12.
  EXPECT_STREQ(" 00:00:00am", s.toString(true, &defaults).cstring());
  writeNational("iTime=1\n");
  GLocaleData twentyFour;
  EXPECT_STREQ(" 00:00:00", s.toString(true, &twentyFour).cstring());
}
