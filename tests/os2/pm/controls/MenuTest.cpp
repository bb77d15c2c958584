// The menu control: its item list, the menu bar by keyboard and by mouse,
// owner-drawn pop-ups, and a frame's picture with its menu open.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "os2.h"

namespace {

using controlstest::clientHeard;
using controlstest::ControlsTest;

TEST_F(ControlsTest, MenuKeepsItsItems)
{
  makeFrame();
  HWND menu = WinCreateMenu(client, nullptr);
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(WinQueryWindow(menu, QW_OWNER), client);
  HWND sub = WinCreateMenu(client, nullptr);
  insert(sub, 11, MIS_TEXT, "Deep");
  insert(menu, 1, MIS_TEXT, "~One");
  insert(menu, 2, MIS_SUBMENU | MIS_TEXT, "~Two", 0, sub);
  insert(menu, 3, MIS_TEXT, "Three\tF3");
  MENUITEM first{0, MIS_TEXT, 0, 4, 0, 0};
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&first), MPFROMP("Zero"))), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 4);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), 0)), 4);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(3, FALSE), 0)), 3);

  MENUITEM mi{};
  ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(2, FALSE), MPFROMP(&mi)));
  EXPECT_EQ(mi.iPosition, 2);
  EXPECT_EQ(mi.afStyle, MIS_SUBMENU | MIS_TEXT);
  EXPECT_EQ(mi.hwndSubMenu, sub);
  // A submenu's item is found only when asked to look there.
  EXPECT_FALSE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(11, FALSE), MPFROMP(&mi)));
  EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(11, TRUE), MPFROMP(&mi)));

  struct {
    USHORT id;
    BOOL withSub;
    USHORT mask, value;
    BOOL found;
  } attrs[] = {
      {1, FALSE, MIA_CHECKED, MIA_CHECKED, TRUE},
      {11, FALSE, MIA_DISABLED, MIA_DISABLED, FALSE},
      {11, TRUE, MIA_DISABLED, MIA_DISABLED, TRUE},
      {3, FALSE, MIA_DISABLED | MIA_CHECKED, MIA_DISABLED, TRUE},
  };
  for (const auto& a : attrs) {
    SCOPED_TRACE(a.id);
    EXPECT_EQ(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(a.id, a.withSub), MPFROM2SHORT(a.mask, a.value)) != 0,
              a.found != FALSE);
    if (a.found) {
      EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(a.id, TRUE), MPFROMSHORT(a.mask))),
                a.value);
    }
  }
  EXPECT_EQ(attrOf(menu, 1, MIA_CHECKED), MIA_CHECKED);

  ASSERT_TRUE(WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP("Drei\tF3")));
  char text[32];
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(3, sizeof text), MPFROMP(text))), 7);
  EXPECT_STREQ(text, "Drei\tF3");
  mi = MENUITEM{0, MIS_OWNERDRAW, 0, 1, 0, 0x1234};
  ASSERT_TRUE(WinSendMsg(menu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&mi)));
  ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(1, FALSE), MPFROMP(&mi)));
  EXPECT_EQ(mi.afStyle, MIS_OWNERDRAW);
  EXPECT_EQ(mi.hItem, 0x1234u);

  // Deleting an item with a submenu destroys the submenu.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(2, FALSE), 0)), 3);
  EXPECT_FALSE(WinIsWindow(hab, sub));
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(2, FALSE), 0))), MIT_ERROR);
  EXPECT_TRUE(WinDestroyWindow(menu));
}

