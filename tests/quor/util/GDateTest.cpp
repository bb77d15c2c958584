/*
 * Checks GDate's conversion to and from the packed FDATE, its comparisons and assignments, and its
 * text form. wordOf and fdateOf carry the raw bits between FDATE and a 16-bit integer, so tests
 * can inspect or build single bit fields.
 */
#include "quor/util/GDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ProfileFixture.h"
#include "quor/util/GLocaleData.h"

namespace {

uint16_t wordOf(FDATE fdate)
{
  // Copying the bytes avoids a pointer cast that would break the aliasing rules.
  uint16_t word;
  std::memcpy(&word, &fdate, sizeof word);
  return word;
}

FDATE fdateOf(uint16_t word)
{
  FDATE fdate;
  std::memcpy(&fdate, &word, sizeof fdate);
  return fdate;
}

class GDateTest : public ProfileFixture
{};

}  // namespace

TEST_F(GDateTest, PacksIntoTheFileDateWord)
{
  GDate christmasEve(2004, 12, 24);
  uint16_t word = wordOf(christmasEve.toFDATE());
  // The day takes the low 5 bits, the month the next 4 and the year the upper 7, counted from
  // 1980: 2004 is stored as 24.
  EXPECT_EQ(24, word & 0x1F);
  EXPECT_EQ(12, (word >> 5) & 0x0F);
  EXPECT_EQ(24, word >> 9);

  GDate back(fdateOf(word));
  EXPECT_EQ(2004, back.getYear());
  EXPECT_EQ(12, back.getMonth());
  EXPECT_EQ(24, back.getDay());
  EXPECT_TRUE(back == christmasEve);
}

TEST_F(GDateTest, FileDateRoundTripsOverItsWholeRange)
{
  // Seven bits hold 0 to 127, so the years run from 1980 to 2107.
  struct Case {
    int year, month, day;
  } cases[] = {{1980, 1, 1}, {2107, 12, 31}, {2000, 2, 29}, {1999, 9, 9}};
  for (const Case& c : cases) {
    GDate date(c.year, c.month, c.day);
    GDate copy(date.toFDATE());
    EXPECT_TRUE(copy == date) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(GDateTest, YearsOutsideTheFileDateKeepOnlySevenBits)
{
  // 1979 gives -1, whose low seven bits are 127, hence 1980 + 127 = 2107. 2108 gives 128, which
  // wraps to 0. Likewise day 34 keeps 34 - 32 = 2.
  EXPECT_EQ(2107, GDate(GDate(1979, 1, 1).toFDATE()).getYear());
  EXPECT_EQ(1980, GDate(GDate(2108, 1, 1).toFDATE()).getYear());
  EXPECT_EQ(2, wordOf(GDate(2004, 12, 34).toFDATE()) & 0x1F);
}

TEST_F(GDateTest, SetFromFileDateOverwritesEveryField)
{
  GDate date(1, 2, 3);
  date.setFromFDATE(fdateOf(static_cast<uint16_t>((25 << 9) | (6 << 5) | 7)));
  EXPECT_TRUE(date == GDate(2005, 6, 7));
}

TEST_F(GDateTest, ComparesYearThenMonthThenDay)
{
  struct Case {
    GDate a, b;
    bool less;
  } cases[] = {
      {GDate(2004, 12, 24), GDate(2004, 12, 25), true}, {GDate(2004, 11, 30), GDate(2004, 12, 1), true},
      {GDate(2003, 12, 31), GDate(2004, 1, 1), true},   {GDate(2004, 1, 1), GDate(2003, 12, 31), false},
      {GDate(2004, 5, 5), GDate(2004, 5, 5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.less, c.a < c.b);
    EXPECT_EQ(c.less, c.b > c.a);
    // This also ties the two equality operators together as exact opposites.
    EXPECT_EQ(c.a == c.b, !(c.a != c.b));
  }
}

TEST_F(GDateTest, AssignmentAndClear)
{
  GDate date(2004, 12, 24);
  GDate other(1, 1, 1);
  other = date;
  EXPECT_TRUE(other == date);
  GDate& alias = other;
  other = alias;
  EXPECT_TRUE(other == date);
  GObject& asObject = other;
  // Assigning through the base class reference must still copy the date fields.
  asObject = GDate(2010, 10, 10);
  EXPECT_TRUE(other == GDate(2010, 10, 10));
  other.clear();
  EXPECT_TRUE(other == GDate(0, 0, 0));
  other.set(2001, 2, 3);
  other.setDay(4);
  EXPECT_TRUE(other == GDate(2001, 2, 4));
}

TEST_F(GDateTest, PrintsInTheGivenNationalFormat)
{
  writeNational("iDate=1\nsDate=.\n");
  GLocaleData locale;
  EXPECT_STREQ("24.12.2004", GDate(2004, 12, 24).toString(&locale).cstring());
  // An all-zero date, as clear leaves it, prints as empty text.
  EXPECT_STREQ("", GDate(0, 0, 0).toString(&locale).cstring());
}
