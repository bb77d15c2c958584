// The menu window (WC_MENU): a frame's menu bar, pull-downs, pop-up menus and
// the system menu's title button.
//
// One menu mode runs at a time. Its levels are the menu that began it (a bar,
// a title button or a pop-up) and the pull-downs opened from it. While it
// runs the first level holds the pointer capture, so every mouse message
// comes there and is placed by screen position; the keys go to the deepest
// level, so that a program that subclasses a level sees them first. Pull-downs
// and pop-ups are top-level pop-up surfaces of the display.
//
// Index:
//   1. Records of menus and items, lookups
//   2. Layout
//   3. Painting
//   4. Messages
//   5. The frame's menus and the class
//   6. WinCreateMenu and WinPopupMenu
//
// The menu mode runs in menu-mode.cpp; menu-impl.h holds what both share.
#include "menu.h"
#include "menu-impl.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../cp/ascii.h"
#include "os2/utf8.h"
#include "../pm.h"
#include "look.h"

namespace os2::pm {

namespace menu {

// --- 1. Records of menus and items, lookups ------------------------------------------

// The record of a menu window; null for any other window, whose words are
// not ours to read.
Menu* dataOf(HWND hwnd)
{
  {
    // The inner block ends the lock before WinQueryWindowPtr is called, so that call runs without
    // it.
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->cls == nullptr || w->cls->atom != uintptr_t(WC_MENU))
      return nullptr;
  }
  // A menu whose record is already taken away by destroyMenuData also answers null, so callers
  // test the result even for a known menu.
  return static_cast<Menu*>(WinQueryWindowPtr(hwnd, MenuDataWord));
}

ULONG styleOf(HWND hwnd)
{
  return WinQueryWindowULong(hwnd, QWL_STYLE);
}

// Goes by the CS_FRAME class style and not by the class name, so a window of another class
// registered with that style counts as a frame too.
bool isFrame(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr && w->cls != nullptr && (w->cls->style & CS_FRAME) != 0;
}

bool isTitleButton(HWND hwnd)
{
  return (styleOf(hwnd) & MS_TITLEBUTTON) != 0;
}

// A bar lays its items out in rows: a menu of that style, or a frame's
// FID_MENU that is no pull-down.
bool isBar(HWND hwnd)
{
  // The style is tested before the record, so a menu created with MS_ACTIONBAR stays a bar even
  // when its pullDown flag is set.
  if ((styleOf(hwnd) & MS_ACTIONBAR) != 0)
    return true;
  // The flag is set when the menu is hung under an item or popped up. It keeps a pull-down that
  // carries the ID FID_MENU from being laid out in rows.
  if (Menu* m = dataOf(hwnd); m == nullptr || m->pullDown)
    return false;
  return WinQueryWindowUShort(hwnd, QWS_ID) == FID_MENU && isFrame(WinQueryWindow(hwnd, QW_PARENT));
}

// A column is what remains when the other two shapes are ruled out; pull-downs and pop-ups have no
// style of their own that says so.
bool isVertical(HWND hwnd)
{
  return !isBar(hwnd) && !isTitleButton(hwnd);
}

// This is the window that measures and draws owner-drawn items and gets the commands posted by
// MM_SELECTITEM. The parent stands in when no owner was set.
HWND ownerOf(HWND hwnd)
{
  HWND o = WinQueryWindow(hwnd, QW_OWNER);
  return o != NULLHANDLE ? o : WinQueryWindow(hwnd, QW_PARENT);
}

// A disabled item still counts as selectable, because MIA_DISABLED is an attribute and not a
// style. Code that carries out a choice has to test it separately.
bool selectable(const Item& it)
{
  return (it.style & (MIS_SEPARATOR | MIS_STATIC)) == 0;
}

// The label and the key text of a text item, split at the tab.
std::string labelOf(const Item& it)
{
  // Only the first tab splits: "~Move\tAlt+F7" gives the label "~Move" and the key text "Alt+F7".
  size_t tab = it.text.find('\t');
  return tab == std::string::npos ? it.text : it.text.substr(0, tab);
}

std::string keyTextOf(const Item& it)
{
  // Without a tab the key text is empty, has no width, and so adds no key column in
  // layoutVertical.
  size_t tab = it.text.find('\t');
  return tab == std::string::npos ? std::string() : it.text.substr(tab + 1);
}

// The mnemonic of a text item: the character after the first single "~",
// folded to upper case for ASCII; 0 when there is none.
uint32_t mnemonicOf(const Item& it)
{
  // Only the label is searched, so a "~" in the key text never makes a mnemonic. The loop stops
  // one byte early, which leaves a "~" at the very end without effect.
  std::string label = labelOf(it);
  for (size_t i = 0; i + 1 < label.size(); i++) {
    if (label[i] != '~')
      continue;
    // A doubled "~" is stepped over as a pair. In "A~~B~c" the pair after A is skipped and the
    // answer is "C".
    if (label[i + 1] == '~') {
      i++;
      continue;
    }
    size_t at = i + 1;
    // The whole UTF-8 character is decoded, not one byte, so a letter outside ASCII can be a
    // mnemonic as well.
    char32_t cp = os2::utf8::Next(label, at);
    if (cp == os2::utf8::Invalid)
      return 0;
    return cp < 0x80 ? uint32_t(os2::AsciiUpper(char(cp))) : uint32_t(cp);
  }
  return 0;
}

// Folds a typed key the way mnemonicOf folds a label, so that the two compare equal: "x" finds
// "Ma~ximize" as "X". Characters outside ASCII must match exactly.
uint32_t foldKey(uint32_t c)
{
  return c < 0x80 ? uint32_t(os2::AsciiUpper(char(c))) : c;
}

// With duplicate IDs the first item wins; a later one can be reached by its position only.
int indexOf(const Menu& m, USHORT id)
{
  for (size_t i = 0; i < m.items.size(); i++)
    if (m.items[i].id == id)
      return int(i);
  return -1;
}

// Looks through the menu's own items first and then depth first through the submenus. The answer
// names the menu that holds the item, which may not be the one asked, so callers redraw and lay
// out the found window. It holds an index, so it goes stale once that menu's items are inserted or
// erased.
Found findItem(HWND hwnd, USHORT id, bool includeSub, int depth)
{
  Menu* m = dataOf(hwnd);
  // The depth limit ends the search when submenus lead back to a menu already visited, for
  // instance an item whose submenu is its own menu.
  if (m == nullptr || depth > 16)
    return Found{};
  if (int i = indexOf(*m, id); i >= 0)
    return Found{hwnd, m, i};
  if (includeSub)
    for (Item& it : m->items)
      if (it.sub != NULLHANDLE)
        if (Found f = findItem(it.sub, id, true, depth + 1))
          return f;
  return Found{};
}

// --- 2. Layout -----------------------------------------------------------------------

HPS measuringPS(HWND hwnd)
{
  // The caller has to release the presentation space and must cope with NULLHANDLE, for which both
  // layouts have fallback sizes.
  return WinGetPS(hwnd);
}

// Asks the owner for an owner-drawn item's size.
SIZEL measureOwnerItem(HWND hwnd, const Item& it, HPS hps)
{
  OWNERITEM oi{};
  oi.hwnd = hwnd;
  oi.hps = hps;
  oi.fsAttribute = oi.fsAttributeOld = it.attr;
  oi.idItem = it.id;
  oi.hItem = it.handle;
  MRESULT r = WinSendMsg(ownerOf(hwnd), WM_MEASUREITEM, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROMP(&oi));
  // The owner may give the height as its result or in the rectangle, and the larger one counts: a
  // result of 20 with a rectangle 24 high gives 24. An owner that does neither leaves 0 here,
  // which becomes a height of 1 below.
  LONG h = std::max<LONG>(SHORT1FROMMR(r), oi.rclItem.yTop - oi.rclItem.yBottom);
  LONG w = oi.rclItem.xRight - oi.rclItem.xLeft;
  return SIZEL{std::max<LONG>(w, 0), std::max<LONG>(h, 1)};
}

// The font can make a row taller than the system value but never lower: with SV_CYMENU at 20, a
// font height of 18 gives 22 and one of 12 gives 20.
LONG rowHeight(HPS hps)
{
  return std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), look::fontHeight(hps) + 4);
}

// Lays a pull-down out from the top and answers its size.
SIZEL layoutVertical(HWND hwnd, Menu& m)
{
  HPS hps = measuringPS(hwnd);
  LONG textH = hps != NULLHANDLE ? look::fontHeight(hps) + 6 : 20;
  LONG labelW = 0, keyW = 0, ownerW = 0;
  // Each item starts with the text height; separators and owner-drawn items replace it in the
  // loop.
  std::vector<LONG> heights(m.items.size(), textH);
  for (size_t i = 0; i < m.items.size(); i++) {
    const Item& it = m.items[i];
    if ((it.style & MIS_SEPARATOR) != 0) {
      heights[i] = SeparatorHeight;
    } else if ((it.style & MIS_OWNERDRAW) != 0) {
      SIZEL s = measureOwnerItem(hwnd, it, hps);
      heights[i] = s.cy;
      ownerW = std::max(ownerW, s.cx);
    } else if (hps != NULLHANDLE) {
      labelW = std::max(labelW, look::textWidth(hps, labelOf(it)));
      keyW = std::max(keyW, look::textWidth(hps, keyTextOf(it), false));
    }
  }
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  // Labels and key texts are two columns, each as wide as its widest entry, so the sum can exceed
  // the width of the longest single item. The gap is added only when some item has a key text.
  LONG textW = TickColumn + labelW + (keyW > 0 ? KeyGap + keyW : 0) + ArrowColumn;
  LONG inner = std::max({textW, ownerW, LONG(40)});
  LONG total = 0;
  for (LONG h : heights)
    total += h;
  SIZEL size{inner + 2 * PopupBorder, total + 2 * PopupBorder};
  // Window coordinates grow upward, so the items are placed from the top border down. If the
  // border were 2, two rows of 20 would make a height of 44, with the first item from 22 to 42 and
  // the second from 2 to 22.
  LONG y = size.cy - PopupBorder;
  for (size_t i = 0; i < m.items.size(); i++) {
    m.items[i].rect = RECTL{PopupBorder, y - heights[i], PopupBorder + inner, y};
    y -= heights[i];
  }
  return size;
}

