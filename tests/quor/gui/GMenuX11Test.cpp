// A menu bar built from a resource script in a frame on a real X server:
// Alt and a letter open a pull-down, so does a click, the owner-drawn items
// show their key texts, and the chosen item runs its command.
//
// The layer keeps one display for the whole process, so the scenario runs in
// a process of its own under a fresh Xvfb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"
#include "support/X11Scenario.h"
#include "support/XPeer.h"

namespace {

constexpr const char* ScenarioVariable = "TARVO_MENU_X11_SCENARIO";

std::vector<std::string> ran;

// A frame window whose menu bar runs cmdOpen and cmdCut.
class MenuFrame : public GFrameWindow
{
  GMenuCommandBag<MenuFrame> commands;

public:
  MenuFrame() : GFrameWindow("MenuFrame", "Menu Frame") {}
  void cmdOpen(GAbstractCommand*) { ran.push_back("cmdOpen"); }
  void cmdCut(GAbstractCommand*) { ran.push_back("cmdCut"); }
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override
  {
    if (commands.isEmpty()) {
      commands.addCommand("cmdOpen", &MenuFrame::cmdOpen);
      commands.addCommand("cmdCut", &MenuFrame::cmdCut);
    }
    return commands.executeCommand(this, cmd);
  }
};

const char* const Script = "Keys = acceltable(cmdOpen(key=VK_F3) cmdCopy(key=C control))\n"
                           "Bar = menu(\n"
                           "  popup(id=FileMenu text=\"File\") (\n"
                           "    item(id=cmdOpen text=\"Open\")\n"
                           "    item(id=cmdCopy text=\"Copy\"))\n"
                           "  popup(id=EditMenu text=\"Edit\") (item(id=cmdCut text=\"Cut\")))\n";

// The screen point, top-down as X has it, of a point of a window.
POINTL OnScreen(HWND hwnd, LONG x, LONG y)
{
  POINTL p{x, y};
  (void)WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return POINTL{p.x, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - p.y};
}

RECTL ItemRect(const GMenuPopup& level, int index)
{
  RECTL r = {0, 0, 0, 0};
  (void)WinSendMsg(level.getTheWindow().getHWND(), MM_QUERYITEMRECT,
                   MPFROM2SHORT(USHORT(level.getItem(index).getID()), FALSE), MPFROMP(&r));
  return r;
}

void Click(HWND hwnd, const RECTL& r)
{
  const POINTL p = OnScreen(hwnd, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
  ASSERT_EQ(0, support::run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"}));
}

// A pel of a window as the X server shows it.
LONG PelOnScreen(::Display* peer, HWND hwnd, LONG x, LONG y)
{
  const POINTL p = OnScreen(hwnd, x, y);
  return LONG(support::pixelAt(peer, DefaultRootWindow(peer), p.x, p.y));
}

// Pels of the given colour in the right half of an item: its key text.
int PelsInKeyColumn(::Display* peer, HWND hwnd, const RECTL& r, LONG color)
{
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; y++)
    for (LONG x = (r.xLeft + r.xRight) / 2; x < r.xRight; x++)
      n += PelOnScreen(peer, hwnd, x, y) == color ? 1 : 0;
  return n;
}

TEST(GMenuX11Test, MenuBarOpensByAltLetterAndByClickAndRunsTheChosenCommand)
{
  if (!support::inScenario(ScenarioVariable)) {
    support::runScenario(ScenarioVariable, "GMenuX11Test.MenuBarOpensByAltLetterAndByClickAndRunsTheChosenCommand",
                         {"xdotool"});
    return;
  }
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(0u, hmq);
  ASSERT_STREQ("x11", LxQueryDisplayName());
  {
    guitest::GuiProgram program;
    guitest::LendResources(Script);
    auto frame = std::make_unique<MenuFrame>();
    frame->setAccelTable("Keys");
    frame->setMenubar("Bar", true, true);
    ASSERT_NE(nullptr, frame->getMenubar());
    const GMenu* bar = frame->getMenubar();
    const HWND barHwnd = bar->getTheWindow().getHWND();
    EXPECT_EQ(barHwnd, WinWindowFromID(frame->getFrameHandle(), FID_MENU));
    frame->setWindowBounds(100, 200, 400, 300);
    frame->setVisible(true);
    frame->setActive();
    frame->grabFocus(true);
    ASSERT_EQ(0, support::run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Menu Frame"}));
    support::pumpMessages(hab, 300);

    const GMenuPopup& file = *bar->getItem(0).getSubmenu();
    const GMenuPopup& edit = *bar->getItem(1).getSubmenu();
    const HWND fileHwnd = file.getTheWindow().getHWND();
    EXPECT_EQ(std::string("~File"), std::string(bar->getItem(0).getMenuText().cstring()));

    // Alt and F open the File pull-down, drawn by the library.
    ASSERT_EQ(0, support::run({"xdotool", "key", "alt+f"}));
    ASSERT_TRUE(support::pumpUntil(hab, [&] { return WinIsWindowVisible(fileHwnd) != FALSE; }));
    support::pumpMessages(hab, 200);
    const RECTL open = ItemRect(file, 0);
    ::Display* peer = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, peer);
    EXPECT_GT(PelsInKeyColumn(peer, fileHwnd, open, 0x7F7F7F), 0) << "the key text F3";
    EXPECT_EQ(0x7F7F7F, PelOnScreen(peer, fileHwnd, 0, (open.yBottom + open.yTop) / 2)) << "the raised frame";
    XCloseDisplay(peer);
    // Its mnemonic runs Open.
    ASSERT_EQ(0, support::run({"xdotool", "key", "o"}));
    ASSERT_TRUE(support::pumpUntil(hab, [&] { return !ran.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"cmdOpen"}, ran);
    EXPECT_FALSE(WinIsWindowVisible(fileHwnd));

    // A click on Edit opens its pull-down, a click on Cut runs it.
    Click(barHwnd, ItemRect(*bar, 1));
    const HWND editHwnd = edit.getTheWindow().getHWND();
    ASSERT_TRUE(support::pumpUntil(hab, [&] { return WinIsWindowVisible(editHwnd) != FALSE; }));
    support::pumpMessages(hab, 200);
    Click(editHwnd, ItemRect(edit, 0));
    ASSERT_TRUE(support::pumpUntil(hab, [&] { return ran.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"cmdOpen", "cmdCut"}), ran);
    EXPECT_FALSE(WinIsWindowVisible(editHwnd));

    frame.reset();
  }
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace
