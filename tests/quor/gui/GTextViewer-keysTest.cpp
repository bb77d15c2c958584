#include <gtest/gtest.h>

#include <string>

#include "quor/gui/TextViewerFixture.h"

namespace {

class GTextViewerKeysTest : public guitest::TextViewerTest
{};

using Pos = GTextViewer::Pos;

TEST_F(GTextViewerKeysTest, VerticalMovesKeepTheWantedColumn)
{
  make(400, 100);
  fill({"0123456789abc", "abcd", "0123456789abc", "\tx", "0123456789abc"});
  viewer->gotoPos(0, 10, true);
  key(VK_DOWN);
  // The line feed counts as a character: the caret stands just past it.
  EXPECT_EQ("[5, 1]", caret());
  key(VK_DOWN);
  EXPECT_EQ("[10, 2]", caret());
  // After End, vertical moves go to each line's end, before its line end.
  key(VK_END);
  EXPECT_EQ("[13, 2]", caret());
  key(VK_DOWN);
  EXPECT_EQ("[2, 3]", caret());
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ("[4, 1]", caret());
  // Left at the start and Right past the end stay on their line.
  key(VK_HOME);
  key(VK_LEFT);
  EXPECT_EQ("[0, 1]", caret());
  viewer->gotoPos(1, 5, true);
  key(VK_RIGHT);
  EXPECT_EQ(1, viewer->getCurrentLine());
  // A column far beyond the end stands just past the line, and the view
  // stays at its text.
  viewer->gotoPos(1, 2147483647, true);
  EXPECT_EQ("[5, 1]", caret());
  EXPECT_EQ(0, viewer->getFirstVisibleColumn());
}

TEST_F(GTextViewerKeysTest, ShiftArrowsSelectAndReturningToTheAnchorEndsIt)
{
  make(400, 100);
  fill({"abcdefgh", "ijklmnop"});
  for (int i = 0; i < 3; i++)
    key(VK_RIGHT, KC_SHIFT);
  EXPECT_EQ("[0, 0]-[3, 0]", selectionText());
  EXPECT_EQ("[0, 0]", pos(viewer->getSelection().anchor));
  EXPECT_EQ("abc", selected());
  for (int i = 0; i < 3; i++)
    key(VK_LEFT, KC_SHIFT);
  EXPECT_FALSE(viewer->isAnySelectedText());
  EXPECT_FALSE(viewer->isSelectionMode());

  // A move without Shift keeps the selection shown; a Shift move away from
  // its edges starts a new one; Ctrl+Space removes it.
  key(VK_DOWN, KC_SHIFT);
  EXPECT_EQ("[0, 0]-[0, 1]", selectionText());
  key(VK_RIGHT);
  EXPECT_TRUE(viewer->isAnySelectedText());
  EXPECT_FALSE(viewer->isSelectionMode());
  key(VK_RIGHT, KC_SHIFT);
  EXPECT_EQ("[1, 1]-[2, 1]", selectionText());
  key(VK_SPACE, KC_CTRL);
  EXPECT_FALSE(viewer->isAnySelectedText());
}

TEST_F(GTextViewerKeysTest, UpOnTheFirstLineAndDownOnThePseudoLineDoNothing)
{
  make(400, 100);
  fill({"one", "two"});
  key(VK_RIGHT, KC_SHIFT);
  ASSERT_TRUE(viewer->isSelectionMode());
  key(VK_UP);
  EXPECT_TRUE(viewer->isSelectionMode());
  EXPECT_EQ("[1, 0]", caret());
  viewer->gotoPos(2, 0, true);
  viewer->continueSelection(true);
  ASSERT_TRUE(viewer->isSelectionMode());
  key(VK_DOWN);
  EXPECT_TRUE(viewer->isSelectionMode());
  EXPECT_EQ("[0, 2]", caret());
}

TEST_F(GTextViewerKeysTest, QuickScrollModeCarriesTheCaretAtTheEdge)
{
  make(400, 100);
  for (int i = 0; i < 20; i++)
    viewer->appendLine("line");
  resize(400, 100);
  viewer->setQuickScrollMode(true);
  key(VK_DOWN);
  EXPECT_EQ(1, viewer->getFirstVisibleLine());
  EXPECT_EQ(6, viewer->getCurrentLine());
  // With Shift the caret moves one line as usual.
  key(VK_DOWN, KC_SHIFT);
  EXPECT_EQ(7, viewer->getCurrentLine());
  EXPECT_EQ(2, viewer->getFirstVisibleLine());
}

TEST_F(GTextViewerKeysTest, WordMovesStopAtWordStarts)
{
  make(400, 100);
  fill({"alpha beta,gamma", "delta", "caf\xC3\xA9 na\xC3\xAFve end"});
  struct Step {
    ULONG virtualKey;
    const char* where;
  };
  const Step steps[] = {
      {VK_RIGHT, "[6, 0]"},
      {VK_RIGHT, "[11, 0]"},
      {VK_RIGHT, "[0, 1]"},
      {VK_RIGHT, "[0, 2]"},
      // An accented word is one word.
      {VK_RIGHT, "[6, 2]"},
      {VK_RIGHT, "[13, 2]"},
      {VK_LEFT, "[6, 2]"},
      {VK_LEFT, "[0, 2]"},
      // From the start of a line to the start of the previous line's word.
      {VK_LEFT, "[0, 1]"},
      {VK_LEFT, "[11, 0]"},
      {VK_LEFT, "[6, 0]"},
      {VK_LEFT, "[0, 0]"},
      {VK_LEFT, "[0, 0]"},
  };
  for (const Step& s : steps) {
    key(s.virtualKey, KC_CTRL);
    EXPECT_EQ(s.where, caret());
  }
  // From inside the last word the move ends on the pseudo line.
  viewer->gotoPos(2, 14, true);
  key(VK_RIGHT, KC_CTRL);
  EXPECT_EQ("[0, 3]", caret());
}

TEST_F(GTextViewerKeysTest, SelectAllPagesAndJumpsClamp)
{
  make(400, 100);
  fill({"1", "2", "3", "4", "5"});
  ctrlLetter('a');
  EXPECT_EQ("[0, 0]-[0, 5]", selectionText());
  EXPECT_EQ(1, viewer->getCurrentLine());
  EXPECT_EQ("1\r\n2\r\n3\r\n4\r\n5\r\n", selected());

  viewer->gotoPos(3, 0, true);
  key(VK_PAGEDOWN);
  EXPECT_EQ("[0, 5]", caret());
  viewer->gotoPos(2, 0, true);
  key(VK_PAGEUP);
  EXPECT_EQ("[0, 0]", caret());
  viewer->gotoPos(15, 0, true);
  EXPECT_EQ("[0, 5]", caret());
  key(VK_HOME, KC_CTRL);
  EXPECT_EQ("[0, 0]", caret());
  // Moving the start edge of the whole text to its end leaves nothing.
  key(VK_END, KC_CTRL | KC_SHIFT);
  EXPECT_FALSE(viewer->isAnySelectedText());
  key(VK_HOME, KC_CTRL);
  key(VK_END, KC_CTRL | KC_SHIFT);
  EXPECT_EQ("[0, 0]-[0, 5]", selectionText());
}

TEST_F(GTextViewerKeysTest, AnEmptyTextAnswersEveryNavigationKey)
{
  make(400, 100);
  const ULONG keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PAGEUP, VK_PAGEDOWN};
  for (ULONG flags : std::initializer_list<ULONG>{0, KC_SHIFT, KC_CTRL, KC_CTRL | KC_SHIFT})
    for (ULONG k : keys) {
      key(k, flags);
      EXPECT_EQ(0, viewer->getCurrentLine()) << k << "/" << flags;
    }
  for (char c : {'a', 'c', 'f', 'g', 'l', 'n'})
    ctrlLetter(c);
  EXPECT_FALSE(viewer->isAnySelectedText());
  EXPECT_EQ(0, viewer->getFirstVisibleLine());
  EXPECT_EQ(0, viewer->getFirstVisibleColumn());
}

