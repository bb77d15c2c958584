// Item geometry and view modes of a file panel: metrics, columns, item
// rectangles, hit tests, mode switching and the icon cycle; in the running
// program, what a switch lays out and repaints.

#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <cstring>
#include <vector>

#include "vorn/PanelViewFixture.h"
#include "os2/lxtest.h"
#include "quor/sys/GSystem.h"
#include "quor/gui/GGraphics.h"
#include "vorn/panel/VornFileItemContainer.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

using panelview::PanelViewTest;
using panelview::RecordingPanel;
using V = VornFilePanelViewOptions;

// Checks a panel's geometry at two levels. The PanelViewTest cases set options and sizes on a
// single panel and compare columns, item rectangles and hit tests with worked numbers; y counts
// upwards from the bottom edge, so the first visible item has the highest y. The
// ViewModeSwitchTest cases run both panels inside the program, pump the messages after a change,
// and then compare window sizes, scroll bars and screen pixels. In both, options are set first and
// take effect through a layout or a mode switch.
TEST_F(PanelViewTest, TinyPanelKeepsOneRowAndAHighEnoughItem)
{
  makeFiles(3);
  options.various.addToItemHeight = 5;
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  ASSERT_TRUE(panel.activateDir("W:\\d"));
  // A scroll bar would take all of the few pixels.
  panel.viewOptions.showScrollbar = false;
  panel.updateScrollBarVisibility();
  for (bool icons : {false, true}) {
    SCOPED_TRACE(icons);
    panel.viewOptions.showIcons = icons;
    panel.viewOptions.iconType = V::SHOWICON_LARGE;
    // Three pixels are less than the least item height of 6, so a plain division would give zero
    // rows. One row has to remain, as the code that pages or places items counts in rows.
    panel.setWindowBounds(0, 0, 200, 3);
    panel.layout();
    EXPECT_EQ(1, panel.itemsPerColumn);
    EXPECT_GE(panel.itemHeight, 6);
    // The row must hold the icon with 4 spare pixels and the text with 2, each plus the 5 from
    // addToItemHeight. Both bounds are checked in both rounds, since either the icon or the font
    // may be the taller one.
    EXPECT_GE(panel.itemHeight, panel.iconSize + 4 + 5);
    EXPECT_GE(panel.itemHeight, panel.getHeightOfString("X") + 2 + 5);
    EXPECT_EQ(icons ? GSystem::GetSystemMetrics(GSystem::SMID_CXICON) : 0, panel.iconSize);
  }
}

TEST_F(PanelViewTest, HugeOrNegativeItemExtrasFromTheSettingsStayInTheirRange)
{
  makeFiles(3);
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  panel.viewOptions.showIcons = false;
  ASSERT_TRUE(panel.activateDir("W:\\d"));
  panel.setWindowBounds(0, 0, 300, 200);
  panel.layout();
  // Measured before the loop changes the extras; the expected values below add the applied extra
  // to these two.
  const int plainHeight = panel.itemHeight;
  const int plainWidth = panel.items.getItem(1).itemWidth;
  struct Case {
    int extra, applied;
  } cases[] = {{INT_MAX, VornFilePanelModel::MaxItemExtra}, {INT_MIN, -VornFilePanelModel::MaxItemExtra}, {7, 7}};
  for (const Case& c : cases) {
    options.various.addToItemHeight = c.extra;
    options.various.addToItemWidth = c.extra;
    // Reading and layout both run for each case, so neither an item width nor the row height is
    // left over from the case before.
    ASSERT_TRUE(panel.reRead(false, -1));
    panel.layout();
    // Added as it stands, INT_MAX would overflow the int. The extra is first held within plus or
    // minus MaxItemExtra, and the sum is then kept at 6 or more, which matters for the negative
    // case.
    EXPECT_EQ(std::max(6, plainHeight + c.applied), panel.itemHeight) << c.extra;
    EXPECT_GE(panel.itemsPerColumn, 1) << c.extra;
    // The hidden-file mark's room comes on top of the item's least width.
    const int mark = panel.hiddenIndicatorWidth;
    // The limit of 6 applies to the width without the mark, so the mark is taken off, the extra
    // added, and the mark put back. With a plain width of 80, a mark of 10 and an extra of 7 this
    // gives max(6, 77) + 10 = 87.
    EXPECT_EQ(std::max(6, plainWidth - mark + c.applied) + mark, panel.items.getItem(1).itemWidth) << c.extra;
  }
}

