// Calls on a window's family, capture, words, presentation parameters and
// painting, on the queue's last message, and the system colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "os2/lxtest.h"
#include "support/PmFixture.h"

using namespace support;

namespace {

// Gives each test two top-level windows side by side and a child c, which covers 20 to 79 of top
// in both directions. What the windows hear is collected as "name:message" and fetched with
// taken().
class WindowCallsTest : public PmTest
{
protected:
  HWND top = 0;
  HWND other = 0;
  HWND c = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    top = make("T", HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    other = make("O", HWND_DESKTOP, WS_VISIBLE, 200, 0, 100, 100);
    c = make("C", top, WS_VISIBLE, 20, 20, 60, 60);
    pump();
    // Drops what creation and the first painting produced, so a test sees only the messages it
    // causes itself.
    clear();
  }

  // Capture is released first so that it cannot reach into the next test. Destroying top also
  // takes c along, if c is still its child.
  void TearDown() override
  {
    (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    EXPECT_TRUE(WinDestroyWindow(top));
    EXPECT_TRUE(WinDestroyWindow(other));
    PmTest::TearDown();
  }

  // Reduces the stored error to its code, so it can be compared with the PMERR constants.
  ERRORID lastError() { return ERRORIDERROR(WinGetLastError(hab)); }

  static bool has(const std::vector<std::string>& seen, const std::string& what)
  {
    return std::find(seen.begin(), seen.end(), what) != seen.end();
  }
};

// Only c is made invalid, but the update is asked of its parent: the call walks down the tree and
// paints just what needs it. A second call finds nothing to paint.
TEST_F(WindowCallsTest, UpdateWindowPaintsTheInvalidPartsOfTheTreeAtOnce)
{
  ASSERT_TRUE(WinInvalidateRect(c, nullptr, FALSE));
  ASSERT_TRUE(WinUpdateWindow(top));
  // No message was dispatched: the paint was sent from the call.
  EXPECT_EQ(std::vector<std::string>{"C:PAINT"}, taken());
  ASSERT_TRUE(WinUpdateWindow(top));
  EXPECT_TRUE(taken().empty());
  // Throughout these tests 0x7FFF0 stands for a handle that belongs to no window.
  EXPECT_FALSE(WinUpdateWindow(0x7FFF0));
  EXPECT_EQ(ERRORID(PMERR_INVALID_HWND), lastError());
}

TEST_F(WindowCallsTest, SetParentMovesTheWindowAndRefusesCycles)
{
  ASSERT_TRUE(WinSetParent(c, other, TRUE));
  EXPECT_EQ(other, WinQueryWindow(c, QW_PARENT));
  EXPECT_TRUE(WinIsChild(c, other));
  EXPECT_FALSE(WinIsChild(c, top));
  pump();
  // The place it left is painted again.
  EXPECT_TRUE(has(taken(), "T:PAINT"));

  // At this point c is a child of other, so the first pair would close a circle and the second
  // would make a window its own parent. The rest try to move the desktop, or name an unknown
  // parent or window.
  struct Case {
    HWND window;
    HWND parent;
  } refused[] = {{other, c}, {other, other}, {HWND_DESKTOP, top}, {c, 0x7FFF0}, {0x7FFF0, top}};
  for (const Case& r : refused) {
    EXPECT_FALSE(WinSetParent(r.window, r.parent, FALSE)) << r.window << " under " << r.parent;
    EXPECT_EQ(ERRORID(PMERR_INVALID_HWND), lastError());
  }
  EXPECT_EQ(other, WinQueryWindow(c, QW_PARENT));
  EXPECT_EQ(HWND_DESKTOP, WinQueryWindow(other, QW_PARENT));

  // Puts c back under top, this time without a redraw.
  ASSERT_TRUE(WinSetParent(c, top, FALSE));
  EXPECT_EQ(top, WinQueryWindow(c, QW_PARENT));
}

TEST_F(WindowCallsTest, SetOwnerSetsClearsAndRefusesUnknownOwners)
{
  EXPECT_EQ(NULLHANDLE, WinQueryWindow(c, QW_OWNER));
  ASSERT_TRUE(WinSetOwner(c, other));
  EXPECT_EQ(other, WinQueryWindow(c, QW_OWNER));
  EXPECT_FALSE(WinSetOwner(c, 0x7FFF0));
  EXPECT_EQ(ERRORID(PMERR_INVALID_HWND), lastError());
  EXPECT_EQ(other, WinQueryWindow(c, QW_OWNER));
  EXPECT_FALSE(WinSetOwner(HWND_DESKTOP, other));
  // The desktop as owner means no owner, so the query answers a null handle, just as after
  // clearing it.
  ASSERT_TRUE(WinSetOwner(c, HWND_DESKTOP));
  EXPECT_EQ(NULLHANDLE, WinQueryWindow(c, QW_OWNER));
  ASSERT_TRUE(WinSetOwner(c, other));
  ASSERT_TRUE(WinSetOwner(c, NULLHANDLE));
  EXPECT_EQ(NULLHANDLE, WinQueryWindow(c, QW_OWNER));
}

// The same point, (5, 5) in top, is used for press and release. It lies outside c, so only the
// capture can bring the press to c; after the release of the capture the button goes to top again.
TEST_F(WindowCallsTest, CaptureTakesThePointerInputUntilReleased)
{
  EXPECT_EQ(NULLHANDLE, WinQueryCapture(HWND_DESKTOP));
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, c));
  EXPECT_EQ(c, WinQueryCapture(HWND_DESKTOP));
  // A press outside the capturing window goes to it all the same.
  LXINPUT down{LXIN_BUTTONDOWN, top, 5, 5, 1, FALSE, 0, 0, 0, 0, 1000};
  ASSERT_TRUE(LxInjectInput(&down));
  pump();
  std::vector<std::string> seen = taken();
  EXPECT_TRUE(has(seen, "C:BUTTON1DOWN"));
  EXPECT_FALSE(has(seen, "T:BUTTON1DOWN"));

  EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, 0x7FFF0));
  EXPECT_EQ(ERRORID(PMERR_INVALID_HWND), lastError());
  // A refused call leaves the earlier capture in place.
  EXPECT_EQ(c, WinQueryCapture(HWND_DESKTOP));

  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, NULLHANDLE));
  EXPECT_EQ(NULLHANDLE, WinQueryCapture(HWND_DESKTOP));
  LXINPUT up{LXIN_BUTTONUP, top, 5, 5, 1, FALSE, 0, 0, 0, 0, 1010};
  ASSERT_TRUE(LxInjectInput(&up));
  pump();
  seen = taken();
  EXPECT_TRUE(has(seen, "T:BUTTON1UP"));
  EXPECT_FALSE(has(seen, "C:BUTTON1UP"));
}

// A capture that outlived its window would send input to a dead handle, so destroying the window
// must clear it.
TEST_F(WindowCallsTest, CaptureEndsWithTheCapturingWindow)
{
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, c));
  ASSERT_TRUE(WinDestroyWindow(c));
  EXPECT_EQ(NULLHANDLE, WinQueryCapture(HWND_DESKTOP));
}

TEST_F(WindowCallsTest, WindowULongsHoldStyleAndWordsWithinTheirBounds)
{
  ASSERT_TRUE(WinSetWindowULong(c, 0, 0x11223344));
  ASSERT_TRUE(WinSetWindowULong(c, 4, 0xCAFEF00D));
  EXPECT_EQ(0x11223344u, WinQueryWindowULong(c, 0));
  EXPECT_EQ(0xCAFEF00Du, WinQueryWindowULong(c, 4));

  // The class has eight bytes of words: nothing may cross their end.
  for (LONG index : {5L, 8L, 1000L, -100L}) {
    EXPECT_FALSE(WinSetWindowULong(c, index, 1)) << index;
    EXPECT_EQ(ERRORID(PMERR_PARAMETER_OUT_OF_RANGE), lastError()) << index;
  }
  // The refused write at index 5 would have overlapped this value, so it must be unchanged.
  EXPECT_EQ(0xCAFEF00Du, WinQueryWindowULong(c, 4));

  ULONG style = WinQueryWindowULong(c, QWL_STYLE);
  // Writing the style word takes effect at once: without WS_VISIBLE the window counts as hidden.
  ASSERT_TRUE(WinSetWindowULong(c, QWL_STYLE, style & ~WS_VISIBLE));
  EXPECT_FALSE(WinIsWindowVisible(c));
  EXPECT_EQ(style & ~WS_VISIBLE, WinQueryWindowULong(c, QWL_STYLE));

  EXPECT_FALSE(WinSetWindowULong(0x7FFF0, 0, 1));
  EXPECT_EQ(ERRORID(PMERR_INVALID_HWND), lastError());
}

