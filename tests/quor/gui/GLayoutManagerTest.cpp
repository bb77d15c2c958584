/*
 * Checks where the border and grid layouts put child windows and what preferred size they report,
 * then what line and empty borders paint. A layout test gives a window its size, manager, insets
 * and children, calls layout() and compares the children's bounds; preferred sizes come from the
 * children and insets and do not need that call. A border test sets border and insets, pumps the
 * messages and reads the presented pels. The insets matter to both: they shrink the area for
 * children and are the strip a border may paint.
 */
#include <gtest/gtest.h>

#include "os2/lxtest.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GGridLayout.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/GuiFixture.h"

namespace {

class GLayoutManagerTest : public guitest::GuiTest
{
protected:
  // Native y, as the windows that use these managers are.
  static constexpr int Native = GWindow::OPT_NATIVE_Y;

  // Only the size changes: without SWP_MOVE the two zeros are ignored and the window stays where
  // it is. A failed ASSERT in here leaves only this helper, and the calling test goes on.
  static void size(GWindow& w, int cx, int cy)
  {
    ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, 0, 0, cx, cy, SWP_SIZE | SWP_SHOW));
  }
  static GRectangle bounds(const GWindow& w)
  {
    const GPoint p = w.getWindowPos();
    const GDimension d = w.getWindowSize();
    return GRectangle(p.x, p.y, d.width, d.height);
  }
};

class Child : public GWindow
{
public:
  // The constraint names the region in a border layout. The preferred size is fixed here, so
  // expected values do not depend on fonts.
  Child(GWindow* parent, const GString& constraints, int prefW, int prefH)
      : GWindow("", constraints, parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y)
  {
    setPreferredSize(GDimension(prefW, prefH));
  }
};

