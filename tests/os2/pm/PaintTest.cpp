#include <gtest/gtest.h>

#include "support/PmFixture.h"
#include "os2/lxtest.h"

using namespace pmtest;
using Seq = std::vector<std::string>;

namespace {

class PaintTest : public PmTest
{};

TEST_F(PaintTest, InvalidatingAChildPaintsOnlyThatChildClippedBySiblings)
{
  HWND top = make("T", HWND_DESKTOP, WS_CLIPCHILDREN, 0, 0, 100, 100);
  HWND a = make("A", top, WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 50, 50);
  HWND b = make("B", top, WS_VISIBLE | WS_CLIPSIBLINGS, 40, 40, 50, 50, HWND_TOP);
  {
    std::lock_guard<std::mutex> g(recordLock);
    paintColors[top] = 0xFFFFFF;
    paintColors[a] = 0xFF0000;
    paintColors[b] = 0x0000FF;
  }
  ASSERT_TRUE(WinShowWindow(top, TRUE));
  pump();
  clear();
  EXPECT_EQ(LxQueryPresentedPel(top, 20, 20), 0xFF0000);
  EXPECT_EQ(LxQueryPresentedPel(top, 50, 50), 0x0000FF);  // B lies above A
  EXPECT_EQ(LxQueryPresentedPel(top, 5, 5), 0xFFFFFF);
  {
    std::lock_guard<std::mutex> g(recordLock);
    paintColors[a] = 0x00FF00;
  }
  ASSERT_TRUE(WinInvalidateRect(a, nullptr, FALSE));
  pump();
  EXPECT_EQ(taken(), (Seq{"A:PAINT"}));
  EXPECT_EQ(LxQueryPresentedPel(top, 20, 20), 0x00FF00);
  EXPECT_EQ(LxQueryPresentedPel(a, 45, 45), 0x0000FF);  // the sibling's part stays
  EXPECT_EQ(LxQueryPresentedPel(top, 50, 50), 0x0000FF);
  EXPECT_EQ(LxQueryPresentedPel(top, 5, 5), 0xFFFFFF);
  // An update rectangle of a part of the window paints only that part.
  ASSERT_TRUE(WinInvalidateRect(a, nullptr, FALSE));
  RECTL r;
  EXPECT_TRUE(WinQueryUpdateRect(a, &r));
  EXPECT_EQ(r.xRight, 50);
  EXPECT_TRUE(WinValidateRect(a, nullptr, FALSE));
  EXPECT_FALSE(WinQueryUpdateRect(a, &r));
  pump();
  EXPECT_TRUE(taken().empty());
  EXPECT_TRUE(WinDestroyWindow(top));
}

// Paints row y with a colour of its own, so moved rows can be recognised.
MRESULT StripesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg != WM_PAINT)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL r;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
  (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  for (LONG y = r.yBottom; y < r.yTop; y++) {
    RECTL row{r.xLeft, y, r.xRight, y + 1};
    (void)WinFillRect(hps, &row, 0x010000 * y);
  }
  (void)WinEndPaint(hps);
  {
    std::lock_guard<std::mutex> g(recordLock);
    records.push_back("PAINT " + std::to_string(r.yBottom) + ".." + std::to_string(r.yTop));
  }
  return 0;
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesOnlyTheUncoveredStrip)
{
  ASSERT_TRUE(WinRegisterClass(hab, "Stripes", StripesProc, 0, 0));
  HWND w = WinCreateWindow(HWND_DESKTOP, "Stripes", "", WS_VISIBLE, 0, 0, 40, 100, 0, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(w, 0u);
  pump();
  clear();
  EXPECT_EQ(LxQueryPresentedPel(w, 5, 30), 0x1E0000);
  RECTL update;
  EXPECT_EQ(WinScrollWindow(w, 0, 10, nullptr, nullptr, 0, &update, SW_INVALIDATERGN), RGN_RECT);
  EXPECT_EQ(update.yBottom, 0);
  EXPECT_EQ(update.yTop, 10);
  EXPECT_EQ(update.xLeft, 0);
  EXPECT_EQ(update.xRight, 40);
  pump();
  // Row 30 now shows what row 20 showed; only the strip was painted again.
  EXPECT_EQ(LxQueryPresentedPel(w, 5, 30), 0x140000);
  EXPECT_EQ(LxQueryPresentedPel(w, 5, 99), 0x590000);
  EXPECT_EQ(LxQueryPresentedPel(w, 5, 3), 0x030000);
  EXPECT_EQ(taken(), (Seq{"PAINT 0..10"}));
  // Scrolling the other way uncovers the top.
  EXPECT_EQ(WinScrollWindow(w, 0, -5, nullptr, nullptr, 0, &update, 0), RGN_RECT);
  EXPECT_EQ(update.yBottom, 95);
  EXPECT_EQ(update.yTop, 100);
  EXPECT_FALSE(WinQueryUpdateRect(w, &update));  // without SW_INVALIDATERGN nothing is invalid
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(PaintTest, AParentThatClipsChildrenCreatedBeforeThemPaintsOnceAndShowsWhite)
{
  // The parent's first update region covers where its child later appears;
  // that part can never be painted by the parent and must not keep asking.
  HWND top = make("T", HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 50, 50);
  (void)make("C", top, WS_VISIBLE, 10, 10, 20, 20);
  int paints = 0;
  QMSG q;
  while (paints < 10 && WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
    paints += q.msg == WM_PAINT ? 1 : 0;
    (void)WinDispatchMsg(hab, &q);
  }
  EXPECT_EQ(paints, 2);
  // Neither window draws anything, and both show the white of a new buffer.
  EXPECT_EQ(LxQueryPresentedPel(top, 5, 5), 0xFFFFFF);
  EXPECT_EQ(LxQueryPresentedPel(top, 15, 15), 0xFFFFFF);
  EXPECT_TRUE(WinDestroyWindow(top));
}

TEST_F(PaintTest, TheDesktopsSpaceMeasuresAndDrawsNowhere)
{
  HWND top = make("T", HWND_DESKTOP, WS_VISIBLE, 0, 0, 60, 40);
  pump();
  const LONG before = LxQueryPresentedPel(top, 10, 10);
  (void)WinGetLastError(hab);
  HPS hps = WinGetPS(HWND_DESKTOP);
  ASSERT_NE(hps, 0u);
  EXPECT_EQ(WinGetLastError(hab), 0u);
  EXPECT_EQ(GpiQueryCp(hps), 1208u);
  FONTMETRICS fm;
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
  EXPECT_GT(fm.lMaxBaselineExt, 0);
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(hps, 3, "abc", TXTBOX_COUNT, box));
  EXPECT_GT(box[TXTBOX_CONCAT].x, 0);
  // Drawing reaches no window.
  RECTL all{0, 0, 100, 100};
  EXPECT_TRUE(WinFillRect(hps, &all, CLR_RED));
  pump();
  EXPECT_EQ(LxQueryPresentedPel(top, 10, 10), before);
  EXPECT_TRUE(WinReleasePS(hps));
  EXPECT_EQ(WinGetLastError(hab), 0u);
}

}  // namespace