TEST_F(ControlsTest, AltTapAndF10SelectTheMenuBarAndEscLeavesIt)
{
  makeFrame();
  HWND bar = makeMenuBar();
  HWND file = subMenuOf(bar, 10);
  auto selected = [&] { return SHORT(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, 0, 0))); };
  struct {
    const char* how;
    ULONG vk, down, up;
  } ways[] = {
      {"Alt tapped alone", VK_ALT, KC_ALT, KC_ALT | KC_LONEKEY},
      {"F10", VK_F10, 0, 0},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    clientHeard.clear();
    key(frame, w.vk, w.down);
    key(frame, w.vk, w.up | KC_KEYUP);
    pump();
    EXPECT_EQ(selected(), 10);
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"INITMENU", "MENUSELECT"}));
    // Right moves along the bar, Esc leaves it.
    tap(frame, VK_RIGHT);
    EXPECT_EQ(selected(), 20);
    tap(frame, VK_ESC);
    EXPECT_EQ(selected(), MIT_NONE);
    EXPECT_EQ(count(WM_MENUEND), 1);
    EXPECT_EQ(count(WM_COMMAND), 0);
    // The keys are the client's again.
    tap(frame, VK_F10);
    EXPECT_EQ(selected(), 10);
    tap(frame, VK_ESC);
  }
  // Alt pressed with another key between is no tap.
  key(frame, VK_ALT, KC_ALT);
  key(frame, VK_SHIFT, KC_ALT | KC_SHIFT);
  key(frame, VK_SHIFT, KC_ALT | KC_SHIFT | KC_KEYUP);
  key(frame, VK_ALT, KC_KEYUP);
  pump();
  EXPECT_EQ(selected(), MIT_NONE);
}

TEST_F(ControlsTest, KeysChooseAnItemWithOneCommand)
{
  makeFrame();
  HWND bar = makeMenuBar();
  HWND file = subMenuOf(bar, 10), edit = subMenuOf(bar, 20);
  struct {
    const char* how;
    std::vector<std::vector<ULONG>> keys;  // virtual key, flags, character
    USHORT command;
  } ways[] = {
      // Alt+F opens File with Open highlighted; Down passes the disabled
      // Save, the separator is skipped.
      {"Alt+F, Down, Down, Enter", {{0, KC_ALT, 'f'}, {VK_DOWN, 0, 0}, {VK_DOWN, 0, 0}, {VK_NEWLINE, 0, 0}}, 104},
      {"Alt+E, then the letter", {{0, KC_ALT, 'e'}, {0, 0, 'p'}}, 202},
      {"F10, Down, Enter", {{VK_F10, 0, 0}, {VK_DOWN, 0, 0}, {VK_NEWLINE, 0, 0}}, 101},
      {"F10, Right, Down, End, Enter",
       {{VK_F10, 0, 0}, {VK_RIGHT, 0, 0}, {VK_DOWN, 0, 0}, {VK_END, 0, 0}, {VK_NEWLINE, 0, 0}},
       202},
      {"Alt+F, Right to Edit, Enter", {{0, KC_ALT, 'f'}, {VK_RIGHT, 0, 0}, {VK_NEWLINE, 0, 0}}, 201},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    clientHeard.clear();
    (void)WinGetLastError(hab);
    for (const auto& k : w.keys)
      tap(frame, k[0], k[1], k[2]);
    // The menu's own calls leave no error for the program to find.
    EXPECT_EQ(WinGetLastError(hab), 0u);
    EXPECT_EQ(count(WM_COMMAND), 1);
    const controlstest::Heard* c = last(WM_COMMAND);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SHORT1FROMMP(c->mp1), w.command);
    EXPECT_EQ(SHORT1FROMMP(c->mp2), CMDSRC_MENU);
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_FALSE(WinIsWindowVisible(edit));
  }
  // A disabled item is not chosen: the menu stays up.
  clientHeard.clear();
  for (const std::vector<ULONG>& k :
       std::vector<std::vector<ULONG>>{{0, KC_ALT, 'f'}, {VK_DOWN, 0, 0}, {VK_NEWLINE, 0, 0}})
    tap(frame, k[0], k[1], k[2]);
  EXPECT_EQ(count(WM_COMMAND), 0);
  EXPECT_TRUE(WinIsWindowVisible(file));
  // Esc closes the pull-down first and then leaves the bar.
  tap(file, VK_ESC);
  EXPECT_FALSE(WinIsWindowVisible(file));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, 0, 0)), 10);
  tap(frame, VK_ESC);
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, 0, 0))), MIT_NONE);
}

