#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ControlFixture.h"

using namespace controltest;
using Log = std::vector<std::string>;

namespace {

// A vertical bar 16 by 200: arrows of 16 at both ends, a shaft of 168, and
// a thumb of 28 for 20 visible of 120.
class ScrollBarTest : public ControlTest
{
protected:
  HWND bar = 0;

  void SetUp() override
  {
    ControlTest::SetUp();
    bar = control(WC_SCROLLBAR, "", SBS_VERT | SBS_AUTOTRACK, 10, 10, 16, 200, 40);
    (void)WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    (void)WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(20, 120), 0);
    pump();
  }

  // A point of the bar counted from its top.
  void at(ULONG kind, LONG fromTop) { mouse(kind, bar, 8, 199 - fromTop); }
  SHORT pos() { return SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0))); }
};

TEST_F(ScrollBarTest, ArrowsAndShaftAskTheOwnerWhichMovesTheBar)
{
  struct Case {
    const char* what;
    LONG fromTop;
    Log expected;
  } cases[] = {
      {"down arrow", 192, {"VSCROLL 40 2 0", "VSCROLL 40 7 0"}},
      {"shaft below the thumb", 120, {"VSCROLL 40 4 0", "VSCROLL 40 7 0"}},
      {"up arrow", 4, {"VSCROLL 40 1 0", "VSCROLL 40 7 0"}},
  };
  for (const Case& c : cases) {
    at(LXIN_BUTTONDOWN, c.fromTop);
    at(LXIN_BUTTONUP, c.fromTop);
    EXPECT_EQ(heard(), c.expected) << c.what;
    EXPECT_EQ(pos(), 0) << c.what;
  }
  // Once the owner moves it, the shaft above the thumb pages up.
  (void)WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(100), 0);
  at(LXIN_BUTTONDOWN, 20);
  at(LXIN_BUTTONUP, 20);
  EXPECT_EQ(heard(), (Log{"VSCROLL 40 3 100", "VSCROLL 40 7 100"}));
  // Keys do as the arrows and the shaft.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, bar));
  key(VK_DOWN);
  key(VK_PAGEUP);
  EXPECT_EQ(heard(), (Log{"VSCROLL 40 2 100", "VSCROLL 40 7 100", "VSCROLL 40 3 100", "VSCROLL 40 7 100"}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
  at(LXIN_BUTTONDOWN, 30);
  at(LXIN_MOTION, 100);
  EXPECT_EQ(pos(), 50);
  at(LXIN_MOTION, 400);
  EXPECT_EQ(pos(), 100);
  at(LXIN_BUTTONUP, 400);
  EXPECT_EQ(heard(), (Log{"VSCROLL 40 5 50", "VSCROLL 40 5 100", "VSCROLL 40 6 100", "VSCROLL 40 7 100"}));
  // Without auto-tracking the position changes only when the thumb is let go.
  ASSERT_TRUE(WinSetWindowBits(bar, QWL_STYLE, 0, SBS_AUTOTRACK));
  (void)WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(0), 0);
  at(LXIN_BUTTONDOWN, 30);
  at(LXIN_MOTION, 100);
  EXPECT_EQ(pos(), 0);
  at(LXIN_BUTTONUP, 100);
  EXPECT_EQ(pos(), 50);
  EXPECT_EQ(heard(), (Log{"VSCROLL 40 5 50", "VSCROLL 40 6 50", "VSCROLL 40 7 50"}));
}

