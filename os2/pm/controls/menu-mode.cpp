// The menu mode: the levels open from a bar, a title button or a pop-up,
// the highlight and what the owner hears of it, the mouse and the keys
// while the mode runs, and choosing an item.
#include <algorithm>

#include "../../cp/ascii.h"
#include "menu-impl.h"

namespace os2::pm::menu {

// Runs the menu mode over one shared record, whose levels list holds the open menus from the root
// to the deepest submenu. beginMode fills the record and takes the capture. Mouse messages then go
// through modeMouse, which finds the item with hitTest, and keys go through modeKey; both end in
// setSelection, openSub, closeAfter or choose. The highlight is not kept in the record but as
// MIA_HILITED in the items, and syncKeyboard must follow each change of the levels so that keys
// reach the deepest one. endMode unwinds it all and resets the record.
Mode mode;

// The highlight lives only in the items' attributes, so it is searched for each time; -1 means no
// item has it, or that the window has no menu record.
int selectedOf(HWND hwnd)
{
  Menu* m = dataOf(hwnd);
  if (m == nullptr)
    return -1;
  for (size_t i = 0; i < m->items.size(); i++)
    if ((m->items[i].attr & MIA_HILITED) != 0)
      return int(i);
  return -1;
}

// Sent, not posted: the owner runs before this returns and may change menus, so callers fetch
// their Menu and Item pointers again or work from copies.
void sendNotify(ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (mode.notify != NULLHANDLE)
    (void)WinSendMsg(mode.notify, msg, mp1, mp2);
}

// Moves a level's highlight to the item at index (-1 for none).
void setSelection(HWND hwnd, int index)
{
  Menu* m = dataOf(hwnd);
  if (m == nullptr)
    return;
  int old = selectedOf(hwnd);
  // An unchanged highlight causes neither a redraw nor a message, so repeated pointer moves over
  // one item stay silent.
  if (old == index)
    return;
  if (old >= 0) {
    Item& o = m->items[size_t(old)];
    USHORT before = o.attr;
    o.attr &= ~MIA_HILITED;
    redrawItem(hwnd, old, before);
    // Drawing the old item can run the owner's code, so the record is fetched again before the new
    // item is touched.
    m = dataOf(hwnd);
    if (m == nullptr)
      return;
  }
  // Going from item 2 to item 4 sends one WM_MENUSELECT, for item 4. An index of -1 or past the
  // end takes the other branch and leaves nothing highlighted.
  if (index >= 0 && size_t(index) < m->items.size()) {
    Item& n = m->items[size_t(index)];
    USHORT before = n.attr, id = n.id;
    n.attr |= MIA_HILITED;
    // The owner draws here, and may change the menu: only the ID is used
    // after it.
    redrawItem(hwnd, index, before);
    if (mode.active)
      sendNotify(WM_MENUSELECT, MPFROM2SHORT(id, FALSE), MPFROMHWND(hwnd));
  } else if (old >= 0 && mode.active && !mode.ending) {
    // The owner shows an item's hint until it hears that none is selected.
    sendNotify(WM_MENUSELECT, MPFROM2SHORT(USHORT(MIT_NONE), FALSE), MPFROMHWND(hwnd));
  }
}

// Publishes the deepest level as the window that gets the keys, or 0 when no mode runs. It takes
// the state lock itself, and std::mutex is not recursive, so no caller may hold that lock.
void syncKeyboard()
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.keyGrab = mode.active && !mode.levels.empty() ? mode.levels.back() : 0;
}

int levelOf(HWND hwnd)
{
  for (size_t i = 0; i < mode.levels.size(); i++)
    if (mode.levels[i] == hwnd)
      return int(i);
  return -1;
}

// Hides the levels after the given one.
void closeAfter(size_t level)
{
  // Goes from the deepest level upwards: with three levels and level 0 given, level 2 closes
  // before level 1. Each is taken off the list before its messages go out, so the owner never
  // hears of a closing menu that still counts as open.
  while (mode.levels.size() > level + 1) {
    HWND h = mode.levels.back();
    mode.levels.pop_back();
    setSelection(h, -1);
    (void)WinShowWindow(h, FALSE);
    sendNotify(WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(h, QWS_ID)), MPFROMHWND(h));
  }
  syncKeyboard();
}