TEST_F(ControlsTest, MouseChoosesAnItemWithOneCommand)
{
  makeFrame();
  HWND bar = makeMenuBar();
  HWND file = subMenuOf(bar, 10);
  RECTL fileItem = itemRect(bar, 10);
  POINTL onFile = inTop(bar, (fileItem.xLeft + fileItem.xRight) / 2, (fileItem.yBottom + fileItem.yTop) / 2);
  auto middleOf = [&](USHORT id) {
    RECTL r = itemRect(file, id);
    return POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
  };
  // Press on File, drag to Exit, release.
  mouse(LXIN_MOTION, frame, onFile.x, onFile.y);
  mouse(LXIN_BUTTONDOWN, frame, onFile.x, onFile.y);
  pump();
  ASSERT_TRUE(WinIsWindowVisible(file));
  POINTL exit = middleOf(104);
  mouse(LXIN_MOTION, file, exit.x, exit.y);
  pump();
  mouse(LXIN_BUTTONUP, file, exit.x, exit.y);
  pump();
  EXPECT_EQ(count(WM_COMMAND), 1);
  EXPECT_EQ(SHORT1FROMMP(last(WM_COMMAND)->mp1), 104);
  EXPECT_EQ(SHORT2FROMMP(last(WM_COMMAND)->mp2), TRUE);
  EXPECT_FALSE(WinIsWindowVisible(file));

  // Click File, then click Open.
  clientHeard.clear();
  clickAt(frame, onFile);
  ASSERT_TRUE(WinIsWindowVisible(file));
  EXPECT_EQ(count(WM_COMMAND), 0);
  clickAt(file, middleOf(101));
  EXPECT_EQ(count(WM_COMMAND), 1);
  EXPECT_EQ(SHORT1FROMMP(last(WM_COMMAND)->mp1), 101);

  // A click on the disabled item or the separator chooses nothing; one
  // outside the menu closes it.
  clientHeard.clear();
  clickAt(frame, onFile);
  clickAt(file, middleOf(102));
  clickAt(file, middleOf(103));
  EXPECT_TRUE(WinIsWindowVisible(file));
  clickAt(frame, inTop(client, 200, 20));
  EXPECT_FALSE(WinIsWindowVisible(file));
  EXPECT_EQ(count(WM_COMMAND), 0);
  // Clicking the open item again closes its pull-down too.
  clickAt(frame, onFile);
  clickAt(frame, onFile);
  EXPECT_FALSE(WinIsWindowVisible(file));
  EXPECT_EQ(count(WM_COMMAND), 0);
  // The help item of the bar is an item of its own.
  RECTL h = itemRect(bar, 30);
  clickAt(frame, inTop(bar, (h.xLeft + h.xRight) / 2, (h.yBottom + h.yTop) / 2));
  EXPECT_EQ(count(WM_HELP) + count(WM_COMMAND), 1);
}

TEST_F(ControlsTest, TheOwnerHearsThatNoItemIsSelectedOnceTheHighlightGoes)
{
  makeFrame();
  HWND bar = makeMenuBar();
  HWND file = subMenuOf(bar, 10);
  // The last selection the owner heard, as a hint line would show it.
  auto lastSelected = [&] {
    const controlstest::Heard* h = last(WM_MENUSELECT);
    return h != nullptr ? SHORT(SHORT1FROMMP(h->mp1)) : SHORT(0);
  };
  struct {
    const char* how;
    std::vector<std::vector<ULONG>> keys;  // virtual key, flags, character
  } ways[] = {
      {"Esc twice", {{0, KC_ALT, 'f'}, {VK_ESC, 0, 0}, {VK_ESC, 0, 0}}},
      {"a command", {{0, KC_ALT, 'f'}, {VK_NEWLINE, 0, 0}}},
      {"F10 again", {{VK_F10, 0, 0}, {VK_DOWN, 0, 0}, {VK_F10, 0, 0}}},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    clientHeard.clear();
    for (const auto& k : w.keys)
      tap(frame, k[0], k[1], k[2]);
    pump();
    ASSERT_EQ(count(WM_MENUEND), 2);
    EXPECT_EQ(lastSelected(), MIT_NONE);
    // It is said before the menu ends, so that no hint outlives the menu.
    EXPECT_LT(last(WM_MENUSELECT), last(WM_MENUEND));
  }

  // The pointer leaving the items of a pull-down leaves none selected.
  RECTL fileItem = itemRect(bar, 10);
  clickAt(frame, inTop(bar, (fileItem.xLeft + fileItem.xRight) / 2, (fileItem.yBottom + fileItem.yTop) / 2));
  ASSERT_TRUE(WinIsWindowVisible(file));
  RECTL open = itemRect(file, 101), separator = itemRect(file, 103);
  clientHeard.clear();
  mouse(LXIN_MOTION, file, (open.xLeft + open.xRight) / 2, (open.yBottom + open.yTop) / 2);
  pump();
  EXPECT_EQ(lastSelected(), 101);
  mouse(LXIN_MOTION, file, (separator.xLeft + separator.xRight) / 2, (separator.yBottom + separator.yTop) / 2);
  pump();
  EXPECT_EQ(lastSelected(), MIT_NONE);
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(file, MM_QUERYSELITEMID, 0, 0))), MIT_NONE);
  tap(frame, VK_ESC);
  tap(frame, VK_ESC);
}