TEST_F(PanelViewTest, IconSizeFollowsTheIconType)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  // Expected sizes are taken from the system's icon width, not from a fixed number; a width of 32
  // gives small icons of 16.
  const int system = GSystem::GetSystemMetrics(GSystem::SMID_CXICON);
  struct Case {
    bool show;
    V::SHOWICON type;
    int expected;
  } cases[] = {
      {false, V::SHOWICON_LARGE, 0},
      {true, V::SHOWICON_SMALL, system / 2},
      {true, V::SHOWICON_LARGE, system},
  };
  for (const Case& c : cases) {
    panel.viewOptions.showIcons = c.show;
    panel.viewOptions.iconType = c.type;
    EXPECT_EQ(c.expected, panel.calcIconSize()) << c.type;
  }
  panel.viewOptions.showIcons = true;
  panel.viewOptions.iconType = V::SHOWICON_INTERNAL;
  // For the internal icons just a least size is checked, not an exact one.
  EXPECT_GE(panel.calcIconSize(), 14);
}

TEST_F(PanelViewTest, EmptyBriefViewHasOneNarrowColumn)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  // The drive's root has no ".." item, so with no files made the list is really empty.
  ASSERT_TRUE(panel.activateDir("W:\\"));
  ASSERT_EQ(0, panel.items.getItemCount());
  panel.setGeometry(V::VIEWMODE_BRIEF, 300, 10, 16);
  ASSERT_EQ(1, panel.columns.getCount());
  // The 15 pixels that a brief column adds to its widest item, here with no item to add them to.
  // The column still exists, so code that takes columns[0] works on an empty list.
  EXPECT_EQ(15, panel.columns[0].width);
  EXPECT_EQ(0, panel.columns[0].x);
  // -1 means that there is no item; 0 would name one that does not exist.
  EXPECT_EQ(-1, panel.calcLastVisibleItemNC());
  EXPECT_EQ(-1, panel.calcItemIdxFromPos(5, 100));
}

TEST_F(PanelViewTest, BriefColumnsStandSideBySideAndTheEdgesHitNothing)
{
  makeFiles(24);  // 25 items with "..": columns of 10, 10 and 5.
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  ASSERT_TRUE(panel.activateDir("W:\\d"));
  // Ten rows of 16 pixels make an area 160 high and 1000 wide; the rectangles and hits below are
  // counted from these numbers.
  panel.setGeometry(V::VIEWMODE_BRIEF, 1000, 10, 16);
  ASSERT_EQ(3, panel.columns.getCount());
  for (int c = 0; c < 3; c++) {
    int widest = 0;
    // Column c holds the items from c * 10 on. The last column stops at 25, so it covers items 20
    // to 24.
    for (int i = c * 10; i < std::min(25, c * 10 + 10); i++)
      widest = std::max(widest, panel.items.getItem(i).itemWidth);
    // A column is as wide as its own widest item plus 15, so the three widths may differ.
    EXPECT_EQ(widest + 15, panel.columns[c].width) << c;
  }
  EXPECT_EQ(panel.columns[0].width, panel.columns[1].x);
  EXPECT_EQ(panel.columns[1].x + panel.columns[1].width, panel.columns[2].x);

  const int w0 = panel.columns[0].width;
  const int end = panel.columns[2].x + panel.columns[2].width;
  // Row r of a column covers y from 144 - 16 * r to 159 - 16 * r. For example y = 158 - 64 = 94
  // lies in row 4 (80 to 95), which in column 2 is item 20 + 4 = 24; y = 78 lies in row 5, where
  // item 25 would be, so it hits nothing.
  struct Hit {
    int x, y, index;
  } hits[] = {
      {0, 159, -1},       // the top row's last pixel row is outside
      {0, 158, 0},        // top row of column 0
      {0, 0, 9},          // bottom row of column 0
      {w0 + 1, 158, 10},  // top of column 1
      {end - 1, 158 - 16 * 4, 24},
      {end - 1, 158 - 16 * 5, -1},  // below the last item of column 2
      {end + 5, 158, -1},           // right of the last column
      {999, 100, -1},               // the last pixel column
      {-1, 100, -1},
      {10, -1, -1},
  };
  for (const Hit& h : hits)
    EXPECT_EQ(h.index, panel.calcItemIdxFromPos(h.x, h.y)) << h.x << "," << h.y;

  GRectangle rect;
  ASSERT_TRUE(panel.calcItemRect(12, rect));
  // Item 12 is row 2 of column 1. The rectangle's y is its lower edge, so three rows are taken
  // from the top: 160 - 48 = 112.
  EXPECT_EQ(GRectangle(panel.columns[1].x, 160 - 3 * 16, panel.columns[1].width, 16), rect);
  EXPECT_EQ(24, panel.calcLastVisibleItemNC());
}

