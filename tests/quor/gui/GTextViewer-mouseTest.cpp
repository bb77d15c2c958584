#include <gtest/gtest.h>

#include <string>

#include "quor/gui/TextViewerFixture.h"
#include "quor/sys/GSystem.h"

namespace {

class GTextViewerMouseTest : public guitest::TextViewerTest
{
protected:
  void SetUp() override
  {
    TextViewerTest::SetUp();
    top->setActive();
  }
};

TEST_F(GTextViewerMouseTest, AClickPlacesTheCaretOnTheCellItHits)
{
  for (bool bottomAligned : {false, true}) {
    make(200, 100, false, bottomAligned);
    fill({"abcdef", "ab", "\xE6\x97\xA5\xE6\x97\xA5x"});
    struct Case {
      int x, y;
      const char* caret;
    };
    const Case cases[] = {
        {colX(3), rowY(0), "[3, 0]"},
        // Right of a short line: after its line end.
        {colX(9), rowY(1), "[3, 1]"},
        // On either half of a wide character: never inside it.
        {colX(1), rowY(2), "[3, 2]"},
        {colX(2), rowY(2), "[3, 2]"},
        {colX(4), rowY(2), "[6, 2]"},
        // Below the text: the pseudo line at x 0.
        {colX(5), rowY(4), "[0, 3]"},
    };
    for (const Case& c : cases) {
      mouse(LXIN_BUTTONDOWN, c.x, c.y);
      mouse(LXIN_BUTTONUP, c.x, c.y);
      EXPECT_EQ(c.caret, caret()) << c.x << "," << c.y << " bottom " << bottomAligned;
    }
  }
  // The margin rows under the last row belong to the line after it.
  make(200, 100);
  for (int i = 0; i < 10; i++)
    viewer->appendLine("line");
  resize(200, 100);
  ASSERT_TRUE(viewer->handleMouseMovement(colX(1), 2, true));
  EXPECT_EQ(6, viewer->getCurrentLine());
  // With the lines on the bottom edge the lowest pels are the last row's.
  make(200, 100, false, true);
  for (int i = 0; i < 10; i++)
    viewer->appendLine("line");
  resize(200, 100);
  ASSERT_TRUE(viewer->handleMouseMovement(colX(1), 2, true));
  EXPECT_EQ(5, viewer->getCurrentLine());
}

TEST_F(GTextViewerMouseTest, DraggingSelectsBetweenThePressAndTheMouse)
{
  make(200, 100);
  fill({"0123456789", "0123456789", "0123456789"});
  mouse(LXIN_BUTTONDOWN, colX(5), rowY(1));
  EXPECT_TRUE(viewer->isMouseCaptured());
  EXPECT_TRUE(viewer->isTimerStarted(GTextViewer::MouseSelectorTimer));
  mouse(LXIN_MOTION, colX(2), rowY(0));
  EXPECT_EQ("[2, 0]-[5, 1]", selectionText());
  // Back past the press point: the selection flips to the anchor's other side.
  mouse(LXIN_MOTION, colX(7), rowY(2));
  EXPECT_EQ("[5, 1]-[7, 2]", selectionText());
  mouse(LXIN_BUTTONUP, colX(7), rowY(2));
  EXPECT_FALSE(viewer->isMouseCaptured());
  EXPECT_FALSE(viewer->isTimerStarted(GTextViewer::MouseSelectorTimer));
  EXPECT_EQ("56789\r\n0123456", selected());
  // A new press starts a new, empty selection.
  mouse(LXIN_BUTTONDOWN, colX(1), rowY(0));
  EXPECT_FALSE(viewer->isAnySelectedText());
  mouse(LXIN_BUTTONUP, colX(1), rowY(0));
}

TEST_F(GTextViewerMouseTest, HoldingTheMouseOutsideTheTextScrollsOnTheTimer)
{
  make(200, 100);
  for (int i = 0; i < 30; i++)
    viewer->appendLine((std::to_string(i) + std::string(40, '.')).c_str());
  resize(200, 100);
  viewer->gotoPosAndView(GTextViewer::Pos(0, 12), 10, 5);
  ASSERT_EQ(10, viewer->getFirstVisibleLine());
  mouse(LXIN_BUTTONDOWN, colX(3), rowY(2));
  // Above the text area: one line a tick until line 0 is at the top.
  mouse(LXIN_MOTION, colX(3), 150);
  EXPECT_TRUE(pumpUntil([this] { return viewer->getFirstVisibleLine() == 0; }));
  EXPECT_EQ(0, viewer->getCurrentLine());
  EXPECT_EQ("[8, 0]-[8, 12]", selectionText());
  // Left of it: only while columns are scrolled away.
  mouse(LXIN_MOTION, -20, rowY(1));
  EXPECT_TRUE(pumpUntil([this] { return viewer->getFirstVisibleColumn() == 0; }));
  DosSleep(100);
  pump();
  EXPECT_EQ(0, viewer->getFirstVisibleColumn());
  EXPECT_EQ("[0, 1]", caret());
  mouse(LXIN_BUTTONUP, -20, rowY(1));
}

TEST_F(GTextViewerMouseTest, AClickThatActivatesTheWindowStartsNoDrag)
{
  make(200, 100);
  fill({"0123456789"});
  viewer->setSelectionStartPos(GTextViewer::Pos(1, 0));
  viewer->setSelectionEndPos(GTextViewer::Pos(4, 0));
  GWindow other("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(other.getHWND(), NULLHANDLE, 500, 0, 100, 100, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  other.setActive();
  pump();
  ASSERT_FALSE(viewer->isActive());
  // The display activates a window before it hands on the press, so the
  // press goes to the window directly.
  viewer->press(colX(6), rowY(0));
  EXPECT_EQ("[6, 0]", caret());
  EXPECT_FALSE(viewer->isAnySelectedText());
  EXPECT_FALSE(viewer->isMouseCaptured());
  EXPECT_FALSE(viewer->isTimerStarted(GTextViewer::MouseSelectorTimer));
  pump();
  EXPECT_TRUE(viewer->isActive());
}

TEST_F(GTextViewerMouseTest, ADoubleClickSelectsTheWordBetweenBreakCharacters)
{
  make(200, 100);
  fill({"see well-known na\xC3\xAFve, ok"});
  struct Case {
    int column;
    const char* word;
  };
  const Case cases[] = {{1, "see"}, {5, "well"}, {10, "known"}, {16, "na\xC3\xAFve"}, {3, ""}, {20, ""}};
  for (const Case& c : cases) {
    viewer->unselectAll();
    mouse(LXIN_BUTTONDOWN, colX(c.column), rowY(0));
    mouse(LXIN_BUTTONUP, colX(c.column), rowY(0));
    mouse(LXIN_BUTTONDOWN, colX(c.column), rowY(0), 1, true);
    mouse(LXIN_BUTTONUP, colX(c.column), rowY(0));
    EXPECT_EQ(c.word, selected()) << c.column;
  }
}

TEST_F(GTextViewerMouseTest, Button2DuringADragCopiesTheSelectionSoFar)
{
  make(200, 100);
  fill({"0123456789", "abcdefghij"});
  (void)GSystem::CopyTextToClipboard("before");
  mouse(LXIN_BUTTONDOWN, colX(8), rowY(0));
  mouse(LXIN_MOTION, colX(2), rowY(1));
  mouse(LXIN_BUTTONDOWN, colX(2), rowY(1), 2);
  EXPECT_STREQ("89\r\nab", GSystem::GetClipboardText().cstring());
  mouse(LXIN_BUTTONUP, colX(2), rowY(1), 2);
  mouse(LXIN_BUTTONUP, colX(2), rowY(1));
}

}  // namespace