// The owner of an owner-drawn pop-up: measures each item 100 x 20, fills it
// with a colour of its own and, unless told not to, clears the attribute
// bits so that the menu adds nothing.
struct Drawn {
  std::map<LONG, int> measured, drawn;
  std::vector<std::pair<LONG, ULONG>> states;  // item and its attributes
  bool clearBits = true;
  USHORT menuId = 0;
};
Drawn drawn;
constexpr LONG OwnerColor = 0x20C040;

MRESULT DrawingOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_MEASUREITEM) {
    auto* oi = static_cast<OWNERITEM*>(PVOIDFROMMP(mp2));
    drawn.measured[oi->idItem]++;
    drawn.menuId = SHORT1FROMMP(mp1);
    oi->rclItem = RECTL{0, 0, 100, 20};
    return MRFROMSHORT(20);
  }
  if (msg == WM_DRAWITEM) {
    auto* oi = static_cast<OWNERITEM*>(PVOIDFROMMP(mp2));
    drawn.drawn[oi->idItem]++;
    drawn.states.push_back({oi->idItem, oi->fsAttribute});
    (void)GpiCreateLogColorTable(oi->hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)WinFillRect(oi->hps, &oi->rclItem, OwnerColor + ((oi->fsAttribute & MIA_HILITED) != 0 ? 0x100000 : 0));
    if (drawn.clearBits) {
      oi->fsAttribute &= ~0xF000u;
      oi->fsAttributeOld = oi->fsAttribute;
    }
    return MRFROMLONG(TRUE);
  }
  if (msg == WM_COMMAND || msg == WM_MENUEND)
    clientHeard.push_back(controlstest::Heard{msg, mp1, mp2});
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ControlsTest, OwnerDrawnPopupLeavesAllDrawingToItsOwner)
{
  makeFrame();
  ASSERT_TRUE(WinRegisterClass(hab, "DrawingOwner", DrawingOwner, 0, 8));
  HWND owner =
      WinCreateWindow(client, "DrawingOwner", "", WS_VISIBLE, 0, 0, 200, 200, client, HWND_TOP, 7, nullptr, nullptr);
  ASSERT_NE(owner, 0u);
  for (bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "owner clears the bits" : "owner leaves the bits");
    drawn = Drawn{};
    drawn.clearBits = clear;
    clientHeard.clear();
    HWND popup = WinCreateMenu(owner, nullptr);
    (void)WinSetWindowUShort(popup, QWS_ID, FID_MENU);
    for (USHORT id : {1, 2, 3})
      insert(popup, id, MIS_OWNERDRAW, nullptr, 0, 0, 0x5000 + id);
    ASSERT_TRUE(WinPopupMenu(owner, owner, popup, 50, 150, 0,
                             PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD));
    pump();
    ASSERT_TRUE(WinIsWindowVisible(popup));
    EXPECT_EQ(WinQueryWindow(popup, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(drawn.menuId, FID_MENU);
    for (LONG id : {1, 2, 3}) {
      EXPECT_GE(drawn.measured[id], 1) << id;
      EXPECT_GE(drawn.drawn[id], 1) << id;
    }
    // Items are where the owner's sizes put them, one below the other.
    RECTL r1 = itemRect(popup, 1), r2 = itemRect(popup, 2);
    EXPECT_EQ(r1.xRight - r1.xLeft, 100);
    EXPECT_EQ(r1.yTop - r1.yBottom, 20);
    EXPECT_EQ(r2.yTop, r1.yBottom);
    // The highlight moves to item 1: its owner hears it with MIA_HILITED.
    drawn.states.clear();
    tap(popup, VK_DOWN);
    ASSERT_FALSE(drawn.states.empty());
    EXPECT_EQ(drawn.states.back().first, 1);
    EXPECT_NE(drawn.states.back().second & MIA_HILITED, 0u);
    // Every pel of the item is the owner's when it cleared the bits; the
    // menu draws its own highlight frame otherwise.
    LONG hilited = OwnerColor + 0x100000;
    LONG frameColor = WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0);
    int own = 0, menus = 0;
    for (LONG x = r1.xLeft; x < r1.xRight; x++)
      for (LONG y = r1.yBottom; y < r1.yTop; y++) {
        LONG p = LxQueryPresentedPel(popup, x, y);
        own += p == hilited ? 1 : 0;
        menus += p == frameColor ? 1 : 0;
      }
    if (clear) {
      EXPECT_EQ(own, 100 * 20);
    } else {
      EXPECT_GT(menus, 0);
    }
    // Enter chooses it: one command to the owner, and the menu ends.
    tap(popup, VK_NEWLINE);
    EXPECT_FALSE(WinIsWindowVisible(popup));
    EXPECT_EQ(count(WM_COMMAND), 1);
    EXPECT_EQ(SHORT1FROMMP(last(WM_COMMAND)->mp1), 1);
    EXPECT_GE(count(WM_MENUEND), 1);
    EXPECT_TRUE(WinDestroyWindow(popup));
  }
}

