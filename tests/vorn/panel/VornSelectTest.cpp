// Cursor movement per view mode: where the cursor goes, what the view
// scrolls and which items are repainted.

#include <gtest/gtest.h>

#include "vorn/PanelViewFixture.h"
#include "os2/lxtest.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

using panelview::PanelViewTest;
using panelview::RecordingPanel;
using Log = std::vector<std::string>;
using V = VornFilePanelViewOptions;

// Drives a RecordingPanel without the running program: a test sets the geometry and cursor by
// hand, calls selectItem, and compares the answer, the scroll position and the log of what was
// scrolled or painted. The log grows until a test clears it, so each exact comparison needs a
// clear before the next step.
class CursorTest : public PanelViewTest
{
protected:
  std::unique_ptr<GWindow> main;
  std::unique_ptr<RecordingPanel> panel;

  void SetUp() override
  {
    PanelViewTest::SetUp();
    main = std::make_unique<GWindow>("Main", GString::Empty, nullptr);
  }

  void TearDown() override
  {
    // The panel was built on the main window and goes first; both go before the base fixture tears
    // down what they stand on.
    panel.reset();
    main.reset();
    PanelViewTest::TearDown();
  }

  // A panel on "W:\d" with count items, ".." among them.
  void open(int count)
  {
    // One file fewer than asked for, because the list of a subfolder also holds "..": open(100)
    // makes 99 files.
    makeFiles(count - 1);
    panel = std::make_unique<RecordingPanel>(*main, &options);
    ASSERT_TRUE(panel->activateDir("W:\\d"));
    ASSERT_EQ(count, panel->items.getItemCount());
  }
};

TEST_F(CursorTest, WideViewStepsRepaintTwoItemsAndScrollOneRowAtTheEdge)
{
  open(100);
  // 300 pels wide, 20 rows to a page, 16 pels to a row. The cursor is placed after this call,
  // since setGeometry starts over with the cursor on item 0.
  panel->setGeometry(V::VIEWMODE_WIDE, 300, 20, 16);
  panel->curItem = 18;
  EXPECT_EQ(19, panel->selectItem(RecordingPanel::NAVIGATE_DOWN));
  EXPECT_EQ((Log{"item 18", "item 19"}), panel->log);
  panel->log.clear();

  // Rows 0-19 are in view, so item 20 lies one past the edge: the first item becomes 1 and the
  // picture moves by one row of 16 pels. The scroll comes before the two paints, so both rows are
  // painted at their new places.
  EXPECT_EQ(20, panel->selectItem(RecordingPanel::NAVIGATE_DOWN));
  EXPECT_EQ(1, panel->firstVisibleItem);
  EXPECT_EQ((Log{"vscroll 16", "item 19", "item 20"}), panel->log);
  panel->log.clear();

  // And back up past the top row.
  panel->curItem = 1;
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_UP));
  EXPECT_EQ(0, panel->firstVisibleItem);
  EXPECT_EQ((Log{"vscroll -16", "item 1", "item 0"}), panel->log);
  // Nothing above the first item: the answer is the unchanged cursor.
  panel->log.clear();
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_UP));
  EXPECT_TRUE(panel->log.empty());
}