void endMode()
{
  if (!mode.active)
    return;
  // Keeps setSelection quiet while the submenus close, so that the owner gets a single MIT_NONE,
  // sent further down for the root.
  mode.ending = true;
  closeAfter(0);
  HWND root = mode.levels.empty() ? NULLHANDLE : mode.levels.front();
  // The copy keeps the popup flag and the owner for the steps after the mode is switched off. With
  // active already false, a nested endMode returns at once and clearing the root's highlight sends
  // nothing.
  Mode was = mode;
  mode.active = false;
  mode.levels.clear();
  syncKeyboard();
  if (root != NULLHANDLE) {
    setSelection(root, -1);
    if (was.popup)
      (void)WinShowWindow(root, FALSE);
    {
      State& s = state();
      std::lock_guard<std::mutex> g(s.lock);
      if (s.display)
        s.display->grabKeyboard(root, false);
    }
    // The capture is given up only if the root still holds it; another window may have taken it
    // since.
    if (WinQueryCapture(HWND_DESKTOP) == root)
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    mode.notify = was.notify;
    sendNotify(WM_MENUSELECT, MPFROM2SHORT(USHORT(MIT_NONE), FALSE), MPFROMHWND(root));
    sendNotify(WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(root, QWS_ID)), MPFROMHWND(root));
  }
  mode = Mode{};
}

void beginMode(HWND root, bool keyboard, bool popup)
{
  // Only one mode can run, so a running one is ended in full, its owner told, before the record is
  // filled for the new root.
  if (mode.active)
    endMode();
  mode = Mode{};
  mode.active = true;
  mode.levels = {root};
  mode.notify = ownerOf(root);
  mode.keyboard = keyboard;
  mode.popup = popup;
  // The record is complete by now, and the owner can still adjust the items before anything is
  // highlighted or opened.
  sendNotify(WM_INITMENU, MPFROMSHORT(WinQueryWindowUShort(root, QWS_ID)), MPFROMHWND(root));
  (void)WinSetCapture(HWND_DESKTOP, root);
  {
    // The inner block releases the lock before syncKeyboard takes it again; without the block the
    // thread would lock itself out.
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.display && popup)
      s.display->grabKeyboard(root, true);
  }
  syncKeyboard();
}

// Turns a menu into a pop-up surface of the display, hidden, at the screen
// position given for its lower-left corner; the screen bounds it.
void placeAsPopup(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
  (void)WinShowWindow(hwnd, FALSE);
  if (WinQueryWindow(hwnd, QW_PARENT) != HWND_DESKTOP)
    (void)WinSetParent(hwnd, HWND_DESKTOP, FALSE);
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w != nullptr && w->buffer && w->buffer->onDisplay && s.display)
      s.display->setSurfaceKind(hwnd, display::Display::PopupSurface);
  }
  LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // On a screen 640 wide, a menu 200 wide asked for at 500 moves to 440. The inner max keeps the
  // upper bound from going below 0, which std::clamp does not allow, so a menu wider than the
  // screen starts at 0.
  x = std::clamp<LONG>(x, 0, std::max<LONG>(sx - cx, 0));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(sy - cy, 0));
  (void)WinSetWindowPos(hwnd, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
}

RECTL screenRectOf(HWND hwnd)
{
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  POINTL p[2] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
  (void)WinMapWindowPoints(hwnd, HWND_DESKTOP, p, 2);
  return RECTL{p[0].x, p[0].y, p[1].x, p[1].y};
}

int firstSelectable(HWND hwnd, int from, int step)
{
  Menu* m = dataOf(hwnd);
  if (m == nullptr || m->items.empty())
    return -1;
  int n = int(m->items.size());
  for (int k = 0; k < n; k++) {
    // The double remainder wraps negative positions too: with 5 items, from = -1 gives 4, the last
    // item. After n tries without a selectable item the result is -1.
    int i = ((from + step * k) % n + n) % n;
    if (selectable(m->items[size_t(i)]))
      return i;
  }
  return -1;
}