TEST_F(ControlsTest, PopupOpensInsideTheScreenAndAClickOutsideClosesIt)
{
  makeFrame();
  HWND popup = WinCreateMenu(client, nullptr);
  insert(popup, 1, MIS_TEXT, "~Copy\tCtrl+Ins");
  insert(popup, 2, MIS_TEXT, "~Delete\tDel");
  LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  // Asked for near the screen's lower-right corner (in client coordinates).
  POINTL p{sx - 5, 5};
  (void)WinMapWindowPoints(HWND_DESKTOP, client, &p, 1);
  ASSERT_TRUE(WinPopupMenu(client, client, popup, p.x, p.y, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD));
  pump();
  SWP s{};
  ASSERT_TRUE(WinQueryWindowPos(popup, &s));
  EXPECT_TRUE(WinIsWindowVisible(popup));
  EXPECT_GE(s.x, 0);
  EXPECT_GE(s.y, 0);
  EXPECT_LE(s.x + s.cx, sx);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), popup);
  // The press outside closes it and chooses nothing.
  mouse(LXIN_BUTTONDOWN, popup, -20, -20);
  mouse(LXIN_BUTTONUP, popup, -20, -20);
  pump();
  EXPECT_FALSE(WinIsWindowVisible(popup));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  EXPECT_EQ(count(WM_COMMAND), 0);
  EXPECT_EQ(count(WM_MENUEND), 1);
  // The keys are the client's again, the title still shows the frame active.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_NE(WinSendMsg(WinWindowFromID(frame, FID_TITLEBAR), TBM_QUERYHILITE, 0, 0), 0);
}