TEST_F(WindowCallsTest, RemovedPresParamsAreInheritedAgainAndAnnounced)
{
  const char parentFont[] = "10.Courier";
  const char ownFont[] = "12.Helv";
  ASSERT_TRUE(WinSetPresParam(top, PP_FONTNAMESIZE, sizeof parentFont, (PVOID)parentFont));
  ASSERT_TRUE(WinSetPresParam(c, PP_FONTNAMESIZE, sizeof ownFont, (PVOID)ownFont));
  // Setting the parameters was announced too; clearing here leaves only the removal to be seen.
  clear();
  ASSERT_TRUE(WinRemovePresParam(c, PP_FONTNAMESIZE));
  EXPECT_TRUE(has(taken(), "C:PRESPARAMCHANGED"));
  char buf[32] = {};
  ULONG id = 0;
  // The size counts the closing null, so "10.Courier" gives 11. It now comes from top, since c has
  // no font of its own.
  EXPECT_EQ(sizeof parentFont, WinQueryPresParam(c, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, 0));
  EXPECT_STREQ(parentFont, buf);
  // Without inheritance c has nothing to offer, which shows that the font above came from the
  // parent.
  EXPECT_EQ(0u, WinQueryPresParam(c, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, QPF_NOINHERIT));
  // Nothing left to remove, and no window to remove it from.
  EXPECT_FALSE(WinRemovePresParam(c, PP_FONTNAMESIZE));
  // A removal that fails announces nothing.
  EXPECT_TRUE(taken().empty());
  EXPECT_FALSE(WinRemovePresParam(0x7FFF0, PP_FONTNAMESIZE));
  EXPECT_EQ(ERRORID(PMERR_INVALID_HWND), lastError());
}

TEST_F(WindowCallsTest, MessageTimeAndPositionAreThoseOfTheLastMessageTaken)
{
  LXINPUT move{LXIN_MOTION, top, 30, 40, 0, FALSE, 0, 0, 0, 0, 4321};
  ASSERT_TRUE(LxInjectInput(&move));
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(4321u, WinQueryMsgTime(hab));
  EXPECT_EQ(q.time, WinQueryMsgTime(hab));
  // Starts at values that the message cannot have, so the call has to fill them in.
  POINTL at{-1, -1};
  ASSERT_TRUE(WinQueryMsgPos(hab, &at));
  EXPECT_EQ(q.ptl.x, at.x);
  EXPECT_EQ(q.ptl.y, at.y);
  // Positions are those of the desktop; top stands at its origin, so x 30 in the window is also x
  // 30 here.
  EXPECT_EQ(30, at.x);
  EXPECT_FALSE(WinQueryMsgPos(hab, nullptr));
  pump();
}

TEST_F(WindowCallsTest, CancelShutdownAnswersForTheThreadsOwnQueueOnly)
{
  EXPECT_TRUE(WinCancelShutdown(hmq, TRUE));
  EXPECT_TRUE(WinCancelShutdown(hmq, FALSE));
  // Neither a null handle nor one next to the thread's own is accepted.
  for (HMQ wrong : {HMQ(0), HMQ(hmq + 1)}) {
    EXPECT_FALSE(WinCancelShutdown(wrong, FALSE));
    EXPECT_EQ(ERRORID(PMERR_INVALID_HMQ), lastError());
  }
}

TEST_F(WindowCallsTest, EverySystemColourIsAnRgbValueAndOthersAreRefused)
{
  // The indexes form one unbroken range, so counting from the first to the last reaches every
  // colour.
  for (LONG index = SYSCLR_SHADOWHILITEBGND; index <= SYSCLR_HELPHILITE; index++) {
    LONG rgb = WinQuerySysColor(HWND_DESKTOP, index, 0);
    EXPECT_GE(rgb, 0) << index;
    EXPECT_LE(rgb, 0xFFFFFF) << index;
    // Black is 0, and a refused query answers 0 as well, so only the error code tells the two
    // apart.
    EXPECT_EQ(ERRORID(0), lastError()) << index;
  }
  EXPECT_NE(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0));
  // One below the first, one above the last, and two values that lie outside the range as well.
  for (LONG index : {SYSCLR_SHADOWHILITEBGND - 1, SYSCLR_HELPHILITE + 1, 0L, 5L}) {
    EXPECT_EQ(0, WinQuerySysColor(HWND_DESKTOP, index, 0)) << index;
    EXPECT_EQ(ERRORID(PMERR_PARAMETER_OUT_OF_RANGE), lastError()) << index;
  }
}

}  // namespace
