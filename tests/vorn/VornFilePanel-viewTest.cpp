// Item geometry and view modes of a file panel: metrics, columns, item
// rectangles, hit tests, mode switching and the icon cycle.

#include <gtest/gtest.h>

#include "PanelViewFixture.h"
#include "quor/sys/GSystem.h"

namespace {

using panelview::PanelViewTest;
using panelview::RecordingPanel;
using V = VornFilePanelViewOptions;

// The window is only 3 pixels high, less than any row needs, yet layout() must still give one row
// per column and a row height that holds icon and text. Each lower bound adds up the content, a
// fixed margin and the 5 pixels of addToItemHeight: with icons off the icon bound is 0 + 4 + 5 =
// 9.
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
    // The type stays large in both passes, so the icon size of 0 in the first pass can come only
    // from showIcons.
    panel.viewOptions.showIcons = icons;
    panel.viewOptions.iconType = V::SHOWICON_LARGE;
    panel.setWindowBounds(0, 0, 200, 3);
    panel.layout();
    EXPECT_EQ(1, panel.itemsPerColumn);
    EXPECT_GE(panel.itemHeight, 6);
    EXPECT_GE(panel.itemHeight, panel.iconSize + 4 + 5);
    EXPECT_GE(panel.itemHeight, panel.getHeightOfString("X") + 2 + 5);
    EXPECT_EQ(icons ? GSystem::GetSystemMetrics(GSystem::SMID_CXICON) : 0, panel.iconSize);
  }
}

TEST_F(PanelViewTest, IconSizeFollowsTheIconType)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  // The expected sizes derive from the system's icon width, so the test holds for whatever the
  // display reports: 32 would give 16 for small and 32 for large.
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
  // For the internal icons the test asks only for a minimum, not for a size derived from the
  // system metric.
  EXPECT_GE(panel.calcIconSize(), 14);
}

TEST_F(PanelViewTest, EmptyBriefViewHasOneNarrowColumn)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  ASSERT_TRUE(panel.activateDir("W:\\"));
  // The root of the fresh drive holds no files and lists no "..", so the panel has nothing at all
  // to show.
  ASSERT_EQ(0, panel.items.getItemCount());
  panel.setGeometry(V::VIEWMODE_BRIEF, 300, 10, 16);
  ASSERT_EQ(1, panel.columns.getCount());
  // With no item to measure, only the 15 pixels that the brief view adds to its widest item
  // remain.
  EXPECT_EQ(15, panel.columns[0].width);
  EXPECT_EQ(0, panel.columns[0].x);
  EXPECT_EQ(-1, panel.calcLastVisibleItemNC());
  EXPECT_EQ(-1, panel.calcItemIdxFromPos(5, 100));
}