TEST_F(ControlsTest, FrameWithMenuBarAndOpenPullDownLooksLikePM)
{
  controlstest::clientColor = 0xFFFFFF;
  makeFrame(controlstest::MainFrameFlags, 100, 100, 300, 200);
  HWND bar = makeMenuBar();
  HWND file = subMenuOf(bar, 10);
  tap(frame, 0, KC_ALT, 'f');
  ASSERT_TRUE(WinIsWindowVisible(file));
  pump();
  const char* png = std::getenv("OS2_TEST_PNG_DIR");
  if (png != nullptr) {
    (void)LxWriteWindowPng(frame, (std::string(png) + "/frame-menu.png").c_str());
    (void)LxWriteWindowPng(file, (std::string(png) + "/pull-down.png").c_str());
  }
  auto pel = [](HWND top, HWND w, LONG x, LONG y) {
    POINTL p = inTop(w, x, y);
    return LxQueryPresentedPel(top, p.x, p.y);
  };
  auto sys = [](LONG c) { return WinQuerySysColor(HWND_DESKTOP, c, 0); };
  HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  // The frame: border, active title bar, menu bar with File highlighted,
  // the client below.
  EXPECT_EQ(pel(frame, frame, 2, 100), sys(SYSCLR_DIALOGBACKGROUND));
  EXPECT_EQ(pel(frame, title, 3, 3), sys(SYSCLR_ACTIVETITLE));
  RECTL f = itemRect(bar, 10), e = itemRect(bar, 20);
  EXPECT_EQ(pel(frame, bar, f.xLeft + 1, f.yBottom + 1), sys(SYSCLR_MENUHILITEBGND));
  EXPECT_EQ(pel(frame, bar, e.xLeft + 1, e.yBottom + 1), sys(SYSCLR_MENU));
  EXPECT_EQ(pel(frame, client, 10, 10), 0xFFFFFF);
  // The texts are drawn: dark pels in Edit, light ones in the highlighted
  // File.
  auto has = [&](HWND top, HWND w, const RECTL& r, LONG color) {
    for (LONG x = r.xLeft; x < r.xRight; x++)
      for (LONG y = r.yBottom; y < r.yTop; y++)
        if (pel(top, w, x, y) == color)
          return true;
    return false;
  };
  EXPECT_TRUE(has(frame, bar, e, sys(SYSCLR_MENUTEXT)));
  EXPECT_TRUE(has(frame, bar, f, sys(SYSCLR_MENUHILITE)));
  // The pull-down hangs below File: raised edge, Open highlighted, Save
  // greyed, the separator etched, Exit in the text colour.
  SWP fs{}, bs{};
  ASSERT_TRUE(WinQueryWindowPos(file, &fs));
  POINTL barLeft{f.xLeft, f.yBottom};
  (void)WinMapWindowPoints(bar, HWND_DESKTOP, &barLeft, 1);
  EXPECT_EQ(fs.x, barLeft.x);
  EXPECT_EQ(fs.y + fs.cy, barLeft.y);
  (void)bs;
  EXPECT_EQ(LxQueryPresentedPel(file, 0, fs.cy / 2), sys(SYSCLR_BUTTONLIGHT));
  EXPECT_EQ(LxQueryPresentedPel(file, fs.cx - 1, fs.cy / 2), 0x000000);
  RECTL open = itemRect(file, 101), save = itemRect(file, 102), sep = itemRect(file, 103), exit = itemRect(file, 104);
  EXPECT_EQ(LxQueryPresentedPel(file, open.xLeft + 1, open.yBottom + 1), sys(SYSCLR_MENUHILITEBGND));
  EXPECT_TRUE(has(file, file, save, sys(SYSCLR_MENUDISABLEDTEXT)));
  EXPECT_FALSE(has(file, file, save, sys(SYSCLR_MENUTEXT)));
  EXPECT_EQ(LxQueryPresentedPel(file, sep.xLeft + 10, (sep.yBottom + sep.yTop) / 2), sys(SYSCLR_BUTTONDARK));
  EXPECT_TRUE(has(file, file, exit, sys(SYSCLR_MENUTEXT)));
  tap(file, VK_ESC);
  tap(frame, VK_ESC);
}

}  // namespace

namespace {

using controlstest::ControlsTest;

// A pop-up level the program subclasses: it paints the whole level itself
// from the item rectangles and turns its own letters into MM_SELECTITEM.
PFNWP levelDefault = nullptr;
int levelPaints = 0;
constexpr LONG LevelColor = 0x3050A0;

MRESULT SubclassedLevel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_PAINT) {
    levelPaints++;
    RECTL upd;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &upd);
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL all;
    (void)WinQueryWindowRect(hwnd, &all);
    (void)WinFillRect(hps, &all, 0xFFFFFF);
    for (USHORT id : {1, 2}) {
      RECTL r;
      if (WinSendMsg(hwnd, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)))
        (void)WinFillRect(hps, &r, LevelColor);
    }
    (void)WinEndPaint(hps);
    return 0;
  }
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_KEYUP) == 0 && SHORT1FROMMP(mp2) == 'b') {
    (void)WinSendMsg(hwnd, MM_SELECTITEM, MPFROM2SHORT(2, FALSE), MPFROM2SHORT(0, TRUE));
    return MRFROMLONG(TRUE);
  }
  return levelDefault(hwnd, msg, mp1, mp2);
}

