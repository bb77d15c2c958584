/*
 * Tests how filled areas land on the pels: polygons with and without their boundary, fill modes,
 * mixing, clipping, bad arguments and fill patterns. Each test draws into a 60 by 40 window space
 * wiped to white and reads the result back, either as single pels or as rows of text compared with
 * an expected picture. The space is in RGB mode, so a colour that is set is also the value read
 * back. A polygon's first corner is the current position, which the polygon helper sets from the
 * first point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PmFixture.h"

using namespace support;

namespace {

class AreaTest : public PmTest
{
protected:
  HWND w = 0;
  HPS hps = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    w = make("W", HWND_DESKTOP, WS_VISIBLE, 0, 0, 60, 40);
    pump();
    hps = WinGetPS(w);
    ASSERT_NE(hps, 0u);
    ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
    RECTL all{0, 0, 60, 40};
    ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  }

  void TearDown() override
  {
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_TRUE(WinDestroyWindow(w));
    PmTest::TearDown();
  }

  LONG pel(LONG x, LONG y)
  {
    POINTL p{x, y};
    return GpiQueryPel(hps, &p);
  }

  // Rows of the picture from top to bottom, '#' for a pel of the colour.
  std::vector<std::string> picture(LONG x0, LONG y0, LONG x1, LONG y1, LONG color)
  {
    std::vector<std::string> rows;
    // x1 and y1 are exclusive and y grows upwards, so picture(0, 0, 14, 11) gives 11 strings of
    // 14, the first for y = 10.
    for (LONG y = y1 - 1; y >= y0; y--) {
      std::string row;
      for (LONG x = x0; x < x1; x++)
        row += pel(x, y) == color ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  LONG polygon(std::vector<POINTL> pts, ULONG options)
  {
    EXPECT_TRUE(GpiMove(hps, &pts[0]));
    // The first point has become the current position, so the array starts at the second: four
    // corners make a count of 3. pts must not be empty.
    POLYGON p{ULONG(pts.size() - 1), pts.data() + 1};
    return GpiPolygons(hps, 1, &p, options, 0);
  }
};

TEST_F(AreaTest, PolygonIncludingItsBoundaryCoversTheSamePelsAsABox)
{
  ASSERT_TRUE(GpiSetColor(hps, 0xFF0000));
  ASSERT_EQ(polygon({{2, 3}, {11, 3}, {11, 8}, {2, 8}}, POLYGON_BOUNDARY | POLYGON_INCL), GPI_OK);
  std::vector<std::string> poly = picture(0, 0, 14, 11, 0xFF0000);
  // Wiped so that no pel of the polygon can stand in for one the box misses.
  RECTL all{0, 0, 60, 40};
  ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  POINTL a{2, 3}, b{11, 8};
  ASSERT_TRUE(GpiMove(hps, &a));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINEFILL, &b, 0, 0), GPI_OK);
  EXPECT_EQ(poly, picture(0, 0, 14, 11, 0xFF0000));
  // The closing edge returns to the start, which stays the current position.
  POINTL pos;
  ASSERT_TRUE(GpiQueryCurrentPosition(hps, &pos));
  EXPECT_EQ(pos.x, 2);
  EXPECT_EQ(pos.y, 3);
}

TEST_F(AreaTest, PolygonIsClosedFilledAndItsEdgesIncluded)
{
  ASSERT_TRUE(GpiSetColor(hps, 0x0000FF));
  // Row y runs from x = 1 to the slanted edge at x = 10 - y: nine pels at y = 1, one at y = 9.
  ASSERT_EQ(polygon({{1, 1}, {9, 1}, {1, 9}}, POLYGON_BOUNDARY | POLYGON_INCL), GPI_OK);
  const std::vector<std::string> expected = {
      ".#.........", ".##........", ".###.......", ".####......", ".#####.....",
      ".######....", ".#######...", ".########..", ".#########.", "...........",
  };
  EXPECT_EQ(picture(0, 0, 11, 10, 0x0000FF), expected);
}

TEST_F(AreaTest, ExclusivePolygonLeavesOutItsTopAndRightEdges)
{
  ASSERT_TRUE(GpiSetColor(hps, 0x00FF00));
  // Columns 2 to 5 and rows 2 to 4 are filled, 4 by 3 pels; x = 6 and y = 5 stay out.
  ASSERT_EQ(polygon({{2, 2}, {6, 2}, {6, 5}, {2, 5}}, POLYGON_EXCL), GPI_OK);
  const std::vector<std::string> expected = {"........", "..####..", "..####..", "..####..", "........"};
  EXPECT_EQ(picture(0, 1, 8, 6, 0x00FF00), expected);
}

TEST_F(AreaTest, AlternateLeavesAHoleThatWindingFills)
{
  // One polygon inside another, both running the same way round.
  POINTL outer[] = {{16, 0}, {16, 16}, {0, 16}, {0, 0}};
  POINTL inner[] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
  // (8, 8) lies inside both outlines: two crossings are even, a hole for alternate, while the
  // winding number 2 is not zero and fills. (2, 2) is inside the outer one only.
  POLYGON ps[] = {{4, outer}, {4, inner}};
  for (ULONG mode : {ULONG(POLYGON_ALTERNATE), ULONG(POLYGON_WINDING)}) {
    RECTL all{0, 0, 60, 40};
    ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
    ASSERT_TRUE(GpiSetColor(hps, 0x000000));
    POINTL start{0, 0};
    ASSERT_TRUE(GpiMove(hps, &start));
    ASSERT_EQ(GpiPolygons(hps, 2, ps, mode | POLYGON_EXCL, 0), GPI_OK);
    EXPECT_EQ(pel(2, 2), 0x000000);
    EXPECT_EQ(pel(8, 8), mode == POLYGON_WINDING ? 0x000000 : 0xFFFFFF) << mode;
  }
}

TEST_F(AreaTest, XorPolygonTouchesEveryPelOnceAndUndoesItself)
{
  ASSERT_TRUE(GpiSetColor(hps, 0xFFFFFF));
  ASSERT_TRUE(GpiSetMix(hps, FM_XOR));
  std::vector<POINTL> star = {{5, 5}, {30, 20}, {5, 35}, {40, 30}, {20, 2}};
  ASSERT_EQ(polygon(star, POLYGON_BOUNDARY | POLYGON_WINDING), GPI_OK);
  // White XOR white is black. The first and the closing edge meet at (5, 5), so a pel drawn twice
  // there would be white again.
  EXPECT_EQ(pel(5, 5), 0x000000);
  ASSERT_EQ(polygon(star, POLYGON_BOUNDARY | POLYGON_WINDING), GPI_OK);
  for (LONG y = 0; y < 40; y++)
    for (LONG x = 0; x < 60; x++)
      ASSERT_EQ(pel(x, y), 0xFFFFFF) << x << "," << y;
}

TEST_F(AreaTest, PolygonsAreClippedAndFarPointsCostNothingOffTheTarget)
{
  RECTL keep{0, 0, 10, 40};
  ASSERT_NE(GpiExcludeClipRectangle(hps, &keep), RGN_ERROR);
  ASSERT_TRUE(GpiSetColor(hps, 0x808080));
  ASSERT_EQ(polygon({{-100000, -100000}, {100000, -100000}, {100000, 100000}, {-100000, 100000}}, POLYGON_EXCL),
            GPI_OK);
  // The excluded strip is x 0 to 9, so x = 10 is the first column painted.
  EXPECT_EQ(pel(5, 20), 0xFFFFFF);
  EXPECT_EQ(pel(10, 0), 0x808080);
  EXPECT_EQ(pel(59, 39), 0x808080);
}

TEST_F(AreaTest, BadPolygonArgumentsFailAndDrawNothing)
{
  ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  POINTL pts[] = {{10, 10}, {10, 0}};
  POLYGON good{2, pts}, noPoints{2, nullptr}, empty{0, pts};
  // The good polygon comes first: nothing may be drawn for it when a later one is bad, so the
  // whole list has to be checked before drawing.
  POLYGON second[] = {good, empty};
  EXPECT_EQ(GpiPolygons(hps, 1, nullptr, 0, 0), GPI_ERROR);
  EXPECT_EQ(GpiPolygons(hps, 1, &noPoints, 0, 0), GPI_ERROR);
  EXPECT_EQ(GpiPolygons(hps, 2, second, 0, 0), GPI_ERROR);
  EXPECT_EQ(GpiPolygons(hps, 1, &good, 0x100, 0), GPI_ERROR);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG(PMERR_INV_POLYGON_OPTIONS));
  EXPECT_EQ(GpiPolygons(0, 1, &good, 0, 0), GPI_ERROR);
  // A null array is an error for a count of 1 but not for 0.
  EXPECT_EQ(GpiPolygons(hps, 0, nullptr, 0, 0), GPI_OK);
  for (LONG y = 0; y < 40; y++)
    for (LONG x = 0; x < 60; x++)
      ASSERT_EQ(pel(x, y), 0xFFFFFF);
}

TEST_F(AreaTest, HalftoneSetsEveryOtherPelInOnePhaseAndSolidRestores)
{
  EXPECT_EQ(GpiQueryPattern(hps), PATSYM_SOLID);
  ASSERT_TRUE(GpiSetPattern(hps, PATSYM_HALFTONE));
  EXPECT_EQ(GpiQueryPattern(hps), PATSYM_HALFTONE);
  ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  // Two boxes side by side and a polygon: one checkerboard across all.
  POINTL a{0, 0}, b{3, 3}, c{4, 0}, d{7, 3};
  ASSERT_TRUE(GpiMove(hps, &a));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINEFILL, &b, 0, 0), GPI_OK);
  ASSERT_TRUE(GpiMove(hps, &c));
  ASSERT_EQ(GpiBox(hps, DRO_FILL, &d, 0, 0), GPI_OK);
  ASSERT_EQ(polygon({{8, 0}, {11, 0}, {11, 3}, {8, 3}}, POLYGON_BOUNDARY | POLYGON_INCL), GPI_OK);
  // A pel is inked where x + y is even, so row 0 starts with '#' and row 1 with '.'.
  const std::vector<std::string> expected = {".#.#.#.#.#.#", "#.#.#.#.#.#.", ".#.#.#.#.#.#", "#.#.#.#.#.#."};
  EXPECT_EQ(picture(0, 0, 12, 4, 0x000000), expected);
  ASSERT_TRUE(GpiSetPattern(hps, PATSYM_SOLID));
  ASSERT_TRUE(GpiMove(hps, &a));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINEFILL, &b, 0, 0), GPI_OK);
  EXPECT_EQ(picture(0, 0, 4, 4, 0x000000), std::vector<std::string>(4, "####"));
  // An outline is a line, never patterned.
  ASSERT_TRUE(GpiSetPattern(hps, PATSYM_HALFTONE));
  POINTL e{20, 0}, f{23, 3};
  ASSERT_TRUE(GpiMove(hps, &e));
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINE, &f, 0, 0), GPI_OK);
  EXPECT_EQ(picture(20, 0, 24, 4, 0x000000), (std::vector<std::string>{"####", "#..#", "#..#", "####"}));
}

TEST_F(AreaTest, NoShadeDrawsNothingAndUnknownPatternsAreRefused)
{
  ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  ASSERT_TRUE(GpiSetPattern(hps, PATSYM_NOSHADE));
  POINTL a{0, 0}, b{9, 9};
  ASSERT_TRUE(GpiMove(hps, &a));
  ASSERT_EQ(GpiBox(hps, DRO_FILL, &b, 0, 0), GPI_OK);
  EXPECT_EQ(polygon({{0, 0}, {9, 0}, {0, 9}}, POLYGON_BOUNDARY), GPI_OK);
  EXPECT_EQ(pel(1, 1), 0xFFFFFF);
  // A refused pattern leaves the current one in place, still PATSYM_NOSHADE below.
  EXPECT_FALSE(GpiSetPattern(hps, 3));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG(PMERR_INV_PATTERN_ATTR));
  EXPECT_EQ(GpiQueryPattern(hps), PATSYM_NOSHADE);
  ASSERT_TRUE(GpiSetPattern(hps, PATSYM_DEFAULT));
  EXPECT_EQ(GpiQueryPattern(hps), PATSYM_SOLID);
  EXPECT_EQ(GpiQueryPattern(0), PATSYM_ERROR);
}

}  // namespace