// Opens the submenu of a level's item below (a bar) or beside (a pull-down)
// the item.
void openSub(size_t level, int index, bool selectFirst)
{
  HWND hwnd = mode.levels[level];
  Menu* m = dataOf(hwnd);
  if (m == nullptr || index < 0 || size_t(index) >= m->items.size())
    return;
  // Deeper levels close first, even when the same item's submenu is open. An item that is disabled
  // or has no submenu therefore still takes the highlight, with nothing open beyond it.
  closeAfter(level);
  setSelection(hwnd, index);
  Item& it = m->items[size_t(index)];
  HWND sub = it.sub;
  if (sub == NULLHANDLE || (it.attr & MIA_DISABLED) != 0 || dataOf(sub) == nullptr)
    return;
  sendNotify(WM_INITMENU, MPFROMSHORT(it.id), MPFROMHWND(sub));
  // The item may have gone while its owner prepared the submenu.
  m = dataOf(hwnd);
  if (m == nullptr || size_t(index) >= m->items.size() || m->items[size_t(index)].sub != sub)
    return;
  Menu* sm = dataOf(sub);
  // Makes the submenu a hidden child of the desktop before it is measured; the real place and size
  // follow once the layout has given them.
  placeAsPopup(sub, 0, 0, 1, 1);
  SIZEL size = layoutVertical(sub, *sm);
  RECTL ir = m->items[size_t(index)].rect;
  POINTL p[2] = {{ir.xLeft, ir.yBottom}, {ir.xRight, ir.yTop}};
  (void)WinMapWindowPoints(hwnd, HWND_DESKTOP, p, 2);
  LONG x, y;
  if (isVertical(hwnd)) {
    x = p[1].x;
    // The submenu's top edge stands one frame width above the item's top: an item top of 300 and a
    // height of 120 give y = 183, so the top is at 303. If it would pass the right screen edge it
    // goes to the left of the item instead.
    y = p[1].y - size.cy + PopupBorder;
    if (x + size.cx > WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN))
      x = p[0].x - size.cx;
  } else {
    x = p[0].x;
    y = p[0].y - size.cy;
    // With no room below the bar, the pull-down opens upwards from the item's top edge.
    if (y < 0)
      y = p[1].y;
  }
  placeAsPopup(sub, x, y, size.cx, size.cy);
  sm->laidOut = false;
  ensureLayout(sub);
  (void)WinShowWindow(sub, TRUE);
  // The level is added before the first item is selected and the keyboard synced, so that both act
  // on the new submenu.
  mode.levels.push_back(sub);
  if (selectFirst)
    setSelection(sub, firstSelectable(sub, 0, 1));
  syncKeyboard();
}

// An item was chosen: a submenu opens, anything else ends the mode and
// tells the owner.
void choose(size_t level, int index, bool byPointer)
{
  HWND hwnd = mode.levels[level];
  Menu* m = dataOf(hwnd);
  if (m == nullptr || index < 0 || size_t(index) >= m->items.size())
    return;
  // A copy, because the messages below let the owner change or delete the item while its ID and
  // style are still needed.
  Item it = m->items[size_t(index)];
  if (!selectable(it) || (it.attr & MIA_DISABLED) != 0)
    return;
  if (it.sub != NULLHANDLE) {
    openSub(level, index, !byPointer);
    return;
  }
  // This and the owner are read before endMode, which empties the levels and resets the record. A
  // system command takes precedence over MIS_HELP.
  bool sys = (it.style & MIS_SYSCOMMAND) != 0 || isTitleButton(mode.levels.front());
  HWND notify = mode.notify;
  sendNotify(WM_MENUSELECT, MPFROM2SHORT(it.id, TRUE), MPFROMHWND(hwnd));
  endMode();
  // Posted after the mode has ended, so the owner handles the command with the menus already
  // closed.
  if (notify != NULLHANDLE)
    (void)WinPostMsg(notify,
                     (it.style & MIS_HELP) != 0 && !sys ? WM_HELP
                     : sys                              ? WM_SYSCOMMAND
                                                        : WM_COMMAND,
                     MPFROMSHORT(it.id), MPFROM2SHORT(CMDSRC_MENU, byPointer ? TRUE : FALSE));
}