TEST_F(PanelViewTest, ItemRectsAndHitsOfTheRowViews)
{
  makeFiles(99);  // 100 items
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  ASSERT_TRUE(panel.activateDir("W:\\d"));
  panel.setGeometry(V::VIEWMODE_WIDE, 300, 20, 16);
  // Set directly, which puts items 10 to 29 on the 20 rows.
  panel.firstVisibleItem = 10;
  GRectangle rect;
  EXPECT_TRUE(panel.calcItemRect(5, rect)) << "above the top row is still placed";
  // Item 5 is five rows above the top row, and the same formula places it outside the area: 320 -
  // (5 - 10 + 1) * 16 = 384.
  EXPECT_EQ(320 + 4 * 16, rect.y);
  EXPECT_TRUE(panel.calcItemRect(29, rect));
  EXPECT_EQ(GRectangle(0, 0, 300, 16), rect);
  EXPECT_FALSE(panel.calcItemRect(30, rect)) << "below the area";
  // When there is no place for the item, the rectangle is emptied, so the result of the previous
  // call does not linger in it.
  EXPECT_EQ(GRectangle(), rect);
  EXPECT_FALSE(panel.calcItemRect(100, rect));
  EXPECT_EQ(29, panel.calcLastVisibleItemNC());
  // 318 is the highest y that hits, as y 319 is excluded just as in the brief view. The last pixel
  // column is excluded too: x 298 hits and 299 does not.
  EXPECT_EQ(10, panel.calcItemIdxFromPos(0, 318));
  EXPECT_EQ(29, panel.calcItemIdxFromPos(298, 0));
  EXPECT_EQ(-1, panel.calcItemIdxFromPos(299, 0));

  // The full view's row is as wide as its columns; a click right of a
  // narrow row still hits the row.
  panel.setGeometry(V::VIEWMODE_FULL, 2000, 20, 16);
  // If the columns filled the area, x 1900 would lie inside them and the next check would prove
  // nothing.
  ASSERT_LT(panel.columns[0].width, 2000);
  // 320 - 1 - 48 = 271 is the top pixel of row 3, which covers y 256 to 271.
  EXPECT_EQ(3, panel.calcItemIdxFromPos(1900, 320 - 1 - 3 * 16));
  ASSERT_TRUE(panel.calcItemRect(3, rect));
  EXPECT_EQ(2000, rect.width);

  // The info view shows no item rows, so even an index that exists has no rectangle.
  panel.viewOptions.mode = V::VIEWMODE_INFO;
  EXPECT_FALSE(panel.calcItemRect(3, rect));
}

