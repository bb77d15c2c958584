/*
 * Checks how a frame window places its menu bar, tool bar, key bar and status bar, and how
 * commands, hints and texts pass through them. The menu bar hangs on the system frame and shrinks
 * the client window itself; the other three lie inside the client window and shrink only the
 * rectangle that getClientRect returns. Expected rectangles are built from the bars' own heights,
 * with y growing upwards from the bottom edge. An auto-layout client window stands in for the
 * content, so its bounds show whether a change of visibility was followed by a layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/gui/FrameFixture.h"
#include "quor/gui/GKeyBar.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/GToolbarElement.h"
#include "quor/gui/GToolbar.h"
#include "quor/util/GSectionBag.h"

namespace {

using GFrameWindowBarsTest = frametest::FrameTest;

TEST_F(GFrameWindowBarsTest, TheMenuBarLivesInTheSystemFrame)
{
  // Read before the menu bar exists, because the later comparison needs the height the client had
  // without it.
  const int clientHeight = frame->getWindowSize().height;
  frame->setMenubar("Bar", false, true);
  ASSERT_NE(nullptr, frame->getMenubar());
  const HWND menu = frame->getMenubar()->getTheWindow().getHWND();
  EXPECT_EQ(menu, systemMenu());
  EXPECT_EQ(frame->getFrameHandle(), WinQueryWindow(menu, QW_OWNER));
  // The frame made room for it.
  EXPECT_LT(frame->getWindowSize().height, clientHeight);

  // An unknown ID leaves the menu bar; another replaces it as a whole.
  frame->setMenubar("NoSuchMenu", false, true);
  // The same handle proves that the failed lookup neither destroyed nor rebuilt the menu that was
  // there.
  EXPECT_EQ(menu, systemMenu());
  frame->setMenubar("Other", false, true);
  ASSERT_NE(nullptr, frame->getMenubar());
  EXPECT_NE(menu, systemMenu());
  // A new handle alone could also mean that the old menu was merely detached, so its destruction
  // is checked separately.
  EXPECT_FALSE(WinIsWindow(hab, menu));
  EXPECT_EQ(frame->getMenubar()->getTheWindow().getHWND(), systemMenu());

  frame->removeMenubar();
  EXPECT_EQ(nullptr, frame->getMenubar());
  EXPECT_EQ(NULLHANDLE, systemMenu());
}

TEST_F(GFrameWindowBarsTest, RemovingTheMenuBarDeletesItAlsoWhenTheFrameLostItsWindow)
{
  frame->setMenubar("Bar", false, true);
  const HWND menu = systemMenu();
  ASSERT_NE(NULLHANDLE, menu);
  // Under HWND_OBJECT the menu is no longer a child of the system frame, so a removal that looked
  // for it there would not find it and would leave the window behind.
  ASSERT_TRUE(WinSetParent(menu, HWND_OBJECT, FALSE));
  frame->removeMenubar();
  EXPECT_EQ(nullptr, frame->getMenubar());
  EXPECT_FALSE(WinIsWindow(hab, menu));
}

TEST_F(GFrameWindowBarsTest, MenuCommandsStatesAndHintsGoThroughTheMenuBar)
{
  frame->setMenubar("Bar", false, true);
  GMenu& bar = *frame->getMenubar();
  const int copy = bar.getCommandMapID("cmdCopy");
  const int cut = bar.getCommandMapID("cmdCut");
  // The messages below carry these numbers in place of the command names, so the test stops here
  // if a name has no positive ID.
  ASSERT_GT(copy, 0);
  ASSERT_GT(cut, 0);
  (void)frame->sendMessage(WM_COMMAND, MPFROMSHORT(copy), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  (void)frame->sendMessage(WM_COMMAND, MPFROMSHORT(cut), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  // An ID without an entry is nobody's command.
  (void)frame->sendMessage(WM_COMMAND, MPFROMSHORT(0x7F00), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  // The unknown ID leaves no trace at all, not even an empty name, and the order is the order of
  // sending.
  EXPECT_EQ((std::vector<std::string>{"cmdCopy", "cmdCut"}), frame->ran);

  frame->setCommandEnableState("cmdCut", false);
  // The state is read from the system's menu control by numeric ID, so this covers the way from
  // the command name down to the item.
  EXPECT_TRUE(itemDisabled(systemMenu(), cut));
  frame->setCommandEnableState("cmdCut", true);
  EXPECT_FALSE(itemDisabled(systemMenu(), cut));

  (void)frame->sendMessage(WM_MENUSELECT, MPFROM2SHORT(copy, FALSE), MPFROMHWND(systemMenu()));
  (void)frame->sendMessage(WM_MENUSELECT, MPFROM2SHORT(0x7F00, FALSE), MPFROMHWND(systemMenu()));
  // Unlike a command, the selection of an unknown item is passed on, as an empty name.
  EXPECT_EQ((std::vector<std::string>{"cmdCopy", ""}), frame->hints);
}

TEST_F(GFrameWindowBarsTest, MenuBarModeOpensAtTheCommandsItem)
{
  frame->setMenubar("Bar", false, true);
  const int file = frame->getMenubar()->getCommandMapID("FileMenu");
  ASSERT_GT(file, 0);
  frame->startMenubarMode("NoSuchCommand");
  // The result holds the ID as an unsigned 16-bit value, so it is cast to SHORT before the
  // comparison with the negative MIT_NONE. FALSE asks for the selection in the bar itself and
  // leaves submenus out.
  EXPECT_EQ(MIT_NONE, SHORT(SHORT1FROMMR(WinSendMsg(systemMenu(), MM_QUERYSELITEMID, MPFROMSHORT(FALSE), 0))));
  frame->startMenubarMode("FileMenu");
  EXPECT_EQ(file, SHORT1FROMMR(WinSendMsg(systemMenu(), MM_QUERYSELITEMID, MPFROMSHORT(FALSE), 0)));
  (void)WinSendMsg(systemMenu(), MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0);
}

TEST_F(GFrameWindowBarsTest, TheToolBarTakesTheTopOfTheClientArea)
{
  GWindow client("Client", "", frame.get());
  // From here on the frame sizes this window, and the checks on it below work without a call of
  // layout().
  frame->setAutoLayoutClientWin(&client);
  const GDimension size = frame->getWindowSize();
  frame->setToolbarVisible(false);  // nothing without a tool bar
  EXPECT_FALSE(frame->isToolbarVisible());
  frame->setToolbar("Tools", "ToolBar");
  ASSERT_NE(nullptr, frame->getToolbar());
  EXPECT_EQ(GString("ToolBar"), frame->getToolbar()->getName());
  frame->setToolbarVisible(true);
  EXPECT_TRUE(frame->isToolbarVisible());
  const int h = frame->getToolbar()->getPreferredHeight();
  // With a height of 0 the rectangles below would also match a frame that gave the bar no room.
  ASSERT_GT(h, 0);
  // The bar's lower edge is its position: in a client 400 high, a bar of 30 sits at y 370 and
  // leaves the rows 0 to 369 to the client.
  EXPECT_EQ(GPoint(0, size.height - h), frame->getToolbar()->getWindowPos());
  EXPECT_EQ(GDimension(size.width, h), frame->getToolbar()->getWindowSize());
  EXPECT_EQ(GRectangle(0, 0, size.width, size.height - h), frame->getClientRect());
  EXPECT_EQ(GDimension(size.width, size.height - h), client.getWindowSize());
  // A hidden bar keeps its bounds with height 0 and gives the room back.
  frame->setToolbarVisible(false);
  EXPECT_FALSE(frame->isToolbarVisible());
  EXPECT_EQ(0, frame->getToolbar()->getWindowSize().height);
  EXPECT_EQ(GRectangle(0, 0, size.width, size.height), frame->getClientRect());
}

TEST_F(GFrameWindowBarsTest, TheKeyBarTakesTheBottomAndAHiddenOneGivesItsRoomBack)
{
  GWindow client("Client", "", frame.get());
  frame->setAutoLayoutClientWin(&client);
  frame->setToolbar("Tools", "ToolBar");
  frame->setToolbarVisible(true);
  // The height can be asked for before there is a key bar; it is 0 then, as it is later for a
  // hidden one.
  EXPECT_EQ(0, frame->getKeybarHeight());
  EXPECT_FALSE(frame->isKeybarVisible());
  // Unlike the tool bar, which needs setToolbar first, the key bar is created by showing it.
  frame->setKeybarVisible(true);
  ASSERT_NE(nullptr, frame->getKeybar());
  EXPECT_EQ(GString("KeyBar"), frame->getKeybar()->getName());
  EXPECT_TRUE(frame->isKeybarVisible());
  const GDimension size = frame->getWindowSize();
  const int th = frame->getToolbar()->getPreferredHeight();
  const int kh = frame->getKeybarHeight();
  ASSERT_GT(kh, 0);
  EXPECT_EQ(GPoint(0, 0), frame->getKeybar()->getWindowPos());
  EXPECT_EQ(GDimension(size.width, kh), frame->getKeybar()->getWindowSize());
  // The client starts on top of the key bar and loses both heights: with 400 in all, a tool bar of
  // 30 and a key bar of 20, it starts at y 20 and is 350 high.
  EXPECT_EQ(GRectangle(0, kh, size.width, size.height - th - kh), frame->getClientRect());
  EXPECT_EQ(GPoint(0, kh), client.getWindowPos());

  GKeyBar* bar = frame->getKeybar();
  frame->setKeybarVisible(false);
  // Hiding keeps the object, so a pointer to the bar stays good across a change of visibility.
  EXPECT_EQ(bar, frame->getKeybar());
  EXPECT_EQ(0, frame->getKeybarHeight());
  EXPECT_EQ(0, bar->getWindowSize().height);
  EXPECT_EQ(GRectangle(0, 0, size.width, size.height - th), frame->getClientRect());
}

TEST_F(GFrameWindowBarsTest, ToolBarClientKeyBarAndStatusBarStackFromTopToBottom)
{
  GWindow client("Client", "", frame.get());
  frame->setAutoLayoutClientWin(&client);
  frame->setToolbar("Tools", "ToolBar");
  frame->setToolbarVisible(true);
  frame->setKeybarVisible(true);
  EXPECT_FALSE(frame->isStatusbarVisible());
  frame->setStatusbarVisible(true);
  ASSERT_NE(nullptr, frame->getStatusbar());
  EXPECT_EQ(GString("StatusBar"), frame->getStatusbar()->getName());
  EXPECT_TRUE(frame->isStatusbarVisible());
  // The order is top, left, bottom, right. The four values differ, so two sides mixed up would
  // show in the rectangles below.
  frame->setInsets(GInsets(2, 3, 4, 5));
  frame->layout();
  const GDimension size = frame->getWindowSize();
  const int w = size.width - 3 - 5;
  const int th = frame->getToolbar()->getPreferredHeight();
  const int sh = frame->getStatusbar()->getPreferredHeight();
  const int kh = frame->getKeybarHeight();
  ASSERT_GT(sh, 0);
  struct Placed {
    const char* name;
    GWindow* window;
    GRectangle bounds;
  };
  // Counted from the bottom: inset, status bar, key bar, client, tool bar, inset. With a height of
  // 400, th 30, sh 20 and kh 25, the status bar starts at 4, the key bar at 24, the client at 49
  // with a height of 319, and the tool bar at 368, which ends at 398 and leaves the top inset of
  // 2.
  const Placed placed[] = {
      {"tool bar", frame->getToolbar(), GRectangle(3, size.height - 2 - th, w, th)},
      {"status bar", frame->getStatusbar(), GRectangle(3, 4, w, sh)},
      {"key bar", frame->getKeybar(), GRectangle(3, 4 + sh, w, kh)},
      {"client", &client, GRectangle(3, 4 + sh + kh, w, size.height - 2 - 4 - th - sh - kh)},
  };
  for (const Placed& p : placed) {
    const GPoint at = p.window->getWindowPos();
    const GDimension d = p.window->getWindowSize();
    EXPECT_EQ(p.bounds, GRectangle(at.x, at.y, d.width, d.height)) << p.name;
  }
  // Index 3 is the client's row, so the order of the table matters here.
  EXPECT_EQ(placed[3].bounds, frame->getClientRect());

  // A hidden key bar gives the client the room down to the status bar.
  frame->setKeybarVisible(false);
  EXPECT_EQ(GRectangle(3, 4 + sh, w, size.height - 2 - 4 - th - sh), frame->getClientRect());
  frame->setStatusbarVisible(false);
  EXPECT_FALSE(frame->isStatusbarVisible());
  EXPECT_EQ(GRectangle(3, 4, w, size.height - 2 - 4 - th), frame->getClientRect());
}

TEST_F(GFrameWindowBarsTest, SavedStatusTextsComeBackInReverseOrder)
{
  // Without a status bar nothing is saved.
  frame->pushStatusbarText("lost");
  frame->setStatusbarVisible(true);
  // Setting a text replaces the current one without saving it, while a push saves the current one
  // first. After the two pushes below, "main" and "copying" are saved and "reading" is shown.
  frame->setStatusbarText("main");
  frame->pushStatusbarText("copying");
  frame->pushStatusbarText("reading");
  EXPECT_EQ(GString("reading"), frame->getStatusbar()->getMainText());
  frame->popStatusbarText();
  EXPECT_EQ(GString("copying"), frame->getStatusbar()->getMainText());
  frame->popStatusbarText();
  EXPECT_EQ(GString("main"), frame->getStatusbar()->getMainText());
  // An empty stack clears the text.
  frame->popStatusbarText();
  EXPECT_EQ(GString(""), frame->getStatusbar()->getMainText());
  frame->setStatusbarHint("a hint");
  EXPECT_EQ(GString("a hint"), frame->getStatusbar()->getHintText());
}

TEST_F(GFrameWindowBarsTest, TheProfileKeepsTheBarsVisibility)
{
  frame->setToolbar("Tools", "ToolBar");
  frame->setToolbarVisible(true);
  frame->setStatusbarVisible(true);
  // With automatic storing on, queryProfile would also restore the position and show the frame;
  // here only the bars are to change.
  frame->setAutoStoreWindowPos(false);
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  ini.putString("Main.StatusBar", "Visible", "0");
  ini.putString("Main.ToolBar", "Visible", "0");
  // Each bar reads a section named after the frame's section and its own name, such as
  // "Main.ToolBar". Both bars are visible at this point, so the stored "0" has to override the
  // current state.
  frame->queryProfile("Main");
  EXPECT_FALSE(frame->isStatusbarVisible());
  EXPECT_FALSE(frame->isToolbarVisible());
  // The layout took the tool bar's flag into account.
  EXPECT_EQ(0, frame->getToolbar()->getWindowSize().height);
}

}  // namespace
