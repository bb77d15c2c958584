/*
 * These tests write a small INI file, point OS2_USER_PROFILE at it and read it back through
 * PrfQueryProfileString. The fixture pins LC_ALL to "C" before each test, so a test about the file
 * is not disturbed by the locale of the machine it runs on. The later tests replace that setting
 * with a real locale and check the PM_National values that then appear without any file entry, and
 * last that a file entry wins over them. Tests that need German or American data skip where the C
 * library lacks that locale.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "os2.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using support::ScopedEnv;

class ProfileTest : public ::testing::Test
{
protected:
  // Declared before the overrides, so it is destroyed after them: the environment no longer names
  // a path in the directory when the directory goes.
  support::TempDir scratch{"os2-profile"};
  std::filesystem::path path;
  // Optional, because the profile path contains the test's name and is known only in SetUp.
  std::optional<ScopedEnv> profile, lcAll, lcTime, lcNumeric, lang;

  void SetUp() override
  {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = scratch / (std::string("profile-") + info->name() + ".ini");
    profile.emplace("OS2_USER_PROFILE", path.c_str());
    // LC_ALL outranks the other locale variables. The three below are removed as well, so a test
    // that unsets LC_ALL does not fall through to the developer's own settings.
    lcAll.emplace("LC_ALL", "C");
    lcTime.emplace("LC_TIME", nullptr);
    lcNumeric.emplace("LC_NUMERIC", nullptr);
    lang.emplace("LANG", nullptr);
  }

  void TearDown() override
  {
    // The error_code overload keeps a failed removal from throwing out of TearDown. A test that
    // wrote no file is no error here.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  void write(const std::string& content)
  {
    // Binary mode keeps "\r\n" and "\n" exactly as the test spells them, and truncation makes a
    // second write replace the first.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }

  // The value of a key with "<default>" as the default.
  static std::string query(const char* app, const char* key, HINI hini = HINI_USERPROFILE)
  {
    char buffer[128];
    ULONG n = PrfQueryProfileString(hini, app, key, "<default>", buffer, sizeof buffer);
    // The count includes the terminating zero: "1" gives 2 and an empty value gives 1. Every
    // lookup made through this helper checks that as well.
    EXPECT_EQ(std::strlen(buffer) + 1, n);
    return buffer;
  }

  static std::string national(const char* key) { return query("PM_National", key); }

  static bool localeInstalled(const char* name)
  {
    // newlocale builds a separate locale object, so probing a name leaves the process locale
    // alone.
    locale_t l = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (l == locale_t(0))
      return false;
    freelocale(l);
    return true;
  }
};

}  // namespace

TEST_F(ProfileTest, ReadsAValueOfTheFile)
{
  // iDate stands in both sections with different values, so a lookup that ignored the section
  // would fail on one of them.
  write("; the national settings\n[PM_National]\niDate=1\nsDate=.\n\n[Other]\niDate=7\n");
  EXPECT_EQ("1", national("iDate"));
  EXPECT_EQ(".", national("sDate"));
  EXPECT_EQ("7", query("Other", "iDate"));
}

TEST_F(ProfileTest, MissingKeyApplicationOrFileGivesTheDefault)
{
  write("[PM_National]\niDate=1\n");
  EXPECT_EQ("<default>", query("PM_National", "nothing"));
  EXPECT_EQ("<default>", query("Nobody", "iDate"));
  // The queries above have already read the file. A copy kept from them would still answer "1"
  // here.
  std::filesystem::remove(path);
  EXPECT_EQ("<default>", national("iDate"));
}

TEST_F(ProfileTest, NamesMatchExactlyAndTheFirstOccurrenceCounts)
{
  // A carriage return left on the line would turn "2" into "2\r". The second iDate loses to the
  // first, idate is a different key by its case, and [pm_national] is a different section, so its
  // sDate is not found.
  write("[PM_National]\r\niDate=2\r\n idate =3\r\niDate=4\r\n[pm_national]\r\nsDate=-\r\n");
  EXPECT_EQ("2", national("iDate"));
  EXPECT_EQ("3", national("idate")) << "a key is trimmed, its value is not";
  EXPECT_EQ("<default>", national("sDate"));
}

TEST_F(ProfileTest, ValuesKeepTheirBlanksAndLoseSurroundingQuotes)
{
  // Quotes come off only as a pair: the quoted single blank survives as one blank, while the lone
  // opening quote of half stays part of the value.
  write("[App]\nraw= a b \nquoted=\" \"\nempty=\nhalf=\"x\n");
  EXPECT_EQ(" a b ", query("App", "raw"));
  EXPECT_EQ(" ", query("App", "quoted"));
  EXPECT_EQ("", query("App", "empty"));
  EXPECT_EQ("\"x", query("App", "half"));
}

TEST_F(ProfileTest, LongValuesAreCutToTheBuffer)
{
  write("[App]\nkey=abcdefghij\n");
  // Filled with 'x', so the terminating zero can only come from the call. Ten characters go into
  // five bytes as "abcd" plus the zero, and the count of 5 tells what was stored, not what was
  // wanted.
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(5u, PrfQueryProfileString(HINI_USERPROFILE, "App", "key", nullptr, buffer, sizeof buffer));
  EXPECT_STREQ("abcd", buffer);
  EXPECT_EQ(0u, PrfQueryProfileString(HINI_USERPROFILE, "App", "key", nullptr, buffer, 0));
}

TEST_F(ProfileTest, NothingStoredWithoutValueOrDefault)
{
  write("[App]\nkey=v\n");
  // The stale text shows that the buffer is emptied even though the count is 0. A key stored with
  // an empty value counts 1 instead. A null application or key gives 0 although a default is
  // passed.
  char buffer[16] = "stale";
  EXPECT_EQ(0u, PrfQueryProfileString(HINI_USERPROFILE, "App", "other", nullptr, buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(0u, PrfQueryProfileString(HINI_USERPROFILE, nullptr, "key", "d", buffer, sizeof buffer));
  EXPECT_EQ(0u, PrfQueryProfileString(HINI_USERPROFILE, "App", nullptr, "d", buffer, sizeof buffer));
}

TEST_F(ProfileTest, SystemProfileHoldsNothingOfTheUsers)
{
  write("[App]\nkey=v\n");
  EXPECT_EQ("<default>", query("App", "key", HINI_SYSTEMPROFILE));
  EXPECT_EQ("v", query("App", "key", HINI_PROFILE));
  char buffer[8];
  // An unknown handle does not fall back to the default "d": nothing is counted as stored.
  EXPECT_EQ(0u, PrfQueryProfileString(static_cast<HINI>(1234), "App", "key", "d", buffer, sizeof buffer));
}

TEST_F(ProfileTest, PosixLocaleLeavesEveryNationalDefault)
{
  // No file is written here, so a default that comes back means the locale offered nothing, not
  // even the "." that the C locale has as its decimal point.
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    ScopedEnv all("LC_ALL", name);
    for (const char* key : {"iDate", "iTime", "s1159", "s2359", "sDate", "sTime", "sThousand", "sDecimal"})
      EXPECT_EQ("<default>", national(key)) << name << " " << key;
  }
  ScopedEnv all("LC_ALL", nullptr);
  EXPECT_EQ("<default>", national("sThousand")) << "no locale variable at all";
}

TEST_F(ProfileTest, LocaleThatIsNotInstalledLeavesTheDefaults)
{
  ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
  EXPECT_EQ("<default>", national("iDate"));
  EXPECT_EQ("<default>", national("sDecimal"));
}

TEST_F(ProfileTest, GermanLocaleGivesItsNationalSettings)
{
  if (!localeInstalled("de_DE.UTF-8"))
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  ScopedEnv all("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ("1", national("iDate"));
  EXPECT_EQ(".", national("sDate"));
  EXPECT_EQ("1", national("iTime"));
  EXPECT_EQ(":", national("sTime"));
  EXPECT_EQ(".", national("sThousand"));
  EXPECT_EQ(",", national("sDecimal"));
  EXPECT_EQ("<default>", national("s1159")) << "a 24-hour locale has no morning text";
  // The process locale itself is never switched.
  EXPECT_STREQ("C", setlocale(LC_ALL, nullptr));
}

TEST_F(ProfileTest, AmericanLocaleGivesTheTwelveHourClock)
{
  if (!localeInstalled("en_US.UTF-8"))
    GTEST_SKIP() << "locale en_US.UTF-8 is not installed";
  ScopedEnv all("LC_ALL", "en_US.UTF-8");
  EXPECT_EQ("0", national("iDate"));
  EXPECT_EQ("/", national("sDate"));
  EXPECT_EQ("0", national("iTime"));
  EXPECT_EQ("AM", national("s1159"));
  EXPECT_EQ("PM", national("s2359"));
  EXPECT_EQ(",", national("sThousand"));
  EXPECT_EQ(".", national("sDecimal"));
}

TEST_F(ProfileTest, CategoryVariablesAreHonouredAsTheCLibraryDoes)
{
  if (!localeInstalled("de_DE.UTF-8") || !localeInstalled("en_US.UTF-8"))
    GTEST_SKIP() << "locales de_DE.UTF-8 and en_US.UTF-8 are not installed";
  // The fixture's LC_ALL=C would hide the variables set below. With it gone, LC_TIME gives the
  // German iDate, while sDecimal has no variable of its own and follows LANG to the American ".".
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv language("LANG", "en_US.UTF-8");
  ScopedEnv time("LC_TIME", "de_DE.UTF-8");
  EXPECT_EQ("1", national("iDate"));
  EXPECT_EQ(".", national("sDecimal"));
  {
    ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
    EXPECT_EQ(",", national("sDecimal"));
  }
  // LC_ALL beats LC_TIME, so iDate changes from the German 1 to the American 0.
  ScopedEnv overriding("LC_ALL", "en_US.UTF-8");
  EXPECT_EQ("0", national("iDate"));
}

TEST_F(ProfileTest, FileValueOverridesTheLocale)
{
  if (!localeInstalled("de_DE.UTF-8"))
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  ScopedEnv all("LC_ALL", "de_DE.UTF-8");
  // The file overrides key by key: iDate comes from it, while sDate, which it lacks, still comes
  // from the locale.
  write("[PM_National]\niDate=2\n");
  EXPECT_EQ("2", national("iDate"));
  EXPECT_EQ(".", national("sDate"));
}