Hit hitTest(POINTL screen)
{
  // Deepest level first, since a submenu may overlap its parent. A point on a border or separator
  // still gives the level, with index -1, which tells it from a point outside all menus.
  for (int l = int(mode.levels.size()) - 1; l >= 0; l--) {
    HWND h = mode.levels[size_t(l)];
    RECTL r = screenRectOf(h);
    if (screen.x < r.xLeft || screen.x >= r.xRight || screen.y < r.yBottom || screen.y >= r.yTop)
      continue;
    Hit hit{l, -1};
    ensureLayout(h);
    if (Menu* m = dataOf(h)) {
      POINTL p{screen.x - r.xLeft, screen.y - r.yBottom};
      for (size_t i = 0; i < m->items.size(); i++)
        if (WinPtInRect(0, &m->items[i].rect, &p) && selectable(m->items[i]))
          hit.index = int(i);
    }
    return hit;
  }
  return Hit{};
}

void modeMouse(HWND hwnd, ULONG msg, MPARAM mp1)
{
  // The casts to SHORT keep the sign: with the capture set, a point left of or below the window
  // arrives as, say, 0xFFFB and must become -5.
  POINTL p{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
  (void)WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  Hit hit = hitTest(p);
  bool down = msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN || msg == WM_BUTTON1DBLCLK ||
              msg == WM_BUTTON2DBLCLK || msg == WM_BUTTON3DBLCLK;
  bool up = msg == WM_BUTTON1UP || msg == WM_BUTTON2UP || msg == WM_BUTTON3UP;
  if (down) {
    // A press outside every level closes the menu.
    if (hit.level < 0) {
      endMode();
      return;
    }
    mode.keyboard = false;
    mode.dragging = true;
    mode.armed = true;
    HWND lh = mode.levels[size_t(hit.level)];
    if (hit.index >= 0 && !isVertical(lh)) {
      // A press on the bar item whose pull-down is open closes it on release.
      mode.toggleOff = mode.levels.size() > size_t(hit.level) + 1 && selectedOf(lh) == hit.index;
      if (!mode.toggleOff)
        openSub(size_t(hit.level), hit.index, false);
    } else if (hit.index >= 0) {
      closeAfter(size_t(hit.level));
      setSelection(lh, hit.index);
    }
    return;
  }
  if (up) {
    mode.dragging = false;
    if (hit.level < 0) {
      // Let go outside after dragging from the bar: nothing is chosen.
      if (mode.armed && !mode.popup && mode.levels.size() == 1)
        endMode();
      return;
    }
    HWND lh = mode.levels[size_t(hit.level)];
    // Releasing on a bar item with a submenu leaves the pull-down open, so a click is enough to
    // open it; an item without one is chosen here.
    if (!isVertical(lh) && hit.index >= 0) {
      if (mode.toggleOff)
        endMode();
      else if (Menu* m = dataOf(lh);
               m != nullptr && size_t(hit.index) < m->items.size() && m->items[size_t(hit.index)].sub == NULLHANDLE)
        choose(size_t(hit.level), hit.index, true);
      return;
    }
    // Without armed, letting go of the button that brought up a pop-up would choose whatever item
    // lies under the pointer.
    if (hit.index >= 0 && mode.armed)
      choose(size_t(hit.level), hit.index, true);
    return;
  }
  if (msg != WM_MOUSEMOVE || hit.level < 0)
    return;
  HWND lh = mode.levels[size_t(hit.level)];
  if (hit.index < 0) {
    // Off the items of the deepest pull-down (its border, a separator):
    // nothing is selected there any more.
    if (isVertical(lh) && size_t(hit.level) + 1 == mode.levels.size())
      setSelection(lh, -1);
    return;
  }
  // The item's submenu is already open; going on would close and reopen it with every move of the
  // pointer.
  if (selectedOf(lh) == hit.index && mode.levels.size() > size_t(hit.level) + 1)
    return;
  mode.armed = mode.armed || selectedOf(lh) != hit.index;
  Menu* m = dataOf(lh);
  bool hasSub = m != nullptr && size_t(hit.index) < m->items.size() && m->items[size_t(hit.index)].sub != NULLHANDLE;
  if (!isVertical(lh)) {
    // Along the bar the pull-downs follow the pointer once one is open.
    if (mode.levels.size() > size_t(hit.level) + 1 || mode.dragging)
      openSub(size_t(hit.level), hit.index, false);
    else
      setSelection(lh, hit.index);
  } else if (hasSub) {
    openSub(size_t(hit.level), hit.index, false);
  } else {
    closeAfter(size_t(hit.level));
    setSelection(lh, hit.index);
  }
}

bool modeKey(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
  USHORT fs = SHORT1FROMMP(mp1);
  // Without KC_VIRTUALKEY the key code is 0, which matches no case below, so the key is tried as a
  // mnemonic.
  USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
  uint32_t ch = SHORT1FROMMP(mp2);
  if ((fs & KC_KEYUP) != 0) {
    // Alt tapped again leaves the menu.
    if (vk == VK_ALT && (fs & KC_LONEKEY) != 0)
      endMode();
    return true;
  }
  // Keys for a window that is not an open level go to the deepest one.
  int level = levelOf(hwnd);
  if (level < 0)
    level = int(mode.levels.size()) - 1;
  mode.keyboard = true;
  HWND lh = mode.levels[size_t(level)];
  HWND root = mode.levels.front();
  bool vertical = isVertical(lh);
  int sel = selectedOf(lh);
  bool rootIsBar = !isVertical(root) && !isTitleButton(root);
  switch (vk) {
  case VK_ESC:
    // Escape goes back one level: with three open, closeAfter(1) leaves two. A title button's menu
    // ends together with its only pull-down, since the button alone offers nothing to move among.
    if (mode.levels.size() > 1 && !(mode.levels.size() == 2 && isTitleButton(root)))
      closeAfter(mode.levels.size() - 2);
    else
      endMode();
    return true;
  case VK_ALT:
  case VK_SHIFT:
  case VK_CTRL:
    return true;
  case VK_F10:
    endMode();
    return true;
  case VK_LEFT:
  case VK_RIGHT: {
    int step = vk == VK_LEFT ? -1 : 1;
    if (!vertical) {
      // Read before moving: along a bar with a pull-down open the next item's pull-down opens too,
      // otherwise only the highlight moves.
      bool wasOpen = mode.levels.size() > size_t(level) + 1;
      int n = firstSelectable(lh, sel + step, step);
      if (wasOpen)
        openSub(size_t(level), n, true);
      else
        setSelection(lh, n);
      return true;
    }
    Menu* m = dataOf(lh);
    if (step > 0 && m != nullptr && sel >= 0 && m->items[size_t(sel)].sub != NULLHANDLE) {
      openSub(size_t(level), sel, true);
      return true;
    }
    // From a nested submenu Left returns to its parent pull-down; from a bar's first pull-down it
    // falls through to the neighbouring bar item.
    if (step < 0 && level >= 2) {
      closeAfter(size_t(level) - 1);
      return true;
    }
    if (rootIsBar) {
      int n = firstSelectable(root, selectedOf(root) + step, step);
      openSub(0, n, true);
    }
    return true;
  }
  case VK_UP:
  case VK_DOWN: {
    int step = vk == VK_UP ? -1 : 1;
    if (!vertical) {
      if (sel < 0)
        sel = firstSelectable(lh, 0, 1);
      openSub(size_t(level), sel, true);
      return true;
    }
    // With nothing highlighted Down starts at item 0 and Up at -1, which wraps to the last item;
    // otherwise the search starts one past the current item.
    setSelection(lh, firstSelectable(lh, sel < 0 ? (step > 0 ? 0 : -1) : sel + step, step));
    return true;
  }
  case VK_HOME:
    setSelection(lh, firstSelectable(lh, 0, 1));
    return true;
  case VK_END:
    setSelection(lh, firstSelectable(lh, -1, -1));
    return true;
  case VK_ENTER:
  case VK_NEWLINE:
    if (sel >= 0)
      choose(size_t(level), sel, false);
    return true;
  default:
    break;
  }
  // Leaves out the space and control codes. The first text item whose mnemonic matches is chosen,
  // and the loop ends there because choose may have closed the menu; a key without a match sounds
  // the alarm.
  if (ch > ' ') {
    Menu* m = dataOf(lh);
    if (m != nullptr)
      for (size_t i = 0; i < m->items.size(); i++)
        if ((m->items[i].style & MIS_TEXT) != 0 && mnemonicOf(m->items[i]) == foldKey(ch)) {
          choose(size_t(level), int(i), false);
          return true;
        }
    (void)WinAlarm(HWND_DESKTOP, WA_WARNING);
  }
  return true;
}

}  // namespace os2::pm::menu
