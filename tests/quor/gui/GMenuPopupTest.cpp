/*
 * Checks how popup menus measure and paint their items, how the owner window answers the system's
 * measure and draw messages, and how an open menu reacts to keys. The painting tests draw single
 * items into a bitmap through measureItem and paintItem and read pels back, so they need no open
 * menu. The others open the menu on the owner window or send it messages directly. The tests share
 * one script and address its items by index, so a change to its order affects them all. System
 * colours belong to the whole desktop and are reset after each test.
 */
#include "quor/gui/GMenuPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quor/gui/GBitmap.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/MenuFixture.h"

namespace {

using menutest::MenuTest;

class GMenuPopupTest : public MenuTest
{
protected:
  // A test may have changed the desktop's colours; left in place, they would carry over into the
  // next one.
  void TearDown() override
  {
    (void)WinSetSysColors(HWND_DESKTOP, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr);
    MenuTest::TearDown();
  }

  static LONG sys(LONG index) { return WinQuerySysColor(HWND_DESKTOP, index, 0); }

  // Opens the owner's popup menu and answers its top-level window.
  HWND open(const char* id, bool fancy)
  {
    // The owner gets the menu before it is told to show it, and pump() lets the window appear
    // before its handle is used.
    owner->setPopupMenu(resource(id), fancy);
    owner->setVisiblePopupMenu(true, 20, 20);
    pump();
    EXPECT_TRUE(owner->isVisiblePopupMenu());
    return owner->getPopupMenu()->getTheWindow().getHWND();
  }

