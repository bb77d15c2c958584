// The notebook (WC_NOTEBOOK) in the tabbed-dialog style: a row of tabs at the
// top or the bottom, the page area, and a status line under the page when a
// page asks for one. Each page may carry a window, which the notebook keeps
// sized to the page area and shows only while its page is on top.
//
// Index:
//   1. Pages and the notebook's record
//   2. Layout of tabs, page and status line
//   3. Turning, inserting and deleting pages
//   4. Painting
//   5. Keys and messages
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../pm.h"
#include "control.h"
#include "notebook.h"

namespace os2::pm {

namespace {

// --- 1. Pages and the notebook's record ----------------------------------------------

struct Page {
  // Ids are handed out from Notebook::nextId, which starts at 1, so 0 is free to mean "no page" in
  // lookups and in results.
  ULONG id = 0;
  // BKA_ bits from the insertion. A page without BKA_MINOR is major and gets a tab;
  // BKA_STATUSTEXTON makes the layout reserve a status line.
  USHORT attr = 0;
  // The notebook shows, hides and sizes this window but does not destroy it. The handle can
  // outlive the window, hence the WinIsWindow tests before it is used.
  HWND window = 0;
  std::string tab;
  std::string status;
};

// The order of pages carries the grouping: a minor page belongs to the nearest major page before
// it. Inserting or deleting a major page can therefore change which tab its neighbours fall under.
struct Notebook {
  HWND hwnd = 0;
  std::vector<Page> pages;
  // Id of the page on top. It is 0 while the book is empty, and also when the owner has refused
  // the turn that would have filled it.
  ULONG top = 0;
  ULONG nextId = 1;
  bool bottomTabs = false;
  // A colour is either a negative SYSCLR_ index or a plain RGB value. rgbOf resolves it at paint
  // time, so a change of system colours shows at the next painting.
  LONG pageBack = SYSCLR_DIALOGBACKGROUND;
  LONG tabBack = SYSCLR_BUTTONMIDDLE;
  LONG tabFore = SYSCLR_WINDOWTEXT;
};

Notebook* bookOf(HWND hwnd)
{
  return controls::stateOf<Notebook>(hwnd);
}

// The pointer leads into the vector, so it holds only until a page is inserted or erased. Look the
// id up again after anything that may do that, such as a notification.
Page* pageOf(Notebook& b, ULONG id)
{
  for (Page& p : b.pages)
    if (p.id == id)
      return &p;
  return nullptr;
}

// Signed, so that -1 can mean "not found" and callers can step below 0 while they search
// backwards.
long indexOf(const Notebook& b, ULONG id)
{
  for (size_t i = 0; i < b.pages.size(); i++)
    if (b.pages[i].id == id)
      return long(i);
  return -1;
}

bool isMajor(const Page& p)
{
  return (p.attr & BKA_MINOR) == 0;
}

// Height of a text line in the window's current font. 16 stands in when there is no presentation
// space or the metrics query fails, so the layout has a usable height in either case.
LONG lineHeight(HWND hwnd)
{
  LONG h = 16;
  HPS hps = WinGetPS(hwnd);
  FONTMETRICS fm;
  if (hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof fm, &fm))
    h = fm.lMaxBaselineExt;
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  return h;
}

// --- 2. Layout of tabs, page and status line -----------------------------------------

struct Layout {
  // Window coordinates with the origin at the bottom left, so yTop is the larger value.
  RECTL tabs{0, 0, 0, 0};
  RECTL page{0, 0, 0, 0};  // where page windows go
  RECTL status{0, 0, 0, 0};
  // One entry per major page, in page order. The id travels with the rectangle, so a hit can be
  // acted on without going back to a page index.
  std::vector<std::pair<ULONG, RECTL>> tabRects;
};

// One page that asks is enough to reserve the line for the whole book, so the page area keeps its
// size when the user turns between pages with and without status text.
bool hasStatus(const Notebook& b)
{
  return std::any_of(b.pages.begin(), b.pages.end(), [](const Page& p) { return (p.attr & BKA_STATUSTEXTON) != 0; });
}

Layout layoutOf(Notebook& b)
{
  Layout l;
  RECTL all{0, 0, 0, 0};
  (void)WinQueryWindowRect(b.hwnd, &all);
  LONG text = lineHeight(b.hwnd);
  LONG tabH = text + 8;
  l.tabs = all;
  l.page = all;
  if (b.bottomTabs) {
    l.tabs.yTop = std::min(all.yTop, all.yBottom + tabH);
    l.page.yBottom = l.tabs.yTop;
  } else {
    l.tabs.yBottom = std::max(all.yBottom, all.yTop - tabH);
    l.page.yTop = l.tabs.yBottom;
  }
  // The page's frame is two pels wide; the window goes inside it.
  l.page.xLeft += 2;
  l.page.xRight -= 2;
  l.page.yBottom += 2;
  l.page.yTop -= 2;
  if (hasStatus(b)) {
    l.status = l.page;
    l.status.yTop = l.status.yBottom + text + 4;
    l.page.yBottom = l.status.yTop;
  }
  // In a very small window the insets above can cross over. Raising the far edges to the near ones
  // gives an empty page area instead of a negative size.
  l.page.xRight = std::max(l.page.xLeft, l.page.xRight);
  l.page.yTop = std::max(l.page.yBottom, l.page.yTop);
  // Tabs as wide as their texts, all narrowed alike when the row is short.
  std::vector<std::pair<ULONG, LONG>> widths;
  LONG sum = 0;
  HPS hps = WinGetPS(b.hwnd);
  for (const Page& p : b.pages) {
    if (!isMajor(p))
      continue;
    // DT_QUERYEXTENT only measures, and shrinks this oversized rectangle to the text. DT_MNEMONIC
    // is set here as in paint, so both treat the mnemonic mark alike. A page without tab text gets
    // the 16 pels of padding alone.
    RECTL r{0, 0, 10000, 100};
    if (hps != NULLHANDLE && !p.tab.empty())
      (void)WinDrawText(hps, LONG(p.tab.size()), p.tab.c_str(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
    else
      r.xRight = r.xLeft;
    LONG w = (r.xRight - r.xLeft) + 16;
    widths.emplace_back(p.id, w);
    sum += w;
  }
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  LONG room = all.xRight - all.xLeft - 4;
  LONG x = all.xLeft + 2;
  for (auto& [id, w] : widths) {
    // With 300 pels wanted and 200 available, a tab of 90 becomes 90 * 200 / 300 = 60. The floor
    // of 8 keeps each tab clickable, though very many tabs may then run past the right edge.
    if (sum > room && sum > 0)
      w = std::max<LONG>(8, w * room / sum);
    l.tabRects.emplace_back(id, RECTL{x, l.tabs.yBottom, x + w, l.tabs.yTop});
    x += w;
  }
  return l;
}

// --- 3. Turning, inserting and deleting pages ----------------------------------------

// The major page whose tab stands for the page: the page itself, or the
// major page before a minor one.
ULONG tabOwnerOf(const Notebook& b, ULONG id)
{
  long i = indexOf(b, id);
  // For pages M1 m2 m3, where m is minor, id m3 walks back to M1. The walk stops at index 0 even
  // if that page is minor; an unknown id gives 0.
  while (i > 0 && !isMajor(b.pages[size_t(i)]))
    i--;
  return i >= 0 ? b.pages[size_t(i)].id : 0;
}

void notify(const Notebook& b, USHORT code, MPARAM mp2)
{
  (void)controls::notify(b.hwnd, code, mp2);
}

// Fits the top page's window to the page area and shows it. Does nothing if no page is on top or
// the page has no living window, so WM_SIZE may call it at any time.
void placePage(Notebook& b)
{
  Page* p = pageOf(b, b.top);
  if (p == nullptr || p->window == NULLHANDLE || !WinIsWindow(0, p->window))
    return;
  Layout l = layoutOf(b);
  (void)WinSetWindowPos(p->window, HWND_TOP, l.page.xLeft, l.page.yBottom, l.page.xRight - l.page.xLeft,
                        l.page.yTop - l.page.yBottom, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
}

// Puts a page on top, asking the owner first. Returns false if the page is unknown, the owner
// refuses, or the page has gone by the time the owner answers. Turning to the page already on top
// succeeds without notifications.
bool turnTo(Notebook& b, ULONG id)
{
  if (pageOf(b, id) == nullptr)
    return false;
  if (id == b.top)
    return true;
  // Sent before anything changes. The receiver refuses by setting ulPageIdNew to 0; another
  // nonzero value does not redirect the turn, which still goes to id.
  PAGESELECTNOTIFY n{b.hwnd, b.top, id};
  notify(b, BKN_PAGESELECTEDPENDING, MPFROMP(&n));
  if (n.ulPageIdNew == 0 || pageOf(b, id) == nullptr)
    return false;
  // Fetched after the notification, because the receiver may have changed the page list and moved
  // its elements.
  Page* old = pageOf(b, b.top);
  bool hadFocus = false;
  if (old != nullptr && old->window != NULLHANDLE && WinIsWindow(0, old->window)) {
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // Noted before the window is hidden. If the focus was in the old page, it goes to the notebook
    // below, so that keys do not stay with a hidden window.
    hadFocus = focus != NULLHANDLE && (focus == old->window || WinIsChild(focus, old->window));
    (void)WinShowWindow(old->window, FALSE);
  }
  ULONG previous = b.top;
  // The new id must be in place before placePage, which works on b.top.
  b.top = id;
  placePage(b);
  if (hadFocus)
    (void)WinSetFocus(HWND_DESKTOP, b.hwnd);
  (void)WinInvalidateRect(b.hwnd, nullptr, FALSE);
  PAGESELECTNOTIFY done{b.hwnd, previous, id};
  notify(b, BKN_PAGESELECTED, MPFROMP(&done));
  return true;
}

// Returns the new page's id, or 0 if the order is unknown or needs a relative page that is not
// there. In A B C with B as relative, BKA_NEXT inserts at index 2 and BKA_PREV at index 1;
// BKA_FIRST and BKA_LAST ignore the relative page.
ULONG insertPage(Notebook& b, ULONG relative, USHORT attr, USHORT order)
{
  Page p;
  p.id = b.nextId++;
  p.attr = attr;
  long at = long(b.pages.size());
  long rel = indexOf(b, relative);
  switch (order) {
  case BKA_FIRST:
    at = 0;
    break;
  case BKA_LAST:
    break;
  case BKA_NEXT:
    if (rel < 0)
      return 0;
    at = rel + 1;
    break;
  case BKA_PREV:
    if (rel < 0)
      return 0;
    at = rel;
    break;
  default:
    return 0;
  }
  b.pages.insert(b.pages.begin() + at, p);
  // The first page comes on top by itself. This follows the insertion because turnTo looks the id
  // up. If the owner refuses, top stays 0 and the next insertion tries again.
  if (b.top == 0)
    (void)turnTo(b, p.id);
  (void)WinInvalidateRect(b.hwnd, nullptr, FALSE);
  return p.id;
}

// Removes the pages in the half-open index range from..to. Their windows are hidden, not
// destroyed, and remain with whoever made them.
void dropPages(Notebook& b, size_t from, size_t to)
{
  bool topGone = false;
  for (size_t i = from; i < to; i++) {
    Page& p = b.pages[i];
    if (p.id == b.top)
      topGone = true;
    if (p.window != NULLHANDLE && WinIsWindow(0, p.window))
      (void)WinShowWindow(p.window, FALSE);
    // Sent while the page is still in the list, so its id can still be queried by the receiver.
    notify(b, BKN_PAGEDELETED, MPFROMLONG(p.id));
  }
  b.pages.erase(b.pages.begin() + long(from), b.pages.begin() + long(to));
  if (topGone) {
    b.top = 0;
    // The page that moved into the gap comes on top, or the last one if the end was cut off:
    // dropping index 4 of five pages turns to min(4, 3) = 3. Clearing top first keeps the deleted
    // id from being reported as the previous page.
    if (!b.pages.empty())
      (void)turnTo(b, b.pages[std::min(from, b.pages.size() - 1)].id);
  }
  (void)WinInvalidateRect(b.hwnd, nullptr, FALSE);
}

BOOL deletePage(Notebook& b, ULONG id, USHORT range)
{
  if (range == BKA_ALL) {
    dropPages(b, 0, b.pages.size());
    return TRUE;
  }
  long i = indexOf(b, id);
  if (i < 0)
    return FALSE;
  size_t end = size_t(i) + 1;
  // BKA_TAB on a major page takes its minor pages along: in M1 m2 m3 M4, deleting M1 removes
  // indices 0 to 2. Otherwise a single page goes, and minor pages left behind fall under the major
  // page before them.
  if (range == BKA_TAB && isMajor(b.pages[size_t(i)]))
    while (end < b.pages.size() && !isMajor(b.pages[end]))
      end++;
  dropPages(b, size_t(i), end);
  return TRUE;
}

// Returns 0 when nothing fits. BKA_TOP ignores both id and kind; a kind other than BKA_MAJOR or
// BKA_MINOR accepts any page.
ULONG queryPageId(const Notebook& b, ULONG id, USHORT which, USHORT kind)
{
  auto fits = [&](const Page& p) {
    if (kind == BKA_MAJOR)
      return isMajor(p);
    if (kind == BKA_MINOR)
      return !isMajor(p);
    return true;
  };
  long n = long(b.pages.size());
  switch (which) {
  case BKA_TOP:
    return b.top;
  case BKA_FIRST:
    for (long i = 0; i < n; i++)
      if (fits(b.pages[size_t(i)]))
        return b.pages[size_t(i)].id;
    return 0;
  case BKA_LAST:
    for (long i = n - 1; i >= 0; i--)
      if (fits(b.pages[size_t(i)]))
        return b.pages[size_t(i)].id;
    return 0;
  case BKA_NEXT:
  case BKA_PREV: {
    long i = indexOf(b, id);
    if (i < 0)
      return 0;
    long step = which == BKA_NEXT ? 1 : -1;
    // Starts beside the given page, so that page is never its own answer. The search does not stop
    // at tabs: in M1 m2 M3 m4 the next minor page after m2 is m4.
    for (i += step; i >= 0 && i < n; i += step)
      if (fits(b.pages[size_t(i)]))
        return b.pages[size_t(i)].id;
    return 0;
  }
  default:
    return 0;
  }
}

// Without a buffer, returns the full length so the caller can size one. Otherwise copies what fits
// and returns the length copied, not counting the terminator.
MRESULT queryText(const std::string& text, BOOKTEXT* out)
{
  if (out == nullptr)
    return MRFROMLONG(text.size());
  if (out->pString != nullptr && out->textLen > 0) {
    // textLen includes the terminator: "General" into a buffer of 5 copies "Gene", ends it with a
    // null and returns 4. The test for textLen > 0 keeps the subtraction from wrapping.
    size_t n = std::min<size_t>(text.size(), out->textLen - 1);
    std::memcpy(out->pString, text.data(), n);
    out->pString[n] = '\0';
    return MRFROMLONG(n);
  }
  return MRFROMLONG(text.size());
}

// --- 4. Painting ---------------------------------------------------------------------

LONG rgbOf(LONG color)
{
  return color < 0 ? WinQuerySysColor(HWND_DESKTOP, color, 0) : color;
}

// Draws one-pel edges inside r, left and top light, right and bottom dark. An open side is left
// out, as where a tab meets the page.
void drawFrame(HPS hps, const RECTL& r, LONG light, LONG dark, bool openTop, bool openBottom)
{
  RECTL left{r.xLeft, r.yBottom, r.xLeft + 1, r.yTop};
  RECTL right{r.xRight - 1, r.yBottom, r.xRight, r.yTop};
  RECTL top{r.xLeft, r.yTop - 1, r.xRight, r.yTop};
  RECTL bottom{r.xLeft, r.yBottom, r.xRight, r.yBottom + 1};
  (void)WinFillRect(hps, &left, light);
  (void)WinFillRect(hps, &right, dark);
  if (!openTop)
    (void)WinFillRect(hps, &top, light);
  if (!openBottom)
    (void)WinFillRect(hps, &bottom, dark);
}

void paint(Notebook& b)
{
  RECTL upd;
  HPS hps = WinBeginPaint(b.hwnd, NULLHANDLE, &upd);
  if (hps == NULLHANDLE)
    return;
  (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  Layout l = layoutOf(b);
  LONG dialog = WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0);
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG page = rgbOf(b.pageBack);
  RECTL all;
  (void)WinQueryWindowRect(b.hwnd, &all);
  (void)WinFillRect(hps, &l.tabs, dialog);
  RECTL body = all;
  if (b.bottomTabs)
    body.yBottom = l.tabs.yTop;
  else
    body.yTop = l.tabs.yBottom;
  (void)WinFillRect(hps, &body, page);
  drawFrame(hps, body, light, dark, false, false);
  // A minor page has no tab of its own, so the tab of its major page is drawn as the one on top.
  ULONG current = tabOwnerOf(b, b.top);
  for (const auto& [id, r0] : l.tabRects) {
    const Page* p = pageOf(b, id);
    bool on = id == current;
    RECTL r = r0;
    // The tab on top joins its page; the others stand back a little.
    if (!on) {
      if (b.bottomTabs)
        r.yTop -= 0, r.yBottom += 2;
      else
        r.yTop -= 2;
    }
    (void)WinFillRect(hps, &r, on ? page : rgbOf(b.tabBack));
    // The open side faces the page: the top for tabs below it, the bottom for tabs above it.
    drawFrame(hps, r, light, dark, b.bottomTabs, !b.bottomTabs);
    if (on) {
      // Open the page frame under the tab on top.
      RECTL gap = b.bottomTabs ? RECTL{r.xLeft + 1, body.yBottom - 1, r.xRight - 1, body.yBottom + 1}
                               : RECTL{r.xLeft + 1, body.yTop - 1, r.xRight - 1, body.yTop + 1};
      (void)WinFillRect(hps, &gap, page);
    }
    RECTL t{r.xLeft + 4, r.yBottom + 2, r.xRight - 4, r.yTop - 2};
    if (p != nullptr && !p->tab.empty())
      (void)WinDrawText(hps, LONG(p->tab.size()), p->tab.c_str(), &t, rgbOf(b.tabFore), 0,
                        DT_CENTER | DT_VCENTER | DT_MNEMONIC);
  }
  const Page* top = pageOf(b, b.top);
  if (top != nullptr && (top->attr & BKA_STATUSTEXTON) != 0 && !top->status.empty()) {
    RECTL s{l.status.xLeft + 4, l.status.yBottom, l.status.xRight - 4, l.status.yTop};
    (void)WinDrawText(hps, LONG(top->status.size()), top->status.c_str(), &s, rgbOf(b.tabFore), 0,
                      DT_LEFT | DT_VCENTER);
  }
  (void)WinEndPaint(hps);
}

// --- 5. Keys and messages ------------------------------------------------------------

// The next or previous page with a tab, for the arrow keys on the tabs.
ULONG neighbourTab(const Notebook& b, int step)
{
  // Starting from the tab's owner makes a minor page on top step from its own tab: in M1 m2 M3
  // with m2 on top, right leads to M3. With no page on top the index is -1, so a forward step
  // finds the first tab.
  ULONG owner = tabOwnerOf(b, b.top);
  long i = indexOf(b, owner);
  long n = long(b.pages.size());
  for (i += step; i >= 0 && i < n; i += step)
    if (isMajor(b.pages[size_t(i)]))
      return b.pages[size_t(i)].id;
  return 0;
}

bool handleKey(Notebook& b, MPARAM mp1, MPARAM mp2)
{
  ULONG flags = SHORT1FROMMP(mp1);
  // Key releases and plain characters are left unhandled, and notebookProc passes them to the
  // owner.
  if ((flags & KC_KEYUP) != 0 || (flags & KC_VIRTUALKEY) == 0)
    return false;
  USHORT vk = SHORT2FROMMP(mp2);
  bool ctrl = (flags & KC_CTRL) != 0;
  if (ctrl && (vk == VK_PAGEUP || vk == VK_PAGEDOWN)) {
    long i = indexOf(b, b.top) + (vk == VK_PAGEDOWN ? 1 : -1);
    if (i >= 0 && i < long(b.pages.size()))
      (void)turnTo(b, b.pages[size_t(i)].id);
    // The key counts as handled even at the first or last page, so it does not wander on to the
    // owner there.
    return true;
  }
  if (!ctrl && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)) {
    ULONG to = neighbourTab(b, vk == VK_LEFT || vk == VK_UP ? -1 : 1);
    if (to != 0)
      (void)turnTo(b, to);
    return true;
  }
  return false;
}

MRESULT notebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  Notebook* b = bookOf(hwnd);
  if (msg == WM_CREATE) {
    Notebook* n = controls::createState<Notebook>(hwnd);
    // A nonzero result from WM_CREATE makes the window creation fail.
    if (n == nullptr)
      return MRFROMLONG(TRUE);
    n->hwnd = hwnd;
    n->bottomTabs = (WinQueryWindowULong(hwnd, QWL_STYLE) & BKS_MAJORTABBOTTOM) != 0;
    return 0;
  }
  if (msg == WM_DESTROY) {
    if (b != nullptr)
      controls::destroyState(hwnd, b);
    return 0;
  }
  // Messages can arrive before WM_CREATE has made the record or after WM_DESTROY has freed it;
  // they get the default handling.
  if (b == nullptr)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_SIZE:
    placePage(*b);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_PAINT:
    paint(*b);
    return 0;
  case WM_BUTTON1DOWN: {
    POINTL pt{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    Layout l = layoutOf(*b);
    // The loop runs over a local copy of the layout, so it does not depend on the page list that
    // turnTo's notifications may change.
    for (const auto& [id, r] : l.tabRects)
      if (WinPtInRect(0, &r, &pt)) {
        (void)WinSetFocus(HWND_DESKTOP, hwnd);
        (void)turnTo(*b, id);
        break;
      }
    return MRFROMLONG(TRUE);
  }
  case WM_CHAR:
    if (handleKey(*b, mp1, mp2))
      return MRFROMLONG(TRUE);
    return controls::passToOwner(hwnd, WM_CHAR, mp1, mp2);
  case BKM_INSERTPAGE:
    return MRFROMLONG(insertPage(*b, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
  case BKM_DELETEPAGE:
    return MRFROMLONG(deletePage(*b, LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
  case BKM_TURNTOPAGE:
    return MRFROMLONG(turnTo(*b, LONGFROMMP(mp1)));
  case BKM_QUERYPAGEID:
    return MRFROMLONG(queryPageId(*b, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
  case BKM_QUERYPAGECOUNT: {
    // From the page in mp1 (0: the first) to the one in mp2 (0: the last).
    long from = LONGFROMMP(mp1) == 0 ? 0 : indexOf(*b, LONGFROMMP(mp1));
    long to = LONGFROMMP(mp2) == 0 ? long(b->pages.size()) - 1 : indexOf(*b, LONGFROMMP(mp2));
    // An unknown id gives -1, but an empty book gives 0. Both ends count, so indices 1 to 3 make 3
    // pages; a reversed range gives 0.
    if (from < 0 || to < 0)
      return MRFROMLONG(b->pages.empty() ? 0 : -1);
    return MRFROMLONG(std::max<long>(0, to - from + 1));
  }
  case BKM_SETPAGEWINDOWHWND: {
    Page* p = pageOf(*b, LONGFROMMP(mp1));
    if (p == nullptr)
      return FALSE;
    if (p->window != NULLHANDLE && p->window != HWNDFROMMP(mp2) && WinIsWindow(0, p->window))
      (void)WinShowWindow(p->window, FALSE);
    p->window = HWNDFROMMP(mp2);
    if (p->window != NULLHANDLE) {
      // The page window must be a child of the notebook, as its position is given in the
      // notebook's coordinates.
      if (WinQueryWindow(p->window, QW_PARENT) != hwnd)
        (void)WinSetParent(p->window, hwnd, FALSE);
      if (p->id == b->top)
        placePage(*b);
      else
        (void)WinShowWindow(p->window, FALSE);
    }
    return TRUE;
  }
  case BKM_QUERYPAGEWINDOWHWND: {
    Page* p = pageOf(*b, LONGFROMMP(mp1));
    return p != nullptr ? MRFROMLONG(p->window) : 0;
  }
  case BKM_SETTABTEXT:
  case BKM_SETSTATUSLINETEXT: {
    Page* p = pageOf(*b, LONGFROMMP(mp1));
    if (p == nullptr)
      return FALSE;
    const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
    (msg == BKM_SETTABTEXT ? p->tab : p->status) = t != nullptr ? t : "";
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
  }
  case BKM_QUERYTABTEXT:
  case BKM_QUERYSTATUSLINETEXT: {
    Page* p = pageOf(*b, LONGFROMMP(mp1));
    if (p == nullptr)
      return 0;
    return queryText(msg == BKM_QUERYTABTEXT ? p->tab : p->status, static_cast<BOOKTEXT*>(PVOIDFROMMP(mp2)));
  }
  case BKM_SETNOTEBOOKCOLORS: {
    LONG color = LONG(LONGFROMMP(mp1));
    switch (LONGFROMMP(mp2)) {
    case BKA_BACKGROUNDPAGECOLOR:
      b->pageBack = color;
      break;
    case BKA_BACKGROUNDMAJORCOLOR:
      b->tabBack = color;
      break;
    case BKA_FOREGROUNDMAJORCOLOR:
      b->tabFore = color;
      break;
    default:
      return FALSE;
    }
    (void)WinInvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void registerNotebookClass()
{
  // CS_CLIPCHILDREN keeps the notebook's own painting off the page windows, which are its
  // children.
  registerPredefinedClass(uintptr_t(WC_NOTEBOOK), "", notebookProc, CS_CLIPCHILDREN, controls::ControlWindowData);
}

}  // namespace os2::pm
