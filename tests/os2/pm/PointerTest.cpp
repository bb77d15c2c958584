/*
 * Checks mouse pointers and the text cursor through the PM calls, reading pels back to see what
 * was drawn. System pointers are shared handles, while copies and pointers made from a picture are
 * the caller's to destroy. CursorTest puts a child window into a top-level one; its tests compare
 * the presented screen, read through at(), with the window's own picture, read through a
 * presentation space. pump() runs between a change to the cursor and the reading with at(), so
 * that pending work reaches the screen first.
 */
#include <gtest/gtest.h>

#include "../../../os2/pm/pointer.h"
#include "os2/lxtest.h"
#include "support/PmFixture.h"

using namespace support;

namespace {

class PointerTest : public PmTest
{};

// Passing FALSE to WinQuerySysPointer asks for the shared handle, so a second query answers the
// same one and destroying it is refused. Passing TRUE makes a copy, which can be destroyed exactly
// once.
TEST_F(PointerTest, SystemPointersStayAndOnlyCopiesAreDestroyed)
{
  HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
  HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  ASSERT_NE(arrow, 0u);
  ASSERT_NE(wait, 0u);
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE), arrow);
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 0, FALSE), 0u);
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), 0u);
  EXPECT_FALSE(WinDestroyPointer(arrow));
  HPOINTER copy = WinQuerySysPointer(HWND_DESKTOP, SPTR_MOVE, TRUE);
  ASSERT_NE(copy, 0u);
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, copy));
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), copy);
  // Destroying the pointer in use falls back to the arrow.
  EXPECT_TRUE(WinDestroyPointer(copy));
  EXPECT_FALSE(WinDestroyPointer(copy));
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
  // The handle is stale by now, so setting it must fail and leave an error behind.
  EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, copy));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HPTR);
  EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 1), 0u);
}

class CursorTest : public PmTest
{
protected:
  HWND top = 0;
  HWND c = 0;
  void SetUp() override
  {
    PmTest::SetUp();
    top = make("T", HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100);
    c = make("C", top, WS_VISIBLE, 10, 10, 80, 80);
    pump();
  }
  // Destroying top takes its child c along, so c needs no call of its own.
  void TearDown() override
  {
    EXPECT_TRUE(WinDestroyWindow(top));
    PmTest::TearDown();
  }
  // Reads a pel in c's coordinates as it is presented, with a showing cursor laid over it.
  LONG at(LONG x, LONG y) { return LxQueryPresentedPel(c, x, y); }
};

TEST_F(CursorTest, AShownCursorInvertsWhatIsPresentedAndLeavesTheWindowAlone)
{
  // The cursor covers x 5 to 6 and y 5 to 14, so (6, 14) inverts, while (7, 5) and (5, 15) are the
  // first pels outside and stay white.
  ASSERT_TRUE(WinCreateCursor(c, 5, 5, 2, 10, CURSOR_SOLID, nullptr));
  pump();
  EXPECT_EQ(at(5, 5), 0xFFFFFF);  // a new cursor is hidden
  ASSERT_TRUE(WinShowCursor(c, TRUE));
  pump();
  EXPECT_EQ(at(5, 5), 0x000000);
  EXPECT_EQ(at(6, 14), 0x000000);
  EXPECT_EQ(at(7, 5), 0xFFFFFF);
  EXPECT_EQ(at(5, 15), 0xFFFFFF);
  // The window's own picture does not hold the cursor.
  HPS hps = WinGetPS(c);
  ASSERT_NE(hps, 0u);
  POINTL p{5, 5};
  EXPECT_EQ(GpiQueryPel(hps, &p), 0xFFFFFF);
  EXPECT_TRUE(WinReleasePS(hps));
  // Moving keeps the shape; the old place is clean again.
  ASSERT_TRUE(WinCreateCursor(c, 30, 30, 0, 0, CURSOR_SETPOS, nullptr));
  pump();
  EXPECT_EQ(at(5, 5), 0xFFFFFF);
  // This is the far corner of the 2 by 10 shape at its new place: 30 + 2 - 1 and 30 + 10 - 1. The
  // zero sizes passed with CURSOR_SETPOS did not change the shape.
  EXPECT_EQ(at(31, 39), 0x000000);
  ASSERT_TRUE(WinShowCursor(c, FALSE));
  pump();
  EXPECT_EQ(at(31, 39), 0xFFFFFF);
  ASSERT_TRUE(WinDestroyCursor(c));
  // With the cursor gone, destroying, showing and moving all fail; CURSOR_SETPOS does not make a
  // new one.
  EXPECT_FALSE(WinDestroyCursor(c));
  EXPECT_FALSE(WinShowCursor(c, TRUE));
  EXPECT_FALSE(WinCreateCursor(c, 1, 1, 0, 0, CURSOR_SETPOS, nullptr));
}

