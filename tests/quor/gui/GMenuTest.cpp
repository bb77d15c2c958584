/*
 * Compiles one small resource script into accelerators and a menu, builds the menu as a bar or a
 * popup, plain or fancy, and compares the window system's own records with the tree of menu
 * objects. The fixture's build() takes the menu name, the fancy switch and the bar switch, in that
 * order. From the top level the tests walk down through getItem() and getSubmenu(), then read
 * styles, texts and handles back with record() and systemText(). What they check is that both
 * sides agree, also after fancy drawing is switched or a command changes state.
 */
#include "quor/gui/GMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/MenuFixture.h"

namespace {

using menutest::MenuTest;

class GMenuTest : public MenuTest
{};

// The tests address items by position, so the order here matters. On the top level 0 is FileMenu,
// 1 is HELPMENU and 2 is HelpMenu; inside File, 0 is Open, 1 the separator and 2 the submenu More,
// whose item 0 is Copy. Only cmdCopy and cmdOpen have keys, which later show up as the key texts
// Ctrl+C and F3.
const char* const Script = "Keys = acceltable(cmdCopy(key=C control) cmdOpen(key=VK_F3))\n"
                           "M = menu(\n"
                           "  popup(id=FileMenu text=\"File\") (\n"
                           "    item(id=cmdOpen text=\"Open\")\n"
                           "    separator()\n"
                           "    popup(id=MoreMenu text=\"More\") (item(id=cmdCopy text=\"Copy\")))\n"
                           "  popup(id=HELPMENU text=\"Help\") (item(id=cmdCut text=\"Cut\"))\n"
                           "  popup(id=HelpMenu text=\"Hints\") (item(id=cmdCut2 text=\"Cut\")))\n";

TEST_F(GMenuTest, OnlyASubmenuWithTheExactIDHELPMENUGoesToTheRightEndOfTheBar)
{
  compile(Script);
  auto menu = build("M", false, true);
  // HelpMenu at index 2 differs from HELPMENU at index 1 in case alone, so a comparison that
  // ignored case would set MIS_HELP on both and fail here.
  EXPECT_EQ(0, record(*menu, 0).afStyle & MIS_HELP);
  EXPECT_NE(0, record(*menu, 1).afStyle & MIS_HELP);
  EXPECT_EQ(0, record(*menu, 2).afStyle & MIS_HELP);
  for (int i = 0; i < 3; i++) {
    const MENUITEM mi = record(*menu, i);
    EXPECT_NE(0, mi.afStyle & MIS_SUBMENU);
    EXPECT_EQ(menu->getItem(i).getSubmenu()->getTheWindow().getHWND(), mi.hwndSubMenu);
  }
}

TEST_F(GMenuTest, FancyMenusDrawEveryLevelButTheBarThemselves)
{
  compile(Script);
  // top and sub are the drawing bits expected on the top level and on the levels below it. In the
  // second row a fancy bar keeps MIS_TEXT for itself while File and More get MIS_OWNERDRAW; in the
  // fourth a fancy popup is owner-drawn from the top down.
  struct Case {
    bool fancy, bar;
    USHORT top, sub;
    bool topPaintsItself;
  } cases[] = {
      {false, true, MIS_TEXT, MIS_TEXT, false},
      {true, true, MIS_TEXT, MIS_OWNERDRAW, false},
      {false, false, MIS_TEXT, MIS_TEXT, false},
      {true, false, MIS_OWNERDRAW, MIS_OWNERDRAW, true},
  };
  for (const Case& c : cases) {
    auto menu = build("M", c.fancy, c.bar);
    const GMenuPopup& file = *menu->getItem(0).getSubmenu();
    const GMenuPopup& more = *file.getItem(2).getSubmenu();
    const std::string what = std::string(c.fancy ? "fancy" : "plain") + (c.bar ? " bar" : " popup");
    EXPECT_EQ(c.top, record(*menu, 0).afStyle & (MIS_TEXT | MIS_OWNERDRAW)) << what;
    EXPECT_EQ(c.sub, record(file, 0).afStyle & (MIS_TEXT | MIS_OWNERDRAW)) << what;
    EXPECT_EQ(c.sub, record(more, 0).afStyle & (MIS_TEXT | MIS_OWNERDRAW)) << what;
    // The whole style is compared without a mask, so a separator must carry neither the text nor
    // the owner-draw bit, even in a fancy menu.
    EXPECT_EQ(MIS_SEPARATOR, record(file, 1).afStyle) << what;
    EXPECT_EQ(c.topPaintsItself, !menu->getTheWindow().hasOption(GWindow::OPT_DEFAULT_PAINT)) << what;
    EXPECT_EQ(c.fancy, !file.getTheWindow().hasOption(GWindow::OPT_DEFAULT_PAINT)) << what;
    if (c.sub == MIS_OWNERDRAW) {
      // An owner-drawn item's record leads back to its menu object through hItem, so the object
      // has to stay at the address it had when the record was filled.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(&file.getItem(0)), record(file, 0).hItem) << what;
    }
    // Every level's window carries FID_MENU, by which the owner knows them.
    EXPECT_EQ(FID_MENU, WinQueryWindowUShort(more.getTheWindow().getHWND(), QWS_ID)) << what;
  }
}

TEST_F(GMenuTest, SwitchingFancyMenusOffAndOnRestoresTextsInEveryLevel)
{
  compile(Script);
  auto menu = build("M", true, true);
  const GMenuPopup& file = *menu->getItem(0).getSubmenu();
  const GMenuPopup& more = *file.getItem(2).getSubmenu();
  menu->setUseFancyMenus(false);
  EXPECT_FALSE(menu->isUseFancyMenus());
  EXPECT_EQ(MIS_TEXT, record(file, 0).afStyle & (MIS_TEXT | MIS_OWNERDRAW));
  // The system text is put together from the script's text, a mnemonic mark and the accelerator:
  // "Open" with VK_F3 becomes "~Open", a tab and "F3".
  EXPECT_EQ("~Open\tF3", systemText(file, 0));
  EXPECT_EQ("~Copy\tCtrl+C", systemText(more, 0));
  EXPECT_EQ(MIS_TEXT | MIS_SUBMENU, record(file, 2).afStyle);
  EXPECT_EQ(MIS_SEPARATOR, record(file, 1).afStyle);
  EXPECT_TRUE(more.getTheWindow().hasOption(GWindow::OPT_DEFAULT_PAINT));
  EXPECT_EQ("~File", systemText(*menu, 0));
  menu->setUseFancyMenus(true);
  EXPECT_EQ(MIS_OWNERDRAW, record(more, 0).afStyle & (MIS_TEXT | MIS_OWNERDRAW));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&more.getItem(0)), record(more, 0).hItem);
  EXPECT_FALSE(more.getTheWindow().hasOption(GWindow::OPT_DEFAULT_PAINT));
  // The bar stays text all the time.
  EXPECT_EQ(MIS_TEXT | MIS_SUBMENU, record(*menu, 0).afStyle);
  // A second switch-off starts from records that have been through text, owner-draw, text and
  // owner-draw again, and the full text must still come back in the deepest level.
  menu->setUseFancyMenus(false);
  EXPECT_EQ("~Copy\tCtrl+C", systemText(more, 0));
}

