/*
 * Checks how national settings from a profile become the texts that GLocaleData builds for dates,
 * times, durations and byte counts. A test writes its keys with writeNational, constructs a
 * GLocaleData and compares the results; the object keeps the settings it found at construction, so
 * the write has to come first. The last test installs an object as the shared one, which GDate
 * then uses for its own text.
 */
#include "quor/util/GLocaleData.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ProfileFixture.h"
#include "quor/util/GDate.h"
#include "quor/util/GTime.h"

namespace {

class GLocaleDataTest : public ProfileFixture
{};

std::string dateText(const GLocaleData& locale, int year, int month, int day)
{
  // The caller gets a std::string copy, so nothing points into this local buffer after the return.
  GString result;
  return locale.getDateString(result, GDate(year, month, day)).cstring();
}

std::string timeText(const GLocaleData& locale, int h, int m, int s, bool withSeconds)
{
  GString result;
  return locale.getTimeString(result, GTime(h, m, s, 0), withSeconds).cstring();
}

}  // namespace

TEST_F(GLocaleDataTest, ProfileWithoutNationalSettingsGivesTheDefaults)
{
  // No file at all.
  GLocaleData locale;
  EXPECT_EQ(GLocaleData::MonthDayYear, locale.getDateOrder());
  EXPECT_FALSE(locale.is24HourClock());
  EXPECT_STREQ("am", locale.getMorningText().cstring());
  EXPECT_STREQ("pm", locale.getAfternoonText().cstring());
  EXPECT_STREQ("/", locale.getDateSeparator().cstring());
  EXPECT_STREQ(":", locale.getTimeSeparator().cstring());
  EXPECT_STREQ(",", locale.getThousandsSeparator().cstring());
  EXPECT_STREQ(".", locale.getDecimalSeparator().cstring());
  EXPECT_EQ("12/24/2004", dateText(locale, 2004, 12, 24));
}

TEST_F(GLocaleDataTest, ReadsEveryKeyOfTheProfile)
{
  // Each value differs from the default checked in the test above, so a key that is not read shows
  // up as a failure.
  writeNational("iDate=1\niTime=1\ns1159=AM\ns2359=PM\nsDate=.\nsTime=.\nsThousand='\nsDecimal=,\n");
  GLocaleData locale;
  EXPECT_EQ(GLocaleData::DayMonthYear, locale.getDateOrder());
  EXPECT_TRUE(locale.is24HourClock());
  EXPECT_STREQ("AM", locale.getMorningText().cstring());
  EXPECT_STREQ("PM", locale.getAfternoonText().cstring());
  EXPECT_STREQ(".", locale.getDateSeparator().cstring());
  EXPECT_STREQ(".", locale.getTimeSeparator().cstring());
  EXPECT_STREQ("'", locale.getThousandsSeparator().cstring());
  EXPECT_STREQ(",", locale.getDecimalSeparator().cstring());
}

TEST_F(GLocaleDataTest, NumberKeysParseWithAutomaticRadixOrKeepTheDefault)
{
  // The expected value is an unsigned char: 258 keeps only its low byte, 258 - 256 = 2. A number
  // that names no order, such as 9, is stored as it is, while abc leaves the default 0.
  struct Case {
    const char* text;
    unsigned char expected;
  } cases[] = {{"2", 2}, {"0x3", 3}, {"abc", 0}, {"", 0}, {"9", 9}, {"258", 2}};
  for (const Case& c : cases) {
    writeNational(std::string("iDate=") + c.text + "\n");
    GLocaleData locale;
    EXPECT_EQ(c.expected, locale.getDateOrder()) << "iDate=" << c.text;
  }
}

TEST_F(GLocaleDataTest, DateOrders)
{
  // An order of 9 is formatted like 0, month first, although getDateOrder still reports 9.
  struct Case {
    const char* iDate;
    const char* expected;
  } cases[] = {
      {"0", "12-24-2004"}, {"1", "24-12-2004"}, {"2", "2004-12-24"}, {"3", "2004-24-12"}, {"9", "12-24-2004"},
  };
  for (const Case& c : cases) {
    writeNational(std::string("sDate=-\niDate=") + c.iDate + "\n");
    GLocaleData locale;
    EXPECT_EQ(c.expected, dateText(locale, 2004, 12, 24)) << "iDate=" << c.iDate;
  }
}

TEST_F(GLocaleDataTest, DateDigitsArePaddedAndMonthZeroPrintsNothing)
{
  // A month of zero or less empties the whole text, even with a usable day. Otherwise the year has
  // at least four digits, so 5 becomes 0005 and 12345 is not cut.
  GLocaleData locale;
  EXPECT_EQ("", dateText(locale, 2004, 0, 24));
  EXPECT_EQ("", dateText(locale, 2004, -1, 24));
  EXPECT_EQ("", dateText(locale, 0, 0, 0));
  EXPECT_EQ("01/02/0005", dateText(locale, 5, 1, 2));
  EXPECT_EQ("12/31/12345", dateText(locale, 12345, 12, 31));
}

TEST_F(GLocaleDataTest, SeparatorsOfSeveralCharactersOrNoneAreUsedUnchanged)
{
  // The quotes keep the blanks of the date separator and are not part of it. A key without a value
  // means an empty separator, not the default, hence 0105pm without a colon.
  writeNational("iDate=2\nsDate=\" / \"\nsThousand=--\nsTime=\n");
  GLocaleData locale;
  EXPECT_EQ("2004 / 12 / 24", dateText(locale, 2004, 12, 24));
  EXPECT_STREQ("1--234--567", locale.getByteCountString(1234567, true, false, false).cstring());
  EXPECT_EQ("0105pm", timeText(locale, 13, 5, 9, false));

  writeNational("sThousand=\n");
  GLocaleData none;
  EXPECT_STREQ("1234567", none.getByteCountString(1234567, true, false, false).cstring());
}

