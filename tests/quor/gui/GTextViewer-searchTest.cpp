/*
 * Checks searching, going to a line, copying and the state of the menu commands in the text
 * viewer. The search settings and the user's answers come from objects of the fixture, which also
 * count the dialogs opened and the searches that failed. A search starts at the caret and moves
 * it, so the order of calls within a test matters. Positions read as [column, line], both from 0,
 * with columns counted in bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "quor/gui/TextViewerFixture.h"
#include "quor/sys/GSystem.h"

namespace {

class GTextViewerSearchTest : public guitest::TextViewerTest
{
protected:
  void find(const char* text, bool forward = true, bool caseSensitive = false, bool wholeWord = false)
  {
    search.searchString = text;
    search.searchForward = forward;
    search.caseSensitive = caseSensitive;
    search.wholeWord = wholeWord;
  }
};

using Pos = GTextViewer::Pos;

TEST_F(GTextViewerSearchTest, MatchesFoldAsciiCaseOnlyWhenAsked)
{
  make(400, 100);
  fill({"xx abc", "\xC3\xA9t\xC3\xA9 ETE"});
  struct Case {
    const char* text;
    bool caseSensitive;
    const char* found;  // the selection, or "" for none
  };
  // The last two lines show the byte columns: each accented letter takes two bytes, so the first
  // word covers 0 to 5 and "ETE" starts at 6, after the space.
  const Case cases[] = {
      {"ABC", false, "[3, 0]-[6, 0]"},
      {"ABC", true, ""},
      {"abc", true, "[3, 0]-[6, 0]"},
      {"ete", false, "[6, 1]-[9, 1]"},
      // Letters beyond ASCII compare as bytes.
      {"\xC3\x89T\xC3\x89", false, ""},
      {"\xC3\xA9t\xC3\xA9", true, "[0, 1]-[5, 1]"},
  };
  for (const Case& c : cases) {
    // Removing the text also puts the caret back to the start and drops the selection, so each
    // case searches from [0, 0].
    viewer->removeAllText();
    fill({"xx abc", "\xC3\xA9t\xC3\xA9 ETE"});
    find(c.text, true, c.caseSensitive);
    const int before = search.notFound;
    const bool found = viewer->findNextTextAndSelect();
    EXPECT_EQ(*c.found != 0, found) << c.text;
    if (found) {
      EXPECT_EQ(c.found, selectionText()) << c.text;
    } else {
      EXPECT_EQ(before + 1, search.notFound);
    }
  }
}

TEST_F(GTextViewerSearchTest, RepeatedSearchesWalkThroughTheMatchesBothWays)
{
  make(400, 100);
  fill({"a cat here", "another cat", "end"});
  find("cat");
  ASSERT_TRUE(viewer->findNextTextAndSelect());
  EXPECT_EQ("[2, 0]-[5, 0]", selectionText());
  // A forward match leaves the caret at its end, so the same call goes on behind it and reaches
  // the next match.
  ASSERT_TRUE(viewer->findNextTextAndSelect());
  EXPECT_EQ("[8, 1]-[11, 1]", selectionText());
  EXPECT_EQ("[11, 1]", caret());
  // A search that fails is counted, but the last match stays selected and the caret stays where it
  // was.
  EXPECT_FALSE(viewer->findNextTextAndSelect());
  EXPECT_EQ(1, search.notFound);
  EXPECT_EQ("[8, 1]-[11, 1]", selectionText());
  EXPECT_EQ("[11, 1]", caret());

  // Backwards from the end: the last match, the caret at its start.
  find("cat", false);
  viewer->navigateBottom(false);
  ASSERT_TRUE(viewer->findNextTextAndSelect());
  EXPECT_EQ("[8, 1]-[11, 1]", selectionText());
  EXPECT_EQ("[8, 1]", caret());
  // Backwards the caret stands at the start of the match, so the next search looks at the text
  // before it and cannot find the same match again.
  ASSERT_TRUE(viewer->findNextTextAndSelect());
  EXPECT_EQ("[2, 0]-[5, 0]", selectionText());
  EXPECT_EQ("[2, 0]", caret());
}

TEST_F(GTextViewerSearchTest, WholeWordsNeedBreakCharactersAroundThem)
{
  make(400, 100);
  struct Case {
    const char* line;
    const char* found;
  };
  // The character on either side decides: "cats" is passed over for the "s" behind it, and the
  // later word at column 6 is taken. A comma, a hyphen and the line end count as breaks.
  const Case cases[] = {
      {" concatenate", ""},
      {" cat dog", "[1, 0]-[4, 0]"},
      {" cat", "[1, 0]-[4, 0]"},
      {" cat, dog", "[1, 0]-[4, 0]"},
      {"x-cat", "[2, 0]-[5, 0]"},
      {" cats cat", "[6, 0]-[9, 0]"},
      // A word at the very start is not found from there: a break must come first.
      {"cat dog", ""},
  };
  for (const Case& c : cases) {
    viewer->removeAllText();
    fill({c.line});
    find("cat", true, false, true);
    EXPECT_EQ(*c.found != 0, viewer->findNextTextAndSelect()) << c.line;
    if (*c.found != 0) {
      EXPECT_EQ(c.found, selectionText()) << c.line;
    }
  }
  // A word that ends the text is whole too.
  viewer->removeAllText();
  fill({"a", "the cat"});
  viewer->updateLine(1, "the cat");
  find("cat", true, false, true);
  EXPECT_TRUE(viewer->findNextTextAndSelect());
  EXPECT_EQ("[4, 1]-[7, 1]", selectionText());
}

TEST_F(GTextViewerSearchTest, NothingIsFoundInAnEmptyViewerOrWithoutAString)
{
  make(400, 100);
  find("x");
  EXPECT_FALSE(viewer->findNextTextAndSelect());
  EXPECT_EQ(1, search.notFound);
  fill({"x"});
  find("");
  Pos p(0, 0);
  EXPECT_FALSE(viewer->findNextText(p));
  // An empty string must not match, or it would do so at every position with a length of zero.
  EXPECT_FALSE(viewer->matchesAt("", Pos(0, 0), false, false, true));
}

TEST_F(GTextViewerSearchTest, SearchNextAsksForAStringWhenItHasNone)
{
  make(400, 100);
  fill({"one two"});
  find("");
  // The dialog is opened and counted, but not confirmed, so no search may follow.
  search.confirm = false;
  viewer->cmdSearchNext();
  EXPECT_EQ(1, search.edits);
  EXPECT_FALSE(viewer->isAnySelectedText());
  // The dialog confirms with a string: the search runs.
  search.confirm = true;
  search.searchString = "two";
  ctrlLetter('f');
  EXPECT_EQ(2, search.edits);
  EXPECT_EQ("[4, 0]-[7, 0]", selectionText());
  // With a string, next searches at once.
  viewer->gotoPos(0, 0, true);
  ctrlLetter('l');
  EXPECT_EQ(2, search.edits);
  EXPECT_EQ("[7, 0]", caret());
}

TEST_F(GTextViewerSearchTest, GotoTakesTheLineTheUserNames)
{
  make(80, 100);
  for (int i = 0; i < 20; i++)
    viewer->appendLine("0123456789abcdefghijklmnopqrstuvwxyz");
  resize(80, 100);
  // This call takes the line first and then the column, the reverse of Pos. Column 20 is outside a
  // window of 80 / 8 = 10 columns, so the view must scroll sideways.
  viewer->gotoPos(5, 20, true);
  const int column = viewer->getFirstVisibleColumn();
  ASSERT_GT(column, 0);
  struct Case {
    int answer;
    const char* caret;
  };
  const std::string first = "[" + std::to_string(column) + ", 0]";
  const std::string last = "[" + std::to_string(column) + ", 19]";
  const Case cases[] = {{1, first.c_str()}, {20, last.c_str()}, {0, last.c_str()}, {21, last.c_str()}};
  for (const Case& c : cases) {
    viewer->userLine = c.answer;
    ctrlLetter('g');
    EXPECT_EQ(c.caret, caret()) << c.answer;
  }
}

TEST_F(GTextViewerSearchTest, CopyJoinsLinesWithCrLfAndKeepsEveryByte)
{
  make(400, 100);
  fill({"first line", "second line", "a\xFF\xFE b", "\xE6\x97\xA5 end"});
  // From column 6 of one line to column 6 of the next: the rest of the first, one CR LF, and the
  // six bytes of "second".
  viewer->setSelectionStartPos(Pos(6, 0));
  viewer->setSelectionEndPos(Pos(6, 1));
  EXPECT_EQ("line\r\nsecond", selected());
  (void)GSystem::CopyTextToClipboard("kept");
  ctrlLetter('c');
  EXPECT_STREQ("line\r\nsecond", GSystem::GetClipboardText().cstring());

  // Invalid bytes come back as they were.
  viewer->unselectAll();
  viewer->setSelectionStartPos(Pos(0, 2));
  viewer->setSelectionEndPos(Pos(4, 2));
  EXPECT_EQ("a\xFF\xFE ", selected());
  // A selection end inside a character moves to its start.
  viewer->setSelectionStartPos(Pos(1, 3));
  // Bytes 1 and 2 belong to the three-byte character that starts at 0, so both ends move there and
  // the selection is empty.
  viewer->setSelectionEndPos(Pos(2, 3));
  EXPECT_EQ("[0, 3]-[0, 3]", selectionText());

  // An empty selection leaves the clipboard alone.
  viewer->unselectAll();
  (void)GSystem::CopyTextToClipboard("kept");
  viewer->cmdCopy();
  EXPECT_STREQ("kept", GSystem::GetClipboardText().cstring());

  // The pieces of a split line copy as the line they were.
  viewer->removeAllText();
  viewer->setWordWrap(true);
  fill({"hello world again and more words, wrapped at the edge of the window"});
  // The 67 characters do not fit in 400 / 8 = 50 columns. Without a split the check below would
  // prove nothing about joining the pieces, which must add no line ends of their own.
  ASSERT_GT(viewer->getLinesCount(), 1);
  viewer->cmdSelectAll();
  EXPECT_EQ("hello world again and more words, wrapped at the edge of the window\r\n", selected());
}

TEST_F(GTextViewerSearchTest, TheMenuCommandsFollowTheText)
{
  make(400, 100);
  find("");
  using States = std::map<std::string, bool>;
  EXPECT_TRUE(viewer->initMenu());
  // The whole map is compared, so a command that is added or left out by initMenu fails the test
  // as well.
  EXPECT_EQ((States{{"cmdEditCopy", false},
                    {"cmdEditSearch", false},
                    {"cmdEditSearchNext", false},
                    {"cmdEditGotoLineNum", false},
                    {"cmdEditSelectAll", false}}),
            viewer->enabled);
  fill({"x"});
  (void)viewer->initMenu();
  EXPECT_EQ((States{{"cmdEditCopy", false},
                    {"cmdEditSearch", true},
                    {"cmdEditSearchNext", false},
                    {"cmdEditGotoLineNum", true},
                    {"cmdEditSelectAll", true}}),
            viewer->enabled);
  // The last two commands need more than text: copying needs a selection, and searching on needs a
  // search string.
  find("x");
  viewer->cmdSelectAll();
  (void)viewer->initMenu();
  EXPECT_TRUE(viewer->enabled["cmdEditCopy"]);
  EXPECT_TRUE(viewer->enabled["cmdEditSearchNext"]);
}

}  // namespace
