/*
 * Checks how the text viewer divides its window into rows and columns, scrolls them and draws
 * them, using its own measurements and single pels read back after painting. A test typically
 * makes a viewer, fills it, moves the view, selection or caret, and calls pump before pel()
 * samples a colour. The numbers rest on cells of 8 x 16 pels, with y counted upwards from the
 * lower edge.
 */
#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GScrollbar.h"
#include "quor/gui/TextViewerFixture.h"

namespace {

class GTextViewerPaintTest : public guitest::TextViewerTest
{
protected:
  // The colour presented at a point of the viewer (its own pels).
  LONG pel(int x, int y)
  {
    POINTL p = {x, y};
    EXPECT_TRUE(WinMapWindowPoints(viewer->getHWND(), top->getHWND(), &p, 1));
    return LxQueryPresentedPel(top->getHWND(), p.x, p.y);
  }
};

TEST_F(GTextViewerPaintTest, AHundredPelWindowShowsSixLinesAndFourMarginRows)
{
  for (bool bottomAligned : {false, true}) {
    make(200, 100, false, bottomAligned);
    EXPECT_EQ(6, viewer->getVisibleLineCount());
    EXPECT_EQ(25, viewer->getVisibleColumnCount());
    // The margin rows are below the lines in the viewer, above them when
    // the lines sit on the bottom edge.
    const GRectangle& area = viewer->getTextArea();
    EXPECT_EQ(bottomAligned ? 0 : 4, area.y);
    EXPECT_EQ(96, area.height);
    EXPECT_EQ(bottomAligned ? 95 : 99, viewer->getLineTopY(0));
    EXPECT_EQ(bottomAligned ? 0 : 4, viewer->getLineRect(5).y);
  }
}

TEST_F(GTextViewerPaintTest, ThePseudoLineCanBeTheBottomRowAndShortTextsHideTheBar)
{
  make(200, 100);
  fill({"1", "2", "3"});
  EXPECT_FALSE(viewer->getVScrollBar()->isVisible());
  for (int i = 4; i <= 10; i++)
    viewer->appendLine(std::to_string(i).c_str());
  resize(200, 100);
  EXPECT_TRUE(viewer->getVScrollBar()->isVisible());
  // Ten lines and the pseudo line make 11 rows, of which 6 fit, so the first visible line is at
  // most 11 - 6 = 5 and the slider value 99 is cut to that.
  viewer->onVScrollSliderTrack(99);
  EXPECT_EQ(5, viewer->getFirstVisibleLine());
  viewer->onVScrollPageDown();
  EXPECT_EQ(5, viewer->getFirstVisibleLine());
  viewer->onVScrollPageUp();
  EXPECT_EQ(0, viewer->getFirstVisibleLine());
  viewer->onVScrollLineUp();
  EXPECT_EQ(0, viewer->getFirstVisibleLine());
  viewer->onVScrollLineDown();
  EXPECT_EQ(1, viewer->getFirstVisibleLine());
}

TEST_F(GTextViewerPaintTest, AHorizontalPageIsTenColumnsOrLessInANarrowWindow)
{
  struct Case {
    int width;
    int page;
  };
  // A page is ten columns, or one less than the visible columns if that is smaller: 80 / 8 = 10
  // gives 9, and 40 / 8 = 5 gives 4.
  for (const Case c : {Case{400, 10}, Case{80, 9}, Case{40, 4}}) {
    make(c.width, 100);
    viewer->appendLine(std::string(200, 'x').c_str());
    resize(c.width, 100);
    viewer->onHScrollPageDown();
    EXPECT_EQ(c.page, viewer->getFirstVisibleColumn()) << c.width;
    viewer->onHScrollLineUp();
    EXPECT_EQ(c.page - 1, viewer->getFirstVisibleColumn()) << c.width;
  }
  // A line that fits from the current column scrolls no further.
  make(400, 100);
  fill({"short"});
  viewer->onHScrollLineDown();
  viewer->onHScrollPageDown();
  EXPECT_EQ(0, viewer->getFirstVisibleColumn());
}

TEST_F(GTextViewerPaintTest, TheSelectionIsDrawnInverted)
{
  make(200, 100);
  fill({"abcd", "efgh"});
  // Pos takes the column first, then the line. The end is exclusive, so columns 2 to 4 are
  // selected, and column 4 is the line end behind "abcd".
  viewer->setSelectionStartPos(GTextViewer::Pos(2, 0));
  viewer->setSelectionEndPos(GTextViewer::Pos(5, 0));
  viewer->invalidateAll(false);
  pump();
  const int y = viewer->getLineTopY(0) - 1;
  // Before the selection, inside it, over its line end, and after it.
  EXPECT_EQ(0xFFFFFF, pel(1 * 8 + 7, y));
  EXPECT_EQ(0x000000, pel(2 * 8 + 7, y));
  EXPECT_EQ(0x000000, pel(4 * 8 + 4, y));
  EXPECT_EQ(0xFFFFFF, pel(5 * 8 + 4, y));
  EXPECT_EQ(0xFFFFFF, pel(2 * 8 + 7, viewer->getLineTopY(1) - 1));
}

TEST_F(GTextViewerPaintTest, ScrollingMovesThePictureAndPaintsWhatCameIntoView)
{
  make(200, 100);
  for (int i = 0; i < 12; i++)
    viewer->appendLine(i == 3 || i == 6 ? "selected" : "plain");
  resize(200, 100);
  viewer->setSelectionStartPos(GTextViewer::Pos(0, 3));
  viewer->setSelectionEndPos(GTextViewer::Pos(0, 4));
  viewer->invalidateAll(false);
  pump();
  auto row = [this](int r) { return pel(20, viewer->getLineTopY(viewer->getFirstVisibleLine() + r) - 1); };
  EXPECT_EQ(0x000000, row(3));
  viewer->onVScrollLineDown();
  pump();
  EXPECT_EQ(0xFFFFFF, row(3));
  EXPECT_EQ(0x000000, row(2));
  // Line 6 came into view at the bottom row and is not selected.
  EXPECT_EQ(0xFFFFFF, row(5));
  viewer->onVScrollSliderTrack(3);
  pump();
  EXPECT_EQ(0x000000, row(0));
  EXPECT_EQ(0xFFFFFF, row(1));
}

TEST_F(GTextViewerPaintTest, TheMarginLineShowsOnlyAtItsColumn)
{
  make(400, 100);
  fill({std::string(9000, 'x').c_str()});
  const int y = viewer->getLineTopY(1) - 4;
  viewer->onHScrollSliderTrack(99999);
  pump();
  // The window shows 400 / 8 = 50 columns, so a first column beyond 8142 keeps the sampled x below
  // 400; 8150, say, gives 42 * 8 = 336.
  ASSERT_GT(viewer->getFirstVisibleColumn(), 8192 - 50);
  EXPECT_EQ(0x7F7F7F, pel((8192 - viewer->getFirstVisibleColumn()) * 8, y));
  viewer->onHScrollSliderTrack(0);
  pump();
  for (int x = 0; x < 400; x += 8)
    EXPECT_EQ(0xFFFFFF, pel(x, y)) << x;
}

TEST_F(GTextViewerPaintTest, TheCaretStandsAfterTheLastCharacterOfAShortLine)
{
  make(200, 100);
  fill({"abcd", "\xE6\x97\xA5\xE6\x97\xA5 wide"});
  GTextViewer::Pos beyond;
  beyond.set(10, 0);
  viewer->setCurrentPos(beyond);
  // The line end is a character too.
  EXPECT_EQ(5 * 8, viewer->getCaretXPos());
  EXPECT_EQ(viewer->getLineTopY(0) - 15, viewer->getCaretYPos());
  // Pos counts bytes, the caret columns: 6 bytes are two characters of three bytes and two columns
  // each, hence column 4.
  viewer->setCurrentPos(GTextViewer::Pos(6, 1));
  EXPECT_EQ(4 * 8, viewer->getCaretXPos());
}

TEST_F(GTextViewerPaintTest, AFontChangeMeasuresTheCellAgain)
{
  make(200, 100);
  viewer->setCell(10, 20);
  EXPECT_EQ(5, viewer->getVisibleLineCount());
  EXPECT_EQ(20, viewer->getVisibleColumnCount());
  EXPECT_EQ(20, viewer->getLineHeight());
}

}  // namespace