// With 100 items and 20 rows the first visible item can be at most 80. A far jump puts the target
// ten rows down, so item 50 gives 40. A page down from 19 goes to 39 and keeps the cursor on the
// bottom row, 39 - 19 = 20. From 90 it would reach 110, is held at 99, and as the view already
// stands at 80 just two items are painted.
TEST_F(CursorTest, WideViewJumpsCentreOrEndTheView)
{
  open(100);
  panel->setGeometry(V::VIEWMODE_WIDE, 300, 20, 16);
  struct Case {
    const char* what;
    // The code is either an item index or a NAVIGATE value; selectItem takes both through the same
    // parameter.
    int start, first, code, cur, newFirst;
    Log log;
  } cases[] = {
      {"to the last item shows 80-99", 0, 0, 99, 99, 80, {"all"}},
      {"to a shown item", 0, 0, 7, 7, 0, {"item 0", "item 7"}},
      {"to a far item centres it", 0, 0, 50, 50, 40, {"all"}},
      {"page down from the top row turns the page", 0, 0, RecordingPanel::NAVIGATE_PAGEDOWN, 20, 20, {"all"}},
      {"page down from the last row", 19, 0, RecordingPanel::NAVIGATE_PAGEDOWN, 39, 20, {"all"}},
      {"page down from out of view centres", 50, 0, RecordingPanel::NAVIGATE_PAGEDOWN, 70, 60, {"all"}},
      {"page down near the end", 90, 80, RecordingPanel::NAVIGATE_PAGEDOWN, 99, 80, {"item 90", "item 99"}},
      {"page up from the top row", 40, 40, RecordingPanel::NAVIGATE_PAGEUP, 20, 20, {"all"}},
      {"page up stops at 0", 5, 0, RecordingPanel::NAVIGATE_PAGEUP, 0, 0, {"item 5", "item 0"}},
      {"end", 3, 0, RecordingPanel::NAVIGATE_END, 99, 80, {"all"}},
      {"home", 90, 80, RecordingPanel::NAVIGATE_HOME, 0, 0, {"all"}},
      {"left does nothing", 5, 0, RecordingPanel::NAVIGATE_LEFT, 5, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cursor and view are written directly, so a case does not depend on where the one before it
    // ended.
    panel->curItem = c.start;
    panel->firstVisibleItem = c.first;
    panel->log.clear();
    EXPECT_EQ(c.cur, panel->selectItem(c.code));
    EXPECT_EQ(c.newFirst, panel->firstVisibleItem);
    EXPECT_EQ(c.log, panel->log);
  }
}

TEST_F(CursorTest, SmallListsAndOneRowPages)
{
  open(5);
  panel->setGeometry(V::VIEWMODE_WIDE, 300, 20, 16);
  EXPECT_EQ(3, panel->selectItem(3));
  EXPECT_EQ(0, panel->firstVisibleItem);
  EXPECT_EQ((Log{"item 0", "item 3"}), panel->log);
  // Valid indexes are 0 to 4. A refused index answers -1, yet the cursor stays on 3 instead of
  // taking that answer.
  EXPECT_EQ(-1, panel->selectItem(5)) << "an index past the end";
  EXPECT_EQ(3, panel->curItem);

  // With one row to a page a page down still moves one row.
  panel->setGeometry(V::VIEWMODE_WIDE, 300, 1, 16);
  // The cursor stood on 3, but the new geometry put it back on 0, hence the answer 1.
  EXPECT_EQ(1, panel->selectItem(RecordingPanel::NAVIGATE_PAGEDOWN));
  EXPECT_EQ(1, panel->firstVisibleItem);
}

TEST_F(CursorTest, EmptyPanelAnswersMinusOneToEveryCode)
{
  panel = std::make_unique<RecordingPanel>(*main, &options);
  // The root of the drive has no ".." entry, so without files the list is truly empty; a subfolder
  // would still hold one item.
  ASSERT_TRUE(panel->activateDir("W:\\"));
  ASSERT_EQ(0, panel->items.getItemCount());
  for (V::VIEWMODE mode : {V::VIEWMODE_BRIEF, V::VIEWMODE_WIDE, V::VIEWMODE_FULL}) {
    panel->setGeometry(mode, 300, 10, 16);
    panel->curItem = -1;
    // Counts through the codes, which works as long as the NAVIGATE values from UP to END are
    // consecutive.
    for (int code = RecordingPanel::NAVIGATE_UP; code <= RecordingPanel::NAVIGATE_END; code++)
      EXPECT_EQ(-1, panel->selectItem(code)) << mode << " " << code;
    EXPECT_EQ(-1, panel->curItem);
  }
}

TEST_F(CursorTest, BriefViewWalksColumnsAndHasNoPages)
{
  open(25);  // columns of 10, 10, 5
  // 2000 pels hold all three columns, so these moves need no scrolling and the log shows item
  // paints alone.
  panel->setGeometry(V::VIEWMODE_BRIEF, 2000, 10, 16);
  ASSERT_EQ(3, panel->columns.getCount());
  panel->curItem = 9;
  EXPECT_EQ(10, panel->selectItem(RecordingPanel::NAVIGATE_DOWN)) << "from a column's bottom to the next top";
  EXPECT_EQ((Log{"item 9", "item 10"}), panel->log);
  // Left and right move by a column's ten items and are held at the ends of the list: 10 to 20,
  // then 30 becomes 24; back over 14 and 4, where -6 becomes 0.
  EXPECT_EQ(20, panel->selectItem(RecordingPanel::NAVIGATE_RIGHT));
  EXPECT_EQ(24, panel->selectItem(RecordingPanel::NAVIGATE_RIGHT)) << "right stops at the last item";
  EXPECT_EQ(14, panel->selectItem(RecordingPanel::NAVIGATE_LEFT));
  EXPECT_EQ(4, panel->selectItem(RecordingPanel::NAVIGATE_LEFT));
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_LEFT));
  panel->log.clear();
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_PAGEDOWN));
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_PAGEUP));
  EXPECT_TRUE(panel->log.empty());
}

