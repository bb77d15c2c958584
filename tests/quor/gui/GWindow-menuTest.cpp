/*
 * Takes a window's popup menu through being set by ID or by resource, replaced, removed, told of
 * command states and destroyed while open. Each test first compiles the same menu script, then
 * works on the fixture's owner window. Results are read from the library's objects and from the
 * system through window handles and messages. Commands that run are recorded in menutest::ran, and
 * hints in owner->hints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/gui/MenuFixture.h"

namespace {

using menutest::MenuTest;

class GWindowMenuTest : public MenuTest
{
protected:
  // A panel inside the owner with no menu of its own.
  std::unique_ptr<GWindow> panel()
  {
    return std::make_unique<GWindow>("Panel", "", owner.get(), owner.get(), GWindowClass::GENERIC, WS_VISIBLE,
                                     GWindow::OPT_NATIVE_Y);
  }
};

// Item 0 of TestCtxMenu is cmdOpen and item 1 is the More submenu, whose item 0 is cmdCut. The
// tests reach the items by these positions, so the order matters.
const char* const Script = "TestCtxMenu = menu(item(id=cmdOpen text=\"Open\" userdata1=\"here\")\n"
                           "  popup(text=\"More\") (item(id=cmdCut text=\"Cut\")))\n"
                           "TestOtherMenu = menu(item(id=cmdCopy text=\"Copy\"))\n";

TEST_F(GWindowMenuTest, APopupMenuIsReplacedByIDKeptForAnUnknownIDAndRemovedByNull)
{
  compile(Script);
  owner->setVisiblePopupMenu(true, 5, 5);  // no menu yet: nothing happens
  EXPECT_FALSE(owner->isVisiblePopupMenu());
  owner->setPopupMenu("TestCtxMenu", false);
  GMenu* first = owner->getPopupMenu();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(GString("PopupMenu"), first->getTheWindow().getName());
  EXPECT_FALSE(first->isMenubar());
  // Only the handle is kept for the later check, because the system can still be asked about it
  // after the menu object has been replaced.
  const HWND firstWindow = first->getTheWindow().getHWND();
  owner->setPopupMenu("NoSuchMenu", false);
  EXPECT_EQ(first, owner->getPopupMenu());
  owner->setPopupMenu("TestOtherMenu", true);
  ASSERT_NE(nullptr, owner->getPopupMenu());
  EXPECT_TRUE(owner->getPopupMenu()->isUseFancyMenus());
  EXPECT_EQ(GString("cmdCopy"), owner->getPopupMenu()->getItem(0).getIDString());
  EXPECT_FALSE(WinIsWindow(hab, firstWindow));
  // The cast makes this a null resource pointer and so selects the resource form of the call, not
  // the one that takes an ID.
  owner->setPopupMenu(static_cast<const GMenuResource*>(nullptr), false);
  EXPECT_EQ(nullptr, owner->getPopupMenu());
}

TEST_F(GWindowMenuTest, ChosenItemsRunTheirCommandsAndSelectionGivesTheirHints)
{
  compile(Script);
  owner->setPopupMenu(resource("TestCtxMenu"), true);
  GMenu& menu = *owner->getPopupMenu();
  const int open = menu.getItem(0).getID();
  // The messages below carry these numeric IDs, not the command names, so they are read back from
  // the built items.
  const int cut = menu.getItem(1).getSubmenu()->getItem(0).getID();
  auto inner = panel();
  (void)WinSendMsg(owner->getHWND(), WM_COMMAND, MPFROMSHORT(USHORT(open)), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  (void)WinSendMsg(owner->getHWND(), WM_COMMAND, MPFROMSHORT(USHORT(cut)), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  // The text after the colon is the item's userdata1; cmdCut has none and is recorded by name
  // alone. It also shows that an item inside a submenu is found.
  EXPECT_EQ((std::vector<std::string>{"cmdOpen:here", "cmdCut"}), menutest::ran);
  // A window without a menu passes the selection on to its parent's.
  (void)WinSendMsg(inner->getHWND(), WM_MENUSELECT, MPFROM2SHORT(USHORT(cut), FALSE), 0);
  (void)WinSendMsg(owner->getHWND(), WM_MENUSELECT, MPFROM2SHORT(USHORT(open), FALSE), 0);
  EXPECT_EQ((std::vector<std::string>{"cmdCut", "cmdOpen"}), owner->hints);
}

TEST_F(GWindowMenuTest, CommandStatesOfAWindowReachItsPopupMenu)
{
  compile(Script);
  owner->setCommandEnableState("cmdCut", false);  // no menu yet
  owner->setPopupMenu(resource("TestCtxMenu"), false);
  const GMenuPopup& more = *owner->getPopupMenu()->getItem(1).getSubmenu();
  // Repeated now that a menu exists, so the test does not depend on the earlier call being
  // remembered.
  owner->setCommandEnableState("cmdCut", false);
  owner->setCommandToggleState("cmdCut", true);
  const USHORT cut = USHORT(more.getItem(0).getID());
  // Both bits must come back, so the toggle may not undo the disabling. FALSE limits the query to
  // this menu's own items, which is why the submenu's window is asked.
  EXPECT_EQ(MIA_DISABLED | MIA_CHECKED,
            SHORT1FROMMR(WinSendMsg(more.getTheWindow().getHWND(), MM_QUERYITEMATTR, MPFROM2SHORT(cut, FALSE),
                                    MPFROMSHORT(MIA_DISABLED | MIA_CHECKED))));
}

TEST_F(GWindowMenuTest, AWindowWithAnOpenPopupMenuDiesCleanly)
{
  compile(Script);
  owner->setPopupMenu(resource("TestCtxMenu"), true);
  owner->setVisiblePopupMenu(true, 10, 10);
  pump();
  // Without this check the test could pass with a menu that never opened.
  ASSERT_TRUE(owner->isVisiblePopupMenu());
  const HWND menu = owner->getPopupMenu()->getTheWindow().getHWND();
  owner.reset();
  pump();
  EXPECT_FALSE(WinIsWindow(hab, menu));
}

}  // namespace
