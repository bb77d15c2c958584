// Scrolling a file panel: limits of both directions, the handlers' steps
// and when the scroll bars show.

#include <gtest/gtest.h>

#include "vorn/PanelViewFixture.h"
#include "quor/gui/GScrollbar.h"

namespace {

using panelview::PanelViewTest;
using panelview::RecordingPanel;
using Log = std::vector<std::string>;
using V = VornFilePanelViewOptions;

// Scrolling is tested as arithmetic: setGeometry gives the panel a view mode, an area width, a
// number of rows and a row height, and the tests then call the scroll methods and handlers
// directly. They check the position fields, and the recording panel's log shows how far the area
// was moved in pixels, or that it was not moved at all. The log grows until a test clears it, so
// it is cleared before each check that looks at one step alone.
class ScrollTest : public PanelViewTest
{
protected:
  std::unique_ptr<GWindow> main;
  std::unique_ptr<RecordingPanel> panel;

  void open(int count)
  {
    // The count includes "..", so one file fewer is made: open(100) writes 99 files.
    makeFiles(count - 1);
    main = std::make_unique<GWindow>("Main", GString::Empty, nullptr);
    panel = std::make_unique<RecordingPanel>(*main, &options);
    ASSERT_TRUE(panel->activateDir("W:\\d"));
    ASSERT_EQ(count, panel->items.getItemCount());
  }

