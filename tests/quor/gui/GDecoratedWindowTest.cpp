/*
 * Checks a decorated window together with the container it lives in and its two scroll bars.
 * Scroll commands are given to the window directly or sent to the container as messages, and
 * ScrollingWindow records which handler they reach. The other tests compare bounds, visibility,
 * naming and destruction across window, container and bars, mostly by asking the system for the
 * real state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/gui/GContainerWindow.h"
#include "quor/gui/GDecoratedWindow.h"
#include "quor/gui/GScrollbar.h"
#include "quor/gui/GuiFixture.h"
#include "quor/sys/GSystem.h"

namespace {

// Records which scroll handler ran, with its position.
class ScrollingWindow : public GDecoratedWindow
{
public:
  std::vector<std::string> calls;
  // What the handlers return, so that a test can tell a handler's answer from the window's own.
  bool answer = true;

  explicit ScrollingWindow(GWindow& parent) : GDecoratedWindow("Panel", "", &parent) {}
  bool note(const std::string& what)
  {
    calls.push_back(what);
    return answer;
  }
  virtual bool onVScrollLineUp() override { return note("vLineUp"); }
  virtual bool onVScrollLineDown() override { return note("vLineDown"); }
  virtual bool onVScrollPageUp() override { return note("vPageUp"); }
  virtual bool onVScrollPageDown() override { return note("vPageDown"); }
  virtual bool onVScrollSliderTrack(int p) override { return note("vSlider " + std::to_string(p)); }
  virtual bool onHScrollLineUp() override { return note("hLineUp"); }
  virtual bool onHScrollLineDown() override { return note("hLineDown"); }
  virtual bool onHScrollPageUp() override { return note("hPageUp"); }
  virtual bool onHScrollPageDown() override { return note("hPageDown"); }
  virtual bool onHScrollSliderTrack(int p) override { return note("hSlider " + std::to_string(p)); }
};

class GDecoratedWindowTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> top;
  std::unique_ptr<ScrollingWindow> panel;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    // A parent that counts y from the bottom, as the container does.
    top = std::make_unique<GWindow>("Top", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                    GWindow::OPT_NATIVE_Y);
    top->setWindowSize(400, 300);
    panel = std::make_unique<ScrollingWindow>(*top);
    panel->setWindowBounds(0, 0, 300, 200);
  }
  void TearDown() override
  {
    // The panel's container is a child of top, so the panel goes first.
    panel.reset();
    top.reset();
    guitest::GuiTest::TearDown();
  }
  static GRectangle boundsOf(const GWindow& w)
  {
    // Asks the system for the place of this one window, since sizing a decorated window through
    // its own methods acts on the container.
    SWP swp{};
    (void)WinQueryWindowPos(w.getHWND(), &swp);
    return GRectangle(swp.x, swp.y, swp.cx, swp.cy);
  }
};

TEST_F(GDecoratedWindowTest, ScrollCommandsCallTheHandlerOnlyWithinTheRange)
{
  panel->getVScrollBar()->setScrollValues(0, 100, 10);
  struct Case {
    int command, position;
    bool handled;
    const char* call;  // "" when no handler may run
  };
  // At position 0 of 0 .. 100.
  const Case atTop[] = {
      {SB_LINEUP, 0, true, ""},
      {SB_PAGEUP, 0, true, ""},
      {SB_LINEDOWN, 0, true, "vLineDown"},
      {SB_PAGEDOWN, 0, true, "vPageDown"},
      {SB_SLIDERTRACK, 50, true, "vSlider 50"},
      {SB_SLIDERPOSITION, 100, true, "vSlider 100"},
      {SB_SLIDERTRACK, 101, true, ""},
      {SB_SLIDERTRACK, -1, true, ""},
      {SB_ENDSCROLL, 0, false, ""},
  };
  for (const Case& c : atTop) {
    panel->calls.clear();
    // True says that the command was dealt with, even if there was nothing to scroll: a slider at
    // 101 lies outside 0 .. 100 and is swallowed without a call, while 100 still reaches the
    // handler.
    EXPECT_EQ(c.handled, panel->onVScroll(c.command, c.position)) << c.command;
    EXPECT_EQ(std::string(c.call), panel->calls.empty() ? std::string() : panel->calls[0]) << c.command;
  }
  // At the end, down is nothing to do and up calls the handler, whose
  // answer is the result.
  panel->getVScrollBar()->setScrollPos(100);
  // With handlers answering false, a true result must come from the window itself, as for the two
  // down commands at the end.
  panel->answer = false;
  panel->calls.clear();
  EXPECT_TRUE(panel->onVScroll(SB_LINEDOWN, 0));
  EXPECT_TRUE(panel->onVScroll(SB_PAGEDOWN, 0));
  EXPECT_FALSE(panel->onVScroll(SB_LINEUP, 0));
  EXPECT_EQ(std::vector<std::string>{"vLineUp"}, panel->calls);
  // An empty range takes no slider command.
  panel->getHScrollBar()->setScrollValues(0, 0, 0);
  panel->calls.clear();
  // Position 0 would lie within 0 .. 0, but an empty range calls no handler at all.
  EXPECT_TRUE(panel->onHScroll(SB_SLIDERTRACK, 0));
  EXPECT_TRUE(panel->calls.empty());
}

TEST_F(GDecoratedWindowTest, TheBarsMessagesReachTheHandlersInTheProgramRange)
{
  // The range is larger than the 16 bits a scroll message has for its position, so the bar works
  // on a scale of its own and the position is converted back.
  panel->getVScrollBar()->setScrollValues(0, 100000, 0);
  // The bar stands at 5, above its start, so a line up has somewhere to go.
  panel->getHScrollBar()->setScrollValues(5, 50, 0);
  // The bars tell their owner, the container.
  GContainerWindow& container = *panel->getContainer();
  (void)container.sendMessage(WM_VSCROLL, 0, MPFROM2SHORT(16384, SB_SLIDERTRACK));
  (void)container.sendMessage(WM_HSCROLL, 0, MPFROM2SHORT(0, SB_LINEUP));
  // 16384 of 32767 steps over a range of 100000 is 50001.5, cut to 50001.
  EXPECT_EQ((std::vector<std::string>{"vSlider 50001", "hLineUp"}), panel->calls);
}

TEST_F(GDecoratedWindowTest, AnEnabledBarIsShownOnlyWhileThereIsSomethingToScroll)
{
  GScrollbar& bar = *panel->getVScrollBar();
  // A bar that is not enabled is never shown by the values.
  panel->setVScrollBarValues(0, 50, 10);
  EXPECT_FALSE(bar.isVisible());

  // Enabling shows the bar at once, since the values set while it was disabled leave something to
  // scroll.
  panel->setVScrollBarVisible(true);
  EXPECT_TRUE(panel->isVScrollBarVisible());
  EXPECT_TRUE(bar.isVisible());
  panel->setVScrollBarValues(0, 0, 0);
  EXPECT_FALSE(bar.isVisible());
  panel->setVScrollBarValues(0, 10, 5);
  EXPECT_TRUE(bar.isVisible());
  // The last argument keeps an enabled bar in view although the range is empty; the range call
  // below comes without it and hides the bar.
  panel->setVScrollBarValues(0, 0, 0, true);
  EXPECT_TRUE(bar.isVisible());
  panel->setVScrollBarRange(0, 0);
  EXPECT_FALSE(bar.isVisible());

  panel->setVScrollBarVisible(false);
  // The range asks for a bar again, but a disabled one stays hidden.
  panel->setVScrollBarValues(0, 10, 5);
  EXPECT_FALSE(bar.isVisible());
}

// An owner whose range needs the bar exactly while the bar is hidden: the
// bar's own room decides whether it is needed.
class BoundaryWindow : public GDecoratedWindow
{
public:
  int sizes = 0;
  explicit BoundaryWindow(GWindow& parent) : GDecoratedWindow("Boundary", "", &parent) {}

protected:
  virtual bool onSize(int width, int height) override
  {
    // Ends the feedback after 50 rounds, so that endless flipping shows as a failed expectation
    // and not as endless recursion.
    if (++sizes > 50)
      return true;
    // A shown bar takes its height from the window, so a window lower than its container means
    // that the bar is there.
    const bool barShown = height < getContainer()->getWindowSize().height;
    // At the full height of 200 the range is 10 and asks for the bar; once the bar takes room the
    // range is 0 and asks for it to go. Followed blindly, each layout would undo the one before.
    setHScrollBarValues(0, barShown ? 0 : 10, width);
    return GDecoratedWindow::onSize(width, height);
  }
};

TEST_F(GDecoratedWindowTest, ABarAtTheBoundarySizeDoesNotFlipForever)
{
  // Its own parent: the container's name is taken in the fixture's.
  GWindow parent("Parent", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y);
  BoundaryWindow w(parent);
  w.setWindowBounds(0, 0, 300, 200);
  w.setHScrollBarVisible(false);
  w.setHScrollBarVisible(true);
  // Counting starts after the bar has been switched off and on, so only the sizes caused by the
  // next call are seen.
  w.sizes = 0;
  w.setHScrollBarValues(0, 0, 300);
  EXPECT_LT(w.sizes, 10);
  w.sizes = 0;
  // The opposite push: the first call asks for no bar, this one asks for it, and both must settle
  // within a few sizes.
  w.setHScrollBarValues(0, 10, 300);
  EXPECT_LT(w.sizes, 10);
  // The bar stays as its last toggle laid it out.
  EXPECT_EQ(w.getHScrollBar()->isVisible(), w.GWindow::getWindowSize().height < 200);
}

TEST_F(GDecoratedWindowTest, TheContainerPlacesTheWindowAndItsBars)
{
  const int vw = GWindow::GetVScrollbarWidth();
  const int hh = GSystem::GetHScrollBarHeight();
  // Bars without thickness would make the bounds with and without them equal and the checks below
  // empty.
  ASSERT_GT(vw, 0);
  ASSERT_GT(hh, 0);
  // Without bars the window fills the container.
  EXPECT_EQ(GRectangle(0, 0, 300, 200), boundsOf(*panel));
  panel->setVScrollBarVisible(true);
  panel->setHScrollBarVisible(true);
  // With y counted from the bottom, the horizontal bar lies at 0 and the window starts above it.
  // For bars of 16 the window is (0, 16, 284, 184), the vertical bar (284, 16, 16, 184) and the
  // horizontal one (0, 0, 284, 16), which leaves a 16 by 16 corner to the container.
  EXPECT_EQ(GRectangle(0, hh, 300 - vw, 200 - hh), boundsOf(*panel));
  EXPECT_EQ(GRectangle(300 - vw, hh, vw, 200 - hh), boundsOf(*panel->getVScrollBar()));
  EXPECT_EQ(GRectangle(0, 0, 300 - vw, hh), boundsOf(*panel->getHScrollBar()));
  // Sizing the window sizes the container, which lays out again.
  panel->setWindowSize(200, 100);
  // 200 by 100 becomes the container's size; the window itself gets what the bars leave.
  EXPECT_EQ(GRectangle(0, 0, 200, 100), boundsOf(*panel->getContainer()));
  EXPECT_EQ(GRectangle(0, hh, 200 - vw, 100 - hh), boundsOf(*panel));
}

TEST_F(GDecoratedWindowTest, ShowingAndEnablingActOnTheContainer)
{
  GContainerWindow& container = *panel->getContainer();
  EXPECT_EQ(GString("Container"), container.getName());
  EXPECT_TRUE(panel->isVisible());
  panel->setVisible(false);
  EXPECT_FALSE(container.isVisible());
  EXPECT_FALSE(panel->isVisible());
  panel->setVisible(true);
  EXPECT_TRUE(WinIsWindowVisible(panel->getHWND()));
  panel->setEnabled(false);
  EXPECT_FALSE(container.isEnabled());
  // Moves the container and keeps its size.
  panel->setWindowPos(10, 20);
  EXPECT_EQ(GRectangle(10, 20, 300, 200), boundsOf(container));
}

TEST_F(GDecoratedWindowTest, DestructionTakesEverySystemWindowCleanly)
{
  // The handles are taken first, because the objects that know them are gone after the reset.
  const HWND window = panel->getHWND();
  const HWND container = panel->getContainer()->getHWND();
  const HWND bar = panel->getVScrollBar()->getHWND();
  (void)WinGetLastError(hab);
  panel.reset();
  // Reading the last error also clears it, and that was done just before the reset, so 0 means
  // that destroying the windows raised none.
  EXPECT_EQ(0u, WinGetLastError(hab));
  for (HWND h : {window, container, bar})
    EXPECT_FALSE(WinIsWindow(hab, h));
  // The handle must no longer lead to the destroyed object either.
  EXPECT_EQ(nullptr, GWindow::GetWindowFromHWND(window));
  EXPECT_EQ(0, top->getChildWindowCount());
}

TEST_F(GDecoratedWindowTest, TheCornerBetweenTwoBarsIsPaintedInTheContainerColour)
{
  // Container and window get different colours, so the pixel tells which of them painted the
  // corner.
  panel->getContainer()->setBackgroundColor(GColor(0x00FF00));
  panel->setBackgroundColor(GColor(0x0000FF));
  panel->setVScrollBarVisible(true);
  panel->setHScrollBarVisible(true);
  top->setVisible(true);
  // The windows must have handled their paint messages before a pixel is read.
  pump();
  const int vw = GWindow::GetVScrollbarWidth();
  const int hh = GSystem::GetHScrollBarHeight();
  HPS hps = WinGetPS(panel->getContainer()->getHWND());
  // The middle of the corner, counted from the bottom left: with bars of 16 this is (292, 8).
  POINTL corner = {300 - vw / 2, hh / 2};
  const LONG color = GpiQueryPel(hps, &corner);
  (void)WinReleasePS(hps);
  EXPECT_EQ(0x00FF00, color);
}

}  // namespace

namespace {

// Two decorated windows side by side under one parent: the first container
// has the name "Container", the second one a name of its own, and each
// window lives, scrolls and is laid out in its own.
TEST_F(GDecoratedWindowTest, TwoUnderOneParentEachHaveTheirOwnContainer)
{
  auto other = std::make_unique<ScrollingWindow>(*top);
  GContainerWindow& first = *panel->getContainer();
  GContainerWindow& second = *other->getContainer();
  ASSERT_NE(&first, &second);
  EXPECT_EQ(GString("Container"), first.getName());
  EXPECT_NE(GString("Container"), second.getName());
  // Children are looked up by name, so two containers called alike could not be told apart here.
  EXPECT_EQ(&first, &top->getChildWindow("Container"));
  EXPECT_EQ(&second, &top->getChildWindow(second.getName()));
  EXPECT_EQ(&second, other->getParentWindow());

  // Only the second container may move or shrink; the first keeps its 300 by 200.
  other->setWindowBounds(0, 0, 100, 50);
  EXPECT_EQ(GRectangle(0, 0, 300, 200), boundsOf(first));
  EXPECT_EQ(GRectangle(0, 0, 100, 50), boundsOf(second));
  other->getVScrollBar()->setScrollValues(0, 100, 10);
  (void)second.sendMessage(WM_VSCROLL, 0, MPFROM2SHORT(0, SB_LINEDOWN));
  // The message went to the second container, so only the window inside it may scroll.
  EXPECT_EQ(std::vector<std::string>{"vLineDown"}, other->calls);
  EXPECT_TRUE(panel->calls.empty());

  // The name is free again once the first has gone.
  panel.reset();
  other.reset();
  EXPECT_EQ(0, top->getChildWindowCount());
  ScrollingWindow third(*top);
  EXPECT_EQ(GString("Container"), third.getContainer()->getName());
}

}  // namespace