TEST_F(ControlsTest, SubclassedLevelPaintsItselfAndSelectsByItsOwnLetters)
{
  makeFrame();
  HWND popup = WinCreateMenu(client, nullptr);
  insert(popup, 1, MIS_OWNERDRAW, nullptr, 0, 0, 0x11);
  insert(popup, 2, MIS_OWNERDRAW, nullptr, 0, 0, 0x12);
  levelDefault = WinSubclassWindow(popup, SubclassedLevel);
  ASSERT_NE(levelDefault, nullptr);
  levelPaints = 0;
  ASSERT_TRUE(WinPopupMenu(client, client, popup, 20, 100, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
  pump();
  EXPECT_GE(levelPaints, 1);
  RECTL r = itemRect(popup, 2);
  EXPECT_EQ(LxQueryPresentedPel(popup, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2), LevelColor);
  // The level's own letter reaches it first and chooses item 2.
  tap(popup, 0, 0, 'b');
  EXPECT_FALSE(WinIsWindowVisible(popup));
  EXPECT_EQ(count(WM_COMMAND), 1);
  EXPECT_EQ(SHORT1FROMMP(last(WM_COMMAND)->mp1), 2);
  EXPECT_TRUE(WinDestroyWindow(popup));
}

TEST_F(ControlsTest, SelectItemOpensSubmenusAndChoosesItems)
{
  makeFrame();
  HWND bar = makeMenuBar();
  HWND file = subMenuOf(bar, 10), edit = subMenuOf(bar, 20);
  // A cascade under Edit.
  HWND more = WinCreateMenu(frame, nullptr);
  insert(more, 301, MIS_TEXT, "~Deeper");
  insert(edit, 203, MIS_TEXT | MIS_SUBMENU, "~More", 0, more);

  // Open: a submenu opens, the bar is in menu mode.
  ASSERT_TRUE(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(10, FALSE), MPFROM2SHORT(0, FALSE)));
  pump();
  EXPECT_TRUE(WinIsWindowVisible(file));
  EXPECT_EQ(count(WM_INITMENU), 2);  // the bar, then File
  // Right to Edit, End to More, Right into the cascade, Enter.
  tap(file, VK_RIGHT);
  EXPECT_FALSE(WinIsWindowVisible(file));
  EXPECT_TRUE(WinIsWindowVisible(edit));
  tap(edit, VK_END);
  tap(edit, VK_RIGHT);
  EXPECT_TRUE(WinIsWindowVisible(more));
  // Left closes only the cascade.
  tap(more, VK_LEFT);
  EXPECT_FALSE(WinIsWindowVisible(more));
  EXPECT_TRUE(WinIsWindowVisible(edit));
  tap(edit, VK_RIGHT);
  tap(more, VK_NEWLINE);
  EXPECT_EQ(count(WM_COMMAND), 1);
  EXPECT_EQ(SHORT1FROMMP(last(WM_COMMAND)->mp1), 301);
  EXPECT_FALSE(WinIsWindowVisible(edit));

  // Dismiss and run, found through the submenus.
  clientHeard.clear();
  ASSERT_TRUE(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(201, TRUE), MPFROM2SHORT(0, TRUE)));
  pump();
  EXPECT_EQ(count(WM_COMMAND), 1);
  EXPECT_EQ(SHORT1FROMMP(last(WM_COMMAND)->mp1), 201);
  // A disabled item is not run.
  ASSERT_FALSE(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(102, TRUE), MPFROM2SHORT(0, TRUE)));
  pump();
  EXPECT_EQ(count(WM_COMMAND), 1);

  // Alt+Space opens the system menu; its Minimize item minimizes.
  clientHeard.clear();
  tap(frame, VK_SPACE, KC_ALT, ' ');
  HWND pull = subMenuOf(WinWindowFromID(frame, FID_SYSMENU), SC_SYSMENU);
  ASSERT_TRUE(WinIsWindowVisible(pull));
  tap(pull, 0, 0, 'n');
  SWP s{};
  ASSERT_TRUE(WinQueryWindowPos(frame, &s));
  EXPECT_NE(s.fl & SWP_MINIMIZE, 0u);
  EXPECT_EQ(count(WM_COMMAND), 0);
}

}  // namespace