TEST_F(GLayoutManagerTest, BorderLayoutPlacesTheRegionsInsideTheInsets)
{
  GWindow w("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, Native);
  size(w, 200, 100);
  w.setLayoutManager(new GBorderLayout(), true);
  // The order is top, left, bottom, right. The inner area is therefore 200 - 2 - 4 = 194 wide and
  // 100 - 1 - 3 = 96 high.
  w.setInsets(GInsets(1, 2, 3, 4));
  Child north(&w, "North", 10, 10);
  Child south(&w, "South", 10, 20);
  Child east(&w, "East", 30, 10);
  Child west(&w, "West", 40, 10);
  Child center(&w, "Center", 50, 15);
  w.layout();
  // Inner area: x 2 to 195, y 3 to 98 bottom-up.
  EXPECT_EQ(GRectangle(2, 89, 194, 10), bounds(north));
  EXPECT_EQ(GRectangle(2, 3, 194, 20), bounds(south));
  // North and South take the full width at their preferred heights, which leaves 96 - 10 - 20 = 66
  // for the middle row, starting at y 3 + 20 = 23. East ends at the right inset, so its x is 196 -
  // 30 = 166, and Center gets the remaining 194 - 40 - 30 = 124.
  EXPECT_EQ(GRectangle(166, 23, 30, 66), bounds(east));
  EXPECT_EQ(GRectangle(2, 23, 40, 66), bounds(west));
  EXPECT_EQ(GRectangle(42, 23, 124, 66), bounds(center));
  // Widths: max(N, S, W + C + E) = 120; heights: max(W, E, N + C + S) = 45.
  EXPECT_EQ(GDimension(120 + 6, 45 + 4), w.getPreferredSize());
}

TEST_F(GLayoutManagerTest, BorderLayoutGivesTheFirstChildAllWhenNothingIsConstrained)
{
  // A name that is no region counts as no constraint. As soon as one child has a real region, as
  // "West" in the last case, the first child no longer gets everything.
  struct Case {
    const char* first;
    const char* second;
    bool firstFills;
  } cases[] = {
      {"", "", true},
      {"Other", "", true},
      {"Other", "West", false},
  };
  for (const Case& c : cases) {
    GWindow w("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, Native);
    size(w, 100, 60);
    w.setLayoutManager(new GBorderLayout(), true);
    Child first(&w, c.first, 5, 5);
    Child second(&w, c.second, 10, 5);
    // Starts the child at a size that is clearly not the full area, so only layout() can make it
    // fill the window.
    size(first, 1, 1);
    w.layout();
    EXPECT_EQ(c.firstFills, bounds(first) == GRectangle(0, 0, 100, 60)) << c.first << "/" << c.second;
  }
  // North and South wider than the middle row decide the width.
  GWindow w("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, Native);
  w.setLayoutManager(new GBorderLayout(), true);
  Child north(&w, "North", 300, 5);
  Child west(&w, "West", 10, 5);
  EXPECT_EQ(300, w.getPreferredWidth());
}

TEST_F(GLayoutManagerTest, GridFillsRowMajorCellsAndLeavesTheRemainderFree)
{
  GWindow w("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, Native);
  size(w, 101, 90);
  // With 0 rows the number follows from the children: five in two columns need three rows. A cell
  // is 101 / 2 = 50 wide, with one column left free, and 90 / 3 = 30 high. Row 0 lies at y 0,
  // which is the bottom here.
  w.setLayoutManager(new GGridLayout(0, 2), true);
  Child c0(&w, "", 10, 7), c1(&w, "", 20, 5), c2(&w, "", 5, 5), c3(&w, "", 5, 5), c4(&w, "", 5, 5);
  w.layout();
  EXPECT_EQ(GRectangle(0, 0, 50, 30), bounds(c0));
  EXPECT_EQ(GRectangle(50, 0, 50, 30), bounds(c1));
  EXPECT_EQ(GRectangle(0, 30, 50, 30), bounds(c2));
  EXPECT_EQ(GRectangle(0, 60, 50, 30), bounds(c4));
  // Two columns of the widest, three rows of the highest, insets once.
  EXPECT_EQ(GDimension(40, 21), w.getPreferredSize());
  w.setInsets(GInsets(1, 1, 1, 1));
  EXPECT_EQ(GDimension(42, 23), w.getPreferredSize());

  GWindow one("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, Native);
  size(one, 40, 40);
  // With both counts 0 the children share one column. The gap of 2 lies between the rows only: (40
  // - 2) / 2 = 19 for each, and the second starts at 19 + 2 = 21.
  one.setLayoutManager(new GGridLayout(0, 0, 2, 2), true);
  Child a(&one, "", 5, 5), b(&one, "", 5, 5);
  one.layout();
  EXPECT_EQ(GRectangle(0, 0, 40, 19), bounds(a));
  EXPECT_EQ(GRectangle(0, 21, 40, 19), bounds(b));
}

// A native window with a line border in the given insets, over a white
// parent.
class Bordered : public GWindow
{
public:
  Bordered(GWindow* parent, GLineBorder* border, const GInsets& insets)
      : GWindow("", "", parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND, GColor::LIGHTBLUE)
  {
    // Line, strip and inside need three different colours, red, white and blue, so that one pel
    // tells which of them was painted.
    border->setColor(GColor::LIGHTRED);
    setBorder(border, true);
    setInsets(insets);
  }
};

TEST_F(GLayoutManagerTest, ALineBorderDrawsOnlyTheSidesWithAnInsetAndALine)
{
  GWindow top("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, 0, GColor::WHITE);
  size(top, 40, 40);
  // Only the right side has an inset, so columns 17 to 19 are the strip and INNER puts the line in
  // 17, next to the inside. The other sides have no room for a line, which is why column 0 shows
  // the window's own blue.
  Bordered w(&top, new GLineBorder(GLineBorder::INNER), GInsets(0, 0, 0, 3));
  size(w, 20, 10);
  pump();
  const HWND h = w.getHWND();
  // The right line lies two pixels in from the right edge; the strip around
  // it has the parent's background, the inside the window's own.
  EXPECT_EQ(0xFF0000, LxQueryPresentedPel(h, 17, 5));
  EXPECT_EQ(0xFFFFFF, LxQueryPresentedPel(h, 18, 5));
  EXPECT_EQ(0xFFFFFF, LxQueryPresentedPel(h, 19, 5));
  EXPECT_EQ(0x0000FF, LxQueryPresentedPel(h, 16, 5));
  EXPECT_EQ(0x0000FF, LxQueryPresentedPel(h, 0, 5));

  // Hidden so that it cannot cover the second window, which has the same parent.
  w.setVisible(false);
  // The insets still keep their two pixels when no side has a line; they show the parent's white
  // and no red.
  Bordered none(&top, new GLineBorder(GLineBorder::NONE, GLineBorder::NONE, GLineBorder::NONE, GLineBorder::NONE),
                GInsets(2, 2, 2, 2));
  size(none, 20, 10);
  pump();
  for (int x : {0, 1, 18, 19})
    EXPECT_EQ(0xFFFFFF, LxQueryPresentedPel(none.getHWND(), x, 5)) << x;
  EXPECT_EQ(0x0000FF, LxQueryPresentedPel(none.getHWND(), 2, 5));
}

TEST_F(GLayoutManagerTest, AnEmptyBorderIsAMarginInItsOwnColour)
{
  GWindow top("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, 0, GColor::WHITE);
  size(top, 40, 40);
  GColor green(0x00FF00);
  GWindow w("", "", &top, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
            GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND, GColor::LIGHTBLUE);
  // The variable turns red before the window is sized or its messages are pumped, so a border that
  // merely referred to it would paint red.
  w.setBorder(new GEmptyBorder(green), true);
  // The border keeps its own copy of the colour.
  green = GColor(0xFF0000);
  w.setInsets(GInsets(1, 2, 3, 4));
  size(w, 20, 10);
  pump();
  const HWND h = w.getHWND();
  // The samples lie on both sides of each edge: x 1 and 2 at the left, 15 and 16 at the right, y 2
  // and 3 at the bottom, 8 and 9 at the top. The four insets differ, so sides mixed up would show.
  struct Pel {
    int x, y;
    LONG color;
  };
  // y counts from the bottom: the bottom inset is 3, the top one 1.
  for (const Pel& p : {Pel{0, 5, 0x00FF00}, Pel{1, 5, 0x00FF00}, Pel{2, 5, 0x0000FF}, Pel{15, 5, 0x0000FF},
                       Pel{16, 5, 0x00FF00}, Pel{19, 5, 0x00FF00}, Pel{10, 0, 0x00FF00}, Pel{10, 2, 0x00FF00},
                       Pel{10, 3, 0x0000FF}, Pel{10, 8, 0x0000FF}, Pel{10, 9, 0x00FF00}})
    EXPECT_EQ(p.color, LxQueryPresentedPel(h, p.x, p.y)) << p.x << "," << p.y;
}

}  // namespace