// Lays a bar out in rows for the width and answers the height it takes; the
// help item goes to the right end of the last row.
LONG layoutBar(HWND hwnd, Menu& m, LONG width, bool place)
{
  // With place FALSE this only measures and leaves the item rectangles alone, so a frame can ask
  // for the height at a width the bar does not have yet.
  HPS hps = measuringPS(hwnd);
  LONG rowH = hps != NULLHANDLE ? rowHeight(hps) : WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  std::vector<LONG> widths(m.items.size(), 0);
  for (size_t i = 0; i < m.items.size(); i++) {
    const Item& it = m.items[i];
    if ((it.style & MIS_OWNERDRAW) != 0)
      widths[i] = measureOwnerItem(hwnd, it, hps).cx;
    else if ((it.style & MIS_SEPARATOR) != 0)
      widths[i] = BarPadding;
    else
      widths[i] = (hps != NULLHANDLE ? look::textWidth(hps, labelOf(it)) : 8 * LONG(it.text.size())) + 2 * BarPadding;
  }
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  // Rows of (index, x) from the left; the help item is placed last.
  int rows = m.items.empty() ? 1 : 0;
  // The row count starts at 0 when there are items, so the first item placed opens the first row;
  // an empty bar still takes one.
  LONG x = 0;
  std::vector<std::pair<int, LONG>> at(m.items.size(), {0, 0});
  int help = -1;
  for (size_t i = 0; i < m.items.size(); i++) {
    // Only the first item with MIS_HELP is set aside; a further one is placed in the row like the
    // others.
    if ((m.items[i].style & MIS_HELP) != 0 && help < 0) {
      help = int(i);
      continue;
    }
    // The test for x > 0 keeps an item wider than the bar from leaving an empty row before it. In
    // a width of 100, items of 40, 50 and 30 go to x 0 and 40 in the first row and to x 0 in the
    // second, since 90 + 30 exceeds 100.
    if (rows == 0 || (x > 0 && x + widths[i] > width)) {
      rows++;
      x = 0;
    }
    at[i] = {rows - 1, x};
    x += widths[i];
  }
  if (help >= 0) {
    LONG w = widths[size_t(help)];
    if (rows == 0 || x + w > width) {
      rows++;
      x = 0;
    }
    // Normally this aligns the item to the right: in a width of 100, an item of 30 after others
    // ending at 60 goes to 70. The maximum keeps an item wider than the bar from starting left of
    // 0.
    at[size_t(help)] = {rows - 1, std::max(x, width - w)};
  }
  LONG height = rows * rowH;
  if (place) {
    RECTL r;
    (void)WinQueryWindowRect(hwnd, &r);
    for (size_t i = 0; i < m.items.size(); i++) {
      // Row 0 is at the top edge of the window as it is now, so the rectangles depend on its real
      // height and not only on the width passed in. With rows of 20 in a window 40 high, row 1
      // runs from 0 to 20.
      LONG top = r.yTop - at[i].first * rowH;
      m.items[i].rect = RECTL{at[i].second, top - rowH, at[i].second + widths[i], top};
    }
  }
  return height;
}

// Brings the item rectangles up to date on demand. Code that reads them has to call this first,
// because changes to a menu only mark its layout as old.
void ensureLayout(HWND hwnd)
{
  Menu* m = dataOf(hwnd);
  if (m == nullptr)
    return;
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  // The width is compared because a bar wraps by it. A change of height alone is not noticed here;
  // WM_SIZE covers it through changed.
  if (m->laidOut && m->laidOutWidth == r.xRight)
    return;
  if (isBar(hwnd)) {
    (void)layoutBar(hwnd, *m, r.xRight, true);
  } else if (isTitleButton(hwnd)) {
    // The button's item fills the whole window, so a press anywhere on it hits the item.
    for (Item& it : m->items)
      it.rect = r;
  } else {
    (void)layoutVertical(hwnd, *m);
  }
  m->laidOut = true;
  m->laidOutWidth = r.xRight;
}

// To be called after a change that can move or resize items. It does not compute anything: the new
// layout is made by ensureLayout at the next paint or query, so several changes in a row cost one
// layout. The window keeps its size.
void changed(HWND hwnd)
{
  if (Menu* m = dataOf(hwnd))
    m->laidOut = false;
  (void)WinInvalidateRect(hwnd, nullptr, FALSE);
}

// --- 3. Painting ---------------------------------------------------------------------

void drawTick(HPS hps, const RECTL& r, LONG rgb)
{
  LONG cx = r.xLeft + TickColumn / 2, cy = (r.yBottom + r.yTop) / 2;
  // The tick is two strokes drawn twice, the second time one pixel higher, which makes it thicker.
  // Around the centre (10, 10) the first pass goes from (6, 10) down to (8, 8) and up to (13, 13).
  for (LONG d = 0; d < 2; d++) {
    look::line(hps, cx - 4, cy + d, cx - 2, cy - 2 + d, rgb);
    look::line(hps, cx - 2, cy - 2 + d, cx + 3, cy + 3 + d, rgb);
  }
}

void drawArrow(HPS hps, const RECTL& r, LONG rgb)
{
  LONG x = r.xRight - ArrowColumn / 2 - 2, cy = (r.yBottom + r.yTop) / 2;
  // Upright lines that shrink from three pixels either side of the centre to a single point form a
  // triangle pointing right.
  for (LONG i = 0; i < 4; i++)
    look::line(hps, x + i, cy - 3 + i, x + i, cy + 3 - i, rgb);
}

// Asks the owner to draw an owner-drawn item; answers whether the menu must
// still show the item's state itself, and which attributes changed.
bool ownerDraw(HWND hwnd, HPS hps, const Item& it, USHORT attrOld, USHORT& left)
{
  OWNERITEM oi{};
  oi.hwnd = hwnd;
  oi.hps = hps;
  oi.fsState = oi.fsAttribute = it.attr;
  oi.fsStateOld = oi.fsAttributeOld = attrOld;
  oi.rclItem = it.rect;
  oi.idItem = it.id;
  oi.hItem = it.handle;
  // The item goes out with its new and old attributes, and the owner answers by changing them in
  // place; only the two attribute fields are read back.
  MRESULT r = WinSendMsg(ownerOf(hwnd), WM_DRAWITEM, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROMP(&oi));
  // A zero result means the owner did not draw, so the menu shows each of the four states that is
  // set, changed or not.
  if (r == 0) {
    left = it.attr & (MIA_HILITED | MIA_CHECKED | MIA_DISABLED | MIA_FRAMED);
    return true;
  }
  // The owner drew it; what it left different between old and new is the
  // menu's to show. An owner that clears the bits and sets old to new leaves
  // nothing.
  left = USHORT((oi.fsAttribute ^ oi.fsAttributeOld) & (MIA_HILITED | MIA_CHECKED | MIA_DISABLED | MIA_FRAMED)) &
         USHORT(oi.fsAttribute);
  // A bit set only in the old attributes, such as a highlight just removed, also differs but was
  // masked out above, so nothing is drawn for a state that has ended.
  return left != 0;
}

