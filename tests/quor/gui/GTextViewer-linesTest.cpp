#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/gui/TextViewerFixture.h"

namespace {

class GTextViewerLinesTest : public guitest::TextViewerTest
{};

using Pos = GTextViewer::Pos;

TEST_F(GTextViewerLinesTest, VirtualLinesExpandTabsAndShowWhatIsAskedFor)
{
  make();
  struct Case {
    const char* line;
    int start;
    bool tabs, spaces, linefeeds;
    const char* shown;
  };
  const Case cases[] = {
      {"\ta\t", 0, false, false, false, "        a       "},
      {"\ta\t", 0, true, false, false, ".       a.      "},
      {"\t", 8, false, false, false, "        "},
      {"\t", 7, false, false, false, " "},
      {"ab\r\n", 0, false, false, true, "ab. "},
      {"abc\n", 0, false, false, false, "abc "},
      {"a b\n", 0, false, true, false, "a.b "},
      // Invalid bytes show as the replacement character; wide ones as they are.
      {"a\xFF\xE6\x97\xA5\n", 0, false, false, false, "a\xEF\xBF\xBD\xE6\x97\xA5 "},
      {"", 0, true, true, true, ""},
  };
  for (const Case& c : cases) {
    viewer->setShowTabs(c.tabs);
    viewer->setShowSpaces(c.spaces);
    viewer->setShowLinefeeds(c.linefeeds);
    EXPECT_EQ(std::string(c.shown), viewer->makeVirtualLine(c.line, c.start).cstring()) << c.line;
  }
  viewer->setShowTabs(true);
  viewer->setChrShowTab('>');
  EXPECT_STREQ(">   ", viewer->makeVirtualLine("\t", 4).cstring());
  EXPECT_EQ('>', viewer->getChrShowTab());
}

TEST_F(GTextViewerLinesTest, DisplayColumnsCountCharactersNotBytes)
{
  make();
  struct Case {
    const char* line;
    int columns;
  };
  const Case cases[] = {
      {"abc\n", 4},
      {"\t\n", 9},
      {"\xE6\x97\xA5\xE6\x9C\xAC\n", 5},  // two wide characters
      {"caf\xC3\xA9\n", 5},               // a precomposed accent
      {"cafe\xCC\x81\n", 5},              // a combining accent adds nothing
      {"\xFF\xFE\n", 3},                  // invalid bytes, one column each
      {"\xE6\x97\n", 3},                  // a character cut short
      // Long enough for the measure that takes eight bytes at a time.
      {"abcdefgh\tx\n", 18},
      {"abcdefghij\xE6\x97\xA5klmnopq\n", 20},
      {"0123456789abcdef0123456789abcdef\n", 33},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.columns, viewer->getDisplayLength(c.line)) << c.line;
}

TEST_F(GTextViewerLinesTest, CharacterIndexesAndColumnsConvertBothWays)
{
  make();
  fill({"a\tb", "\xE6\x97\xA5x\xE6\x9C\xAC"});
  struct Case {
    int line, x, column;
  };
  // Byte index to column; from a column back to the first character start
  // that reaches it.
  const Case there[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 8}, {0, 3, 9}, {0, 99, 10},
                        {1, 3, 2}, {1, 4, 3}, {1, 7, 5}, {2, 5, 0}};
  for (const Case& c : there)
    EXPECT_EQ(c.column, viewer->toDisplayPos(Pos(c.x, c.line)).x) << c.line << "," << c.x;
  const Case back[] = {{0, 2, 5}, {0, 3, 9}, {1, 3, 1}, {1, 3, 2}, {1, 4, 3}, {1, 7, 4}, {1, 8, 99}};
  for (const Case& c : back)
    EXPECT_EQ(c.x, viewer->toCharPos(Pos(c.column, c.line)).x) << c.line << "," << c.column;
}

TEST_F(GTextViewerLinesTest, WordWrapBreaksAfterBreakCharactersAndRestoresExactly)
{
  // Tall enough that no vertical bar narrows the ten columns.
  make(80, 300);
  ASSERT_EQ(10, viewer->getVisibleColumnCount());
  const std::vector<std::string> stored = {"hello world again\n", "abcdefghijk\n", "aaaaaaaaa\n", "x-y-z-long-words\n",
                                           "short\n"};
  for (const std::string& s : stored)
    viewer->appendLine(s.c_str());
  viewer->setWordWrap(true);
  ASSERT_EQ(10, viewer->getVisibleColumnCount());
  const std::vector<std::string> wanted = {"hello ", "world ", "again\n", "abcdefghi", "jk\n",
                                           // Nine letters and the line end: never a lone line end.
                                           "aaaaaaaaa\n", "x-y-z-", "long-", "words\n", "short\n"};
  EXPECT_EQ(wanted, entries());
  EXPECT_EQ("[0, 0]", caret());
  viewer->setWordWrap(false);
  EXPECT_EQ(stored, entries());
  EXPECT_EQ(18, viewer->getMaxLineLength());
}

TEST_F(GTextViewerLinesTest, WordWrapCutsBetweenCharacters)
{
  // Tall enough that no vertical bar narrows the ten columns.
  make(80, 300);
  viewer->setWordWrap(true);
  // Five wide characters take ten columns: the fifth goes to the next piece.
  fill({"\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", "caf\xC3\xA9 na\xC3\xAFve"});
  const std::vector<std::string> wanted = {"\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", "\xE6\x97\xA5\n",
                                           "caf\xC3\xA9 ", "na\xC3\xAFve\n"};
  EXPECT_EQ(wanted, entries());
}

TEST_F(GTextViewerLinesTest, TheLongestLineOnlyGrowsUntilReset)
{
  make();
  fill({"a long line of text"});
  EXPECT_EQ(20, viewer->getMaxLineLength());
  viewer->updateLine(0, "short\n");
  EXPECT_EQ(20, viewer->getMaxLineLength());
  EXPECT_STREQ("short\n", viewer->getIndexedLine(0).cstring());
  // A replaced entry is taken as it is, without a line end added.
  viewer->updateLine(0, "bare");
  EXPECT_STREQ("bare", viewer->getIndexedLine(0).cstring());
}

}  // namespace