TEST_F(GMenuTest, CommandStatesReachItemsInEveryLevelAndUnknownCommandsChangeNothing)
{
  compile(Script);
  auto menu = build("M", true, false);
  // Copy sits two levels below the top, while the states are set on the top menu alone.
  const GMenuPopup& more = *menu->getItem(0).getSubmenu()->getItem(2).getSubmenu();
  const HWND top = menu->getTheWindow().getHWND();
  const USHORT copy = USHORT(more.getItem(0).getID());
  // Asks the top window; TRUE in the second half of the first parameter makes the system search
  // the submenus for the ID too.
  auto attr = [&](USHORT mask) {
    return USHORT(SHORT1FROMMR(WinSendMsg(top, MM_QUERYITEMATTR, MPFROM2SHORT(copy, TRUE), MPFROMSHORT(mask))));
  };
  menu->setCommandEnableState("cmdCopy", false);
  EXPECT_EQ(MIA_DISABLED, attr(MIA_DISABLED));
  menu->setCommandToggleState("cmdCopy", true);
  EXPECT_EQ(MIA_CHECKED, attr(MIA_CHECKED));
  // The item is disabled at this point, so a wrong match of either name would enable it and show.
  // "cmdcopy" checks that command names are matched with their case.
  menu->setCommandEnableState("cmdNoSuch", true);
  menu->setCommandEnableState("cmdcopy", true);
  EXPECT_EQ(MIA_DISABLED, attr(MIA_DISABLED));
  menu->setCommandEnableState("cmdCopy", true);
  menu->setCommandToggleState("cmdCopy", false);
  EXPECT_EQ(0, attr(MIA_DISABLED | MIA_CHECKED));
  EXPECT_EQ(copy, menu->getCommandMapID("cmdCopy"));
  EXPECT_EQ(-1, menu->getCommandMapID("cmdNoSuch"));
  EXPECT_EQ(&more.getItem(0), menu->getCommand(copy));
}

TEST_F(GMenuTest, APopupMenuTakesItsOwnSmallFontAndABarKeepsTheSystemsFont)
{
  compile(Script);
  auto popup = build("M", false, false);
  auto bar = build("M", false, true);
  // The bar is only required to differ from the popup's font, since its own font depends on the
  // system.
  EXPECT_EQ(GString("8.Helv"), popup->getFontNameSize());
  EXPECT_NE(GString("8.Helv"), bar->getFontNameSize());
  popup->setFontNameSize("10.Courier");
  EXPECT_EQ(GString("10.Courier"), popup->getTheWindow().getFontNameSize());
}

TEST_F(GMenuTest, DestroyingAMenuDestroysTheWindowOfEveryLevelOnce)
{
  compile(Script);
  auto menu = build("M", true, false);
  // The handles are copied out first because the references into the menu are dead after reset().
  // There are five: the top level, File, More and the two help popups.
  std::vector<HWND> windows = {menu->getTheWindow().getHWND()};
  const GMenuPopup& file = *menu->getItem(0).getSubmenu();
  windows.push_back(file.getTheWindow().getHWND());
  windows.push_back(file.getItem(2).getSubmenu()->getTheWindow().getHWND());
  windows.push_back(menu->getItem(1).getSubmenu()->getTheWindow().getHWND());
  windows.push_back(menu->getItem(2).getSubmenu()->getTheWindow().getHWND());
  const int children = owner->getChildWindowCount();
  menu.reset();
  for (HWND h : windows)
    EXPECT_FALSE(WinIsWindow(hab, h));
  // Submenu windows count as children of the owner just as the top one does, so the count must
  // drop by all five.
  EXPECT_EQ(children - int(windows.size()), owner->getChildWindowCount());
  // No error from a second destruction of a window that was gone.
  EXPECT_EQ(0u, ERRORIDERROR(WinGetLastError(hab)));
}

}  // namespace