void drawOwnState(HPS hps, const RECTL& r, USHORT attr)
{
  // The highlight is only a border here, so that the picture drawn by the owner stays visible
  // inside it.
  LONG hi = look::sys(SYSCLR_MENUHILITEBGND);
  if ((attr & (MIA_HILITED | MIA_FRAMED)) != 0)
    (void)WinDrawBorder(hps, &r, 2, 2, hi, 0, DB_PATCOPY);
  if ((attr & MIA_CHECKED) != 0)
    drawTick(hps, r, look::sys(SYSCLR_MENUTEXT));
  // A halftone box in the menu colour covers part of the pixels and so greys what the owner drew.
  // The pattern goes back to solid afterwards, or later fills in the same presentation space would
  // be halftoned too.
  if ((attr & MIA_DISABLED) != 0) {
    (void)GpiSetPattern(hps, PATSYM_HALFTONE);
    (void)GpiSetColor(hps, look::sys(SYSCLR_MENU));
    // GpiBox includes its corner points while a RECTL excludes its right and top edges, hence the
    // 1 taken off.
    POINTL a{r.xLeft, r.yBottom}, b{r.xRight - 1, r.yTop - 1};
    (void)GpiMove(hps, &a);
    (void)GpiBox(hps, DRO_FILL, &b, 0, 0);
    (void)GpiSetPattern(hps, PATSYM_SOLID);
  }
}

void drawTitleButton(HPS hps, const RECTL& r, bool pressed)
{
  look::fill(hps, r, look::sys(SYSCLR_BUTTONMIDDLE));
  look::bevel(hps, r, !pressed, 1);
  LONG cx = (r.xLeft + r.xRight) / 2, cy = (r.yBottom + r.yTop) / 2;
  look::fill(hps, RECTL{cx - 6, cy - 1, cx + 6, cy + 2}, look::sys(SYSCLR_BUTTONDEFAULT));
  look::line(hps, cx - 6, cy - 2, cx + 6, cy - 2, look::sys(SYSCLR_BUTTONLIGHT));
}

void drawTextItem(HWND hwnd, HPS hps, const Item& it, bool vertical)
{
  const RECTL& r = it.rect;
  if ((it.style & MIS_SEPARATOR) != 0) {
    // A separator is a dark line over a light one, which looks like a groove. In a bar it draws
    // nothing and only takes up BarPadding.
    if (vertical) {
      LONG y = (r.yBottom + r.yTop) / 2;
      look::line(hps, r.xLeft + 2, y, r.xRight - 3, y, look::sys(SYSCLR_BUTTONDARK));
      look::line(hps, r.xLeft + 2, y - 1, r.xRight - 3, y - 1, look::sys(SYSCLR_BUTTONLIGHT));
    }
    return;
  }
  bool hilite = (it.attr & MIA_HILITED) != 0;
  bool disabled = (it.attr & MIA_DISABLED) != 0;
  // The background follows the highlight even for a disabled item, so the selection stays visible
  // on it, while its text keeps the disabled colour.
  LONG back = hilite ? look::sys(SYSCLR_MENUHILITEBGND) : look::sys(SYSCLR_MENU);
  LONG fore = disabled ? look::sys(SYSCLR_MENUDISABLEDTEXT)
              : hilite ? look::sys(SYSCLR_MENUHILITE)
                       : look::sys(SYSCLR_MENUTEXT);
  look::fill(hps, r, back);
  if (vertical) {
    // The tick and arrow columns are left out of the text rectangle, so that labels line up
    // whether or not an item has either mark.
    RECTL t{r.xLeft + TickColumn, r.yBottom, r.xRight - ArrowColumn, r.yTop};
    look::text(hps, labelOf(it), t, fore, DT_LEFT | DT_VCENTER);
    look::text(hps, keyTextOf(it), t, fore, DT_RIGHT | DT_VCENTER, false);
    if ((it.attr & MIA_CHECKED) != 0)
      drawTick(hps, r, fore);
    if (it.sub != NULLHANDLE)
      drawArrow(hps, r, fore);
  } else {
    look::text(hps, labelOf(it), r, fore, DT_CENTER | DT_VCENTER);
  }
  (void)hwnd;
}

// With full TRUE the item is drawn from nothing, and an owner gets equal old and new attributes.
// With full FALSE only the attributes changed, and the owner gets the earlier ones in attrOld to
// tell what to update.
void drawItem(HWND hwnd, HPS hps, const Item& it, USHORT attrOld, bool full)
{
  bool vertical = isVertical(hwnd);
  if (isTitleButton(hwnd)) {
    drawTitleButton(hps, it.rect, (it.attr & MIA_HILITED) != 0);
    return;
  }
  if ((it.style & MIS_OWNERDRAW) != 0) {
    // Clears the place for the owner on a full draw; on a change of state the picture already
    // there is kept.
    if (full)
      look::fill(hps, it.rect, look::sys(SYSCLR_MENU));
    USHORT left = 0;
    if (ownerDraw(hwnd, hps, it, full ? it.attr : attrOld, left))
      drawOwnState(hps, it.rect, left);
    return;
  }
  drawTextItem(hwnd, hps, it, vertical);
}

void paintMenu(HWND hwnd)
{
  look::Paint paint(hwnd);
  if (!paint)
    return;
  // The layout must be current before the loop below compares item rectangles with the update
  // area.
  ensureLayout(hwnd);
  HPS hps = paint.hps;
  const RECTL& upd = paint.update;
  const RECTL& r = paint.rect;
  look::fill(hps, upd, look::sys(SYSCLR_MENU));
  // Pull-downs and pop-ups draw their own edge: light at the left and top, black at the right and
  // bottom, with a bevel one pixel inside. Bars get only the background.
  if (isVertical(hwnd)) {
    look::line(hps, 0, 0, 0, r.yTop - 1, look::sys(SYSCLR_BUTTONLIGHT));
    look::line(hps, 0, r.yTop - 1, r.xRight - 1, r.yTop - 1, look::sys(SYSCLR_BUTTONLIGHT));
    look::line(hps, r.xRight - 1, r.yTop - 1, r.xRight - 1, 0, 0x000000);
    look::line(hps, r.xRight - 1, 0, 0, 0, 0x000000);
    look::bevel(hps, RECTL{1, 1, r.xRight - 1, r.yTop - 1}, true, 1);
  }
  if (Menu* m = dataOf(hwnd))
    for (const Item& it : m->items) {
      RECTL x;
      if (WinIntersectRect(0, &x, &it.rect, &upd))
        drawItem(hwnd, hps, it, it.attr, true);
    }
}

