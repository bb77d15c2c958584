/*
 * Checks how raw button and motion input becomes clicks, double clicks, context menus, drags and
 * pointer changes. The helpers inject input with explicit times, so no test has to wait; run then
 * dispatches it all. Two results are compared: taken gives the window procedures' records in
 * order, and got holds the few messages whose parameters matter. Input positions are relative to
 * the top-level window, message positions to the child C.
 */
#include <gtest/gtest.h>

#include "support/PmFixture.h"
#include "os2/lxtest.h"

using namespace support;
using Seq = std::vector<std::string>;

namespace {

class MouseTest : public PmInputTest
{
protected:
  // Takes x and y from the lower left corner of the top-level window. Motion passes 0 as its
  // button. Nothing reaches a window until run.
  void press(ULONG kind, ULONG button, LONG x, LONG y, ULONG time)
  {
    LXINPUT in{kind, top, x, y, button, FALSE, 0, 0, 0, 0, time};
    ASSERT_TRUE(LxInjectInput(&in));
  }

  void clickAt(ULONG button, LONG x, LONG y, ULONG time)
  {
    press(LXIN_BUTTONDOWN, button, x, y, time);
    press(LXIN_BUTTONUP, button, x, y, time + 10);
  }

  // Dispatches everything and keeps the semantic messages for their
  // parameters.
  void run()
  {
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
      if (q.msg == WM_BEGINDRAG || q.msg == WM_ENDDRAG || q.msg == WM_CONTEXTMENU || q.msg == WM_BUTTON1DBLCLK)
        got.push_back(q);
      (void)WinDispatchMsg(hab, &q);
    }
  }
};

TEST_F(MouseTest, ASecondPressWithinTheTimeAndBoxIsADoubleClick)
{
  clickAt(1, 30, 30, 1000);
  clickAt(1, 32, 31, 1200);
  run();
  // The second press arrives as BUTTON1DBLCLK in place of BUTTON1DOWN, and its release makes no
  // second click.
  EXPECT_EQ(taken(), (Seq{"C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK", "C:BUTTON1DBLCLK", "C:BUTTON1UP"}));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, c);
  // C begins at (20, 20) in the top-level window, so the press at (32, 31) is (12, 11) in C.
  EXPECT_EQ(SHORT1FROMMP(got[0].mp1), 12);
  EXPECT_EQ(SHORT2FROMMP(got[0].mp1), 11);
}

TEST_F(MouseTest, LateFarOrThirdPressesAreSingleClicks)
{
  // The times t2 are written as if the first press came at 1000; the loop moves them to base, so
  // "too late" is 501 ms after the first press.
  struct Case {
    const char* what;
    LONG x2;
    ULONG t2;
  } cases[] = {{"too late", 30, 1000 + 501}, {"too far", 40, 1100}};
  ULONG base = 10000;
  for (const Case& k : cases) {
    clickAt(1, 30, 30, base);
    clickAt(1, k.x2, 30, base + (k.t2 - 1000));
    run();
    EXPECT_EQ(taken(),
              (Seq{"C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK", "C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK"}))
        << k.what;
    // A gap of 10 seconds keeps the last press of one case from pairing with the first of the
    // next.
    base += 10000;
  }
  // Three quick presses are a double click and a fresh press.
  clickAt(1, 30, 30, base);
  clickAt(1, 30, 30, base + 100);
  // Only 100 ms after the second press, but that one already ended a double click, so this starts
  // anew.
  clickAt(1, 30, 30, base + 200);
  run();
  EXPECT_EQ(taken(), (Seq{"C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK", "C:BUTTON1DBLCLK", "C:BUTTON1UP",
                          "C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK"}));
}

TEST_F(MouseTest, TheDoubleClickTimeIsTheSystemValue)
{
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 2000));
  clickAt(1, 30, 30, 1000);
  // 1500 ms after the first press: inside the 2000 set here, but outside the 500 set back below.
  clickAt(1, 30, 30, 2500);
  run();
  EXPECT_EQ(taken(), (Seq{"C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK", "C:BUTTON1DBLCLK", "C:BUTTON1UP"}));
  // The value is not tied to this test's windows, and the 501 ms case above counts on a limit of
  // 500.
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 500));
}