TEST_F(PanelViewTest, ChoosingTheShownModeReturnsToThePreviousOne)
{
  makeFiles(5);
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  ASSERT_TRUE(panel.activateDir("W:\\d"));
  panel.setWindowBounds(0, 0, 400, 300);
  panel.viewOptions.mode = V::VIEWMODE_BRIEF;
  panel.viewOptions.prevMode = V::VIEWMODE_WIDE;
  panel.curItem = 3;

  // With true the named mode is set as it is. With false, as in the next call, naming the mode
  // already shown swaps mode and prevMode.
  panel.setViewMode(V::VIEWMODE_BRIEF, true);
  EXPECT_EQ(V::VIEWMODE_BRIEF, panel.viewOptions.mode);
  EXPECT_EQ(V::VIEWMODE_WIDE, panel.viewOptions.prevMode);

  panel.setViewMode(V::VIEWMODE_BRIEF, false);
  EXPECT_EQ(V::VIEWMODE_WIDE, panel.viewOptions.mode);
  EXPECT_EQ(V::VIEWMODE_BRIEF, panel.viewOptions.prevMode);
  EXPECT_EQ(3, panel.curItem) << "the current item survives the switch";
  // The columns are rebuilt by the switch: the wide view has a single one, filling the panel's 400
  // pixels.
  EXPECT_EQ(1, panel.columns.getCount());
  EXPECT_EQ(400, panel.columns[0].width);

  panel.setViewMode(V::VIEWMODE_FULL, false);
  EXPECT_EQ(V::VIEWMODE_FULL, panel.viewOptions.mode);
  // Going to a different mode stores the one just left, so prevMode becomes wide and brief is
  // forgotten.
  EXPECT_EQ(V::VIEWMODE_WIDE, panel.viewOptions.prevMode);
}

TEST_F(PanelViewTest, FontChangeTouchesOnlyTheShownModesFont)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  panel.viewOptions.mode = V::VIEWMODE_WIDE;
  // The font goes to the field of the shown mode, and the character widths are measured anew from
  // it.
  panel.setFontNameSize("12.Helv");
  EXPECT_EQ(GString("12.Helv"), panel.fontWide);
  EXPECT_EQ(GString("9.WarpSans"), panel.fontBrief);
  EXPECT_EQ(GString("9.WarpSans"), panel.fontFull);
  EXPECT_EQ(0, panel.charWidths[0]);
  // The cast keeps the index between 0 and 255 where char is signed. A proportional font has to
  // give "W" more room than "i".
  EXPECT_GT(panel.charWidths[static_cast<unsigned char>('W')], panel.charWidths[static_cast<unsigned char>('i')]);
  EXPECT_GT(panel.hiddenIndicatorWidth, 0);
}

TEST_F(PanelViewTest, NamesBeyondAsciiAreNeverMeasuredNarrowerThanTheyDraw)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  panel.setFontNameSize("12.Helv");
  GGraphics g(panel);
  const char* names[] = {"\u00E9t\u00E9", "\u0416\u0429\u042E.txt", "\u4E2D\u6587\u6587\u4EF6", "\U0001F600 x"};
  for (const char* name : names) {
    // The length in UTF-8 bytes, not in characters: the first name has three characters but five
    // bytes.
    const int len = static_cast<int>(strlen(name));
    // MeasureBytes works from a table by byte, while the graphics object measures the text as
    // drawn. The estimate may be too wide but not too narrow, or a column built from it would cut
    // the name off.
    EXPECT_GE(VornFileItemContainer::MeasureBytes(name, len, panel.charWidths), g.getWidthOfString(GString(name)))
        << name;
  }
  // ASCII keeps its own widths.
  EXPECT_EQ(g.getWidthOfString(GString("i")), panel.charWidths[static_cast<unsigned char>('i')]);
}