// Redraws one item after its highlight changed: owner-drawn items through
// their owner, the rest by painting.
void redrawItem(HWND hwnd, int index, USHORT attrOld)
{
  Menu* m = dataOf(hwnd);
  // An index of -1, meaning no item, is accepted and does nothing, so callers need not test for
  // it.
  if (m == nullptr || index < 0 || size_t(index) >= m->items.size() || !WinIsWindowVisible(hwnd))
    return;
  const Item& it = m->items[size_t(index)];
  // Painting later is enough for items the menu draws, since it goes by the current attributes. An
  // owner also needs the old ones, which a WM_PAINT cannot give, so its items are drawn at once
  // below.
  if ((it.style & MIS_OWNERDRAW) == 0) {
    (void)WinInvalidateRect(hwnd, &it.rect, FALSE);
    return;
  }
  HPS hps = WinGetPS(hwnd);
  if (hps == NULLHANDLE)
    return;
  look::rgbMode(hps);
  drawItem(hwnd, hps, it, attrOld, false);
  (void)WinReleasePS(hps);
}

// --- 4. Messages ---------------------------------------------------------------------

MRESULT insertItem(HWND hwnd, const MENUITEM* mi, MPARAM mp2)
{
  Menu* m = dataOf(hwnd);
  if (m == nullptr || mi == nullptr)
    return MRFROMSHORT(USHORT(MIT_ERROR));
  Item it;
  it.id = mi->id;
  it.style = mi->afStyle;
  // A caller cannot insert an item as highlighted, because the highlight belongs to the menu's
  // selection.
  it.attr = USHORT(mi->afAttribute & ~MIA_HILITED);
  it.sub = mi->hwndSubMenu;
  it.handle = mi->hItem;
  // Marks the submenu at once, so that isBar no longer takes it for a bar whatever its ID.
  if (Menu* sm = it.sub != NULLHANDLE ? dataOf(it.sub) : nullptr)
    sm->pullDown = true;
  // The text is copied, so the caller's string need not outlive the message.
  if ((it.style & MIS_TEXT) != 0 && mp2 != 0)
    it.text = static_cast<const char*>(PVOIDFROMMP(mp2));
  // An owner-drawn item can get its handle through the second parameter instead, but a handle
  // given in the record comes first.
  if ((it.style & MIS_OWNERDRAW) != 0 && mp2 != 0 && it.handle == 0)
    it.handle = uintptr_t(mp2);
  // A negative position, such as MIT_END, or one past the end appends. In a menu of three items,
  // position 1 inserts before the second and position 7 gives index 3.
  size_t at = m->items.size();
  if (mi->iPosition >= 0 && size_t(mi->iPosition) < at)
    at = size_t(mi->iPosition);
  m->items.insert(m->items.begin() + long(at), it);
  changed(hwnd);
  return MRFROMSHORT(USHORT(at));
}

void destroyMenuData(HWND hwnd)
{
  // The mode is ended while this menu still has its record, and only if the menu is one of the
  // mode's levels.
  if (mode.active && levelOf(hwnd) >= 0)
    endMode();
  Menu* m = dataOf(hwnd);
  if (m == nullptr)
    return;
  (void)WinSetWindowPtr(hwnd, MenuDataWord, nullptr);
  // Submenus go with the menu, as in PM.
  std::vector<HWND> subs;
  // The handles are copied first because deleting the record frees the items that hold them.
  for (const Item& it : m->items)
    if (it.sub != NULLHANDLE)
      subs.push_back(it.sub);
  delete m;
  // The window test skips a submenu that is already gone, for example one that two items shared
  // and that was destroyed a moment ago.
  for (HWND s : subs)
    if (WinIsWindow(0, s))
      (void)WinDestroyWindow(s);
}