TEST_F(CursorTest, BriefViewEndAlignsTheLastColumnToTheRightEdge)
{
  open(60);  // six columns of ten
  panel->setGeometry(V::VIEWMODE_BRIEF, 100, 10, 16);
  const int w = panel->columns[0].width;
  // These two keep the test meaningful: one column must fit the 100 pels while six must not, or
  // there would be nothing to align.
  ASSERT_LT(w, 100);
  ASSERT_GT(6 * w, 100);
  EXPECT_EQ(59, panel->selectItem(RecordingPanel::NAVIGATE_END));
  EXPECT_GT(panel->firstVisibleColumn, 0);
  // Zero or negative, because aligning the last column to the right may cut the first shown column
  // at the left edge. firstVisibleItem still names the top item of that cut column.
  EXPECT_LE(panel->firstColumnOffset, 0);
  EXPECT_EQ(panel->firstVisibleColumn * 10, panel->firstVisibleItem);
  EXPECT_EQ(100, panel->calcColumnXPos(5) + panel->columns[5].width) << "ends at the right edge";
  EXPECT_EQ("all", panel->log.back());
  EXPECT_EQ(59, panel->calcLastVisibleItemNC());

  // Up to the previous column's bottom, then home.
  panel->log.clear();
  // Items 59 and 58 share column 5, which is already in view, so nothing scrolls.
  EXPECT_EQ(58, panel->selectItem(RecordingPanel::NAVIGATE_UP));
  EXPECT_EQ((Log{"item 59", "item 58"}), panel->log);
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_HOME));
  EXPECT_EQ(0, panel->firstVisibleColumn);
  EXPECT_EQ(0, panel->firstColumnOffset);
  EXPECT_EQ("all", panel->log.back());
}

TEST_F(CursorTest, BriefViewStepsIntoTheNextColumnByScrolling)
{
  open(60);
  panel->setGeometry(V::VIEWMODE_BRIEF, 100, 10, 16);
  const int w = panel->columns[0].width;
  // Walk down until the cursor leaves the columns shown whole.
  const int last = panel->calcLastVisibleItemNC();
  panel->curItem = last;
  panel->log.clear();
  EXPECT_EQ(last + 1, panel->selectItem(RecordingPanel::NAVIGATE_DOWN));
  // The cursor leaves the bottom of a column, so last + 1 is the top of the next: were last 19, k
  // would be 2. The check below uses the width of column 0 for column k, so the columns must be
  // equally wide.
  const int k = (last + 1) / 10;
  EXPECT_EQ(100, panel->calcColumnXPos(k) + w) << "the new column ends at the right edge";
  ASSERT_EQ(3u, panel->log.size());
  EXPECT_EQ("item " + std::to_string(last), panel->log[0]);
  // The distance depends on the column width, so just the start of the entry is compared; the
  // minus means that the picture moves left. The new cursor item has no entry of its own, as
  // painting the whole uncovered column includes it.
  EXPECT_EQ(0u, panel->log[1].rfind("hscroll -", 0));
  EXPECT_EQ("column " + std::to_string(k), panel->log[2]);
}