  void TearDown() override
  {
    panel.reset();
    main.reset();
    PanelViewTest::TearDown();
  }
};

TEST_F(ScrollTest, WideViewScrollsByRowsWithinTheList)
{
  open(100);
  panel->setGeometry(V::VIEWMODE_WIDE, 300, 20, 16);
  // With 100 items the last index is 99, so a request for 10 rows from 96 is cut to 3. At 16
  // pixels a row that is the 48 in the log.
  panel->firstVisibleItem = 96;
  panel->scrollVertical(10);
  EXPECT_EQ(99, panel->firstVisibleItem) << "until only the last item stands in the top row";
  EXPECT_EQ((Log{"area 0,48"}), panel->log);
  panel->log.clear();
  panel->scrollVertical(1);
  EXPECT_TRUE(panel->log.empty()) << "nothing moves at the limit";
  panel->scrollVertical(-1000);
  EXPECT_EQ(0, panel->firstVisibleItem);

  // A page keeps one row; the slider's end shows the last page.
  panel->onVScrollPageDown();
  // A page of 20 rows moves 19, so the last row of the old page becomes the first of the new one.
  EXPECT_EQ(19, panel->firstVisibleItem);
  panel->onVScrollPageUp();
  EXPECT_EQ(0, panel->firstVisibleItem);
  // The slider's value is the index of the top item: 80 shows items 80 to 99.
  panel->onVScrollSliderTrack(100 - 20);
  EXPECT_EQ(80, panel->firstVisibleItem);
  EXPECT_EQ(99, panel->calcLastVisibleItemNC());

  // One row less the one kept would be a step of 0, so the step has to be raised to 1.
  panel->setGeometry(V::VIEWMODE_WIDE, 300, 1, 16);
  panel->onVScrollPageDown();
  EXPECT_EQ(1, panel->firstVisibleItem) << "a one-row page still moves a row";
  panel->onVScrollLineDown();
  EXPECT_EQ(2, panel->firstVisibleItem);
}

TEST_F(ScrollTest, BriefViewStopsAtTheLastColumnsRightEdge)
{
  open(60);  // six columns of ten
  panel->setGeometry(V::VIEWMODE_BRIEF, 100, 10, 16);
  const int w = panel->columns[0].width;
  const int total = panel->columns[5].x + panel->columns[5].width;
  ASSERT_GT(total, 100);
  panel->scrollHorizontal(100000);
  // The area is 100 wide and the limit is the total less 99, one pixel further than where the
  // right edges meet.
  EXPECT_EQ(total - 99, panel->calcBriefHorScrollPos());
  // The first item follows the first column: ten items to a column, so column 2 would start at
  // item 20.
  EXPECT_EQ(panel->firstVisibleColumn * 10, panel->firstVisibleItem);
  EXPECT_LE(panel->firstColumnOffset, 0);

  // A slider position inside a column makes it first, cut at the left.
  panel->onHScrollSliderTrack(w + 3);
  EXPECT_EQ(1, panel->firstVisibleColumn);
  EXPECT_EQ(-3, panel->firstColumnOffset);
  EXPECT_EQ(w + 3, panel->calcBriefHorScrollPos());
  panel->onHScrollLineUp();
  // A line is 10 pixels here, so w + 3 becomes w - 7, which lies back inside column 0.
  EXPECT_EQ(w - 7, panel->calcBriefHorScrollPos());
  panel->scrollHorizontal(-100000);
  EXPECT_EQ(0, panel->calcBriefHorScrollPos());
  EXPECT_EQ(0, panel->firstVisibleColumn);
}

TEST_F(ScrollTest, FullViewRowNarrowerThanTheAreaDoesNotScroll)
{
  open(5);
  panel->setGeometry(V::VIEWMODE_FULL, 5000, 20, 16);
  panel->onHScrollLineDown();
  panel->onHScrollPageDown();
  EXPECT_EQ(0, panel->calcBriefHorScrollPos());
  EXPECT_TRUE(panel->log.empty());
}

TEST_F(ScrollTest, InfoViewRangesAndStepsComeFromItsLines)
{
  open(5);
  const int line = panel->getInfoLineHeight();
  const int height = panel->infoPanel.calcHeight();
  const int width = panel->infoPanel.calcWidth();
  // Half the width and about a third of the lines leave something hidden in both directions. The
  // height is a whole number of lines: with a line of 16 and a height of 480 the area is 160 high
  // and the range 319.
  const int areaWidth = width / 2;
  const int rows = height / line / 3;
  panel->setGeometry(V::VIEWMODE_INFO, areaWidth, rows, line);
  const int areaHeight = rows * line;
  GScrollbar& hBar = *panel->getHScrollBar();
  GScrollbar& vBar = *panel->getVScrollBar();
  EXPECT_EQ(height - areaHeight - 1, vBar.getScrollRange());
  EXPECT_EQ(areaHeight, vBar.getVisibleAmount());
  EXPECT_EQ(width - areaWidth - 1, hBar.getScrollRange());
  EXPECT_EQ(areaWidth, hBar.getVisibleAmount());

  // Steps in pixels, each limited to the range; the bars follow.
  struct Step {
    bool (VornFilePanel::*handler)();
    int h, v;
  } steps[] = {
      {&VornFilePanel::onVScrollLineDown, 0, line},
      {&VornFilePanel::onVScrollPageDown, 0, line + areaHeight},
      {&VornFilePanel::onVScrollLineUp, 0, areaHeight},
      {&VornFilePanel::onVScrollPageUp, 0, 0},
      {&VornFilePanel::onVScrollLineUp, 0, 0},
      {&VornFilePanel::onHScrollLineDown, 10, 0},
      {&VornFilePanel::onHScrollPageDown, width - areaWidth - 1, 0},
      {&VornFilePanel::onHScrollLineUp, width - areaWidth - 11, 0},
      {&VornFilePanel::onHScrollPageUp, 0, 0},
  };
  // Each step starts where the one before it ended, so the table's order matters. Down, a line and
  // then a page give line + areaHeight; the line up takes the line off again and the page up
  // returns to 0. A further line up stays at 0, and the handler still answers true. Across, a line
  // is 10 pixels, the page runs into the end of the range, and the line up from there gives 11
  // less than the hidden width.
  for (const Step& s : steps) {
    EXPECT_TRUE((panel.get()->*s.handler)());
    EXPECT_EQ(s.h, panel->infoPanel.hScrollPos);
    EXPECT_EQ(s.v, panel->infoPanel.vScrollPos);
    EXPECT_EQ(s.h, hBar.getScrollPos());
    EXPECT_EQ(s.v, vBar.getScrollPos());
  }
  panel->onVScrollSliderTrack(7);
  panel->onHScrollSliderTrack(5);
  EXPECT_EQ(7, panel->infoPanel.vScrollPos);
  EXPECT_EQ(5, panel->infoPanel.hScrollPos);
  panel->log.clear();
  panel->onVScrollSliderTrack(100000);
  EXPECT_EQ(height - areaHeight - 1, panel->infoPanel.vScrollPos);
  // The slider stood at 7, so the move to the end at height - areaHeight - 1 is 7 shorter than
  // that position, hence the 8.
  EXPECT_EQ((Log{"area 0," + std::to_string(height - areaHeight - 8)}), panel->log);

  // Once the area holds every line nothing is left to scroll, and a
  // position from before comes back to the start.
  panel->setGeometry(V::VIEWMODE_INFO, width + 50, height / line + 2, line);
  EXPECT_EQ(0, panel->infoPanel.vScrollPos);
  EXPECT_EQ(0, panel->infoPanel.hScrollPos);
  EXPECT_EQ(0, vBar.getScrollRange());
  EXPECT_EQ(0, hBar.getScrollRange());
  panel->log.clear();
  // With both ranges at 0 the handlers must leave the positions alone and move no pixels.
  panel->onHScrollLineDown();
  panel->onHScrollPageDown();
  panel->onVScrollLineDown();
  EXPECT_EQ(0, panel->infoPanel.hScrollPos);
  EXPECT_EQ(0, panel->infoPanel.vScrollPos);
  EXPECT_TRUE(panel->log.empty());
}

TEST_F(ScrollTest, BarsShowByViewModeAndOption)
{
  open(100);
  struct Case {
    bool option;
    V::VIEWMODE mode;
    bool h, v;
  } cases[] = {
      {true, V::VIEWMODE_BRIEF, true, false},  {true, V::VIEWMODE_WIDE, false, true},
      {true, V::VIEWMODE_FULL, true, true},    {false, V::VIEWMODE_BRIEF, false, false},
      {false, V::VIEWMODE_WIDE, false, false}, {false, V::VIEWMODE_FULL, false, false},
      {true, V::VIEWMODE_INFO, true, true},    {false, V::VIEWMODE_INFO, false, false},
  };
  // One panel goes through all cases, so a bar shown by one must also be hidden again by a later
  // one: the horizontal bar of the brief view goes when the wide view follows. The fields are set
  // directly, so the bars change only through the call to updateScrollBarVisibility.
  for (const Case& c : cases) {
    panel->viewOptions.showScrollbar = c.option;
    panel->viewOptions.mode = c.mode;
    panel->updateScrollBarVisibility();
    EXPECT_EQ(c.h, panel->isHScrollBarVisible()) << c.option << " " << c.mode;
    EXPECT_EQ(c.v, panel->isVScrollBarVisible()) << c.option << " " << c.mode;
  }
}

}  // namespace