TEST_F(GLocaleDataTest, TimesOnTheTwelveAndTwentyFourHourClock)
{
  // The twelve-hour clock takes the hour modulo 12: 13 gives 01, and both 0 and 12 give 00, so
  // only the am or pm text tells midnight from noon.
  struct Case {
    int h, m, s;
    bool withSeconds;
    const char* twelve;
    const char* twentyFour;
  } cases[] = {
      {13, 5, 9, true, "01:05:09pm", "13:05:09"}, {0, 30, 0, false, "00:30am", "00:30"},
      {12, 0, 0, false, "00:00pm", "12:00"},      {11, 59, 59, true, "11:59:59am", "11:59:59"},
      {23, 59, 0, false, "11:59pm", "23:59"},
  };
  // Has to be constructed before iTime is written; below the write it would use the 24-hour clock
  // as well.
  GLocaleData twelve;
  writeNational("iTime=1\n");
  GLocaleData twentyFour;
  for (const Case& c : cases) {
    EXPECT_EQ(c.twelve, timeText(twelve, c.h, c.m, c.s, c.withSeconds));
    EXPECT_EQ(c.twentyFour, timeText(twentyFour, c.h, c.m, c.s, c.withSeconds));
  }
}

TEST_F(GLocaleDataTest, CurrentTimeHasTheNationalForm)
{
  writeNational("iTime=1\n");
  GLocaleData locale;
  // The time is not known in advance, so only its shape is checked. The 24-hour clock is set
  // because an am or pm text would add to the length.
  GString now = locale.getCurrentTimeString(true);
  ASSERT_EQ(8, now.length());
  EXPECT_EQ(':', now.charAt(2));
  EXPECT_EQ(':', now.charAt(5));
  EXPECT_EQ(5, locale.getCurrentTimeString(false).length());
}

TEST_F(GLocaleDataTest, Durations)
{
  // 3723004 ms is 3600000 + 120000 + 3000 + 4, thus 01:02:03.004. Hours do not wrap into days, so
  // 86400000 gives 24:00:00.
  struct Case {
    unsigned long long millis;
    bool withMillis;
    const char* expected;
  } cases[] = {
      {3723004ULL, false, "01:02:03"}, {3723004ULL, true, "01:02:03.004"}, {100ULL * 3600000ULL, false, "100:00:00"},
      {0ULL, true, "00:00:00.000"},    {59999ULL, true, "00:00:59.999"},   {86400000ULL, false, "24:00:00"},
  };
  GLocaleData locale;
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, locale.getTimeAmountString(c.millis, c.withMillis).cstring()) << c.millis;

  writeNational("sTime=.\nsDecimal=,\n");
  GLocaleData european;
  EXPECT_STREQ("01.02.03,004", european.getTimeAmountString(3723004ULL, true).cstring());
}

TEST_F(GLocaleDataTest, ByteCounts)
{
  const long long TiB = 1024LL * 1024 * 1024 * 1024;
  // The next unit starts only at 1048576 of the current one: 1048575 stays in bytes, 1048576
  // becomes 1,024 KBytes. Division drops the remainder, so 5000000000 / 1048576 = 4768.37 gives
  // 4,768M. An exact count ignores the unit and space flags. LLONG_MIN has no positive counterpart
  // in long long, so its digits cannot come from a plain negation.
  struct Case {
    long long value;
    bool exact, longUnits, space;
    const char* expected;
  } cases[] = {
      {1234567, true, false, false, "1,234,567"},
      {-123456, true, true, true, "-123,456"},
      {0, true, false, false, "0"},
      {999, true, false, false, "999"},
      {1000, true, false, false, "1,000"},
      {LLONG_MIN, true, false, false, "-9,223,372,036,854,775,808"},
      {1048575, false, true, true, "1,048,575 Bytes"},
      {1048576, false, true, true, "1,024 KBytes"},
      {1073741823, false, true, true, "1,048,575 KBytes"},
      {1073741824, false, true, true, "1,024 MBytes"},
      {5000000000LL, false, false, false, "4,768M"},
      {1536, false, false, true, "1,536 "},
      {1536, false, false, false, "1,536"},
      {-2048, false, true, true, "-2,048 Bytes"},
      {0, false, true, true, "0 Byte"},
      {1, false, true, false, "1Byte"},
      {2, false, true, true, "2 Bytes"},
      {TiB - 1, false, false, true, "1,048,575 M"},
      {TiB, false, true, true, "1,024 GBytes"},
      {1024 * TiB - 1, false, false, false, "1,048,575G"},
      {1024 * TiB, false, true, true, "1,024 TBytes"},
      {LLONG_MIN, false, false, false, "-8,388,608T"},
      {LLONG_MAX, false, false, false, "8,388,607T"},
  };
  GLocaleData locale;
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, locale.getByteCountString(c.value, c.exact, c.longUnits, c.space).cstring()) << c.value;
}

TEST_F(GLocaleDataTest, SharedInstanceIsTheInstalledOne)
{
  writeNational("iDate=2\nsDate=-\n");
  GLocaleData installed;
  GLocaleData::SetShared(&installed);
  EXPECT_EQ(&installed, &GLocaleData::GetShared());
  EXPECT_STREQ("2004-12-24", GDate(2004, 12, 24).toString().cstring());
  // The shared pointer refers to a local object, so it has to be reset before the test ends. After
  // null, GetShared falls back to another instance.
  GLocaleData::SetShared(nullptr);
  EXPECT_NE(&installed, &GLocaleData::GetShared());
  // Without a program object there is still one to use.
  EXPECT_EQ(&GLocaleData::GetShared(), &GLocaleData::GetShared());
}