TEST_F(CursorTest, InfoViewKeysScrollTheViewAndKeepTheCursor)
{
  open(10);
  const int line = panel->getInfoLineHeight();
  const int height = panel->infoPanel.calcHeight();
  const int width = panel->infoPanel.calcWidth();
  ASSERT_GT(line, 0);
  // An area a third as high as the lines and narrower than the widest.
  const int rows = height / line / 3;
  panel->setGeometry(V::VIEWMODE_INFO, width / 2, rows, line);
  const int page = rows * line;
  // The furthest vertical scroll position, at which the end key stops.
  const int last = height - page - 1;
  panel->curItem = 4;
  // The steps run on from each other: h and v are the positions after a step, moved is the shift
  // of the pixels. Down shifts them by a positive amount and right by a negative one. An empty
  // text means that nothing moved, as at either end, or for the plain index 7, which does not move
  // the cursor in this view.
  struct Step {
    int code;
    int h, v;
    const char* moved;
  } steps[] = {
      {RecordingPanel::NAVIGATE_DOWN, 0, line, "0,line"}, {RecordingPanel::NAVIGATE_PAGEDOWN, 0, line + page, "0,page"},
      {RecordingPanel::NAVIGATE_UP, 0, page, "0,-line"},  {RecordingPanel::NAVIGATE_PAGEUP, 0, 0, "0,-page"},
      {RecordingPanel::NAVIGATE_PAGEUP, 0, 0, ""},        {RecordingPanel::NAVIGATE_END, 0, last, "0,last"},
      {RecordingPanel::NAVIGATE_DOWN, 0, last, ""},       {RecordingPanel::NAVIGATE_HOME, 0, 0, "0,-last"},
      {RecordingPanel::NAVIGATE_RIGHT, 10, 0, "-10,0"},   {RecordingPanel::NAVIGATE_LEFT, 0, 0, "10,0"},
      {RecordingPanel::NAVIGATE_LEFT, 0, 0, ""},          {7, 0, 0, ""},
  };
  // Puts the measured figures in place of the names: with a page of 80 pels "0,-page" becomes
  // "area 0,-80".
  auto expand = [&](std::string text) {
    for (auto [name, value] : {std::pair{"line", line}, {"page", page}, {"last", last}})
      if (auto at = text.find(name); at != std::string::npos)
        text.replace(at, std::string(name).size(), std::to_string(value));
    return text.empty() ? Log{} : Log{"area " + text};
  };
  for (const Step& s : steps) {
    panel->log.clear();
    EXPECT_EQ(4, panel->selectItem(s.code)) << s.code;
    EXPECT_EQ(4, panel->curItem) << s.code;
    EXPECT_EQ(s.h, panel->infoPanel.hScrollPos) << s.code;
    EXPECT_EQ(s.v, panel->infoPanel.vScrollPos) << s.code;
    // Pixels move; no item is painted.
    EXPECT_EQ(expand(s.moved), panel->log) << s.code;
  }
  // Lines that fit the area give the end key nothing to do.
  panel->setGeometry(V::VIEWMODE_INFO, width / 2, height / line + 1, line);
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_END));
  EXPECT_EQ(0, panel->infoPanel.vScrollPos);
  EXPECT_TRUE(panel->log.empty());
}

TEST_F(CursorTest, FullViewLeftAndRightKeepTheCursor)
{
  open(10);
  panel->setGeometry(V::VIEWMODE_FULL, 5000, 20, 16);
  panel->curItem = 4;
  EXPECT_EQ(4, panel->selectItem(RecordingPanel::NAVIGATE_LEFT));
  EXPECT_EQ(4, panel->selectItem(RecordingPanel::NAVIGATE_RIGHT));
  EXPECT_TRUE(panel->log.empty());
  EXPECT_EQ(5, panel->selectItem(RecordingPanel::NAVIGATE_DOWN));
}