TEST_F(ScrollBarTest, TheRangeIsSixteenBitAndAnEmptyOneDisablesTheBar)
{
  struct Case {
    SHORT first, last, pos;
    USHORT wantFirst, wantLast;
    SHORT wantPos;
    bool enabled;
  } cases[] = {
      {0, 32767, 40000 - 65536, 0, 32767, 0, true},  // a negative position is the first one
      {10, 20, 30, 10, 20, 20, true},
      {-5, 10, 0, 0, 10, 0, true},
      {7, 7, 3, 7, 7, 7, false},
      {0, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    (void)WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(c.pos), MPFROM2SHORT(c.first, c.last));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, 0, 0)), MAKEULONG(c.wantFirst, c.wantLast)) << c.last;
    EXPECT_EQ(pos(), c.wantPos) << c.last;
    EXPECT_EQ(WinIsWindowEnabled(bar) != FALSE, c.enabled) << c.last;
  }
  // A disabled bar answers no clicks.
  at(LXIN_BUTTONDOWN, 192);
  at(LXIN_BUTTONUP, 192);
  EXPECT_EQ(heard(), Log{});
  // The far end of the full range is reached by dragging.
  (void)WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 32767));
  at(LXIN_BUTTONDOWN, 30);
  at(LXIN_MOTION, 500);
  at(LXIN_BUTTONUP, 500);
  EXPECT_EQ(pos(), 32767);
}

TEST_F(ScrollBarTest, AnArrowRepeatsWhileHeldOverIt)
{
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE, 5));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_SCROLLRATE, 5));
  at(LXIN_BUTTONDOWN, 192);
  auto lineDowns = [&] {
    int n = 0;
    for (const std::string& s : heard())
      n += s == "VSCROLL 40 2 0" ? 1 : 0;
    return n;
  };
  int held = lineDowns();
  for (int i = 0; i < 500 && held < 4; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    held += lineDowns();
  }
  EXPECT_GE(held, 4);
  // Off the arrow it stops; let go, it ends.
  at(LXIN_MOTION, 100);
  (void)heard();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(lineDowns(), 0);
  at(LXIN_BUTTONUP, 100);
  EXPECT_EQ(heard(), (Log{"VSCROLL 40 7 0"}));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE, 200));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_SCROLLRATE, 50));
}

TEST_F(ScrollBarTest, TheThumbShowsThePositionAndGoesWhenDisabled)
{
  LONG shaft = WinQuerySysColor(HWND_DESKTOP, SYSCLR_SCROLLBAR, 0);
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  auto thumbTopAt = [&](LONG fromTop) { return pel(bar, 1, 199 - fromTop) == light; };
  EXPECT_TRUE(thumbTopAt(16));
  EXPECT_EQ(pel(bar, 8, 199 - 100), shaft);
  (void)WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(100), 0);
  pump();
  EXPECT_FALSE(thumbTopAt(16));
  EXPECT_EQ(pel(bar, 8, 199 - 30), shaft);
  EXPECT_TRUE(thumbTopAt(184 - 28));
  // The pressed arrow sinks.
  EXPECT_EQ(pel(bar, 0, 5), light);
  at(LXIN_BUTTONDOWN, 192);
  EXPECT_NE(pel(bar, 0, 5), light);
  at(LXIN_BUTTONUP, 192);
  (void)WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
  pump();
  for (LONG y = 17; y < 183; y += 5)
    EXPECT_EQ(pel(bar, 8, y), shaft) << y;
}

TEST_F(ScrollBarTest, ABarIsDrawnAgainOnlyWhenItsThumbOrStateChanges)
{
  RECTL r;
  ASSERT_FALSE(WinQueryUpdateRect(bar, &r));
  // A range and a thumb size that leave the thumb where it is, pel for pel.
  (void)WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 101));
  (void)WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(21, 126), 0);
  EXPECT_FALSE(WinQueryUpdateRect(bar, &r));
  struct Case {
    const char* what;
    ULONG msg;
    MPARAM mp1, mp2;
  } cases[] = {
      {"a position that moves the thumb", SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(0, 101)},
      {"a thumb half the shaft", SBM_SETTHUMBSIZE, MPFROM2SHORT(60, 120), 0},
      {"an empty range", SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0)},
      {"a range again", SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100)},
  };
  for (const Case& c : cases) {
    (void)WinSendMsg(bar, c.msg, c.mp1, c.mp2);
    EXPECT_TRUE(WinQueryUpdateRect(bar, &r)) << c.what;
    pump();
  }
  // What is drawn after all of it is the bar as it stands.
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  EXPECT_EQ(pel(bar, 1, 199 - 16), light);
}

}  // namespace