MRESULT menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_CREATE: {
    auto* m = new Menu();
    // The window word owns the record from here until WM_DESTROY. If it cannot be stored, the
    // record is freed and TRUE makes the creation of the window fail.
    if (!WinSetWindowPtr(hwnd, MenuDataWord, m)) {
      delete m;
      return MRFROMLONG(TRUE);
    }
    return 0;
  }
  case WM_DESTROY:
    destroyMenuData(hwnd);
    return 0;
  // Even a change of height alone counts, because the item rectangles are measured from the top
  // edge.
  case WM_SIZE:
    changed(hwnd);
    return 0;
  case WM_PAINT:
    paintMenu(hwnd);
    return 0;
  case WM_PRESPARAMCHANGED:
    changed(hwnd);
    return 0;
  case MM_INSERTITEM:
    return insertItem(hwnd, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)), mp2);
  case MM_DELETEITEM:
  case MM_REMOVEITEM: {
    // The second half of mp1 says whether submenus are searched too.
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
    if (!f)
      return MRFROMSHORT(USHORT(MIT_ERROR));
    // Taken before the erase, after which the found index no longer means this item.
    HWND sub = f.item().sub;
    f.menu->items.erase(f.menu->items.begin() + f.index);
    changed(f.hwnd);
    // Deleting destroys the submenu with its item; removing leaves the window to the caller, who
    // can use it again.
    if (msg == MM_DELETEITEM && sub != NULLHANDLE)
      (void)WinDestroyWindow(sub);
    // The count is that of the menu that held the item, which may be a submenu of the one asked.
    return MRFROMSHORT(USHORT(f.menu->items.size()));
  }
  case MM_QUERYITEM: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
    MENUITEM* mi = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
    if (!f || mi == nullptr)
      return MRFROMLONG(FALSE);
    const Item& it = f.item();
    *mi = MENUITEM{SHORT(f.index), it.style, it.attr, it.id, it.sub, it.handle};
    return MRFROMLONG(TRUE);
  }
  case MM_SETITEM: {
    const MENUITEM* mi = static_cast<const MENUITEM*>(PVOIDFROMMP(mp2));
    if (mi == nullptr)
      return MRFROMLONG(FALSE);
    // The ID in the record finds the item, so this message cannot change an ID. The position in
    // the record is not used, and the text stays as it was.
    Found f = findItem(hwnd, mi->id, SHORT2FROMMP(mp1) != 0);
    if (!f)
      return MRFROMLONG(FALSE);
    Item& it = f.item();
    it.style = mi->afStyle;
    // All attributes come from the caller except the highlight, which keeps its present value.
    it.attr = USHORT((mi->afAttribute & ~MIA_HILITED) | (it.attr & MIA_HILITED));
    it.sub = mi->hwndSubMenu;
    it.handle = mi->hItem;
    if (Menu* sm = it.sub != NULLHANDLE ? dataOf(it.sub) : nullptr)
      sm->pullDown = true;
    changed(f.hwnd);
    return MRFROMLONG(TRUE);
  }
  case MM_QUERYITEMCOUNT: {
    Menu* m = dataOf(hwnd);
    return MRFROMSHORT(USHORT(m != nullptr ? m->items.size() : 0));
  }
  case MM_SETITEMTEXT: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), true);
    if (!f)
      return MRFROMLONG(FALSE);
    const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
    f.item().text = t != nullptr ? t : "";
    changed(f.hwnd);
    return MRFROMLONG(TRUE);
  }
  case MM_QUERYITEMTEXT:
  case MM_QUERYITEMTEXTLENGTH: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), true);
    if (!f)
      return 0;
    const std::string& t = f.item().text;
    if (msg == MM_QUERYITEMTEXTLENGTH)
      return MRFROMSHORT(USHORT(t.size()));
    char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
    // The size counts the terminating zero: with 5, the text "Open file" is returned as "Open" and
    // the result is 4.
    size_t cap = SHORT2FROMMP(mp1);
    if (buf == nullptr || cap == 0)
      return 0;
    size_t n = std::min(t.size(), cap - 1);
    std::memcpy(buf, t.data(), n);
    buf[n] = '\0';
    return MRFROMSHORT(USHORT(n));
  }
  case MM_SETITEMHANDLE: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), true);
    if (!f)
      return MRFROMLONG(FALSE);
    f.item().handle = uintptr_t(mp2);
    changed(f.hwnd);
    return MRFROMLONG(TRUE);
  }
  case MM_SETITEMATTR: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
    if (!f)
      return MRFROMLONG(FALSE);
    // The highlight is the menu's own: it follows the selection.
    USHORT mask = USHORT(SHORT1FROMMP(mp2) & ~MIA_HILITED), value = SHORT2FROMMP(mp2);
    Item& it = f.item();
    USHORT before = it.attr;
    // Only bits in the mask change: a mask of MIA_CHECKED with value 0 removes the tick and leaves
    // MIA_DISABLED as it was.
    it.attr = USHORT((it.attr & ~mask) | (value & mask));
    // Setting an attribute to the value it already has causes no redraw.
    if (it.attr != before) {
      if ((it.style & MIS_OWNERDRAW) != 0)
        redrawItem(f.hwnd, f.index, before);
      else
        (void)WinInvalidateRect(f.hwnd, &it.rect, FALSE);
    }
    return MRFROMLONG(TRUE);
  }
  case MM_QUERYITEMATTR: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
    return f ? MRFROMSHORT(USHORT(f.item().attr & SHORT1FROMMP(mp2))) : 0;
  }
  case MM_QUERYITEMRECT: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
    RECTL* r = static_cast<RECTL*>(PVOIDFROMMP(mp2));
    if (!f || r == nullptr)
      return MRFROMLONG(FALSE);
    // The stored rectangle may be out of date after an insert or a resize. The result is in the
    // coordinates of the menu that holds the item.
    ensureLayout(f.hwnd);
    *r = f.item().rect;
    return MRFROMLONG(TRUE);
  }
  case MM_ITEMPOSITIONFROMID: {
    Menu* m = dataOf(hwnd);
    int i = m != nullptr ? indexOf(*m, SHORT1FROMMP(mp1)) : -1;
    return MRFROMSHORT(USHORT(SHORT(i < 0 ? MIT_NONE : i)));
  }
  case MM_ITEMIDFROMPOSITION: {
    Menu* m = dataOf(hwnd);
    // Read as signed, so that 0xFFFF is -1 and is refused instead of being taken for a large
    // position.
    SHORT i = SHORT(SHORT1FROMMP(mp1));
    if (m == nullptr || i < 0 || size_t(i) >= m->items.size())
      return MRFROMSHORT(USHORT(MIT_ERROR));
    return MRFROMSHORT(m->items[size_t(i)].id);
  }
  case MM_ISITEMVALID: {
    Found f = findItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
    return MRFROMLONG(f && (f.item().attr & MIA_DISABLED) == 0 ? TRUE : FALSE);
  }
  case MM_QUERYSELITEMID: {
    Menu* m = dataOf(hwnd);
    int i = selectedOf(hwnd);
    return MRFROMSHORT(USHORT(m != nullptr && i >= 0 ? m->items[size_t(i)].id : USHORT(MIT_NONE)));
  }
  case MM_SELECTITEM: {
    SHORT id = SHORT(SHORT1FROMMP(mp1));
    bool dismiss = SHORT2FROMMP(mp2) != 0;
    // Tested before the search, because MIT_NONE asks for no selection and is not the ID of an
    // item.
    if (id == MIT_NONE) {
      setSelection(hwnd, -1);
      return MRFROMLONG(TRUE);
    }
    Found f = findItem(hwnd, USHORT(id), SHORT2FROMMP(mp1) != 0);
    if (!f)
      return MRFROMLONG(FALSE);
    // The level is -1 both when no mode runs and when the item's menu is not one of the open
    // levels.
    int level = mode.active ? levelOf(f.hwnd) : -1;
    if (level < 0 && dismiss && f.item().sub == NULLHANDLE) {
      // Choosing outside a menu mode: the command goes out all the same.
      Item it = f.item();
      if ((it.attr & MIA_DISABLED) != 0)
        return MRFROMLONG(FALSE);
      // The command goes where choosing it in menu mode sends it: to the
      // owner of the menu asked, not to that of the pull-down holding the
      // item (the system menu's pull-down is owned by its title button).
      bool sys = (it.style & MIS_SYSCOMMAND) != 0 || isTitleButton(hwnd);
      (void)WinPostMsg(ownerOf(hwnd), sys ? WM_SYSCOMMAND : WM_COMMAND, MPFROMSHORT(it.id),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
      return MRFROMLONG(TRUE);
    }
    if (level < 0) {
      // An item in a submenu, or in a menu that is not visible, only becomes the selection; no
      // menu mode is started for it.
      if (f.hwnd != hwnd || !WinIsWindowVisible(hwnd)) {
        setSelection(f.hwnd, f.index);
        return MRFROMLONG(TRUE);
      }
      beginMode(hwnd, true, false);
      level = 0;
    }
    // An item with a submenu opens it whether or not dismiss is set; only an item without one can
    // be chosen.
    if (f.item().sub != NULLHANDLE)
      openSub(size_t(level), f.index, true);
    else if (dismiss)
      choose(size_t(level), f.index, false);
    else {
      // Deeper pull-downs are closed before the selection moves, since they belong to the item
      // selected until now.
      closeAfter(size_t(level));
      setSelection(f.hwnd, f.index);
    }
    return MRFROMLONG(TRUE);
  }
  case MM_STARTMENUMODE: {
    Menu* m = dataOf(hwnd);
    if (m == nullptr || m->items.empty())
      return MRFROMLONG(FALSE);
    // The mode has to begin first, because openSub works on a level and this menu becomes level 0
    // here.
    beginMode(hwnd, true, false);
    ensureLayout(hwnd);
    int first = firstSelectable(hwnd, 0, 1);
    // A title button opens its pull-down without being asked to, because its single item leads
    // nowhere else.
    if (SHORT1FROMMP(mp1) != 0 || isTitleButton(hwnd))
      openSub(0, first, true);
    else
      setSelection(hwnd, first);
    return MRFROMLONG(TRUE);
  }
  case MM_ENDMENUMODE:
    if (mode.active && levelOf(hwnd) >= 0)
      endMode();
    return MRFROMLONG(TRUE);
  case MenuMnemonicMsg: {
    Menu* m = dataOf(hwnd);
    if (m == nullptr)
      return MRFROMLONG(FALSE);
    uint32_t ch = foldKey(SHORT1FROMMP(mp1));
    for (size_t i = 0; i < m->items.size(); i++) {
      const Item& it = m->items[i];
      // A disabled item is passed over and the search goes on, so a later enabled item with the
      // same mnemonic can still match.
      if ((it.style & MIS_TEXT) == 0 || (it.attr & MIA_DISABLED) != 0 || mnemonicOf(it) != ch)
        continue;
      // With mp2 zero the message only asks whether there is a match and changes nothing.
      if (SHORT1FROMMP(mp2) != 0) {
        beginMode(hwnd, true, false);
        ensureLayout(hwnd);
        choose(0, int(i), false);
      }
      return MRFROMLONG(TRUE);
    }
    return MRFROMLONG(FALSE);
  }
  case WM_CHAR:
    // Keys are handled only while this menu is a level of the running mode; otherwise the answer
    // is 0, meaning not processed.
    if (mode.active && levelOf(hwnd) >= 0)
      return MRFROMLONG(modeKey(hwnd, mp1, mp2) ? TRUE : FALSE);
    return 0;
  case WM_MOUSEMOVE:
  case WM_BUTTON1DOWN:
  case WM_BUTTON1UP:
  case WM_BUTTON1DBLCLK:
  case WM_BUTTON2DOWN:
  case WM_BUTTON2UP:
  case WM_BUTTON2DBLCLK:
  case WM_BUTTON3DOWN:
  case WM_BUTTON3UP:
  case WM_BUTTON3DBLCLK:
    // During the mode mouse messages count only at the first level; a deeper level passes them on
    // to the tests below.
    if (mode.active && !mode.levels.empty() && mode.levels.front() == hwnd) {
      modeMouse(hwnd, msg, mp1);
      return MRFROMLONG(TRUE);
    }
    if ((msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) && !isVertical(hwnd)) {
      // A press on a bar or the title button begins the menu mode.
      ensureLayout(hwnd);
      beginMode(hwnd, false, false);
      // The press that began the mode is also its first event, so a single click both starts the
      // mode and acts on the item under the pointer.
      modeMouse(hwnd, msg, mp1);
      return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace menu

using namespace menu;

// --- 5. The frame's menus and the class ----------------------------------------------

HWND frameMenuBar(HWND hwndFrame)
{
  // Goes through the children from the top of the stacking order and takes the first that fits.
  for (HWND c = WinQueryWindow(hwndFrame, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT))
    if (WinQueryWindowUShort(c, QWS_ID) == FID_MENU && isBar(c))
      return c;
  return NULLHANDLE;
}

LONG menuBarHeight(HWND hwndMenu, LONG width)
{
  Menu* m = dataOf(hwndMenu);
  if (m == nullptr)
    return 0;
  return layoutBar(hwndMenu, *m, width, false);
}

HWND createSystemMenu(HWND hwndFrame)
{
  HWND button = WinCreateWindow(hwndFrame, WC_MENU, nullptr, WS_VISIBLE | MS_TITLEBUTTON, 0, 0, 0, 0, hwndFrame,
                                HWND_TOP, FID_SYSMENU, nullptr, nullptr);
  if (button == NULLHANDLE)
    return NULLHANDLE;
  // The pull-down is owned by the button, not by the frame, and stays hidden under HWND_OBJECT
  // until it is opened.
  HWND pull =
      WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, button, HWND_BOTTOM, SC_SYSMENU, nullptr, nullptr);
  // Without its pull-down the button would have no use, so it is destroyed and the caller gets all
  // or nothing.
  if (pull == NULLHANDLE) {
    (void)WinDestroyWindow(button);
    return NULLHANDLE;
  }
  ULONG fcf = WinQueryWindowULong(hwndFrame, 0x18);
  bool sizeable = (WinQueryWindowULong(hwndFrame, QWL_STYLE) & FS_SIZEBORDER) != 0;
  // An entry without text becomes a separator, and one that is not wanted is left out. A frame
  // with no size border and neither the minimize nor the maximize flag gets Move, a separator and
  // Close.
  struct Entry {
    USHORT id;
    const char* text;
    bool wanted;
  } entries[] = {
      {SC_RESTORE, "~Restore\tAlt+F5", (fcf & FCF_MINMAX) != 0},
      {SC_MOVE, "~Move\tAlt+F7", true},
      {SC_SIZE, "~Size\tAlt+F8", sizeable},
      {SC_MINIMIZE, "Mi~nimize\tAlt+F9", (fcf & FCF_MINBUTTON) != 0},
      {SC_MAXIMIZE, "Ma~ximize\tAlt+F10", (fcf & FCF_MAXBUTTON) != 0},
      {0, nullptr, true},
      {SC_CLOSE, "~Close\tAlt+F4", true},
  };
  for (const Entry& e : entries) {
    if (!e.wanted)
      continue;
    // MIS_SYSCOMMAND makes a choice go out as WM_SYSCOMMAND instead of WM_COMMAND.
    MENUITEM mi{MIT_END, USHORT(e.text != nullptr ? (MIS_TEXT | MIS_SYSCOMMAND) : MIS_SEPARATOR), 0, e.id, 0, 0};
    (void)WinSendMsg(pull, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(e.text));
  }
  // Inserting this item ties the two windows together: it marks the pull-down as one and lets it
  // be destroyed along with the button.
  MENUITEM top{MIT_END, MIS_SUBMENU | MIS_SYSCOMMAND | MIS_BITMAP, 0, SC_SYSMENU, pull, 0};
  (void)WinSendMsg(button, MM_INSERTITEM, MPFROMP(&top), 0);
  return button;
}

void registerMenuClass()
{
  registerPredefinedClass(uintptr_t(WC_MENU), "", menuProc, CS_SAVEBITS, MenuWindowData);
}

}  // namespace os2::pm

