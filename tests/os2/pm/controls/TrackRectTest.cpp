// WinTrackRect as a split bar uses it: the top edge of a rectangle moved by
// the arrow keys in steps, by the mouse, kept within its sizes, and Esc
// cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "os2.h"

namespace {

using controlstest::ControlsTest;

using controlstest::FeedInput;
using controlstest::toFeed;

// The record a horizontal split of a 200 x 300 window fills, with its edge
// at curPos and limits minPos and maxPos (b = 4, d = 8, h = 2).
TRACKINFO splitRecord(LONG curPos, LONG minPos, LONG maxPos)
{
  const LONG b = 4, d = 8, h = 2, w = 200, ht = 300;
  TRACKINFO ti{};
  ti.cxBorder = ti.cyBorder = 4;
  ti.cxGrid = ti.cyGrid = 1;
  ti.cxKeyboard = ti.cyKeyboard = 8;
  ti.rclBoundary = RECTL{-b, -b, w - 1 + b, ht - 1 + h};
  ti.ptlMinTrackSize = POINTL{ti.rclBoundary.xRight + d, minPos + d - h + 1};
  ti.ptlMaxTrackSize = POINTL{ti.rclBoundary.xRight + d, maxPos + d - h + 1};
  ti.rclTrack = ti.rclBoundary;
  ti.rclTrack.yTop = curPos + h;
  ti.fs = TF_TOP | TF_ALLINBOUNDARY;
  return ti;
}

// The 200 x 300 window whose split is tracked; it feeds input meanwhile.
HWND splitIn(HWND client)
{
  return WinCreateWindow(client, "Feeding", "", WS_VISIBLE, 10, 10, 200, 300, client, HWND_TOP, 5, nullptr, nullptr);
}

TEST_F(ControlsTest, TrackRectMovesTheSplitEdgeByKeysAndMouse)
{
  makeFrame(controlstest::MainFrameFlags, 100, 100, 400, 400);
  HWND split = splitIn(client);
  ASSERT_NE(split, 0u);
  POINTL at = inTop(split, 50, 100);
  auto keyIn = [&](ULONG vk, ULONG flags = 0) { return LXINPUT{LXIN_KEY, frame, 0, 0, 0, FALSE, flags, vk, 0, 0, 0}; };
  auto mouseIn = [&](ULONG kind, LONG dy) { return LXINPUT{kind, frame, at.x, at.y + dy, 1, FALSE, 0, 0, 0, 0, 0}; };
  struct {
    const char* how;
    std::vector<LXINPUT> input;
    BOOL result;
    LONG edge;  // the split's new position
  } cases[] = {
      {"two steps up, Enter", {keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_NEWLINE)}, TRUE, 116},
      {"a step down, Esc cancels", {keyIn(VK_DOWN), keyIn(VK_ESC)}, FALSE, 100},
      {"the mouse 30 up and released", {mouseIn(LXIN_MOTION, 30), mouseIn(LXIN_BUTTONUP, 30)}, TRUE, 130},
      {"the mouse far down stops at the smallest size",
       {mouseIn(LXIN_MOTION, -200), mouseIn(LXIN_BUTTONUP, -200)},
       TRUE,
       20},
      {"many steps up stop at the largest size",
       {keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP),
        keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP),
        keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_UP), keyIn(VK_ENTER)},
       TRUE,
       250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    LXINPUT start{LXIN_MOTION, frame, at.x, at.y, 0, FALSE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(LxInjectInput(&start));
    pump();
    toFeed = c.input;
    ASSERT_TRUE(WinPostMsg(split, FeedInput, 0, 0));
    TRACKINFO ti = splitRecord(100, 20, 250);
    TRACKINFO before = ti;
    EXPECT_EQ(WinTrackRect(split, NULLHANDLE, &ti), c.result);
    EXPECT_EQ(ti.rclTrack.yTop - 2, c.edge);
    // Only the top edge moves.
    EXPECT_EQ(ti.rclTrack.yBottom, before.rclTrack.yBottom);
    EXPECT_EQ(ti.rclTrack.xLeft, before.rclTrack.xLeft);
    EXPECT_EQ(ti.rclTrack.xRight, before.rclTrack.xRight);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  }
  // The tracking frame is drawn by inverting, so nothing of it stays.
  pump();
  EXPECT_EQ(LxQueryPresentedPel(frame, at.x, inTop(split, 50, 102).y), 0xFFFFFF);
}

// A quick drag: the press, the move and the release are all queued, for the
// window under the pointer, before the press's handler starts tracking on
// its parent. The drag counts from the press, and its release ends it.
TEST_F(ControlsTest, TrackRectFollowsADragQueuedBeforeItStarted)
{
  makeFrame(controlstest::MainFrameFlags, 100, 100, 400, 400);
  HWND split = splitIn(client);
  ASSERT_NE(split, 0u);
  POINTL at = inTop(split, 50, 100);
  LXINPUT press{LXIN_BUTTONDOWN, frame, at.x, at.y, 1, FALSE, 0, 0, 0, 0, 0};
  LXINPUT move{LXIN_MOTION, frame, at.x, at.y + 30, 1, FALSE, 0, 0, 0, 0, 0};
  LXINPUT release{LXIN_BUTTONUP, frame, at.x, at.y + 30, 1, FALSE, 0, 0, 0, 0, 0};
  for (const LXINPUT* in : {&press, &move, &release})
    ASSERT_TRUE(LxInjectInput(in));
  // A look at the queue reads the display: all three are queued now, and the
  // pointer is where the release left it.
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE));
  ASSERT_EQ(q.hwnd, split);
  // Should the release be missed, Esc ends the tracking instead.
  toFeed = {LXINPUT{LXIN_KEY, frame, 0, 0, 0, FALSE, 0, VK_ESC, 0, 0, 0}};
  ASSERT_TRUE(WinPostMsg(split, FeedInput, 0, 0));
  TRACKINFO ti = splitRecord(100, 20, 250);
  // The press's handler would track now.
  EXPECT_TRUE(WinTrackRect(client, NULLHANDLE, &ti));
  EXPECT_EQ(ti.rclTrack.yTop - 2, 130);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  pump();
}

}  // namespace