TEST_F(GTextViewerKeysTest, TheCaretStepsOverWholeCharacters)
{
  make(400, 100);
  // Two wide characters, an accent, a combining mark and an invalid byte.
  fill({"\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9"
        "e\xCC\x81\xFFz"});
  const int bytes[] = {3, 6, 8, 9, 11, 12, 13};
  const int columns[] = {2, 4, 5, 6, 6, 7, 8};
  for (int i = 0; i < 7; i++) {
    key(VK_RIGHT);
    EXPECT_EQ(bytes[i], viewer->getCurrentColumn());
    EXPECT_EQ(columns[i] * 8, viewer->getCaretXPos());
  }
  for (int i = 5; i >= 0; i--) {
    key(VK_LEFT);
    EXPECT_EQ(bytes[i], viewer->getCurrentColumn());
  }
  // A selection made by keys ends on character starts only.
  viewer->gotoPos(0, 0, true);
  key(VK_RIGHT, KC_SHIFT);
  EXPECT_EQ("\xE6\x97\xA5", selected());
  // Vertical moves keep the character count, not the byte count.
  viewer->appendLine("abcdef");
  viewer->gotoPos(0, 6, true);
  key(VK_DOWN);
  EXPECT_EQ("[2, 1]", caret());
}

TEST_F(GTextViewerKeysTest, ASearchSelectionGrowsFromItsOtherEdgeWithShift)
{
  make(400, 100);
  fill({"one two three"});
  search.searchString = "two";
  ASSERT_TRUE(viewer->findNextTextAndSelect());
  EXPECT_EQ("[4, 0]-[7, 0]", selectionText());
  key(VK_RIGHT, KC_SHIFT);
  EXPECT_EQ("[4, 0]-[8, 0]", selectionText());
}

}  // namespace