TEST_F(CursorTest, AHalftoneFrameInvertsEveryOtherPelOfItsEdges)
{
  ASSERT_TRUE(WinCreateCursor(c, 10, 10, 20, 20, CURSOR_FRAME | CURSOR_HALFTONE, nullptr));
  ASSERT_TRUE(WinShowCursor(c, TRUE));
  pump();
  int inverted = 0;
  for (LONG x = 10; x < 30; x++)
    inverted += at(x, 10) == 0x000000 ? 1 : 0;
  // The bottom edge has 20 pels, x 10 to 29, and half of them invert. Counting leaves open whether
  // the pattern starts on an even or an odd pel.
  EXPECT_EQ(inverted, 10);
  EXPECT_EQ(at(20, 20), 0xFFFFFF);  // the inside stays
  ASSERT_TRUE(WinDestroyCursor(c));
  pump();
  for (LONG x = 10; x < 30; x++)
    EXPECT_EQ(at(x, 10), 0xFFFFFF);
}

// The timer message is sent by hand, so the blink does not depend on real time passing.
TEST_F(CursorTest, AFlashingCursorBlinksWithItsTimerAndShowingRestartsIt)
{
  ASSERT_TRUE(WinCreateCursor(c, 5, 5, 2, 10, CURSOR_FLASH, nullptr));
  ASSERT_TRUE(WinShowCursor(c, TRUE));
  pump();
  EXPECT_EQ(at(5, 5), 0x000000);
  (void)WinSendMsg(c, WM_TIMER, MPFROMSHORT(TID_CURSOR), 0);
  pump();
  EXPECT_EQ(at(5, 5), 0xFFFFFF);
  // Showing again shows it at once, as the library relies on.
  ASSERT_TRUE(WinShowCursor(c, TRUE));
  pump();
  EXPECT_EQ(at(5, 5), 0x000000);
  // A destroyed window takes its cursor along.
  HWND d = make("D", top, WS_VISIBLE, 0, 0, 5, 5);
  ASSERT_TRUE(WinCreateCursor(d, 0, 0, 2, 2, CURSOR_FLASH, nullptr));
  ASSERT_TRUE(WinShowCursor(d, TRUE));
  ASSERT_TRUE(WinDestroyWindow(d));
  CURSORINFO ci;
  // The query fails because no cursor is left, though d was destroyed while its cursor was
  // showing.
  EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
  pump();
}

TEST_F(CursorTest, APointerPictureIsDrawnAtTheSizeAsked)
{
  // The top byte of each pel is its opacity, so this fills the picture with opaque red.
  std::vector<uint32_t> pic(4 * 4, 0xFFFF0000u);
  pic[0] = 0x00000000u;  // transparent top-left pel
  HPOINTER h = os2::pm::createImagePointer(4, 4, pic.data(), POINTL{0, 0});
  ASSERT_NE(h, 0u);
  HPS hps = WinGetPS(c);
  ASSERT_NE(hps, 0u);
  ASSERT_TRUE(WinDrawPointer(hps, 0, 0, h, DP_MINI));
  // DP_MINI draws the 4 by 4 picture at 16 by 16, so one picture pel covers 4 by 4 pels. The
  // picture starts with its top row while y counts upwards, so pic[0] lands on x 0 to 3, y 12 to
  // 15.
  POINTL inside{15, 15}, outside{16, 16}, corner{0, 15};
  EXPECT_EQ(GpiQueryPel(hps, &inside), 0xFF0000);
  EXPECT_EQ(GpiQueryPel(hps, &outside), 0xFFFFFF);
  EXPECT_EQ(GpiQueryPel(hps, &corner), 0xFFFFFF);  // the transparent pel, scaled up
  EXPECT_TRUE(WinDrawPointer(hps, 0, 0, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE), DP_NORMAL));
  EXPECT_FALSE(WinDrawPointer(hps, 0, 0, 0x12345, DP_NORMAL));
  EXPECT_TRUE(WinReleasePS(hps));
  EXPECT_TRUE(WinDestroyPointer(h));
}

}  // namespace