TEST_F(PanelViewTest, ToggleShowIconsCyclesThroughTheFourStates)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  panel.viewOptions.showIcons = true;
  panel.viewOptions.iconType = V::SHOWICON_INTERNAL;
  struct State {
    bool show;
    V::SHOWICON type;
  } expected[] = {
      {true, V::SHOWICON_SMALL},
      {true, V::SHOWICON_LARGE},
      {false, V::SHOWICON_LARGE},
      {true, V::SHOWICON_INTERNAL},
  };
  for (const State& s : expected) {
    // -1 asks for the next state: internal, small, large, off, and internal again. Switching off
    // keeps the type at large, and the next call starts from there.
    panel.cmdToggleShowIcons(-1);
    EXPECT_EQ(s.show, panel.viewOptions.showIcons);
    EXPECT_EQ(s.type, panel.viewOptions.iconType);
  }
  panel.viewOptions.showIcons = false;
  panel.viewOptions.iconType = V::SHOWICON_INTERNAL;
  // From the off state the type also moves one on, so a stored internal type comes back as small,
  // just as large came back as internal above.
  panel.cmdToggleShowIcons(-1);
  EXPECT_TRUE(panel.viewOptions.showIcons);
  EXPECT_EQ(V::SHOWICON_SMALL, panel.viewOptions.iconType);
  // 0 and 1 set the visibility outright and leave the icon type alone.
  panel.cmdToggleShowIcons(0);
  EXPECT_FALSE(panel.viewOptions.showIcons);
  EXPECT_EQ(V::SHOWICON_SMALL, panel.viewOptions.iconType);
  panel.cmdToggleShowIcons(1);
  EXPECT_TRUE(panel.viewOptions.showIcons);
}

