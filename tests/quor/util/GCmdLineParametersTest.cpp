/*
 * Checks how GCmdLineParameters builds its word list, either from an argv array or from one
 * command text, and how its lookups read that list. wordsOf copies the list out so that whole
 * results can be compared. The option, flag, help and index tests start from a text, so they rely
 * on the splitting as well.
 */
#include "quor/util/GCmdLineParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"

namespace {

std::vector<std::string> wordsOf(const GCmdLineParameters& params)
{
  std::vector<std::string> words;
  for (int i = 0; i < params.getCount(); i++)
    words.push_back(params.getParameter(i).cstring());
  return words;
}

}  // namespace

TEST(GCmdLineParametersTest, KeepsEveryArgumentAfterTheProgramPath)
{
  char prog[] = "/usr/bin/tarvo", a[] = "-iniFile", b[] = "my file.ini";
  char* argv[] = {prog, a, b, nullptr};
  GCmdLineParameters params(3, argv);
  EXPECT_EQ((std::vector<std::string>{"-iniFile", "my file.ini"}), wordsOf(params));

  // The same argv is passed with smaller counts, so the count decides how much is taken, not the
  // closing null. A count of zero has no program path to skip and must give no words.
  GCmdLineParameters onlyProgram(1, argv);
  EXPECT_EQ(0, onlyProgram.getCount());
  GCmdLineParameters none(0, argv);
  EXPECT_EQ(0, none.getCount());
}

TEST(GCmdLineParametersTest, SplitsACommandTextIntoWords)
{
  // Quotes hold blanks together and are dropped, and an empty quoted pair still makes a word. A
  // backslash before a quote does not escape it, so a quoted directory may end in one. Wildcards
  // stay unexpanded.
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"copy \"my file.txt\" dest", {"copy", "my file.txt", "dest"}},
      {"cd \"C:\\Program Files\\\"", {"cd", "C:\\Program Files\\"}},
      {"a \"\" b", {"a", "", "b"}},
      {"  spaced\tout\r\nwords  ", {"spaced", "out", "words"}},
      {"x+y;z", {"x+y;z"}},
      {"del C:\\tmp\\*.bak", {"del", "C:\\tmp\\*.bak"}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.words, wordsOf(GCmdLineParameters(GString(c.text)))) << c.text;
}

TEST(GCmdLineParametersTest, OptionValueIsTheNextWordUnlessItIsAnOption)
{
  // Names match in any case and the first match counts. A following word that begins with a dash
  // gives the default, even if it was quoted, while an empty word is a real value.
  struct Case {
    const char* text;
    const char* option;
    const char* expected;
  } cases[] = {
      {"a -iniFile b", "-INIFILE", "b"},
      {"-iniFile -logFile x", "-iniFile", "default"},
      {"-iniFile -logFile x", "-logFile", "x"},
      {"a -iniFile", "-iniFile", "default"},
      {"a b", "-iniFile", "default"},
      {"-o first -o second", "-o", "first"},
      {"-o \"\" x", "-o", ""},
      {"-o \"-quoted\"", "-o", "default"},
      {"x -o", "x", "default"},
  };
  for (const Case& c : cases) {
    GCmdLineParameters params{GString(c.text)};
    EXPECT_STREQ(c.expected, params.getOptionValue(c.option, "default").cstring()) << c.text << " / " << c.option;
  }
}

TEST(GCmdLineParametersTest, ContainsParameterHonoursTheCaseFlag)
{
  GCmdLineParameters params{GString("-Debug x")};
  EXPECT_TRUE(params.containsParameter("-debug", true));
  EXPECT_FALSE(params.containsParameter("-debug", false));
  EXPECT_TRUE(params.containsParameter("-Debug", false));
  EXPECT_FALSE(params.containsParameter("-Deb", true));
}

TEST(GCmdLineParametersTest, HelpIsAskedOnlyByAWholeWord)
{
  // Quotes are gone after splitting, so a quoted help switch counts too.
  struct Case {
    const char* text;
    bool help;
  } cases[] = {
      {"a /?", true}, {"-? b", true}, {"/?x", false}, {"x/?", false}, {"", false}, {"\"/?\"", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.help, GCmdLineParameters(GString(c.text)).isHelpRequested()) << c.text;
}

TEST(GCmdLineParametersTest, BadIndexThrows)
{
  GCmdLineParameters params{GString("one two")};
  EXPECT_STREQ("two", params.getParameter(1).cstring());
  EXPECT_THROW(params.getParameter(2), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(params.getParameter(-1), GArrayIndexOutOfBoundsException);
}
