/*
 * Draws lines, boxes, fills and text into a white 200 by 100 window and reads the pels back to see
 * exactly which ones changed. The window and its presentation space come from the base fixture,
 * and each test draws through that space. Lines and boxes include their end points, whereas a
 * RECTL leaves out its right column and top row, so many expected bounds are one more than the
 * last pel drawn. Rows count upwards from the bottom. Where two drawings must agree, the target is
 * filled white between them and the pels are compared as lists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/SpaceFixture.h"
#include "os2/lxtest.h"

using namespace pmtest;

namespace {

class GraphicsTest : public SpaceTest
{
protected:
  // Calls PmTest::SetUp directly and opens the window at a size of its own. The tests rely on it:
  // column 199 and row 99 are the last ones.
  void SetUp() override
  {
    PmTest::SetUp();
    open(200, 100);
  }

  // The columns and rows where a rectangle holds anything but white.
  RECTL ink(LONG x0, LONG y0, LONG x1, LONG y1) { return inkOf(hps, x0, y0, x1, y1); }
};

TEST_F(GraphicsTest, LinesIncludeBothEndsAndRunInTheDirectionGiven)
{
  ASSERT_TRUE(GpiSetColor(hps, 0xFF0000));
  POINTL a{10, 10}, b{20, 10};
  ASSERT_TRUE(GpiMove(hps, &a));
  ASSERT_EQ(GpiLine(hps, &b), GPI_OK);
  EXPECT_EQ(pel(9, 10), 0xFFFFFF);
  EXPECT_EQ(pel(10, 10), 0xFF0000);
  EXPECT_EQ(pel(20, 10), 0xFF0000);
  EXPECT_EQ(pel(21, 10), 0xFFFFFF);
  POINTL pos;
  ASSERT_TRUE(GpiQueryCurrentPosition(hps, &pos));
  EXPECT_EQ(pos.x, 20);
  // A shallow diagonal from its right end: pels step from where it starts.
  POINTL c{60, 50}, d{50, 47};
  ASSERT_TRUE(GpiMove(hps, &c));
  ASSERT_EQ(GpiLine(hps, &d), GPI_OK);
  EXPECT_EQ(pel(60, 50), 0xFF0000);
  EXPECT_EQ(pel(50, 47), 0xFF0000);
  // The bounds are half-open: columns 50 to 60 and rows 47 to 50 give 50, 61, 47 and 51.
  EXPECT_EQ(ink(45, 40, 65, 55).xLeft, 50);
  EXPECT_EQ(ink(45, 40, 65, 55).xRight, 61);
  EXPECT_EQ(ink(45, 40, 65, 55).yBottom, 47);
  EXPECT_EQ(ink(45, 40, 65, 55).yTop, 51);
}

TEST_F(GraphicsTest, BoxesCoverBothCornersAndAnXorBoxUndoesItself)
{
  ASSERT_TRUE(GpiSetColor(hps, 0x0000FF));
  POINTL a{30, 30}, b{40, 35};
  ASSERT_TRUE(GpiMove(hps, &a));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINE, &b, 0, 0), GPI_OK);
  EXPECT_EQ(pel(30, 30), 0x0000FF);
  EXPECT_EQ(pel(40, 35), 0x0000FF);
  EXPECT_EQ(pel(35, 33), 0xFFFFFF);  // an outline leaves the inside
  EXPECT_EQ(pel(41, 35), 0xFFFFFF);
  ASSERT_TRUE(GpiSetColor(hps, 0x00FF00));
  POINTL c{100, 10}, e{109, 19};
  ASSERT_TRUE(GpiMove(hps, &c));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINEFILL, &e, 0, 0), GPI_OK);
  // Columns 100 to 109 with both corners included make 10 pels, and so do rows 10 to 19.
  RECTL filled = ink(90, 0, 130, 30);
  EXPECT_EQ(filled.xRight - filled.xLeft, 10);
  EXPECT_EQ(filled.yTop - filled.yBottom, 10);
  // XOR twice restores every pel, the corners too.
  ASSERT_TRUE(GpiSetMix(hps, FM_XOR));
  // White XOR white is 0, so the outline turns black on the white ground. A corner drawn by two
  // sides would flip twice and stay white, which the two corner checks rule out.
  ASSERT_TRUE(GpiSetColor(hps, 0xFFFFFF));
  POINTL f{5, 60}, g{60, 90};
  ASSERT_TRUE(GpiMove(hps, &f));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINE, &g, 0, 0), GPI_OK);
  EXPECT_EQ(pel(5, 60), 0x000000);
  EXPECT_EQ(pel(60, 90), 0x000000);
  // No GpiMove comes before this call: a box leaves the current position at its first corner, so
  // the second box covers the same outline. Had the position moved to g, only one pel would be
  // restored.
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINE, &g, 0, 0), GPI_OK);
  // With no ink found, xRight keeps its starting value, the left edge of the search, here 0.
  EXPECT_EQ(ink(0, 55, 70, 95).xRight, 0);
}

// A clip rectangle takes pels away from a line but moves none: every pel a
// clipped line sets inside the rectangle is one the whole line sets, in
// every direction, slope and line type, so the dash phase holds too.
TEST_F(GraphicsTest, AClippedLineSetsTheSamePelsInsideTheClipAsTheWholeLine)
{
  const RECTL all{0, 0, 200, 100}, clip{37, 21, 151, 77};
  // The first two entries are the same line in both directions. The others fall, run steeply or
  // almost level, go leftwards, or lie exactly along a row or a column, and all of them cross the
  // clip rectangle.
  const POINTL ends[][2] = {{{2, 3}, {197, 96}},   {{197, 96}, {2, 3}},  {{5, 90}, {190, 12}}, {{100, 1}, {103, 99}},
                            {{180, 50}, {20, 51}}, {{60, 98}, {140, 2}}, {{0, 40}, {199, 40}}, {{80, 0}, {80, 99}}};
  for (LONG type : {LINETYPE_SOLID, LINETYPE_DASHDOT, LINETYPE_DASHDOUBLEDOT})
    for (const auto& e : ends) {
      SCOPED_TRACE(testing::Message() << type << ": " << e[0].x << "," << e[0].y << " to " << e[1].x << "," << e[1].y);
      ASSERT_TRUE(GpiSetLineType(hps, type));
      ASSERT_TRUE(GpiSetColor(hps, 0x000000));
      ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
      ASSERT_TRUE(GpiMove(hps, &e[0]));
      ASSERT_EQ(GpiLine(hps, &e[1]), GPI_OK);
      std::vector<LONG> whole;
      for (LONG y = clip.yBottom; y < clip.yTop; y++)
        for (LONG x = clip.xLeft; x < clip.xRight; x++)
          whole.push_back(pel(x, y));
      ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
      // The clip goes on a second space of the same window, so hps stays unclipped for erasing and
      // for reading pels back. Attributes belong to a space, so the colour table, line type and
      // colour have to be set again on this one.
      HPS cut = WinGetPS(w);
      ASSERT_TRUE(GpiCreateLogColorTable(cut, 0, LCOLF_RGB, 0, 0, nullptr));
      ASSERT_TRUE(GpiSetLineType(cut, type));
      ASSERT_TRUE(GpiSetColor(cut, 0x000000));
      ASSERT_NE(GpiIntersectClipRectangle(cut, &clip), RGN_ERROR);
      ASSERT_TRUE(GpiMove(cut, &e[0]));
      ASSERT_EQ(GpiLine(cut, &e[1]), GPI_OK);
      ASSERT_TRUE(WinReleasePS(cut));
      std::vector<LONG> clipped;
      for (LONG y = clip.yBottom; y < clip.yTop; y++)
        for (LONG x = clip.xLeft; x < clip.xRight; x++)
          clipped.push_back(pel(x, y));
      // Both lists were filled in the same row and column order, so equal lists mean equal pels at
      // each place.
      EXPECT_EQ(clipped, whole);
      // Nothing may appear in rows 0 to 20, below the clip rectangle.
      EXPECT_EQ(inkOf(hps, 0, 0, 200, clip.yBottom).xRight, 0);
    }
}

// Coordinates at the ends of the 32-bit range cost only the pels shown and
// neither overflow nor wrap round onto the target.
TEST_F(GraphicsTest, LinesBoxesAndFillsReachingTheEndsOfTheRangeDrawOnlyWhatShows)
{
  // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int, and
  // the minus sign would apply only after the literal.
  constexpr LONG Big = 2147483647, Small = -2147483647 - 1;
  ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  POINTL from{0, 5}, to{Big, 5};
  ASSERT_TRUE(GpiMove(hps, &from));
  ASSERT_EQ(GpiLine(hps, &to), GPI_OK);
  EXPECT_EQ(inkOf(hps, 0, 0, 200, 100).xRight, 200);
  EXPECT_EQ(pel(199, 5), 0x000000);
  EXPECT_EQ(pel(199, 6), 0xFFFFFF);
  // A diagonal across the whole range passes through the target's corner.
  POINTL low{Small + 1, Small + 1}, high{Big, Big};
  // Each axis spans 4294967294, more than a signed 32-bit difference can hold. Since x equals y at
  // both ends, the line passes through (50, 50) and misses (51, 50).
  ASSERT_TRUE(GpiMove(hps, &low));
  ASSERT_EQ(GpiLine(hps, &high), GPI_OK);
  EXPECT_EQ(pel(50, 50), 0x000000);
  EXPECT_EQ(pel(51, 50), 0xFFFFFF);
  // The same as a polygon's boundary, and a box and a fill out to the ends.
  const RECTL all{0, 0, 200, 100};
  ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  POINTL corners[] = {{Big, 20}, {Big, 30}, {10, 30}};
  POLYGON shape{3, corners};
  POINTL start{10, 20};
  // The current position is the polygon's first vertex. With the three listed corners it makes a
  // band from column 10 to the far right between rows 20 and 30, closed back to the start.
  ASSERT_TRUE(GpiMove(hps, &start));
  ASSERT_EQ(GpiPolygons(hps, 1, &shape, POLYGON_BOUNDARY, 0), GPI_OK);
  EXPECT_EQ(pel(10, 20), 0x000000);
  // This pel lies on no edge that shows, so it is black only if the inside was filled.
  EXPECT_EQ(pel(199, 25), 0x000000);
  EXPECT_EQ(pel(9, 25), 0xFFFFFF);
  ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  POINTL boxFrom{Small, 60}, boxTo{Big, 70};
  ASSERT_TRUE(GpiMove(hps, &boxFrom));
  ASSERT_EQ(GpiBox(hps, DRO_FILL, &boxTo, 0, 0), GPI_OK);
  EXPECT_EQ(inkOf(hps, 0, 0, 200, 100).yBottom, 60);
  // A box includes row 70, so the exclusive top is 71.
  EXPECT_EQ(inkOf(hps, 0, 0, 200, 100).yTop, 71);
  EXPECT_EQ(inkOf(hps, 0, 0, 200, 100).xRight, 200);
  // Unlike the box above, a filled rectangle leaves out its top: with yTop 10 the last black row
  // is 9.
  const RECTL huge{Small, Small, Big, 10};
  ASSERT_TRUE(WinFillRect(hps, &huge, 0x000000));
  EXPECT_EQ(pel(0, 0), 0x000000);
  EXPECT_EQ(pel(199, 9), 0x000000);
  EXPECT_EQ(pel(199, 10), 0xFFFFFF);
}

TEST_F(GraphicsTest, TextIsAsWideAsItsTextBoxAndInsideIt)
{
  FONTMETRICS fm;
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
  EXPECT_STREQ(fm.szFacename, "WarpSans");
  EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
  EXPECT_EQ(fm.lEmHeight, 12);  // 9 points at 96 dots per inch
  EXPECT_GT(fm.lAveCharWidth, 3);
  const char* text = "Hello, World";
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(hps, LONG(std::strlen(text)), text, TXTBOX_COUNT, box));
  LONG width = box[TXTBOX_CONCAT].x;
  // The text box is measured from the start of the baseline, so its top is the ascender and its
  // bottom the negated descender.
  EXPECT_EQ(box[TXTBOX_TOPLEFT].y, fm.lMaxAscender);
  EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -fm.lMaxDescender);
  ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  POINTL at{20, 40};
  ASSERT_EQ(GpiCharStringAt(hps, &at, LONG(std::strlen(text)), text), GPI_OK);
  POINTL pos;
  ASSERT_TRUE(GpiQueryCurrentPosition(hps, &pos));
  EXPECT_EQ(pos.x, 20 + width);
  RECTL drawn = ink(0, 0, 200, 100);
  EXPECT_GE(drawn.xLeft, 20);
  // One pel of overhang past the measured width is allowed. On the other side, the ink may fall
  // short of that width by less than an average character.
  EXPECT_LE(drawn.xRight, 20 + width + 1);
  EXPECT_GT(drawn.xRight - drawn.xLeft, width - fm.lAveCharWidth);
  EXPECT_GE(drawn.yBottom, 40 - fm.lMaxDescender);
  EXPECT_LE(drawn.yTop, 40 + fm.lMaxAscender);
  // Drawn in two parts at the measured width, the text is the same pels.
  std::vector<LONG> whole;
  for (LONG y = 30; y < 60; y++)
    for (LONG x = 15; x < 120; x++)
      whole.push_back(pel(x, y));
  RECTL all{0, 0, 200, 100};
  ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  ASSERT_EQ(GpiCharStringAt(hps, &at, 6, text), GPI_OK);
  // GpiCharString starts at the current position, which the call before left after "Hello,". The
  // pels agree only if that advance is where the whole string puts its seventh character.
  ASSERT_EQ(GpiCharString(hps, LONG(std::strlen(text)) - 6, text + 6), GPI_OK);
  std::vector<LONG> parts;
  for (LONG y = 30; y < 60; y++)
    for (LONG x = 15; x < 120; x++)
      parts.push_back(pel(x, y));
  EXPECT_EQ(whole, parts);
}

TEST_F(GraphicsTest, DrawTextPlacesAndMeasuresAsFlagged)
{
  const char* text = "~File";
  RECTL r{10, 10, 110, 40};
  RECTL extent = r;
  // The result counts the bytes used, the tilde among them, so it is 5 although only the four
  // letters of "File" are measured. The query writes the extent over its rectangle, hence the copy
  // of r.
  EXPECT_EQ(WinDrawText(hps, -1, text, &extent, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC | DT_CENTER | DT_VCENTER), 5);
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(hps, 4, "File", TXTBOX_COUNT, box));
  EXPECT_EQ(extent.xRight - extent.xLeft, box[TXTBOX_CONCAT].x);
  // The rectangle is 100 wide, and half of what the text leaves free goes to its left.
  EXPECT_EQ(extent.xLeft, 10 + (100 - box[TXTBOX_CONCAT].x) / 2);
  EXPECT_GE(extent.yBottom, 10);
  EXPECT_LE(extent.yTop, 40);
  EXPECT_EQ(WinDrawText(hps, -1, text, &r, 0x000000, 0x00FF00, DT_MNEMONIC | DT_CENTER | DT_VCENTER | DT_ERASERECT), 5);
  EXPECT_EQ(pel(10, 10), 0x00FF00);
  EXPECT_EQ(pel(109, 39), 0x00FF00);
  EXPECT_EQ(pel(110, 40), 0xFFFFFF);
  RECTL drawn = ink(0, 0, 200, 100);
  EXPECT_EQ(drawn.xLeft, 10);  // the erased rectangle
  // The text stays within its extent.
  RECTL text0 = {0, 0, 0, 0};
  // Finds the leftmost column inside the rectangle that is not the green background. An xRight of
  // 0 means that no such pel has been met yet.
  for (LONG y = 10; y < 40; y++)
    for (LONG x = 10; x < 110; x++)
      if (pel(x, y) != 0x00FF00 && (text0.xRight == 0 || x < text0.xLeft))
        text0 = RECTL{x, y, x + 1, y + 1};
  EXPECT_GE(text0.xLeft, extent.xLeft);
}

TEST_F(GraphicsTest, AHeadlessRenderShowsTheColoursDrawnAndSavesAsPng)
{
  ASSERT_TRUE(WinReleasePS(hps));
  {
    // paintColors is shared with the fixture's painting and is changed under recordLock. The lock
    // ends with this block, before pump runs the paint that uses the colour.
    std::lock_guard<std::mutex> g(recordLock);
    paintColors[w] = 0x336699;
  }
  ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
  pump();
  // Reads two opposite corners of the presented picture, so the paint must have covered the whole
  // window and reached the output.
  EXPECT_EQ(LxQueryPresentedPel(w, 0, 0), 0x336699);
  EXPECT_EQ(LxQueryPresentedPel(w, 199, 99), 0x336699);
  std::string path = ::testing::TempDir() + "pm_render.png";
  EXPECT_TRUE(LxWriteWindowPng(w, path.c_str()));
  EXPECT_EQ(::access(path.c_str(), R_OK), 0);
  (void)::unlink(path.c_str());
  // Takes a space again for the one released at the start, so that the fixture holds a valid hps
  // when the test ends.
  hps = WinGetPS(w);
  ASSERT_NE(hps, 0u);
}

}  // namespace
