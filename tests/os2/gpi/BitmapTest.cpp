/*
 * Tests bitmaps and the copying of pels between a window space and a memory space. SetUp opens the
 * window space, derives a memory context and space from its device and selects an 8 by 4 bitmap,
 * so that drawing in the memory space changes the bitmap. Both spaces are in RGB mode, and the
 * tests draw, blit and read single pels back as plain colour values. TearDown takes the bitmap out
 * first and expects it to be bm, so a test that selects another must put bm back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/PmFixture.h"

using namespace support;

namespace {

// A window space filled white, and a memory space with a bitmap selected,
// made as the library makes them.
class BitmapTest : public PmTest
{
protected:
  HWND w = 0;
  HPS hps = 0;
  HDC dc = 0;
  HPS mem = 0;
  HBITMAP bm = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    w = make("W", HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    pump();
    hps = WinGetPS(w);
    ASSERT_NE(hps, 0u);
    ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
    RECTL all{0, 0, 100, 100};
    ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
    dc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, GpiQueryDevice(hps));
    ASSERT_NE(dc, 0u);
    SIZEL page{0, 0};
    mem = GpiCreatePS(hab, dc, &page, PU_PELS | GPIA_ASSOC | GPIT_MICRO);
    ASSERT_NE(mem, 0u);
    ASSERT_TRUE(GpiCreateLogColorTable(mem, 0, LCOLF_RGB, 0, 0, nullptr));
    // makeBitmap asks mem for its formats, so the space has to exist first.
    bm = makeBitmap(8, 4);
    ASSERT_NE(bm, 0u);
    ASSERT_EQ(GpiSetBitmap(mem, bm), 0u);
  }

  void TearDown() override
  {
    // Each step frees what the next needs: a selected bitmap cannot be deleted, and a context with
    // a space on it cannot be closed.
    EXPECT_EQ(GpiSetBitmap(mem, NULLHANDLE), bm);
    EXPECT_TRUE(GpiDeleteBitmap(bm));
    EXPECT_TRUE(GpiDestroyPS(mem));
    EXPECT_EQ(DevCloseDC(dc), LHANDLE(DEV_OK));
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_TRUE(WinDestroyWindow(w));
    PmTest::TearDown();
  }

  HBITMAP makeBitmap(ULONG cx, ULONG cy)
  {
    LONG formats[2] = {0, 0};
    // The formats come as pairs of planes and bit count, and the first pair is the one that suits
    // the device best. No initial data is passed below, so the bitmap starts black.
    EXPECT_TRUE(GpiQueryDeviceBitmapFormats(mem, 2, formats));
    BITMAPINFOHEADER2 h;
    std::memset(&h, 0, sizeof h);
    h.cbFix = sizeof h;
    h.cx = cx;
    h.cy = cy;
    h.cPlanes = USHORT(formats[0]);
    h.cBitCount = USHORT(formats[1]);
    return GpiCreateBitmap(mem, &h, 0, nullptr, nullptr);
  }

  static LONG pel(HPS ps, LONG x, LONG y)
  {
    POINTL p{x, y};
    return GpiQueryPel(ps, &p);
  }

  static void setPel(HPS ps, LONG x, LONG y, LONG color)
  {
    // An ASSERT here leaves only this helper, not the calling test. The colour stays set in the
    // space.
    ASSERT_TRUE(GpiSetColor(ps, color));
    POINTL p{x, y};
    ASSERT_EQ(GpiSetPel(ps, &p), GPI_OK);
  }
};

TEST_F(BitmapTest, ANewBitmapIsBlackAndTakesDrawing)
{
  EXPECT_EQ(pel(mem, 0, 0), 0x000000);
  EXPECT_EQ(pel(mem, 7, 3), 0x000000);
  ASSERT_TRUE(GpiSetColor(mem, 0x00FF00));
  POINTL a{1, 1}, b{6, 2};
  ASSERT_TRUE(GpiMove(mem, &a));
  ASSERT_EQ(GpiBox(mem, DRO_OUTLINEFILL, &b, 0, 0), GPI_OK);
  EXPECT_EQ(pel(mem, 1, 1), 0x00FF00);
  EXPECT_EQ(pel(mem, 6, 2), 0x00FF00);
  EXPECT_EQ(pel(mem, 7, 3), 0x000000);
  EXPECT_EQ(pel(mem, 8, 0), CLR_ERROR);  // outside the bitmap
  BITMAPINFOHEADER2 info;
  std::memset(&info, 0, sizeof info);
  info.cbFix = 16;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(bm, &info));
  EXPECT_EQ(info.cx, 8u);
  EXPECT_EQ(info.cy, 4u);
}

TEST_F(BitmapTest, BitBltCopiesBottomUpAndClipsToTheWindow)
{
  setPel(mem, 0, 0, 0xFF0000);  // lower-left
  setPel(mem, 7, 3, 0x0000FF);  // upper-right
  // The target corners come first, the second excluded, then the source's lower-left corner: 18 -
  // 10 by 24 - 20 is the bitmap's 8 by 4, and its (7, 3) lands on (17, 23).
  POINTL pts[3] = {{10, 20}, {18, 24}, {0, 0}};
  ASSERT_EQ(GpiBitBlt(hps, mem, 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(pel(hps, 10, 20), 0xFF0000);
  EXPECT_EQ(pel(hps, 17, 23), 0x0000FF);
  EXPECT_EQ(pel(hps, 11, 21), 0x000000);
  EXPECT_EQ(pel(hps, 18, 24), 0xFFFFFF);  // the upper-right corner is excluded
  EXPECT_EQ(pel(hps, 9, 19), 0xFFFFFF);
  // Part of the target outside the window is dropped, not wrapped.
  POINTL edge[3] = {{96, 0}, {104, 4}, {0, 0}};
  ASSERT_EQ(GpiBitBlt(hps, mem, 3, edge, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(pel(hps, 96, 0), 0xFF0000);
  // And back: from the window into the bitmap.
  POINTL back[3] = {{0, 0}, {2, 2}, {9, 19}};
  ASSERT_EQ(GpiBitBlt(mem, hps, 3, back, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  // The source starts at (9, 19), one pel outside the earlier copy, so (0, 0) is white and (1, 1)
  // takes the red pel from (10, 20).
  EXPECT_EQ(pel(mem, 0, 0), 0xFFFFFF);
  EXPECT_EQ(pel(mem, 1, 1), 0xFF0000);
  // Short point lists and mirrored sources are refused.
  EXPECT_EQ(GpiBitBlt(hps, mem, 2, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  POINTL mirrored[4] = {{0, 0}, {8, 4}, {8, 0}, {0, 4}};
  EXPECT_EQ(GpiBitBlt(hps, mem, 4, mirrored, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
}

TEST_F(BitmapTest, AMaskAndAnImageDrawATransparentIcon)
{
  // Mask: black where the icon is opaque (the left half), white elsewhere;
  // image: red where opaque, black elsewhere.
  HBITMAP mask = makeBitmap(8, 4);
  HBITMAP image = bm;
  ASSERT_NE(mask, 0u);
  ASSERT_EQ(GpiSetBitmap(mem, mask), bm);
  RECTL right{4, 0, 8, 4}, left{0, 0, 4, 4};
  ASSERT_TRUE(WinFillRect(mem, &right, 0xFFFFFF));
  ASSERT_EQ(GpiSetBitmap(mem, image), mask);
  ASSERT_TRUE(WinFillRect(mem, &left, 0xFF0000));
  RECTL under{30, 30, 38, 34};
  ASSERT_TRUE(WinFillRect(hps, &under, 0x00FF00));
  // Target corners included, as GpiWCBitBlt takes them.
  POINTL pts[3] = {{30, 30}, {37, 33}, {0, 0}};
  // AND clears the target under the black half of the mask and keeps it under the white; OR then
  // adds the image. Left: 0x00FF00 becomes 0, then 0xFF0000. Right: 0x00FF00 is kept, and OR with
  // black changes nothing.
  ASSERT_EQ(GpiWCBitBlt(hps, mask, 3, pts, ROP_SRCAND, BBO_IGNORE), GPI_OK);
  ASSERT_EQ(GpiWCBitBlt(hps, image, 3, pts, ROP_SRCPAINT, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(pel(hps, 30, 30), 0xFF0000);
  EXPECT_EQ(pel(hps, 33, 33), 0xFF0000);
  EXPECT_EQ(pel(hps, 34, 30), 0x00FF00);  // transparent: what lay below stays
  EXPECT_EQ(pel(hps, 37, 33), 0x00FF00);
  EXPECT_EQ(pel(hps, 38, 34), 0xFFFFFF);
  // The selected bitmap cannot go, nor be selected twice.
  EXPECT_FALSE(GpiDeleteBitmap(image));
  HPS other = GpiCreatePS(hab, dc, nullptr, PU_PELS | GPIA_ASSOC);
  EXPECT_EQ(other, 0u);                           // one space per memory context
  EXPECT_EQ(DevCloseDC(dc), LHANDLE(DEV_ERROR));  // still in use
  EXPECT_TRUE(GpiDeleteBitmap(mask));
  EXPECT_FALSE(GpiDeleteBitmap(mask));
}

TEST_F(BitmapTest, RasterOperationsFollowTheirTruthTable)
{
  // The bytes 0xF0, 0xCC and 0xAA hold between them all eight combinations of a source,
  // destination and pattern bit, so one pel tests a whole operation. ROP_SRCERASE is source AND
  // NOT destination: 0xF0 & 0x33 = 0x30.
  setPel(mem, 0, 0, 0xF0F0F0);
  struct Case {
    LONG rop;
    LONG expected;  // source 0xF0F0F0 over destination 0xCCCCCC, pattern 0xAAAAAA
  } cases[] = {{ROP_SRCCOPY, 0xF0F0F0},   {ROP_SRCPAINT, 0xFCFCFC},   {ROP_SRCAND, 0xC0C0C0},
               {ROP_SRCINVERT, 0x3C3C3C}, {ROP_NOTSRCCOPY, 0x0F0F0F}, {ROP_DSTINVERT, 0x333333},
               {ROP_PATCOPY, 0xAAAAAA},   {ROP_PATINVERT, 0x666666},  {ROP_ZERO, 0x000000},
               {ROP_ONE, 0xFFFFFF},       {ROP_SRCERASE, 0x303030},   {ROP_MERGECOPY, 0xA0A0A0}};
  ASSERT_TRUE(GpiSetColor(hps, 0xAAAAAA));
  for (const Case& c : cases) {
    RECTL r{50, 50, 51, 51};
    ASSERT_TRUE(WinFillRect(hps, &r, 0xCCCCCC));
    POINTL pts[3] = {{50, 50}, {51, 51}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(hps, mem, 3, pts, c.rop, BBO_IGNORE), GPI_OK) << c.rop;
    EXPECT_EQ(pel(hps, 50, 50), c.expected) << "rop 0x" << std::hex << c.rop;
  }
}

TEST_F(BitmapTest, InitialisedBitmapsReadTheirRowsBottomUp)
{
  // 3 x 2 pels of 24 bits, rows padded to 12 bytes, blue-green-red.
  BYTE data[24] = {};
  data[0] = 0xFF;           // (0, 0) blue
  // Row 1 starts at byte 12, pel 2 lies 6 bytes in, and red is the third byte of a pel.
  data[12 + 6 + 2] = 0xFF;  // (2, 1) red
  BITMAPINFOHEADER2 h;
  std::memset(&h, 0, sizeof h);
  h.cbFix = 16;
  h.cx = 3;
  h.cy = 2;
  h.cPlanes = 1;
  h.cBitCount = 24;
  HBITMAP b = GpiCreateBitmap(mem, &h, CBM_INIT, data, reinterpret_cast<const BITMAPINFO2*>(&h));
  ASSERT_NE(b, 0u);
  ASSERT_EQ(GpiSetBitmap(mem, b), bm);
  EXPECT_EQ(pel(mem, 0, 0), 0x0000FF);
  EXPECT_EQ(pel(mem, 2, 1), 0xFF0000);
  EXPECT_EQ(pel(mem, 1, 0), 0x000000);
  ASSERT_EQ(GpiSetBitmap(mem, bm), b);
  EXPECT_TRUE(GpiDeleteBitmap(b));
  // Sizes that no bitmap can have are refused.
  for (ULONG cx : {0u, 40000u}) {
    h.cx = cx;
    EXPECT_EQ(GpiCreateBitmap(mem, &h, 0, nullptr, nullptr), 0u) << cx;
  }
  EXPECT_EQ(GpiSetBitmap(hps, bm), HBM_ERROR);  // a window space takes no bitmap
}

TEST_F(BitmapTest, AnInvertingBorderDrawnTwiceLeavesNoTrace)
{
  RECTL under{20, 20, 60, 60};
  ASSERT_TRUE(WinFillRect(hps, &under, 0x123456));
  // The box covers x 10 to 49 and y 10 to 39. Its sides are 3 pels wide and its top and bottom 2
  // high, so (13, 12) is the first pel inside.
  RECTL box{10, 10, 50, 40};
  ASSERT_TRUE(WinDrawBorder(hps, &box, 3, 2, 0xFF0000, 0, DB_DESTINVERT));
  EXPECT_EQ(pel(hps, 10, 10), 0x000000);  // white inverted
  // The top border is rows 38 and 39, and 0xFFFFFF - 0x123456 = 0xEDCBA9.
  EXPECT_EQ(pel(hps, 21, 38), 0xEDCBA9);  // the colour below inverted
  EXPECT_EQ(pel(hps, 13, 12), 0xFFFFFF);  // inside the border
  EXPECT_EQ(pel(hps, 49, 15), 0x000000);  // the right edge's last column
  EXPECT_EQ(pel(hps, 50, 15), 0xFFFFFF);  // the right side is excluded
  ASSERT_TRUE(WinDrawBorder(hps, &box, 3, 2, 0xFF0000, 0, DB_DESTINVERT));
  for (LONG x = 10; x < 50; x++)
    EXPECT_EQ(pel(hps, x, 10), 0xFFFFFF) << x;
  EXPECT_EQ(pel(hps, 21, 38), 0x123456);
  // Borders wider than the box meet in the middle without overlapping.
  RECTL thin{70, 70, 75, 73};
  ASSERT_TRUE(WinDrawBorder(hps, &thin, 10, 10, 0, 0, DB_DESTINVERT));
  ASSERT_TRUE(WinDrawBorder(hps, &thin, 10, 10, 0, 0, DB_DESTINVERT));
  EXPECT_EQ(pel(hps, 72, 71), 0xFFFFFF);
  // Pattern copy paints the border's colour and, with DB_INTERIOR, the inside.
  ASSERT_TRUE(WinDrawBorder(hps, &box, 1, 1, 0x00FF00, 0x0000FF, DB_PATCOPY | DB_INTERIOR));
  EXPECT_EQ(pel(hps, 10, 39), 0x00FF00);
  EXPECT_EQ(pel(hps, 30, 30), 0x0000FF);
}

TEST_F(BitmapTest, DrawBitmapPlacesItsLowerLeftCorner)
{
  setPel(mem, 0, 0, 0xFF0000);
  POINTL at{40, 40};
  ASSERT_TRUE(WinDrawBitmap(hps, bm, nullptr, &at, 0, 0, DBM_NORMAL));
  EXPECT_EQ(pel(hps, 40, 40), 0xFF0000);
  EXPECT_EQ(pel(hps, 47, 43), 0x000000);
  EXPECT_EQ(pel(hps, 48, 44), 0xFFFFFF);
  ASSERT_TRUE(WinDrawBitmap(hps, bm, nullptr, &at, 0, 0, DBM_INVERT));
  EXPECT_EQ(pel(hps, 40, 40), 0x00FFFF);
}

TEST_F(BitmapTest, BlitsStretchAndCompressToTheTargetBySampling)
{
  // Left half red, right half blue, the lower-left pel green.
  RECTL left{0, 0, 4, 4}, right{4, 0, 8, 4};
  ASSERT_TRUE(WinFillRect(mem, &left, 0xFF0000));
  ASSERT_TRUE(WinFillRect(mem, &right, 0x0000FF));
  setPel(mem, 0, 0, 0x00FF00);
  // 8 by 4 pels go to 16 by 8, so each source pel fills a 2 by 2 block: target (17, 17) is 7 in
  // from the corner and reads source (3, 3), while (18, 10) reads (4, 0).
  POINTL twice[4] = {{10, 10}, {26, 18}, {0, 0}, {8, 4}};
  ASSERT_EQ(GpiBitBlt(hps, mem, 4, twice, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  struct Case {
    LONG x, y, color;
  } doubled[] = {{10, 10, 0x00FF00}, {11, 11, 0x00FF00}, {12, 10, 0xFF0000}, {17, 17, 0xFF0000},
                 {18, 10, 0x0000FF}, {25, 17, 0x0000FF}, {26, 17, 0xFFFFFF}, {25, 18, 0xFFFFFF}};
  for (const Case& c : doubled)
    EXPECT_EQ(pel(hps, c.x, c.y), c.color) << c.x << "," << c.y;
  POINTL half[4] = {{40, 40}, {44, 42}, {0, 0}, {8, 4}};
  ASSERT_EQ(GpiBitBlt(hps, mem, 4, half, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  // Halving reads one pel of each 2 by 2 block. Green here means it is the pel at (0, 0) and not a
  // mix with its red neighbours.
  EXPECT_EQ(pel(hps, 40, 40), 0x00FF00);
  EXPECT_EQ(pel(hps, 41, 41), 0xFF0000);
  EXPECT_EQ(pel(hps, 42, 40), 0x0000FF);
  EXPECT_EQ(pel(hps, 44, 40), 0xFFFFFF);
  // The same stretch from the bitmap itself, with the target corner
  // included, and through WinDrawBitmap: the same pels.
  POINTL wc[4] = {{10, 50}, {25, 57}, {0, 0}, {8, 4}};
  ASSERT_EQ(GpiSetBitmap(mem, NULLHANDLE), bm);
  ASSERT_EQ(GpiWCBitBlt(hps, bm, 4, wc, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  RECTL into{50, 10, 66, 18};
  // DBM_STRETCH takes a whole rectangle through the point argument, so both corners must lie
  // together in memory as they do in a RECTL.
  ASSERT_TRUE(WinDrawBitmap(hps, bm, nullptr, reinterpret_cast<const POINTL*>(&into), 0, 0, DBM_STRETCH));
  ASSERT_EQ(GpiSetBitmap(mem, bm), 0u);
  // One row and one column more than the 16 by 8 target, so the untouched edge is compared too.
  for (LONG y = 0; y < 9; y++)
    for (LONG x = 0; x < 17; x++) {
      ASSERT_EQ(pel(hps, 10 + x, 50 + y), pel(hps, 10 + x, 10 + y)) << x << "," << y;
      ASSERT_EQ(pel(hps, 50 + x, 10 + y), pel(hps, 10 + x, 10 + y)) << x << "," << y;
    }
}

TEST_F(BitmapTest, AHugeBlitReadsOnlyTheSourceThereIs)
{
  setPel(mem, 0, 0, 0xFF0000);
  // Only the 8 by 4 pels with a source may be written: (50, 50) stays white, and the work must not
  // grow with the target's sides of 2^30.
  POINTL huge[3] = {{0, 0}, {1 << 30, 1 << 30}, {0, 0}};
  ASSERT_EQ(GpiBitBlt(hps, mem, 3, huge, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(pel(hps, 0, 0), 0xFF0000);
  EXPECT_EQ(pel(hps, 7, 3), 0x000000);
  EXPECT_EQ(pel(hps, 50, 50), 0xFFFFFF);
}

TEST_F(BitmapTest, TextAndClippingWorkInAMemorySpace)
{
  HBITMAP big = makeBitmap(60, 20);
  ASSERT_NE(big, 0u);
  ASSERT_EQ(GpiSetBitmap(mem, big), bm);
  RECTL all{0, 0, 60, 20};
  ASSERT_TRUE(WinFillRect(mem, &all, 0xFFFFFF));
  RECTL keep{0, 0, 10, 20};
  EXPECT_NE(GpiExcludeClipRectangle(mem, &keep), RGN_ERROR);
  ASSERT_GT(WinDrawText(mem, -1, "WWWW", &all, 0x000000, 0xFF0000, DT_LEFT | DT_VCENTER | DT_ERASERECT), 0);
  EXPECT_EQ(pel(mem, 5, 10), 0xFFFFFF);  // excluded
  EXPECT_EQ(pel(mem, 59, 0), 0xFF0000);  // erased with the background
  int ink = 0;
  // Starts at 10 because the white excluded strip would otherwise count as ink.
  for (LONG x = 10; x < 60; x++)
    for (LONG y = 0; y < 20; y++)
      ink += pel(mem, x, y) != 0xFF0000 ? 1 : 0;
  EXPECT_GT(ink, 10);
  ASSERT_EQ(GpiSetBitmap(mem, bm), big);
  EXPECT_TRUE(GpiDeleteBitmap(big));
}

}  // namespace