TEST_F(MouseTest, AClickOfButtonTwoAsksForTheContextMenu)
{
  clickAt(2, 50, 40, 1000);
  run();
  EXPECT_EQ(taken(), (Seq{"C:BUTTON2DOWN", "C:BUTTON2UP", "C:BUTTON2CLICK", "C:CONTEXTMENU"}));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, c);
  EXPECT_EQ(SHORT1FROMMP(got[0].mp1), 30);
  EXPECT_EQ(SHORT2FROMMP(got[0].mp1), 20);
  EXPECT_NE(SHORT1FROMMP(got[0].mp2), 0);  // made by the pointer
}

TEST_F(MouseTest, DraggingWithButtonTwoBeginsAndEndsADragAndIsNoClick)
{
  press(LXIN_BUTTONDOWN, 2, 30, 30, 1000);
  press(LXIN_MOTION, 0, 32, 30, 1010);  // inside the box: no drag yet
  run();
  EXPECT_EQ(taken(), (Seq{"C:BUTTON2DOWN"}));
  press(LXIN_MOTION, 0, 40, 35, 1020);
  press(LXIN_MOTION, 0, 50, 40, 1030);
  press(LXIN_BUTTONUP, 2, 50, 40, 1040);
  run();
  // Two motions lie outside the box but the drag begins once. The release ends it and brings
  // neither a click nor a context menu.
  EXPECT_EQ(taken(), (Seq{"C:BEGINDRAG", "C:BUTTON2UP", "C:ENDDRAG"}));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].msg, ULONG(WM_BEGINDRAG));
  EXPECT_EQ(SHORT1FROMMP(got[0].mp1), 20);  // where the gesture was recognised, in C
  EXPECT_EQ(SHORT2FROMMP(got[0].mp1), 15);
  EXPECT_NE(SHORT1FROMMP(got[0].mp2), 0);
  // Button 1 moved far is no drag, and no click either.
  got.clear();
  press(LXIN_BUTTONDOWN, 1, 30, 30, 5000);
  press(LXIN_MOTION, 0, 60, 60, 5010);
  press(LXIN_BUTTONUP, 1, 60, 60, 5020);
  run();
  EXPECT_EQ(taken(), (Seq{"C:BUTTON1DOWN", "C:BUTTON1UP"}));
  EXPECT_TRUE(got.empty());
}

// Answers WM_CONTROLPOINTER with the wait pointer.
MRESULT WaitPointerOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CONTROLPOINTER) {
    std::lock_guard<std::mutex> g(recordLock);
    // The low short of mp1 is the id of the window under the pointer, 42 for the one created
    // below.
    records.push_back("O:CONTROLPOINTER(" + std::to_string(SHORT1FROMMP(mp1)) + ")");
    return MRFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(MouseTest, AMoveAsksTheOwnerForThePointer)
{
  ASSERT_TRUE(WinRegisterClass(hab, "WaitOwner", WaitPointerOwner, 0, 0));
  // A child of HWND_OBJECT is never shown, so it can own d without lying under the pointer.
  HWND owner = WinCreateWindow(HWND_OBJECT, "WaitOwner", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(owner, 0u);
  // Covers the lower left 10 by 10 pels of top, so the motion to (5, 5) hits it.
  HWND d = WinCreateWindow(top, "Recorder", "", WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 42, nullptr, nullptr);
  ASSERT_NE(d, 0u);
  pump();
  // Drops what creating the windows recorded, so the motion's effect stands alone.
  clear();
  press(LXIN_MOTION, 0, 5, 5, 1000);
  run();
  EXPECT_EQ(taken(), (Seq{"O:CONTROLPOINTER(42)"}));
  // The owner's answer is what becomes the current pointer.
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  // A window without an owner gets the arrow.
  press(LXIN_MOTION, 0, 50, 50, 1010);
  run();
  EXPECT_TRUE(taken().empty());
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  EXPECT_TRUE(WinDestroyWindow(d));
  EXPECT_TRUE(WinDestroyWindow(owner));
}

}  // namespace