TEST_F(PanelViewTest, BriefColumnsStandSideBySideAndTheEdgesHitNothing)
{
  makeFiles(24);  // 25 items with "..": columns of 10, 10 and 5.
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  ASSERT_TRUE(panel.activateDir("W:\\d"));
  // This must follow activateDir(), because setGeometry() calculates the columns from the listed
  // items. The area becomes 10 * 16 = 160 pixels high.
  panel.setGeometry(V::VIEWMODE_BRIEF, 1000, 10, 16);
  ASSERT_EQ(3, panel.columns.getCount());
  for (int c = 0; c < 3; c++) {
    int widest = 0;
    // Each column is as wide as its own widest item plus 15, not as the widest of the whole list.
    // The minimum ends the third column at item 24.
    for (int i = c * 10; i < std::min(25, c * 10 + 10); i++)
      widest = std::max(widest, panel.items.getItem(i).itemWidth);
    EXPECT_EQ(widest + 15, panel.columns[c].width) << c;
  }
  EXPECT_EQ(panel.columns[0].width, panel.columns[1].x);
  EXPECT_EQ(panel.columns[1].x + panel.columns[1].width, panel.columns[2].x);

  const int w0 = panel.columns[0].width;
  const int end = panel.columns[2].x + panel.columns[2].width;
  // y grows upwards while the rows fill from the top, so row r covers y from 160 - (r + 1) * 16 to
  // 159 - r * 16. Item 24 is row 4 of column 2, at 80 to 95, and 158 - 64 = 94 hits it; one row
  // lower, at 78, would be item 25, which does not exist.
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
  // Item 12 is row 2 of column 1, so its lower edge is at 160 - 48 = 112.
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
  panel.firstVisibleItem = 10;
  GRectangle rect;
  EXPECT_TRUE(panel.calcItemRect(5, rect)) << "above the top row is still placed";
  // Item 5 lies five rows above the top item 10, so its row is -5 and its lower edge 320 - (-5 +
  // 1) * 16 = 384.
  EXPECT_EQ(320 + 4 * 16, rect.y);
  EXPECT_TRUE(panel.calcItemRect(29, rect));
  EXPECT_EQ(GRectangle(0, 0, 300, 16), rect);
  EXPECT_FALSE(panel.calcItemRect(30, rect)) << "below the area";
  // A refused item empties the rectangle; it does not keep the one of item 29.
  EXPECT_EQ(GRectangle(), rect);
  EXPECT_FALSE(panel.calcItemRect(100, rect));
  EXPECT_EQ(29, panel.calcLastVisibleItemNC());
  EXPECT_EQ(10, panel.calcItemIdxFromPos(0, 318));
  EXPECT_EQ(29, panel.calcItemIdxFromPos(298, 0));
  EXPECT_EQ(-1, panel.calcItemIdxFromPos(299, 0));

  // The full view's row is as wide as its columns; a click right of a
  // narrow row still hits the row.
  panel.setGeometry(V::VIEWMODE_FULL, 2000, 20, 16);
  ASSERT_LT(panel.columns[0].width, 2000);
  // setGeometry() has put the first visible item back to 0, so item 3 is row 3, at y 256 to 271,
  // and the point is on its topmost pixel row.
  EXPECT_EQ(3, panel.calcItemIdxFromPos(1900, 320 - 1 - 3 * 16));
  ASSERT_TRUE(panel.calcItemRect(3, rect));
  EXPECT_EQ(2000, rect.width);

  // Only the mode changes here, so the same item 3 that was just placed is now refused because of
  // the info view alone.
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

  // With true as the second argument, a mode that is already shown stays; the same call with false
  // below swaps mode and prevMode.
  panel.setViewMode(V::VIEWMODE_BRIEF, true);
  EXPECT_EQ(V::VIEWMODE_BRIEF, panel.viewOptions.mode);
  EXPECT_EQ(V::VIEWMODE_WIDE, panel.viewOptions.prevMode);

  panel.setViewMode(V::VIEWMODE_BRIEF, false);
  EXPECT_EQ(V::VIEWMODE_WIDE, panel.viewOptions.mode);
  EXPECT_EQ(V::VIEWMODE_BRIEF, panel.viewOptions.prevMode);
  EXPECT_EQ(3, panel.curItem) << "the current item survives the switch";
  // One column of the window's full width shows that the switch also recalculated the columns for
  // the wide view.
  EXPECT_EQ(1, panel.columns.getCount());
  EXPECT_EQ(400, panel.columns[0].width);

  // A mode that is not the shown one is simply taken, and the mode left behind becomes the
  // previous one.
  panel.setViewMode(V::VIEWMODE_FULL, false);
  EXPECT_EQ(V::VIEWMODE_FULL, panel.viewOptions.mode);
  EXPECT_EQ(V::VIEWMODE_WIDE, panel.viewOptions.prevMode);
}

TEST_F(PanelViewTest, FontChangeTouchesOnlyTheShownModesFont)
{
  GWindow main("Main", GString::Empty, nullptr);
  RecordingPanel panel(main, &options);
  panel.viewOptions.mode = V::VIEWMODE_WIDE;
  panel.setFontNameSize("12.Helv");
  EXPECT_EQ(GString("12.Helv"), panel.fontWide);
  EXPECT_EQ(GString("9.WarpSans"), panel.fontBrief);
  EXPECT_EQ(GString("9.WarpSans"), panel.fontFull);
  EXPECT_EQ(0, panel.charWidths[0]);
  EXPECT_GT(panel.charWidths[static_cast<unsigned char>('W')], panel.charWidths[static_cast<unsigned char>('i')]);
  EXPECT_GT(panel.hiddenIndicatorWidth, 0);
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
  // Switching off keeps the large type, and the next step moves on from it to internal while
  // switching on again.
  for (const State& s : expected) {
    panel.cmdToggleShowIcons(-1);
    EXPECT_EQ(s.show, panel.viewOptions.showIcons);
    EXPECT_EQ(s.type, panel.viewOptions.iconType);
  }
  // The cycle above never hides the icons with the internal type; from there the step also
  // advances the type, to small.
  panel.viewOptions.showIcons = false;
  panel.viewOptions.iconType = V::SHOWICON_INTERNAL;
  panel.cmdToggleShowIcons(-1);
  EXPECT_TRUE(panel.viewOptions.showIcons);
  EXPECT_EQ(V::SHOWICON_SMALL, panel.viewOptions.iconType);
  // 0 and 1 hide and show directly instead of stepping, and hiding leaves the type alone.
  panel.cmdToggleShowIcons(0);
  EXPECT_FALSE(panel.viewOptions.showIcons);
  EXPECT_EQ(V::SHOWICON_SMALL, panel.viewOptions.iconType);
  panel.cmdToggleShowIcons(1);
  EXPECT_TRUE(panel.viewOptions.showIcons);
}

}  // namespace