// --- 6. WinCreateMenu and WinPopupMenu -----------------------------------------------

HWND WinCreateMenu(HWND hwndParent, PVOID lpmt)
{
  if (lpmt != nullptr) {
    // Menu templates live in resources, which the layer does not read.
    os2::pm::setError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  // The new menu is empty, hidden and without size, and the parent is also its owner.
  return WinCreateWindow(hwndParent, WC_MENU, nullptr, 0, 0, 0, 0, 0, hwndParent, HWND_TOP, 0, nullptr, nullptr);
}

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs)
{
  using namespace os2::pm;
  using namespace os2::pm::menu;
  Menu* m = dataOf(hwndMenu);
  if (m == nullptr || !WinIsWindow(0, hwndParent)) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  // A mode still running is ended before anything of this menu is changed, since the menu popped
  // up may be one of its levels.
  if (mode.active)
    endMode();
  // Must be set before the layout, or a menu with the ID FID_MENU under a frame could be taken for
  // a bar.
  m->pullDown = true;
  if (hwndOwner != NULLHANDLE)
    (void)WinSetOwner(hwndMenu, hwndOwner);
  POINTL p{x, y};
  (void)WinMapWindowPoints(hwndParent, HWND_DESKTOP, &p, 1);
  // The final size is not known until layoutVertical has measured the items, so the window becomes
  // a pop-up with a token size first.
  placeAsPopup(hwndMenu, 0, 0, 1, 1);
  SIZEL size = layoutVertical(hwndMenu, *m);
  // The point is the menu's upper-left corner, or the middle of the item
  // asked for; the screen bounds it either way.
  LONG left = p.x, bottom = p.y - size.cy;
  // An ID of 0 or one not found gives -1, and the menu then opens with its corner at the point and
  // nothing selected.
  int at = idItem != 0 ? indexOf(*m, USHORT(idItem)) : -1;
  if ((fs & PU_POSITIONONITEM) != 0 && at >= 0) {
    // Uses the rectangles layoutVertical has just set. For the point (300, 200) and an item from
    // (2, 42) to (102, 62), the item's middle is (52, 52), so the window goes to (248, 148).
    const RECTL& r = m->items[size_t(at)].rect;
    left = p.x - (r.xLeft + r.xRight) / 2;
    bottom = p.y - (r.yBottom + r.yTop) / 2;
  }
  placeAsPopup(hwndMenu, left, bottom, size.cx, size.cy);
  // Forces a second layout now that the window has its final size, so that the rectangles and the
  // stored width belong to it.
  m->laidOut = false;
  ensureLayout(hwndMenu);
  (void)WinShowWindow(hwndMenu, TRUE);
  beginMode(hwndMenu, (fs & PU_KEYBOARD) != 0, true);
  // The selection is set only after the mode has begun with this menu as its first level. Placing
  // the menu on an item also selects that item.
  if ((fs & (PU_SELECTITEM | PU_POSITIONONITEM)) != 0 && at >= 0)
    setSelection(hwndMenu, at);
  return TRUE;
}
