/*
 * Builds menus from script text and checks what each item ends up with: its number, its mnemonic,
 * the text handed to the system and the attributes of its script entry. Each test compiles a
 * script, builds a menu from it by name and inspects the items by index, where separators and
 * submenus count as items too. Item IDs come from one counter shared by all menus, so tests
 * compare them with each other and not with fixed numbers, and whoever takes IDs directly must
 * release them.
 */
#include "quor/gui/GMenuPopupItem.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/MenuFixture.h"
#include "quor/primitives/GCharacter.h"

namespace {

using menutest::MenuTest;

class GMenuPopupItemTest : public MenuTest
{};

// The letter is made upper case whatever its case in the text, and "-" stands for an item without
// a mnemonic.
std::string MnemonicOf(const GMenuPopupItem& item)
{
  const char c = item.getHotKeyChar();
  return c != '\0' ? std::string(1, GCharacter::ToUpperCase(c)) : std::string("-");
}

TEST_F(GMenuPopupItemTest, ItemIDsContinueFromOneMenuToTheNext)
{
  compile("A = menu(item(id=cmdCopy text=\"Copy\") item(id=cmdCut text=\"Cut\") separator()\n"
          "  popup(text=\"More\") (item(id=cmdOpen text=\"Open\")))\n"
          "B = menu(item(id=cmdCopy text=\"Copy\") item(id=cmdCut text=\"Cut\"))\n");
  auto first = build("A", false, false);
  auto second = build("B", false, false);
  // Earlier menus may have moved the counter on, so only the distance from this first ID is
  // predictable.
  const int base = first->getItem(0).getID();
  EXPECT_GT(base, 0);
  EXPECT_EQ(base + 1, first->getItem(1).getID());
  // The separator uses up an ID as well, which puts the submenu entry at base + 3.
  EXPECT_EQ(base + 2, first->getItem(2).getID());
  EXPECT_EQ(base + 3, first->getItem(3).getID());
  // The submenu's item is built before the next item of the top level.
  EXPECT_EQ(base + 4, first->getItem(3).getSubmenu()->getItem(0).getID());
  EXPECT_EQ(base + 5, second->getItem(0).getID());
  EXPECT_EQ(base + 6, second->getItem(1).getID());
}

TEST_F(GMenuPopupItemTest, IDsNeverRepeatOneALiveItemHoldsAndRunningOutIsAnError)
{
  compile("A = menu(item(id=cmdCopy text=\"Copy\"))\n");
  auto menu = build("A", false, false);
  const int held = menu->getItem(0).getID();
  // Take every other ID there is: the counter goes round and skips the live
  // item's.
  std::vector<int> taken;
  // The loop has no end of its own: it runs until no ID is free and the exception arrives, or
  // until an assertion fails.
  try {
    for (;;) {
      const int id = GMenuPopup::NewMenuItemID();
      ASSERT_NE(held, id);
      ASSERT_GE(id, 1);
      ASSERT_LE(id, GMenuPopup::MaxMenuItemID);
      taken.push_back(id);
    }
  } catch (const GIllegalStateException&) {}
  // Every ID from 1 to the maximum was handed out, except the one the menu's item holds.
  EXPECT_EQ(size_t(GMenuPopup::MaxMenuItemID - 1), taken.size());
  // With all others in use, the released ID is the only one the next call can return.
  GMenuPopup::ReleaseMenuItemID(taken.front());
  EXPECT_EQ(taken.front(), GMenuPopup::NewMenuItemID());
  // Without this, menus built later in the same process would find no free ID.
  for (int id : taken)
    GMenuPopup::ReleaseMenuItemID(id);
}

TEST_F(GMenuPopupItemTest, AutomaticMnemonicsTakeTheFirstFreeLetterOfEachItem)
{
  compile("M = menu(item(id=a text=\"Copy\") item(id=b text=\"Cut\") item(id=c text=\"Cancel\")\n"
          "  item(id=d text=\"Close\") separator() item(id=e text=\"  cu  2\")\n"
          "  item(id=f text=\"Cal\\tF3\") item(id=g text=\"\u00e9\u00e0 X\") item(id=h text=\"Lid\"))\n");
  auto menu = build("M", false, false);
  // The expected position counts bytes from the start of the text, blanks included. "Cut" finds C
  // taken by "Copy" and moves on to U at 1. In "  cu  2" both letters are taken, which leaves the
  // digit at 6. The two accented letters take two bytes each and a blank follows, so X stands at
  // 5.
  struct Case {
    int index;
    const char* mnemonic;
    int at;
  } cases[] = {
      {0, "C", 0},  {1, "U", 1}, {2, "A", 1}, {3, "L", 1}, {4, "-", -1},  // a separator
      {5, "2", 6},                                                        // blanks are skipped, and digits count
      {6, "-", -1},  // the walk ends at the tab: C, O, L and A are taken
      {7, "X", 5},   // characters beyond ASCII are never mnemonics
      {8, "I", 1},   // the text keeps its case; the letter is upper case
  };
  for (const Case& c : cases) {
    const GMenuPopupItem& item = menu->getItem(c.index);
    EXPECT_EQ(c.mnemonic, MnemonicOf(item)) << item.getText().cstring();
    EXPECT_EQ(c.at, item.getMnemonicIndex()) << item.getText().cstring();
  }
}

TEST_F(GMenuPopupItemTest, WithoutAutomaticMnemonicsTheTopLevelHasNoneButSubmenusDo)
{
  compile("M = menu(item(id=a text=\"Copy\") popup(text=\"More\") (item(id=b text=\"Open\")))\n");
  // The last argument turns automatic mnemonics off for the top level only; "Open" in the submenu
  // still gets its first letter.
  auto menu = build("M", false, true, false);
  EXPECT_EQ(-1, menu->getItem(0).getMnemonicIndex());
  EXPECT_EQ(-1, menu->getItem(1).getMnemonicIndex());
  EXPECT_EQ(0, menu->getItem(1).getSubmenu()->getItem(0).getMnemonicIndex());
}

TEST_F(GMenuPopupItemTest, MenuTextCarriesTheMnemonicPrefixAndTheKeyText)
{
  compile("Keys = acceltable(cmdCopy(key=C control) cmdPaste(key=VK_INSERT shift))\n"
          "M = menu(item(id=cmdCopy text=\"Copy\")\n"
          "  item(id=cmdFind text=\"Find\\tF3\")\n"
          "  item(id=cmdNone text=\"Paste here\" key=cmdPaste)\n"
          "  item(id=cmdCopy2 text=\"Copy again\" key=cmdCopy)\n"
          "  item(id=cmdLone text=\"Nothing\"))\n");
  auto menu = build("M", false, false);
  // "Copy" finds its key text through its own ID, "Paste here" and "Copy again" through the
  // command named by key. "Copy again" gets its prefix before the o, because "Copy" already has C.
  // "Nothing" has no key assigned, so no tab is added.
  struct Case {
    int index;
    const char* text;
  } cases[] = {
      {0, "~Copy\tCtrl+C"},          {1, "~Find\tF3"},  // its own key text stays
      {2, "~Paste here\tShift+Ins"}, {3, "C~opy again\tCtrl+C"}, {4, "~Nothing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, std::string(menu->getItem(c.index).getMenuText().cstring()));
    // A plain menu gives the system exactly that text.
    EXPECT_EQ(c.text, systemText(*menu, c.index));
  }
}

TEST_F(GMenuPopupItemTest, ItemTakesCommandUserDataHintAndKindFromItsEntry)
{
  compile("M = menu(item(id=cmdOpen text=\"Open\" hint=\"Opens it\" userdata1=\"x1\") separator()\n"
          "  popup(id=Sub text=\"More\") (item(id=cmdCut text=\"Cut\")))\n");
  auto menu = build("M", false, false);
  const GMenuPopupItem& open = menu->getItem(0);
  EXPECT_EQ(GString("cmdOpen"), open.getIDString());
  EXPECT_EQ(GString("x1"), open.getUserData());
  EXPECT_EQ(GString("Opens it"), open.getHint());
  EXPECT_EQ(nullptr, open.getIcon());
  EXPECT_EQ(GMenuPopupItem::KIND_ITEM, open.getKind());
  EXPECT_EQ(GMenuPopupItem::KIND_SEPARATOR, menu->getItem(1).getKind());
  EXPECT_EQ(GMenuPopupItem::KIND_SUBMENU, menu->getItem(2).getKind());
  ASSERT_NE(nullptr, menu->getItem(2).getSubmenu());
  // The submenu is one level below the top, and its root is the very menu that was built.
  EXPECT_EQ(1, menu->getItem(2).getSubmenu()->getLevel());
  EXPECT_EQ(menu.get(), &menu->getItem(2).getSubmenu()->getRootMenu());
  // The menu has three entries, so 3 is the first index past the end.
  EXPECT_THROW((void)menu->getItem(3), GArrayIndexOutOfBoundsException);
  EXPECT_THROW((void)menu->getItem(-1), GArrayIndexOutOfBoundsException);
}

}  // namespace
