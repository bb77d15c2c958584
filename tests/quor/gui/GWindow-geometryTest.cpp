/*
 * Checks sizes, positions, layout requests, visibility and split tracking of GWindow on real
 * system windows. Many tests place their windows with raw system calls, whose y counts from the
 * bottom, and then compare what GWindow's own methods make of their arguments. Layouts are counted
 * by a subclass that overrides layout(), and a posted layout needs the message pump before it
 * happens. The split tests queue a message first, because tracking blocks in a loop of its own
 * until a key ends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os2/lxtest.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/GuiFixture.h"
#include "quor/sys/GSystem.h"

namespace {

class GWindowGeometryTest : public guitest::GuiTest
{
protected:
  // Goes straight to the system, so x and y are bottom-up and skip GWindow's conversion.
  // ASSERT_TRUE returns from this helper only: a failed call fails the test, but the caller
  // carries on.
  static void size(GWindow& w, int x, int y, int cx, int cy)
  {
    ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  }
};

// Counts its layouts.
class Counting : public GWindow
{
public:
  int layouts = 0;
  explicit Counting(GWindow* parent, int options = 0)
      : GWindow("Counting", "", parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE, options)
  {}
  virtual void layout() override
  {
    layouts++;
    GWindow::layout();
  }
};

TEST_F(GWindowGeometryTest, SizeQueriesAddTheInsetsWithoutWrapping)
{
  // The second and fourth insets widen, the first and third heighten: GInsets(2, 3, 4, 5) adds 3 +
  // 5 = 8 to the width 250 and 2 + 4 = 6 to the height 25.
  struct Case {
    GInsets insets;
    int prefW, prefH, minW, minH;
  } cases[] = {
      {GInsets(0, 0, 0, 0), 250, 25, 0, 0},
      {GInsets(2, 3, 4, 5), 258, 31, 8, 6},
  };
  for (const Case& c : cases) {
    GWindow w("W", "", nullptr);
    w.setInsets(c.insets);
    EXPECT_EQ(GDimension(c.prefW, c.prefH), w.getPreferredSize()) << c.insets.toString();
    EXPECT_EQ(GDimension(c.minW, c.minH), w.getMinimumSize()) << c.insets.toString();
  }
  GWindow w("W", "", nullptr);
  w.setInsets(GInsets(0, 10, 0, 10));
  // The unlimited width is already the largest int. Adding the 20 of insets would overflow, so it
  // has to stay as it is.
  EXPECT_EQ(2147483647, w.getMaximumWidth());
  // A size set by hand excludes the insets too: 40 + 10 + 10 = 60.
  w.setPreferredSize(GDimension(40, 30));
  EXPECT_EQ(GDimension(60, 30), w.getPreferredSize());
}

TEST_F(GWindowGeometryTest, APositionInATopDownParentBecomesBottomUp)
{
  GWindow top("", "", nullptr);
  size(top, 0, 0, 400, 300);
  GWindow child("C", "", &top);
  size(child, 0, 0, 80, 50);
  child.setWindowPos(10, 20);
  // The parent is 300 high and the child 50, so 20 from the top is 300 - 20 - 50 = 230 from the
  // bottom.
  EXPECT_EQ(GPoint(10, 230), child.getWindowPos());
  child.setWindowBounds(5, 0, 60, 40);
  // The new height counts, not the old one: 300 - 0 - 40 = 260, where the old 50 would give 250.
  EXPECT_EQ(GPoint(5, 260), child.getWindowPos());
  EXPECT_EQ(GDimension(60, 40), child.getWindowSize());

  GWindow nativeTop("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y);
  size(nativeTop, 0, 0, 400, 300);
  // The parent's option decides: this child has no option itself, yet its y passes unchanged.
  GWindow nativeChild("C", "", &nativeTop);
  size(nativeChild, 0, 0, 80, 50);
  nativeChild.setWindowPos(10, 20);
  EXPECT_EQ(GPoint(10, 20), nativeChild.getWindowPos());
  EXPECT_EQ(GPoint(10, 20), nativeChild.getWindowPosOnScreen());
  EXPECT_EQ(GRectangle(0, 0, 80, 50), nativeChild.getWindowRect());
}

TEST_F(GWindowGeometryTest, KeepOnScreenClampsThePositionFromTheFarEdgeFirst)
{
  const GDimension screen = GSystem::GetScreenSize();
  struct Case {
    int x, y, cx, cy;
    bool keep;
    GPoint expected;
  } cases[] = {
      {-50, -50, 100, 100, true, GPoint(0, 0)},
      {-50, -50, 100, 100, false, GPoint(-50, -50)},
      {screen.width, screen.height, 100, 100, true, GPoint(screen.width - 100, screen.height - 100)},
      // Wider than the screen: the far edge stays on it.
      {0, 0, screen.width + 20, 100, true, GPoint(-20, 0)},
  };
  // A window 20 wider than the screen can't meet both limits. Its x becomes screen.width -
  // (screen.width + 20) = -20 and is not raised to 0 afterwards.
  for (const Case& c : cases) {
    GWindow w("", "", nullptr);
    size(w, 0, 0, c.cx, c.cy);
    w.setWindowPosOnScreen(c.x, c.y, c.keep);
    EXPECT_EQ(c.expected, w.getWindowPos()) << c.x << "," << c.y << " keep " << c.keep;
  }
}

TEST_F(GWindowGeometryTest, ManyPostLayoutsCauseOneLayoutAndTheTimerStartsAgainAfterIt)
{
  Counting w(nullptr);
  w.layouts = 0;
  w.postLayout();
  // startTimer throws for a name in use, so a further request must leave the running timer alone.
  w.postLayout();
  w.postLayout();
  EXPECT_TRUE(w.isTimerStarted("_PostLayout"));
  EXPECT_TRUE(pumpUntil([&] { return w.layouts > 0; }));
  // Leaves time for a second layout to turn up, in case the three requests had caused more than
  // one.
  DosSleep(300);
  pump();
  EXPECT_EQ(1, w.layouts);
  EXPECT_FALSE(w.isTimerStarted("_PostLayout"));
  EXPECT_FALSE(w.isLayoutPending());
  w.postLayout();
  EXPECT_TRUE(w.isTimerStarted("_PostLayout"));
  EXPECT_TRUE(pumpUntil([&] { return w.layouts == 2; }));
}

TEST_F(GWindowGeometryTest, ConstraintsAreFoundWithCaseAndRelayoutTheParentOnlyWhenAsked)
{
  Counting parent(nullptr);
  GWindow child("C", "North", &parent);
  EXPECT_EQ(&child, parent.getChildWindowByLayoutConstraints("North"));
  EXPECT_EQ(nullptr, parent.getChildWindowByLayoutConstraints("north"));
  parent.layouts = 0;
  child.setLayoutConstraints("South", false);
  EXPECT_EQ(0, parent.layouts);
  // The constraint is the same as before, so it is the flag that brings the layout, not a changed
  // value.
  child.setLayoutConstraints("South", true);
  EXPECT_EQ(1, parent.layouts);
  EXPECT_EQ(&child, parent.getChildWindowByLayoutConstraints(GBorderLayout::SOUTH));
}

TEST_F(GWindowGeometryTest, HidingReleasesOnlyACaptureHeldAtOrBelowTheWindow)
{
  GWindow top("", "", nullptr);
  GWindow panel("P", "", &top);
  GWindow inner("I", "", &panel);
  GWindow other("O", "", &top);
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, inner.getHWND()));
  // This is a sibling of the panel around the capturing window, so hiding it must not touch the
  // capture.
  other.setVisible(false);
  EXPECT_EQ(inner.getHWND(), WinQueryCapture(HWND_DESKTOP));
  panel.setVisible(false);
  EXPECT_EQ(NULLHANDLE, WinQueryCapture(HWND_DESKTOP));
  // The own bit answers, whatever the parent shows.
  EXPECT_TRUE(inner.isVisible());
  EXPECT_FALSE(panel.isVisible());
}

TEST_F(GWindowGeometryTest, StatesAndTheStyleBitChangeOnlyWhatTheyName)
{
  GWindow w("", "", nullptr);
  const ULONG before = WinQueryWindowULong(w.getHWND(), QWL_STYLE);
  w.setWindowStyleBit8(true);
  EXPECT_TRUE(w.isWindowStyleBit8());
  EXPECT_EQ(before | 0x8, WinQueryWindowULong(w.getHWND(), QWL_STYLE));
  w.setWindowStyleBit8(false);
  EXPECT_EQ(before & ~0x8UL, WinQueryWindowULong(w.getHWND(), QWL_STYLE));
  w.setEnabled(false);
  EXPECT_FALSE(w.isEnabled());
  w.setEnabled(true);
  EXPECT_TRUE(w.isEnabled());

  // A window without a system window answers zeros and does nothing.
  GWindow none("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NO_SYSTEM_WINDOW);
  none.setWindowPos(5, 5);
  none.setVisible(true);
  EXPECT_EQ(GPoint(0, 0), none.getWindowPos());
  EXPECT_EQ(GRectangle(), none.getWindowRect());
  EXPECT_FALSE(none.isVisible());
}

}  // namespace

namespace {

// Feeds the keys while the window's split tracking runs its own loop.
class Splitter : public GWindow
{
public:
  static constexpr ULONG Feed = WM_USER + 0x50;
  std::vector<ULONG> keys;
  Splitter() : GWindow("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y) {}
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override
  {
    if (msg.getID() != Feed)
      return GWindow::handleWindowMessage(msg);
    // Runs inside the tracking loop, which dispatches the posted message. The keys injected here
    // then reach that same loop.
    for (ULONG vk : keys) {
      LXINPUT in{LXIN_KEY, getHWND(), 0, 0, 0, FALSE, 0, vk, 0, 0, 0};
      EXPECT_TRUE(LxInjectInput(&in));
    }
    return 0;
  }
};

TEST_F(GWindowGeometryTest, SplitTrackingAnswersTheNewPositionOrNoChange)
{
  // Each arrow key moves the line by 8. Two steps up from 100 give 116, because y grows upward in
  // this native window, and a step right gives 108. Esc answers -1, and so does Enter after up and
  // down, since the line is back at 100.
  struct Case {
    const char* how;
    std::vector<ULONG> keys;
    bool horizontal;
    int expected;
  } cases[] = {
      {"two steps up", {VK_UP, VK_UP, VK_NEWLINE}, true, 116},
      {"a step down, Esc", {VK_DOWN, VK_ESC}, true, -1},
      {"up and down again", {VK_UP, VK_DOWN, VK_NEWLINE}, true, -1},
      {"a step right", {VK_RIGHT, VK_NEWLINE}, false, 108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Splitter w;
    size(w, 10, 10, 200, 300);
    // Injected keys go to the focus window, so activation and focus must be settled before the
    // feed.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, w.getHWND()));
    w.grabFocus();
    pump();
    w.keys = c.keys;
    // Has to be posted before tracking starts: the call below returns only when tracking is over.
    w.postMessage(Splitter::Feed);
    const int got = c.horizontal ? w.trackHSplit(20, 250, 100, -1) : w.trackVSplit(20, 180, 100, -1);
    EXPECT_EQ(c.expected, got);
  }
}

}  // namespace