// The running program's left panel in the full view, with its frame's info
// bar and scroll bar, over enough files to scroll.
class CursorPaintTest : public vorntest::VornDriveFixture
{
protected:
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    // Numbering from 100 to 179 keeps the names equally long, so their order by name is their
    // order by number; the sizes run from 0 to 79 bytes.
    for (int i = 0; i < 80; i++)
      std::ofstream(root / ("f" + std::to_string(100 + i) + ".txt")) << std::string(static_cast<size_t>(i), 'x');
    start();
    showMainWindow(900, 500);
    ASSERT_TRUE(panel().activateDir("W:\\"));
    pump();
    panel().setViewMode(V::VIEWMODE_FULL, true);
    present();
    // The stepping test goes five rows beyond a page, and each of its steps must find another
    // item.
    ASSERT_LT(panel().itemsPerColumn + 10, panel().items.getItemCount());
  }

  VornFilePanel& panel() { return vorn->getVornMainWindow().getClient().getPanelsParent().getLeftPanel(); }

  void present()
  {
    (void)WinUpdateWindow(vorn->getVornMainWindow().getHWND());
    pump();
  }

  // Asks without painting, so a pending update is still there afterwards.
  bool panelHasUpdate()
  {
    RECTL r;
    return WinQueryUpdateRect(panel().getHWND(), &r) != FALSE;
  }

  // The presented rows of the panel, every few pels.
  std::vector<long> picture()
  {
    std::vector<long> pels;
    const GRectangle r = panel().itemsRect;
    for (int y = r.y + 1; y < r.y + r.height; y += 3)
      for (int x = r.x + 2; x < r.x + r.width; x += 5)
        pels.push_back(LxQueryPresentedPel(panel().getHWND(), x, y));
    return pels;
  }
};

// A step paints its two rows itself, and a step past the edge scrolls and
// paints the row it uncovers: neither leaves the panel a whole repaint, and
// the picture is the one a whole repaint gives.
TEST_F(CursorPaintTest, StepsPaintTheirRowsAndLeaveNoUpdateBehind)
{
  const int rows = panel().itemsPerColumn;
  for (int code : {VornFilePanel::NAVIGATE_DOWN, VornFilePanel::NAVIGATE_UP}) {
    for (int i = 0; i < rows + 5; i++) {
      SCOPED_TRACE(testing::Message() << (code == VornFilePanel::NAVIGATE_DOWN ? "down " : "up ") << i);
      const int before = panel().curItem;
      (void)panel().selectItem(code);
      ASSERT_NE(before, panel().curItem);
      // Asked before present(), which would paint a pending update and so hide that the step had
      // left one.
      EXPECT_FALSE(panelHasUpdate());
      present();
      EXPECT_FALSE(panelHasUpdate());
    }
    // After rows + 5 steps down the cursor is on the bottom row, so the first item is rows + 5 -
    // (rows - 1) = 6. As many steps up bring both back to 0.
    EXPECT_EQ(code == VornFilePanel::NAVIGATE_DOWN ? 6 : 0, panel().firstVisibleItem);
    const std::vector<long> stepped = picture();
    // The reference picture: the same cursor and scroll position, painted afresh as a whole.
    panel().invalidateAll(false);
    present();
    EXPECT_EQ(picture(), stepped);
  }
  EXPECT_EQ(0, panel().curItem);

  // A page moves every row: one repaint of the panel.
  (void)panel().selectItem(VornFilePanel::NAVIGATE_PAGEDOWN);
  RECTL r;
  // No present() comes before this, so the update is still pending. Window coordinates count up
  // from the bottom edge, so the rectangle must start at 0 and reach at least the height of the
  // items.
  ASSERT_TRUE(WinQueryUpdateRect(panel().getHWND(), &r));
  EXPECT_EQ(0, r.yBottom);
  EXPECT_GE(r.yTop, panel().itemsRect.height);
}

}  // namespace