// Mode switches in the running program: both panels in their frames.
class ViewModeSwitchTest : public vorntest::VornDriveFixture
{
protected:
  // Fills W: with 60 files of 0 to 59 bytes before the program starts, then brings both panels to
  // one known state. The expected modes in the tests are counted from that state: brief shown,
  // wide as the previous mode.
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    for (int i = 0; i < 60; i++)
      std::ofstream(root / ("file" + std::to_string(i) + ".txt")) << std::string(static_cast<size_t>(i), 'x');
    start();
    // The info view's clock would change its lines between two pictures.
    vorn->getVornMainWindow().stopTimer("INFOUPDATE");
    // An interval of 3600000 ms is an hour, so the timer exists but does not fire while a test
    // runs.
    vorn->getVornMainWindow().startTimer("INFOUPDATE", 3600000);
    GWindow& mw = vorn->getVornMainWindow();
    mw.setVisible(true);
    // A fixed size makes the scroll ranges and pictures independent of any window position the
    // program chose at start.
    ASSERT_TRUE(WinSetWindowPos(mw.getHWND(), NULLHANDLE, 0, 0, 900, 600, SWP_SIZE | SWP_SHOW));
    for (VornFilePanel* p : {&left(), &right()}) {
      ASSERT_TRUE(p->activateDir("W:\\"));
      p->viewOptions.showScrollbar = true;
      p->viewOptions.showColumnsbar = true;
      p->viewOptions.showInfobar = true;
      p->viewOptions.mode = V::VIEWMODE_BRIEF;
      p->viewOptions.prevMode = V::VIEWMODE_WIDE;
    }
    pump();
  }

  VornPanelsParent& panels() { return vorn->getVornMainWindow().getClient().getPanelsParent(); }
  VornFilePanel& left() { return panels().getLeftPanel(); }
  VornFilePanel& right() { return panels().getRightPanel(); }

  // WinUpdateWindow paints the window's pending invalid area at once; pumping then handles the
  // messages still queued. A picture taken before both steps could miss paints that are merely
  // late.
  void present(GWindow& w)
  {
    (void)WinUpdateWindow(w.getHWND());
    pump();
  }

  // The window as the display shows it, children included.
  static std::vector<LONG> picture(const GWindow& w)
  {
    const GDimension size = w.getWindowSize();
    std::vector<LONG> pels;
    // Pixels are stored row by row, so pixel (x, y) is at index y * width + x. nothingStale turns
    // an index back into a position the same way.
    pels.reserve(static_cast<size_t>(size.width * size.height));
    for (int y = 0; y < size.height; y++)
      for (int x = 0; x < size.width; x++)
        pels.push_back(LxQueryPresentedPel(w.getHWND(), x, y));
    return pels;
  }

  // What is on screen equals what a repaint of everything gives.
  ::testing::AssertionResult nothingStale(GWindow& w)
  {
    // Paints already requested are finished first. Whatever is still wrong in the first picture is
    // therefore an area that nobody invalidated.
    present(w);
    const std::vector<LONG> shown = picture(w);
    w.invalidateAll(true);
    present(w);
    const std::vector<LONG> fresh = picture(w);
    const GDimension size = w.getWindowSize();
    // The first difference is reported as x,y: in a window 900 wide, index 1805 is pixel 5,2.
    for (size_t i = 0; i < shown.size(); i++)
      if (shown[i] != fresh[i])
        return ::testing::AssertionFailure() << "stale pixel at " << i % static_cast<size_t>(size.width) << ","
                                             << i / static_cast<size_t>(size.width);
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ViewModeSwitchTest, SwitchesLayOutTheBarsAndOnlyOnePanelShowsTheInfoView)
{
  VornFilePanelFrame& leftFrame = panels().getLeftFrame();
  VornFilePanelFrame& rightFrame = panels().getRightFrame();
  // An item other than the first, so a switch that resets the cursor to 0 is noticed.
  left().selectItem(7);
  struct Step {
    bool onLeft;
    V::VIEWMODE mode;
    // The modes both panels must show after the step. Each step starts from the state the one
    // before it left, so the order of the rows matters. In the fourth row the left panel falls
    // back to its prevMode, full; in the fifth the right one gives the info view up and falls back
    // to brief.
    V::VIEWMODE left, right;
  } steps[] = {
      {true, V::VIEWMODE_WIDE, V::VIEWMODE_WIDE, V::VIEWMODE_BRIEF},
      {true, V::VIEWMODE_FULL, V::VIEWMODE_FULL, V::VIEWMODE_BRIEF},
      {true, V::VIEWMODE_INFO, V::VIEWMODE_INFO, V::VIEWMODE_BRIEF},
      // The right panel takes the info view; the left one returns to full.
      {false, V::VIEWMODE_INFO, V::VIEWMODE_FULL, V::VIEWMODE_INFO},
      {true, V::VIEWMODE_INFO, V::VIEWMODE_INFO, V::VIEWMODE_BRIEF},
      {true, V::VIEWMODE_BRIEF, V::VIEWMODE_BRIEF, V::VIEWMODE_BRIEF},
  };
  for (const Step& s : steps) {
    (s.onLeft ? left() : right()).setViewMode(s.mode, false);
    pump();
    // The checks below derive what is visible from the mode, so a wrong mode ends the test here.
    ASSERT_EQ(s.left, left().viewOptions.mode) << s.onLeft << " " << s.mode;
    ASSERT_EQ(s.right, right().viewOptions.mode) << s.onLeft << " " << s.mode;
    for (VornFilePanelFrame* frame : {&leftFrame, &rightFrame}) {
      VornFilePanel& p = frame->getPanel();
      const V::VIEWMODE mode = p.viewOptions.mode;
      const std::string where =
          std::to_string(s.onLeft) + " " + std::to_string(s.mode) + " mode " + std::to_string(mode);
      // The columns bar belongs to the full view alone, and a bar that is not shown has height 0.
      // The info bar is there in all modes but the info view.
      EXPECT_EQ(mode == V::VIEWMODE_FULL, frame->panelParent.columnsBar.getWindowSize().height > 0) << where;
      EXPECT_EQ(mode != V::VIEWMODE_INFO, frame->infoBar.getWindowSize().height > 0) << where;
      // The wide view has one column as wide as the panel, so nothing scrolls sideways. The brief
      // view scrolls by columns and needs no vertical bar. The info view may need both.
      EXPECT_EQ(mode != V::VIEWMODE_WIDE, p.isHScrollBarVisible()) << where;
      EXPECT_EQ(mode != V::VIEWMODE_BRIEF, p.isVScrollBarVisible()) << where;
      EXPECT_EQ(p.getWindowRect(), p.itemsRect) << where;
      if (mode != V::VIEWMODE_INFO) {
        GRectangle r;
        EXPECT_TRUE(p.calcItemRect(p.curItem, r)) << where << ": the cursor stays in view";
      }
    }
    EXPECT_EQ(7, left().curItem) << "the cursor survives every switch";
  }
}

