/*
 * Checks how a parameter list turns stored text into integers and strings, and when the caller's
 * default is given instead. The tests put entries straight into the bag behind the list, so no
 * parsing takes part, and the constructor's flag decides whether names ignore case.
 */
#include "quor/util/GParameterList.h"

#include <gtest/gtest.h>

TEST(GParameterListTest, IntegersParseWithAutomaticRadixOrGiveTheDefault)
{
  GParameterList list(false);
  list.getBag().put("width", new GString("0x10"));
  list.getBag().put("height", new GString("ten"));
  list.getBag().put("x", new GString("-5"));
  list.getBag().put("empty", new GString(""));
  // The 0x prefix selects base 16, so "0x10" gives 16 and not the default 7.
  EXPECT_EQ(16, list.getInteger("width", 7));
  EXPECT_EQ(7, list.getInteger("height", 7));
  EXPECT_EQ(-5, list.getInteger("x", 7));
  EXPECT_EQ(7, list.getInteger("empty", 7));
  EXPECT_EQ(7, list.getInteger("missing", 7));
}

TEST(GParameterListTest, StringsOrTheDefault)
{
  GParameterList list(false);
  list.getBag().put("text", new GString("Hello"));
  EXPECT_STREQ("Hello", list.getString("text", "none").cstring());
  EXPECT_STREQ("none", list.getString("Text", "none").cstring());
  EXPECT_TRUE(list.containsKey("text"));
  EXPECT_FALSE(list.containsKey("TEXT"));
}

TEST(GParameterListTest, NamesMayIgnoreCase)
{
  GParameterList list(true);
  list.getBag().put("Width", new GString("3"));
  EXPECT_TRUE(list.containsKey("WIDTH"));
  EXPECT_EQ(3, list.getInteger("width", 0));
  EXPECT_STREQ("3", list.getString("wIdTh").cstring());
}

TEST(GParameterListTest, ToStringListsTheEntriesInTheBagsOrder)
{
  GParameterList list(false);
  EXPECT_STREQ("", list.toString().cstring());
  list.getBag().put("b", new GString("2"));
  list.getBag().put("a", new GString("one \"1\""));
  // Inner quotes are not escaped, and b precedes a because it was put first.
  EXPECT_STREQ("a=\"one \"1\"\", b=\"2\"", list.toString().cstring());
}
