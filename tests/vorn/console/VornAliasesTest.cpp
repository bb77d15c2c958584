// Aliases: definitions as typed, refused names, and the settings section.

#include <gtest/gtest.h>

#include "quor/util/GSectionBag.h"
#include "vorn/console/VornAliases.h"

namespace {

// Each row gets a fresh VornAliases, so no row can lean on another's definitions. The text is
// split at its first equals sign: "x=a = b  " gives X the value "a = b  ", with the second sign
// and the trailing blanks kept. The blanks in the name go, as in "  a b = c", which defines AB as
// "c".
TEST(VornAliasesTest, DefinitionsAsTyped)
{
  struct Case {
    const char* text;
    bool result;
    const char* name;
    const char* value;  // null: not defined afterwards
  } cases[] = {
      {"ll=dir /w", true, "LL", "dir /w"}, {"  a b = c", true, "AB", "c"},
      {"x=a = b  ", true, "X", "a = b  "}, {"noequals", false, "NOEQUALS", nullptr},
      {"   ", false, "", nullptr},         {"!x=y", false, "!X", nullptr},
      {"=y", false, "", nullptr},
  };
  for (const Case& c : cases) {
    VornAliases aliases;
    EXPECT_EQ(c.result, aliases.define(c.text)) << c.text;
    const GString* value = aliases.getValue(c.name);
    if (c.value == nullptr)
      EXPECT_EQ(nullptr, value) << c.text;
    else if (value == nullptr)
      ADD_FAILURE() << c.text;
    else
      EXPECT_EQ(GString(c.value), *value) << c.text;
  }
}

TEST(VornAliasesTest, LaterDefinitionsReplaceAndAnEmptyValueRemoves)
{
  VornAliases aliases;
  ASSERT_TRUE(aliases.define("ll=dir /w"));
  // "ll" and "LL" are one key, so this replaces the value and the count stays at 1.
  ASSERT_TRUE(aliases.define("LL=dir"));
  ASSERT_EQ(1, aliases.getCount());
  // Lookups ignore case; the name is kept in upper case.
  ASSERT_NE(nullptr, aliases.getValue("ll"));
  EXPECT_EQ(GString("dir"), *aliases.getValue("ll"));
  EXPECT_EQ(GString("LL"), aliases.getKey(0));
  EXPECT_TRUE(aliases.define("LL="));
  EXPECT_EQ(0, aliases.getCount());
  // The result tells whether something was removed: the line before took LL away, so the same text
  // now fails.
  EXPECT_FALSE(aliases.define("LL="));
  EXPECT_FALSE(aliases.put("  ", "x"));
  EXPECT_FALSE(aliases.put("!x", "y"));
  // White space around the name is dropped, line ends included, while the value keeps its blanks.
  EXPECT_TRUE(aliases.put(" \tgo\r\n", " far "));
  EXPECT_EQ(GString(" far "), *aliases.getValue("GO"));
}

TEST(VornAliasesTest, TheSettingsSectionSkipsRefusedNamesAndStaysWithoutTheSaveOption)
{
  GSectionBag ini("", true);
  ini.putString("Aliases", "ll", "dir /w");
  ini.putString("Aliases", "!x", "bad");
  VornAliases aliases;
  aliases.queryProfile(ini);
  ASSERT_EQ(1, aliases.getCount());
  EXPECT_EQ(GString("LL"), aliases.getKey(0));

  ASSERT_TRUE(aliases.put("go", "cd /"));
  // Without the save option the section stays untouched: the refused "!x" is still there and GO
  // has not arrived.
  aliases.writeProfile(ini, false);
  EXPECT_EQ(GString("bad"), ini.getString("Aliases", "!x"));
  EXPECT_EQ(GString(""), ini.getString("Aliases", "GO"));
  // With the option the section is replaced as a whole, which is why "!x", skipped on reading, is
  // now gone.
  aliases.writeProfile(ini, true);
  EXPECT_EQ(GString(""), ini.getString("Aliases", "!x"));
  EXPECT_EQ(GString("cd /"), ini.getString("Aliases", "GO"));
  EXPECT_EQ(GString("dir /w"), ini.getString("Aliases", "LL"));
}

}  // namespace