TEST_F(ViewModeSwitchTest, NothingStaleStaysOnScreenAfterASwitchOrAnInfoScroll)
{
  VornFilePanelFrame& frame = panels().getLeftFrame();
  left().selectItem(40);
  // The info view alternates with the other three, so the list is seen both giving way to it and
  // coming back.
  const V::VIEWMODE modes[] = {V::VIEWMODE_INFO, V::VIEWMODE_FULL, V::VIEWMODE_INFO,
                               V::VIEWMODE_WIDE, V::VIEWMODE_INFO, V::VIEWMODE_BRIEF};
  // The start picture has to be up to date already, or the first switch would be blamed for older
  // pixels.
  ASSERT_TRUE(nothingStale(frame));
  const std::vector<LONG> first = picture(frame);
  // At least one pixel must differ from the middle one. A blank window would pass the comparisons
  // with itself and show nothing.
  ASSERT_NE(std::count(first.begin(), first.end(), first[first.size() / 2]), static_cast<long>(first.size()))
      << "the frame is on the display";
  for (V::VIEWMODE mode : modes) {
    const std::vector<LONG> before = picture(frame);
    left().setViewMode(mode, false);
    ASSERT_EQ(mode, left().viewOptions.mode);
    EXPECT_TRUE(nothingStale(frame)) << "after the switch to " << mode;
    // A switch that draws nothing would also leave nothing stale, so the picture has to change as
    // well.
    EXPECT_TRUE(before != picture(frame)) << mode;
  }

  // An info view taller and wider than the area: scrolled pixels and the
  // strips painted after them make the picture a repaint makes.
  left().setViewMode(V::VIEWMODE_INFO, false);
  ASSERT_TRUE(WinSetWindowPos(vorn->getVornMainWindow().getHWND(), NULLHANDLE, 0, 0, 500, 300, SWP_SIZE | SWP_SHOW));
  pump();
  // Each direction needs room to scroll, otherwise the codes below would leave the picture as it
  // is.
  ASSERT_GT(left().calcInfoScrollLimit(true), 20);
  ASSERT_GT(left().calcInfoScrollLimit(false), 20);
  // The order gives each code somewhere to go: down comes before up, right before left, and
  // NAVIGATE_HOME is last, when the view is away from the top.
  const int codes[] = {VornFilePanel::NAVIGATE_DOWN,  VornFilePanel::NAVIGATE_PAGEDOWN, VornFilePanel::NAVIGATE_RIGHT,
                       VornFilePanel::NAVIGATE_RIGHT, VornFilePanel::NAVIGATE_END,      VornFilePanel::NAVIGATE_UP,
                       VornFilePanel::NAVIGATE_LEFT,  VornFilePanel::NAVIGATE_HOME};
  for (int code : codes) {
    const std::vector<LONG> before = picture(frame);
    // In the info view the codes move the text and not the cursor, so the current item 40 comes
    // back each time.
    EXPECT_EQ(40, left().selectItem(code));
    EXPECT_TRUE(nothingStale(frame)) << code;
    EXPECT_TRUE(before != picture(frame)) << code;
  }
  // Scrolled to the right end, the ends of the wide lines are in view.
  VornFilePanel& panel = left();
  panel.onHScrollSliderTrack(100000);
  EXPECT_TRUE(nothingStale(frame));
  // At most the 30 rightmost pixel columns, and no more than were scrolled: with a scroll position
  // of 25 the strip is 25 wide.
  const int strip = std::min(30, panel.infoPanel.hScrollPos);
  const GDimension size = panel.getWindowSize();
  // Counts the pixels in the strip that differ from the item background; one is enough to show
  // that something was drawn there.
  int text = 0;
  for (int y = 0; y < size.height; y++)
    for (int x = size.width - strip; x < size.width; x++)
      text += LxQueryPresentedPel(panel.getHWND(), x, y) != static_cast<LONG>(panel.colorOptions.itemBck.getValue());
  EXPECT_GT(text, 0);
}

}  // namespace