  static RECTL itemRect(const GMenuPopup& level, int index)
  {
    // The system knows items by ID, not by index. FALSE limits the search to this level, so
    // submenus are not looked through.
    RECTL r = {0, 0, 0, 0};
    const USHORT id = USHORT(level.getItem(index).getID());
    EXPECT_TRUE(WinSendMsg(level.getTheWindow().getHWND(), MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
    return r;
  }
};

// The indexes used below are 0 Open, 1 Copy, 2 the separator, 3 More with its submenu, 4 Plain and
// 5 Pic. Open and Copy get key texts because the key table names their IDs; the others have none.
// The icon has one colour throughout, which the tests read back as black.
const char* const Script = "Keys = acceltable(cmdOpen(key=VK_F3) cmdCopy(key=C control))\n"
                           "M = menu(\n"
                           "  item(id=cmdOpen text=\"Open\")\n"
                           "  item(id=cmdCopy text=\"Copy\")\n"
                           "  separator()\n"
                           "  popup(id=MoreMenu text=\"More\") (item(id=cmdCut text=\"Cut\"))\n"
                           "  item(id=cmdPlain text=\"Plain\")\n"
                           "  item(id=cmdIcon text=\"Pic\" icon=TEST_MENU_ICON))\n"
                           "TEST_MENU_ICON = icon(width=12 height=20 colorbits=4 pixels(\n"
                           "  000000000000 000000000000 000000000000 000000000000 000000000000\n"
                           "  000000000000 000000000000 000000000000 000000000000 000000000000\n"
                           "  000000000000 000000000000 000000000000 000000000000 000000000000\n"
                           "  000000000000 000000000000 000000000000 000000000000 000000000000))\n";

// Each item painted at the size it measured: the label, the key text and
// the arrow all show whole, apart from each other, and a ticked label
// stands where an unticked one does.
TEST_F(GMenuPopupTest, AnItemPaintedAtItsMeasuredSizeShowsEverythingApart)
{
  // The added icons supply the tick, without which the ticked and unticked labels could not be
  // compared.
  compile(std::string(Script) + menutest::MenuIcons);
  auto menu = build("M", true, false);
  ASSERT_NE(nullptr, menu->getTickIcon());
  GWindow& w = menu->getTheWindow();
  GGraphics screen(w);
  const LONG back = sys(SYSCLR_MENU), text = sys(SYSCLR_MENUTEXT);
  // The columns where a colour shows, from the label's column on (the tick
  // and the icons stand left of it).
  struct Ink {
    // The first two fields give the leftmost and rightmost column of the wanted colour, the third
    // the rightmost column that differs from the background at all. -1 means none was found.
    int first = -1, last = -1, any = -1;
  };
  auto paint = [&](int index, bool ticked, GDimension& size, LONG color) {
    // The bitmap gets exactly the measured size, so a measurement that is too small shows up as
    // ink at the edge or as texts that touch.
    size = menu->measureItem(screen, menu->getItem(index));
    GBitmap bitmap(screen, size.width, size.height, 0);
    GGraphics g(bitmap, w, screen.getHandle());
    menu->paintItem(g, menu->getItem(index), GRectangle(2, 0, size.width - 4, size.height), false, false, ticked);
    Ink ink;
    // paintItem covers its rectangle only, 2 in from either side.
    for (int x = 2; x < size.width - 2; x++)
      for (int y = 0; y < size.height; y++) {
        const POINTL pt = {x, y};
        const LONG p = GpiQueryPel(g.getHandle(), &pt);
        if (p != back)
          ink.any = x;
        // Columns are visited from left to right, so the first hit stays in first while last moves
        // on to the rightmost one.
        if (p == color && x >= 40) {
          ink.first = ink.first < 0 ? x : ink.first;
          ink.last = x;
        }
      }
    return ink;
  };
  // Index 2 is left out: a separator has no label to look for.
  for (int index : {0, 1, 3, 4, 5}) {
    SCOPED_TRACE(index);
    GDimension size;
    const Ink label = paint(index, false, size, text);
    ASSERT_GE(label.first, 0);
    // Nothing reaches the rectangle's edge, where it would be cut.
    EXPECT_LT(label.any, size.width - 4);
    const Ink ticked = paint(index, true, size, text);
    EXPECT_EQ(label.first, ticked.first);
    // Only Open and Copy have a key text. It is found by painting the item again and looking for
    // its grey instead of the label's colour.
    if (index <= 1) {
      const Ink key = paint(index, false, size, 0x7F7F7F);
      ASSERT_GE(key.first, 0);
      EXPECT_GE(key.first - label.last, 12) << "the key text runs into the label";
    }
  }
}

TEST_F(GMenuPopupTest, WithoutIconsAnItemIsAtLeastItsTextAndMargins)
{
  compile(Script);
  auto menu = build("M", true, false);
  GGraphics g(menu->getTheWindow());
  const GDimension text = g.getTextDim("Plain");
  // Plain has no key text, icon or submenu, so only its text, the margins and perhaps the tick
  // column add to its width.
  const GDimension d = menu->measureItem(g, menu->getItem(4));
  // Icons, once loaded, stay for the run: an earlier test may have left the
  // tick.
  const int tick = menu->getTickIcon() != nullptr ? menu->getTickIcon()->getWidth() + 2 : 0;
  // These are lower limits, not exact sizes; the item may turn out larger.
  EXPECT_GE(d.width, 4 + 12 + text.width + tick);
  EXPECT_GE(d.height, text.height + 2);
}

TEST_F(GMenuPopupTest, PaintedItemsTakeTheirColoursFromTheMenuColoursOfTheSystem)
{
  compile(Script);
  auto menu = build("M", true, false);
  GWindow& w = menu->getTheWindow();
  GGraphics screen(w);
  constexpr int Width = 160;
  constexpr int Height = 24;
  GBitmap bitmap(screen, Width, Height, 0);
  // The expected system colours are read once, when this table is built and before any case
  // changes them. The last two cases give the highlight the same colour as the menu, where it
  // could not be seen; the item must then use dark blue as its background.
  struct Case {
    const char* what;
    std::vector<LONG> colors;  // pairs of system colour and RGB
    bool disabled, highlighted;
    LONG back;
    LONG text;  // a pel of the text shows it; -1: not checked
  } cases[] = {
      {"normal", {}, false, false, sys(SYSCLR_MENU), sys(SYSCLR_MENUTEXT)},
      {"highlighted", {}, false, true, sys(SYSCLR_MENUHILITEBGND), sys(SYSCLR_MENUHILITE)},
      {"disabled", {}, true, false, sys(SYSCLR_MENU), -1},
      {"highlight as background",
       {SYSCLR_MENUHILITEBGND, 0xCCCCCC, SYSCLR_MENU, 0xCCCCCC},
       false,
       true,
       0x00007F,
       0xFFFFFF},
      {"disabled, highlight as background",
       {SYSCLR_MENUHILITEBGND, 0xCCCCCC, SYSCLR_MENU, 0xCCCCCC},
       true,
       true,
       0x00007F,
       0x7F7F7F},
  };
  for (const Case& c : cases) {
    // LCOL_RESET restores the defaults before the pairs are applied, so no case inherits the
    // colours of the one before, and an empty list simply resets.
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, LCOL_RESET, LCOLF_INDRGB, 0, ULONG(c.colors.size()), c.colors.data()));
    GGraphics g(bitmap, w, screen.getHandle());
    // Green is not among the expected colours, so a pel that is still green was not touched by
    // paintItem.
    g.drawFilledRectangle(0, 0, Width, Height, GColor(0x00FF00));
    menu->paintItem(g, menu->getItem(0), GRectangle(2, 0, Width - 4, Height), c.disabled, c.highlighted, false);
    auto pel = [&](int x, int y) {
      const POINTL pt = {x, y};
      return GpiQueryPel(g.getHandle(), &pt);
    };
    // The item's rectangle only: the margins keep what was there.
    EXPECT_EQ(0x00FF00, pel(1, Height / 2)) << c.what;
    EXPECT_EQ(0x00FF00, pel(Width - 2, Height / 2)) << c.what;
    // The empty tick and icon columns show the background.
    for (int x = 3; x < 40; x += 7)
      EXPECT_EQ(c.back, pel(x, Height / 2)) << c.what << " at " << x;
    if (c.text < 0)
      continue;
    // The label is sought in the left half and the key text in the right. Counting them apart
    // matters in the last case, where both have the same grey.
    int textPels = 0, keyPels = 0;
    for (int y = 0; y < Height; y++)
      for (int x = 44; x < Width - 2; x++) {
        const LONG p = pel(x, y);
        if (x < Width / 2)
          textPels += p == c.text ? 1 : 0;
        else
          keyPels += p == 0x7F7F7F ? 1 : 0;
      }
    EXPECT_GT(textPels, 0) << c.what;
    // The key text is DarkGray in every state.
    EXPECT_GT(keyPels, 0) << c.what;
  }
}

TEST_F(GMenuPopupTest, TheOwnerMeasuresOnlyLiveItemsOfLibraryMenusAndClearsTheStateBits)
{
  compile(Script);
  auto menu = build("M", true, false);
  const GMenuPopupItem& open = menu->getItem(0);
  const HWND hwnd = owner->getHWND();
  struct Case {
    const char* what;
    USHORT windowID;
    LONG id;
    uintptr_t handle;
    bool measured;
  } cases[] = {
      {"a live item", FID_MENU, open.getID(), reinterpret_cast<uintptr_t>(&open), true},
      {"another item's ID", FID_MENU, menu->getItem(1).getID(), reinterpret_cast<uintptr_t>(&open), false},
      {"an address that is no item", FID_MENU, open.getID(), uintptr_t(0x1234), false},
      {"no ID", FID_MENU, 0, reinterpret_cast<uintptr_t>(&open), false},
      {"another control", 7, open.getID(), reinterpret_cast<uintptr_t>(&open), false},
  };
  for (const Case& c : cases) {
    OWNERITEM oi = {};
    oi.hwnd = menu->getTheWindow().getHWND();
    oi.idItem = c.id;
    oi.hItem = c.handle;
    (void)WinSendMsg(hwnd, WM_MEASUREITEM, MPFROMSHORT(c.windowID), MPFROMP(&oi));
    // The structure starts out zeroed, so a positive right edge can only come from the measuring.
    EXPECT_EQ(c.measured, oi.rclItem.xRight > 0) << c.what;
    if (c.windowID != FID_MENU)
      continue;
    oi.hps = WinGetPS(oi.hwnd);
    oi.rclItem = RECTL{0, 0, 100, 20};
    // Both fields start with the same bits. Bits left in place would make the system add its own
    // highlight and check mark to what the owner has drawn.
    oi.fsAttribute = oi.fsAttributeOld = MIA_HILITED | MIA_CHECKED;
    // The draw message is answered with 1 even for the entries that were not measured, and their
    // state bits are cleared too.
    EXPECT_EQ(1, LONGFROMMR(WinSendMsg(hwnd, WM_DRAWITEM, MPFROMSHORT(c.windowID), MPFROMP(&oi)))) << c.what;
    EXPECT_EQ(0u, oi.fsAttribute & 0xF000u) << c.what;
    EXPECT_EQ(oi.fsAttribute, oi.fsAttributeOld) << c.what;
    (void)WinReleasePS(oi.hps);
  }
}

TEST_F(GMenuPopupTest, TheItemsIconStandsInItsColumnAfterTheTickColumn)
{
  compile(Script);
  auto menu = build("M", true, false);
  GWindow& w = menu->getTheWindow();
  GGraphics screen(w);
  GBitmap bitmap(screen, 120, 24, 0);
  GGraphics g(bitmap, w, screen.getHandle());
  menu->paintItem(g, menu->getItem(5), GRectangle(2, 0, 116, 24), false, false, false);
  auto pel = [&](int x, int y) {
    const POINTL pt = {x, y};
    return GpiQueryPel(g.getHandle(), &pt);
  };
  const LONG back = sys(SYSCLR_MENU);
  // The tick column is 16 wide plus 2; the icon, 12 x 20, is centred.
  EXPECT_EQ(back, pel(2 + 17, 12));
  // The item starts at 2 and the tick takes 18, so the icon covers columns 20 to 31. Its 20 rows
  // in a height of 24 leave 2 above and below, which gives rows 2 to 21. The checks take pels just
  // inside and just outside these limits.
  EXPECT_EQ(0x000000, pel(2 + 18, 12));
  EXPECT_EQ(0x000000, pel(2 + 29, 2));
  EXPECT_EQ(0x000000, pel(2 + 29, 21));
  EXPECT_EQ(back, pel(2 + 29, 1));
  EXPECT_EQ(back, pel(2 + 30, 12));
}

TEST_F(GMenuPopupTest, AFancyPopupPaintsItsFrameAndTheHighlightOfTheSelectedItem)
{
  compile(Script);
  for (bool fancy : {false, true}) {
    const HWND popup = open("M", fancy);
    RECTL r;
    ASSERT_TRUE(WinQueryWindowRect(popup, &r));
    ASSERT_GT(r.yTop, 20);
    // The raised frame: DarkGray, then White, at the left; the system's own
    // frame begins in white.
    EXPECT_EQ(fancy ? 0x7F7F7F : sys(SYSCLR_BUTTONLIGHT), LxQueryPresentedPel(popup, 0, r.yTop / 2)) << fancy;
    // Only the fancy frame has a second line inside the first: white on the left and black on the
    // right.
    if (fancy) {
      EXPECT_EQ(0xFFFFFF, LxQueryPresentedPel(popup, 1, r.yTop / 2));
      EXPECT_EQ(0x000000, LxQueryPresentedPel(popup, r.xRight - 2, r.yTop / 2));
    }
    // The first key selects the first item; the owner draws its highlight.
    key(owner->getHWND(), VK_DOWN, 0);
    key(owner->getHWND(), VK_DOWN, KC_KEYUP);
    pump();
    // The probe sits 4 pels from the item's left edge at half its height, where the highlight's
    // background shows.
    const RECTL first = itemRect(*owner->getPopupMenu(), 0);
    EXPECT_EQ(sys(SYSCLR_MENUHILITEBGND), LxQueryPresentedPel(popup, first.xLeft + 4, (first.yBottom + first.yTop) / 2))
        << fancy;
    // The menu is closed before the next pass gives the owner a new one in the other style.
    owner->setVisiblePopupMenu(false, 0, 0);
    pump();
    EXPECT_FALSE(owner->isVisiblePopupMenu());
  }
}

TEST_F(GMenuPopupTest, ATypedMnemonicRunsAnOwnerDrawnItemOrOnlyOpensASubmenu)
{
  compile(Script);
  (void)open("M", true);
  const GMenuPopup& more = *owner->getPopupMenu()->getItem(3).getSubmenu();
  // Open, Copy, More, Plain: O, C, M, P.
  typeChar(owner->getHWND(), 'm');
  // Choosing More by its letter opens the submenu and must not run a command.
  EXPECT_TRUE(WinIsWindowVisible(more.getTheWindow().getHWND()));
  EXPECT_TRUE(menutest::ran.empty());
  // With the submenu open the letter belongs to that level: C is Cut there, although the top level
  // has C for Copy.
  typeChar(owner->getHWND(), 'c');
  pump();
  EXPECT_EQ(std::vector<std::string>{"cmdCut"}, menutest::ran);
  EXPECT_FALSE(owner->isVisiblePopupMenu());
  (void)open("M", true);
  // Only the top level is open this time, so the same letter runs Copy; a capital works like a
  // small one. The list of commands was not cleared in between, so both are expected.
  typeChar(owner->getHWND(), 'C');
  pump();
  EXPECT_EQ((std::vector<std::string>{"cmdCut", "cmdCopy"}), menutest::ran);
}

}  // namespace
