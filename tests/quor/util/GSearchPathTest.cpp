/*
 * Checks how a semicolon-separated directory list is split: blanks and quotes around a piece go,
 * empty pieces vanish, order and duplicates stay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quor/util/GSearchPath.h"

namespace {

std::vector<GString> Dirs(const GSearchPath& p)
{
  std::vector<GString> out;
  for (int i = 0; i < p.dirs.getCount(); i++)
    out.push_back(p.dirs.get(i));
  return out;
}

TEST(GSearchPathTest, SplitsOnSemicolonsAndDropsBlanksQuotesAndEmptyPieces)
{
  GSearchPath p(";;C:\\A; \"C:\\B\" ;;");
  EXPECT_EQ((std::vector<GString>{"C:\\A", "C:\\B"}), Dirs(p));
}

TEST(GSearchPathTest, KeepsOrderDuplicatesAndInnerBlanks)
{
  // Quotes around nothing and a piece of blanks both count as empty, so three of these five pieces
  // remain.
  GSearchPath p("C:\\X;\"C:\\Program Files\";C:\\X; \"\" ;  ");
  EXPECT_EQ((std::vector<GString>{"C:\\X", "C:\\Program Files", "C:\\X"}), Dirs(p));
  p.addSearchPath("D:\\");
  EXPECT_EQ(4, p.dirs.getCount());
  EXPECT_EQ("D:\\", p.dirs.get(3));
}

TEST(GSearchPathTest, EmptyListHasNoDirectories)
{
  EXPECT_EQ(0, GSearchPath("").dirs.getCount());
  EXPECT_EQ(0, GSearchPath(";;;").dirs.getCount());
}

}  // namespace
