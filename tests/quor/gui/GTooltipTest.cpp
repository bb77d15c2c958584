// The shared tooltip window: its settings, and on a real X server an
// override-redirect window above a tool bar that stands at the bottom of
// the screen.
#include "quor/gui/GTooltip.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "quor/gui/GToolbarButton.h"
#include "quor/gui/ToolbarFixture.h"
#include "support/X11Scenario.h"
#include "support/XPeer.h"
#include "support/XvfbServer.h"

namespace {

class GTooltipTest : public guitest::ToolbarTest
{};

TEST_F(GTooltipTest, TheWindowIsAHiddenTopLevelWindowOfItsOwnMadeOnFirstNeed)
{
  open();
  GToolbarButton* b = bar->addButton(
      new GToolbarButton("B", GString::Empty, *bar, "tipCmd", "Label", GString::Empty, GString::Empty), true);
  bar->layout();
  GTooltip::Hide();
  enter(*b, 3, 3);
  GWindow* tip = GTooltip::GetWindow();
  ASSERT_NE(nullptr, tip);
  EXPECT_EQ("Tooltip", std::string(tip->getName().cstring()));
  EXPECT_EQ(nullptr, tip->getParentWindow());
  EXPECT_EQ(bar.get(), tip->getOwnerWindow());
  EXPECT_EQ(GColor(255, 255, 180), tip->getBackgroundColor());
  EXPECT_EQ(GColor::BLACK, tip->getForegroundColor());
  EXPECT_EQ("9.WarpSans", std::string(tip->getFontNameSize().cstring()));
  EXPECT_EQ(GInsets(1, 1, 1, 1), tip->getInsets());
  EXPECT_TRUE(tip->isVisible());
  pump();
  // A black line round the pale yellow.
  const GDimension size = tip->getWindowSize();
  EXPECT_EQ(0x000000, LxQueryPresentedPel(tip->getHWND(), 0, 0));
  EXPECT_EQ(0x000000, LxQueryPresentedPel(tip->getHWND(), size.width - 1, size.height - 1));
  EXPECT_EQ(0xFFFFB4, LxQueryPresentedPel(tip->getHWND(), 2, 2));
  // Hidden, it stays and serves the next button.
  GTooltip::Hide();
  EXPECT_FALSE(tip->isVisible());
  EXPECT_EQ(tip, GTooltip::GetWindow());
}

// On a real X server, in a process of its own.
constexpr const char* ScenarioVariable = "TARVO_X11_TOOLTIP_SCENARIO";

TEST(GTooltipX11Test, ATooltipOverABarAtTheBottomOfTheScreenOpensAboveItOnTop)
{
  if (!support::inScenario(ScenarioVariable)) {
    support::runScenario(ScenarioVariable, "GTooltipX11Test.*", {"xdotool"});
    return;
  }
  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  ASSERT_NE(hmq, 0u);
  ASSERT_STREQ("x11", LxQueryDisplayName());
  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, peer);
  {
    guitest::GuiProgram program;
    const int screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The window's bottom edge is the screen's, and the bar fills it.
    auto top = std::make_unique<guitest::RecordingTop>();
    top->setText("Tool bar at the bottom");
    top->setWindowBounds(40, 0, 300, 40);
    auto bar = std::make_unique<GToolbar>("Bar", GString::Empty, *top, GString::Empty);
    bar->setWindowBounds(0, 0, 300, 40);
    GToolbarButton* b = bar->addButton(
        new GToolbarButton("B", GString::Empty, *bar, "x11Cmd", "Tip text", GString::Empty, GString::Empty), true);
    bar->layout();
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, top->getHWND()));
    ::Window barWindow = 0;
    ASSERT_TRUE(support::pumpUntil(hab, [&] {
      XWindowAttributes a{};
      barWindow = support::windowNamed(peer, DefaultRootWindow(peer), "Tool bar at the bottom");
      return barWindow != 0 && XGetWindowAttributes(peer, barWindow, &a) && a.map_state == IsViewable &&
             top->isActive();
    }));

    // The pointer onto the button, as a user moves it there, twice so that
    // a move inside the button surely arrives.
    POINTL p{b->getWindowSize().width / 2, b->getWindowSize().height / 2};
    ASSERT_TRUE(WinMapWindowPoints(b->getHWND(), HWND_DESKTOP, &p, 1));
    const int xTop = screenHeight - 1 - p.y;
    ASSERT_EQ(0, support::run({"xdotool", "mousemove", std::to_string(p.x - 1), std::to_string(xTop)}));
    ASSERT_EQ(0, support::run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(xTop)}));
    ::Window tipWindow = 0;
    XWindowAttributes tip{};
    ASSERT_TRUE(support::pumpUntil(hab, [&] {
      tipWindow = support::windowNamed(peer, DefaultRootWindow(peer), "Tip text");
      return tipWindow != 0 && XGetWindowAttributes(peer, tipWindow, &tip) && tip.map_state == IsViewable;
    }));
    EXPECT_TRUE(tip.override_redirect);
    EXPECT_EQ(GTooltip::GetWindow()->getWindowSize().height, tip.height);

    // Above the bar on the screen: its bottom edge, top-down, at the bar's top.
    XWindowAttributes barAttrs{};
    ASSERT_TRUE(XGetWindowAttributes(peer, barWindow, &barAttrs));
    ::Window child = 0;
    int barX = 0, barY = 0, tipX = 0, tipY = 0;
    ASSERT_TRUE(XTranslateCoordinates(peer, barWindow, DefaultRootWindow(peer), 0, 0, &barX, &barY, &child));
    ASSERT_TRUE(XTranslateCoordinates(peer, tipWindow, DefaultRootWindow(peer), 0, 0, &tipX, &tipY, &child));
    EXPECT_EQ(screenHeight, barY + barAttrs.height);
    EXPECT_EQ(barY, tipY + tip.height);
    POINTL buttonLeft{0, 0};
    ASSERT_TRUE(WinMapWindowPoints(b->getHWND(), HWND_DESKTOP, &buttonLeft, 1));
    EXPECT_EQ(buttonLeft.x, tipX);

    // Stacked above the bar's window: later among the root's children.
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &kids, &n));
    int barIndex = -1, tipIndex = -1;
    for (unsigned i = 0; i < n; i++) {
      if (kids[i] == barWindow)
        barIndex = int(i);
      if (kids[i] == tipWindow)
        tipIndex = int(i);
    }
    if (kids != nullptr)
      XFree(kids);
    EXPECT_GE(barIndex, 0);
    EXPECT_GT(tipIndex, barIndex);

    // Leaving the bar takes the tooltip away.
    ASSERT_EQ(0, support::run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(xTop - 200)}));
    EXPECT_TRUE(support::pumpUntil(hab, [&] {
      XWindowAttributes a{};
      return XGetWindowAttributes(peer, tipWindow, &a) && a.map_state != IsViewable;
    }));
    bar.reset();
    top.reset();
  }
  XCloseDisplay(peer);
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace
