// The list box. Items live in chunks, so that inserting anywhere (sorted
// insertion included) costs a chunk's worth of moves rather than the whole
// list's; painting touches only the rows in the update region.
//
// An owner-drawn list asks its owner for the row height (WM_MEASUREITEM:
// height low, width high) and hands every row to WM_DRAWITEM. When the owner
// answers TRUE and leaves fsState different from fsStateOld, the list shows
// the selection by inverting the row; an owner that clears both draws the
// selection itself. The cursor row's dotted frame is always the list's.
//
// Index:
//   1. Items in chunks
//   2. The list box's record and geometry
//   3. Scrolling, the cursor and the selection
//   4. Painting
//   5. Inserting, deleting, selecting and searching items
//   6. Keys and scroll bars
//   7. Messages
#include "listbox.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "../../cp/ascii.h"
#include "os2/utf8.h"
#include "../pm.h"
#include "control.h"

namespace os2::pm {

namespace {

using namespace controls;

// --- 1. Items in chunks --------------------------------------------------------------

// An item is plain data, so that a chunk moves its items with one memmove;
// its text lives in its chunk's pool.
struct Item {
  size_t offset = 0;  // into the chunk's pool
  uintptr_t handle = 0;
  uint32_t length = 0;
  bool selected = false;
};

struct Chunk {
  std::vector<Item> items;
  std::string pool;    // the items' texts, one after another
  size_t garbage = 0;  // bytes of the pool no item uses any more

  std::string_view text(const Item& it) const { return std::string_view(pool).substr(it.offset, it.length); }

  Item add(std::string_view t, uintptr_t handle, bool selected)
  {
    Item it{pool.size(), handle, uint32_t(t.size()), selected};
    pool.append(t);
    return it;
  }

  // An item's text of this length is no longer used.
  void drop(size_t length)
  {
    garbage += length;
    // Texts set again and again, or items deleted, leave holes: once they
    // are half the pool, the pool is written anew.
    if (garbage > 4096 && garbage * 2 > pool.size())
      compact();
  }

  void compact()
  {
    std::string fresh;
    fresh.reserve(pool.size() - garbage);
    for (Item& it : items) {
      const size_t at = fresh.size();
      fresh.append(text(it));
      it.offset = at;
    }
    pool = std::move(fresh);
    garbage = 0;
  }
};

class Items
{
public:
  size_t size() const { return count; }

  Item& at(size_t i)
  {
    size_t k = chunkOf(i);
    return chunks[k].items[i - starts[k]];
  }

  std::string_view text(size_t i) const
  {
    size_t k = chunkOf(i);
    return chunks[k].text(chunks[k].items[i - starts[k]]);
  }

  // False when the text is too long to be kept.
  bool setText(size_t i, std::string_view t)
  {
    if (t.size() > MaxText)
      return false;
    size_t k = chunkOf(i);
    Chunk& c = chunks[k];
    Item& it = c.items[i - starts[k]];
    const size_t old = it.length;
    it = c.add(t, it.handle, it.selected);
    c.drop(old);
    return true;
  }

  // False when the text is too long to be kept.
  bool insert(size_t i, std::string_view t)
  {
    if (t.size() > MaxText)
      return false;
    if (chunks.empty()) {
      chunks.emplace_back();
      starts.push_back(0);
    }
    size_t k = i >= count ? chunks.size() - 1 : chunkOf(i);
    Chunk& c = chunks[k];
    c.items.insert(c.items.begin() + long(std::min(i - starts[k], c.items.size())), c.add(t, 0, false));
    count++;
    for (size_t j = k + 1; j < starts.size(); j++)
      starts[j]++;
    if (c.items.size() >= 2 * ChunkSize)
      split(k);
    return true;
  }

  void erase(size_t i)
  {
    size_t k = chunkOf(i);
    Chunk& c = chunks[k];
    const size_t at = i - starts[k];
    const size_t old = c.items[at].length;
    c.items.erase(c.items.begin() + long(at));
    c.drop(old);
    for (size_t j = k + 1; j < starts.size(); j++)
      starts[j]--;
    if (c.items.empty()) {
      chunks.erase(chunks.begin() + long(k));
      starts.erase(starts.begin() + long(k));
    }
    count--;
  }

  void clear()
  {
    chunks.clear();
    starts.clear();
    count = 0;
  }

  // Calls f(index, item, text) from an index on until it answers true; the
  // index it stopped at, or -1.
  template <typename F>
  long scan(size_t from, F f)
  {
    if (from >= count)
      return -1;
    for (size_t k = chunkOf(from); k < chunks.size(); k++) {
      Chunk& c = chunks[k];
      for (size_t j = from > starts[k] ? from - starts[k] : 0; j < c.items.size(); j++)
        if (f(starts[k] + j, c.items[j], c.text(c.items[j])))
          return long(starts[k] + j);
    }
    return -1;
  }

  // The first index whose text does not answer true to before, where the
  // texts that do come first: found among the chunks' last items, then in
  // the one chunk.
  template <typename F>
  size_t partitionPoint(F before) const
  {
    auto chunk = std::partition_point(chunks.begin(), chunks.end(),
                                      [&before](const Chunk& c) { return before(c.text(c.items.back())); });
    if (chunk == chunks.end())
      return count;
    const size_t k = size_t(chunk - chunks.begin());
    const auto in = std::partition_point(chunk->items.begin(), chunk->items.end(),
                                         [&before, chunk](const Item& it) { return before(chunk->text(it)); });
    return starts[k] + size_t(in - chunk->items.begin());
  }

private:
  // The chunk that holds index i (i below count).
  size_t chunkOf(size_t i) const
  {
    auto it = std::upper_bound(starts.begin(), starts.end(), i);
    return size_t(it - starts.begin()) - 1;
  }

  // Moves the second half of chunk k into a new chunk after it.
  void split(size_t k)
  {
    const size_t from = ChunkSize;
    Chunk tail;
    const Chunk& c = chunks[k];
    tail.items.reserve(c.items.size() - from);
    for (size_t j = from; j < c.items.size(); j++)
      tail.items.push_back(tail.add(c.text(c.items[j]), c.items[j].handle, c.items[j].selected));
    chunks[k].items.resize(from);
    chunks[k].compact();
    const size_t start = starts[k] + from;
    chunks.insert(chunks.begin() + long(k) + 1, std::move(tail));
    starts.insert(starts.begin() + long(k) + 1, start);
  }

  static constexpr size_t ChunkSize = 128;
  static constexpr size_t MaxText = 0xFFFFFFFFu;  // an item's length is 32-bit
  std::vector<Chunk> chunks;
  std::vector<size_t> starts;  // the index of each chunk's first item
  size_t count = 0;
};

// An item index of a message parameter: PM's 16-bit form (the LIT_ codes
// are its negative values), or a 32-bit one for lists beyond 32767 items.
long indexFrom(MPARAM mp)
{
  ULONG v = LONGFROMMP(mp);
  if (v <= 0xFFFF) {
    SHORT s = SHORT(USHORT(v));
    return s < 0 && s >= LIT_CURSOR ? long(s) : long(v);
  }
  return long(LONG(v));
}

MRESULT indexResult(long i)
{
  return i < 0 ? MRFROMSHORT(USHORT(SHORT(i))) : MRFROMLONG(ULONG(i));
}

constexpr USHORT BarMax = 32767;

// --- 2. The list box's record and geometry -------------------------------------------

struct ListBox {
  Items items;
  long top = 0;
  long cursor = -1;
  long anchor = -1;  // where a Shift selection of an extended list starts
  LONG itemHeight = 0;
  bool heightSet = false;  // LM_SETITEMHEIGHT fixed it
  bool measured = false;   // the owner answered WM_MEASUREITEM
  LONG widest = 0;
  LONG hoff = 0;  // pels scrolled to the left
  HWND vbar = 0, hbar = 0;
  bool tracking = false;  // the mouse is selecting
  // What each bar was last told (position, range's end, thumb's two sizes):
  // inserting a long list would otherwise repaint the bars once an item.
  std::array<USHORT, 4> vbarSent{}, hbarSent{};
  bool barsSent = false;
  // The rows' area, asked of the window once a message rather than at
  // every step.
  RECTL rowsArea{};
  bool areaKnown = false;
};

bool ownerDraw(HWND hwnd)
{
  return (styleOf(hwnd) & LS_OWNERDRAW) != 0;
}

bool multiple(HWND hwnd)
{
  return (styleOf(hwnd) & LS_MULTIPLESEL) != 0;
}

bool extended(HWND hwnd)
{
  return (styleOf(hwnd) & LS_EXTENDEDSEL) != 0 && !multiple(hwnd);
}

bool horizontal(HWND hwnd)
{
  return (styleOf(hwnd) & LS_HORZSCROLL) != 0;
}

LONG fontHeight(HWND hwnd)
{
  HPS hps = WinGetPS(hwnd);
  LONG h = hps != NULLHANDLE ? lineHeight(hps) : 16;
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  return h + 2;
}

// The owner's row height (and an item's width), asked once for the height.
void measure(HWND hwnd, ListBox& l, long index)
{
  MRESULT r = passToOwner(hwnd, WM_MEASUREITEM, MPFROMSHORT(idOf(hwnd)), MPFROMSHORT(USHORT(index)));
  if (!l.heightSet && !l.measured && SHORT1FROMMR(r) > 0)
    l.itemHeight = SHORT1FROMMR(r);
  l.measured = true;
  if (horizontal(hwnd))
    l.widest = std::max<LONG>(l.widest, SHORT2FROMMR(r));
}

LONG heightOf(HWND hwnd, ListBox& l)
{
  if (l.itemHeight <= 0)
    l.itemHeight = fontHeight(hwnd);
  if (!l.measured && !l.heightSet && ownerDraw(hwnd))
    measure(hwnd, l, 0);
  return std::max<LONG>(1, l.itemHeight);
}

// Where the rows are: inside the border, beside the bars.
RECTL area(HWND hwnd, ListBox& l)
{
  if (l.areaKnown)
    return l.rowsArea;
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  (void)WinInflateRect(0, &r, -1, -1);
  if (l.vbar != 0)
    r.xRight -= WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  if (l.hbar != 0)
    r.yBottom += WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  r.xRight = std::max(r.xRight, r.xLeft);
  r.yTop = std::max(r.yTop, r.yBottom);
  l.rowsArea = r;
  l.areaKnown = true;
  return r;
}

long rowsOf(HWND hwnd, ListBox& l)
{
  RECTL a = area(hwnd, l);
  return std::max<long>(1, (a.yTop - a.yBottom) / heightOf(hwnd, l));
}

long maxTop(HWND hwnd, ListBox& l)
{
  long n = long(l.items.size());
  return std::max<long>(0, n - rowsOf(hwnd, l));
}

RECTL rowRect(HWND hwnd, ListBox& l, long i)
{
  RECTL a = area(hwnd, l);
  LONG h = heightOf(hwnd, l);
  LONG yTop = a.yTop - LONG(i - l.top) * h;
  return RECTL{a.xLeft, yTop - h, a.xRight, yTop};
}

void invalidateRow(HWND hwnd, ListBox& l, long i)
{
  if (i < l.top || i >= long(l.items.size()))
    return;
  RECTL r = rowRect(hwnd, l, i);
  RECTL a = area(hwnd, l);
  if (r.yTop <= a.yBottom)
    return;
  (void)WinInvalidateRect(hwnd, &r, FALSE);
}

// From row i to the bottom: what an insertion or deletion moves.
void invalidateFrom(HWND hwnd, ListBox& l, long i)
{
  RECTL a = area(hwnd, l);
  if (i < l.top)
    i = l.top;
  RECTL r = rowRect(hwnd, l, i);
  if (r.yTop <= a.yBottom)
    return;
  r.yBottom = a.yBottom;
  (void)WinInvalidateRect(hwnd, &r, FALSE);
}

// Tells a bar its position, range and thumb where they differ from what it
// shows: the range and thumb are what it was last told; the position, when
// it is not told anyway, is asked of the bar, which may have been moved from
// outside.
void sendBar(HWND bar, std::array<USHORT, 4>& sent, bool known, std::array<USHORT, 4> now)
{
  if (!known || now[0] != sent[0] || now[1] != sent[1] ||
      now[0] != USHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0))))
    (void)WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(now[0]), MPFROM2SHORT(0, now[1]));
  if (!known || now[2] != sent[2] || now[3] != sent[3])
    (void)WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(now[2], now[3]), 0);
  sent = now;
}

// The bars' 16-bit positions: long lists are scaled onto 0..32767.
void updateBars(HWND hwnd, ListBox& l)
{
  if (l.vbar != 0) {
    long most = maxTop(hwnd, l);
    long n = long(l.items.size()), rows = rowsOf(hwnd, l);
    if (most <= BarMax)
      sendBar(l.vbar, l.vbarSent, l.barsSent,
              {USHORT(l.top), USHORT(most), USHORT(std::min<long>(rows, n)), USHORT(n)});
    else
      sendBar(l.vbar, l.vbarSent, l.barsSent,
              {USHORT(int64_t(l.top) * BarMax / most), BarMax, USHORT(std::max<int64_t>(1, int64_t(rows) * BarMax / n)),
               BarMax});
  }
  if (l.hbar != 0) {
    RECTL a = area(hwnd, l);
    LONG room = a.xRight - a.xLeft;
    LONG most = std::clamp<LONG>(l.widest - room, 0, BarMax);
    l.hoff = std::clamp<LONG>(l.hoff, 0, most);
    sendBar(l.hbar, l.hbarSent, l.barsSent,
            {USHORT(l.hoff), USHORT(most), USHORT(std::min<LONG>(room, BarMax)),
             USHORT(std::clamp<LONG>(l.widest, 1, BarMax))});
  }
  l.barsSent = true;
}

void layoutBars(HWND hwnd, ListBox& l)
{
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  LONG bottom = l.hbar != 0 ? 1 + cy : 1;
  if (l.vbar != 0)
    (void)WinSetWindowPos(l.vbar, NULLHANDLE, r.xRight - 1 - cx, bottom, cx, std::max<LONG>(0, r.yTop - 1 - bottom),
                          SWP_MOVE | SWP_SIZE);
  if (l.hbar != 0)
    (void)WinSetWindowPos(l.hbar, NULLHANDLE, 1, 1, std::max<LONG>(0, r.xRight - 2 - (l.vbar != 0 ? cx : 0)), cy,
                          SWP_MOVE | SWP_SIZE);
}

// --- 3. Scrolling, the cursor and the selection --------------------------------------

void setTop(HWND hwnd, ListBox& l, long top)
{
  top = std::clamp<long>(top, 0, maxTop(hwnd, l));
  if (top == l.top)
    return;
  long delta = top - l.top;
  l.top = top;
  RECTL a = area(hwnd, l);
  // A few rows move by scrolling what is shown; a page or more is drawn anew.
  if (std::abs(delta) < rowsOf(hwnd, l))
    (void)WinScrollWindow(hwnd, 0, LONG(delta) * heightOf(hwnd, l), &a, &a, 0, nullptr, SW_INVALIDATERGN);
  else
    (void)WinInvalidateRect(hwnd, &a, FALSE);
  updateBars(hwnd, l);
  (void)notify(hwnd, LN_SCROLL, MPFROMHWND(hwnd));
}

void setHoff(HWND hwnd, ListBox& l, LONG hoff)
{
  RECTL a = area(hwnd, l);
  hoff = std::clamp<LONG>(hoff, 0, std::max<LONG>(0, l.widest - (a.xRight - a.xLeft)));
  if (hoff == l.hoff)
    return;
  l.hoff = hoff;
  (void)WinInvalidateRect(hwnd, &a, FALSE);
  updateBars(hwnd, l);
  (void)notify(hwnd, LN_SCROLL, MPFROMHWND(hwnd));
}

void ensureVisible(HWND hwnd, ListBox& l, long i)
{
  if (i < 0)
    return;
  long rows = rowsOf(hwnd, l);
  if (i < l.top)
    setTop(hwnd, l, i);
  else if (i >= l.top + rows)
    setTop(hwnd, l, i - rows + 1);
}

void setCursor(HWND hwnd, ListBox& l, long i)
{
  if (i == l.cursor)
    return;
  long old = l.cursor;
  l.cursor = i;
  if (hasFocus(hwnd)) {
    invalidateRow(hwnd, l, old);
    invalidateRow(hwnd, l, i);
  }
}

// Sets one item's selection; true when it changed.
bool setSelected(HWND hwnd, ListBox& l, long i, bool on)
{
  if (i < 0 || i >= long(l.items.size()))
    return false;
  Item& it = l.items.at(size_t(i));
  if (it.selected == on)
    return false;
  it.selected = on;
  invalidateRow(hwnd, l, i);
  return true;
}

// Clears every selection but one; true when anything changed.
bool clearOthers(HWND hwnd, ListBox& l, long keep)
{
  bool changed = false;
  std::vector<long> off;
  (void)l.items.scan(0, [&](size_t i, Item& it, std::string_view) {
    if (it.selected && long(i) != keep)
      off.push_back(long(i));
    return false;
  });
  for (long i : off)
    changed |= setSelected(hwnd, l, i, false);
  return changed;
}

long firstSelected(ListBox& l, long after)
{
  size_t from = after < 0 ? 0 : size_t(after + 1);
  return l.items.scan(from, [](size_t, Item& it, std::string_view) { return it.selected; });
}

// The user moved to an item: a single or extended list selects it alone;
// Shift extends an extended list from its anchor.
void chooseByUser(HWND hwnd, ListBox& l, long i, bool shift)
{
  if (i < 0 || i >= long(l.items.size()))
    return;
  bool changed = false;
  if (multiple(hwnd)) {
    setCursor(hwnd, l, i);
    ensureVisible(hwnd, l, i);
    return;
  }
  if (extended(hwnd) && shift && l.anchor >= 0) {
    long a = std::min(l.anchor, i), b = std::max(l.anchor, i);
    for (long k = 0; k < long(l.items.size()); k++)
      changed |= setSelected(hwnd, l, k, k >= a && k <= b);
  } else {
    changed |= clearOthers(hwnd, l, i);
    changed |= setSelected(hwnd, l, i, true);
    l.anchor = i;
  }
  setCursor(hwnd, l, i);
  ensureVisible(hwnd, l, i);
  if (changed)
    (void)notify(hwnd, LN_SELECT, MPFROMHWND(hwnd));
}

void toggleByUser(HWND hwnd, ListBox& l, long i)
{
  if (i < 0 || i >= long(l.items.size()))
    return;
  (void)setSelected(hwnd, l, i, !l.items.at(size_t(i)).selected);
  l.anchor = i;
  setCursor(hwnd, l, i);
  (void)notify(hwnd, LN_SELECT, MPFROMHWND(hwnd));
}

long itemAt(HWND hwnd, ListBox& l, POINTL p)
{
  RECTL a = area(hwnd, l);
  if (p.x < a.xLeft || p.x >= a.xRight)
    return -1;
  LONG fromTop = a.yTop - 1 - p.y;
  long i = l.top + long(fromTop >= 0 ? fromTop / heightOf(hwnd, l) : -1);
  if (fromTop < 0)
    i = l.top - 1;
  return i;
}

// --- 4. Painting ---------------------------------------------------------------------

void drawRow(HWND hwnd, HPS hps, ListBox& l, long i, const RECTL& r)
{
  Item& it = l.items.at(size_t(i));
  bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
  LONG back = colorOf(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  bool drawn = false;
  if (ownerDraw(hwnd)) {
    OWNERITEM oi{hwnd, hps, it.selected ? 1u : 0u, 0, 0, 0, r, LONG(i), it.handle};
    drawn = passToOwner(hwnd, WM_DRAWITEM, MPFROMSHORT(idOf(hwnd)), MPFROMP(&oi)) != 0;
    // The owner may have changed the space; the list's own drawing starts again.
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)GpiSetMix(hps, FM_OVERPAINT);
    if (drawn && oi.fsState != oi.fsStateOld) {
      (void)GpiSetMix(hps, FM_INVERT);
      POINTL a{r.xLeft, r.yBottom}, b{r.xRight - 1, r.yTop - 1};
      (void)GpiMove(hps, &a);
      (void)GpiBox(hps, DRO_FILL, &b, 0, 0);
      (void)GpiSetMix(hps, FM_OVERPAINT);
    }
  }
  if (!drawn) {
    LONG fg = enabled ? colorOf(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                      : colorOf(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_MENUDISABLEDTEXT);
    LONG bg = back;
    if (it.selected) {
      fg = colorOf(hwnd, PP_HILITEFOREGROUNDCOLOR, SYSCLR_HILITEFOREGROUND);
      bg = colorOf(hwnd, PP_HILITEBACKGROUNDCOLOR, SYSCLR_HILITEBACKGROUND);
    }
    (void)WinFillRect(hps, &r, bg);
    RECTL t{r.xLeft + 2 - l.hoff, r.yBottom, r.xRight + 0x4000, r.yTop};
    const std::string_view text = l.items.text(size_t(i));
    (void)WinDrawText(hps, LONG(text.size()), text.data(), &t, fg, bg, DT_LEFT | DT_VCENTER);
  }
  if (i == l.cursor && hasFocus(hwnd))
    drawFocusFrame(hps, r, colorOf(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT));
}

void paint(HWND hwnd, ListBox& l)
{
  RECTL update;
  HPS hps = beginPaint(hwnd, update);
  if (hps == NULLHANDLE)
    return;
  RECTL all;
  (void)WinQueryWindowRect(hwnd, &all);
  drawFrame(hps, all, colorOf(hwnd, PP_BORDERCOLOR, SYSCLR_WINDOWFRAME));
  RECTL a = area(hwnd, l);
  (void)GpiIntersectClipRectangle(hps, &a);
  LONG h = heightOf(hwnd, l);
  // Only the rows the update region reaches.
  long first = l.top + std::max<long>(0, (a.yTop - update.yTop) / h);
  long last = l.top + std::max<long>(0, (a.yTop - std::max(update.yBottom, a.yBottom) - 1) / h);
  last = std::min<long>(last, long(l.items.size()) - 1);
  for (long i = first; i <= last; i++)
    drawRow(hwnd, hps, l, i, rowRect(hwnd, l, i));
  long n = long(l.items.size());
  LONG filledTo = n > l.top ? rowRect(hwnd, l, std::min(last, n - 1)).yBottom : a.yTop;
  if (last < first)
    filledTo = n > first ? rowRect(hwnd, l, first).yTop : std::min(a.yTop, rowRect(hwnd, l, std::max(first, n)).yTop);
  if (filledTo > a.yBottom) {
    RECTL rest{a.xLeft, a.yBottom, a.xRight, filledTo};
    (void)WinFillRect(hps, &rest, colorOf(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD));
  }
  (void)WinEndPaint(hps);
}

// --- 5. Inserting, deleting, selecting and searching items ---------------------------

// ASCII case first, then bytes. Equal bytes have equal cases, so only
// where the bytes differ is the case looked at; the first such place that
// differs only in case decides between texts otherwise equal.
int compareItems(std::string_view a, std::string_view b)
{
  const size_t n = std::min(a.size(), b.size());
  int tie = 0;
  for (size_t i = 0; i < n; i++) {
    if (a[i] == b[i])
      continue;
    const auto x = static_cast<unsigned char>(AsciiUpper(a[i])), y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y)
      return x < y ? -1 : 1;
    if (tie == 0)
      tie = static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  return tie;
}

LONG textWidthOf(HWND hwnd, std::string_view text)
{
  HPS hps = WinGetPS(hwnd);
  LONG w = hps != NULLHANDLE ? textWidth(hps, text) + 4 : 0;
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  return w;
}

MRESULT insertItem(HWND hwnd, ListBox& l, long where, const char* text)
{
  const std::string_view t = text != nullptr ? text : "";
  long n = long(l.items.size());
  long at;
  if (where == LIT_END) {
    at = n;
  } else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
    // After equal items, so that equal texts keep their order of insertion.
    const bool ascending = where == LIT_SORTASCENDING;
    at = long(l.items.partitionPoint([t, ascending](std::string_view item) {
      const int c = compareItems(item, t);
      return ascending ? c <= 0 : c >= 0;
    }));
  } else if (where >= 0) {
    at = std::min<long>(where, n);
  } else {
    return indexResult(LIT_ERROR);
  }
  if (n >= 0x7FFFFFFF)
    return indexResult(LIT_MEMERROR);
  if (!l.items.insert(size_t(at), t))
    return indexResult(LIT_MEMERROR);
  if (l.cursor >= at)
    l.cursor++;
  if (l.anchor >= at)
    l.anchor++;
  if (horizontal(hwnd)) {
    if (ownerDraw(hwnd))
      measure(hwnd, l, at);
    else
      l.widest = std::max(l.widest, textWidthOf(hwnd, t));
  }
  invalidateFrom(hwnd, l, at);
  updateBars(hwnd, l);
  return indexResult(at);
}

MRESULT deleteItem(HWND hwnd, ListBox& l, long i)
{
  long n = long(l.items.size());
  if (i < 0 || i >= n)
    return indexResult(LIT_ERROR);
  l.items.erase(size_t(i));
  n--;
  if (l.cursor > i || l.cursor >= n)
    l.cursor = n > 0 ? std::max<long>(0, l.cursor - 1) : -1;
  if (l.anchor > i)
    l.anchor--;
  else if (l.anchor == i)
    l.anchor = -1;
  invalidateFrom(hwnd, l, i);
  long top = std::min(l.top, maxTop(hwnd, l));
  if (top != l.top) {
    l.top = top;
    RECTL a = area(hwnd, l);
    (void)WinInvalidateRect(hwnd, &a, FALSE);
  }
  updateBars(hwnd, l);
  return MRFROMLONG(ULONG(n));
}

MRESULT selectItem(HWND hwnd, ListBox& l, long index, bool on)
{
  bool changed = false;
  if (index == LIT_NONE) {
    changed = clearOthers(hwnd, l, -1);
  } else {
    if (index < 0 || index >= long(l.items.size()))
      return FALSE;
    if (on && !multiple(hwnd) && !extended(hwnd))
      changed |= clearOthers(hwnd, l, index);
    changed |= setSelected(hwnd, l, index, on);
    if (on) {
      if (!multiple(hwnd))
        setCursor(hwnd, l, index);
      l.anchor = index;
      ensureVisible(hwnd, l, index);
    }
  }
  if (changed)
    (void)notify(hwnd, LN_SELECT, MPFROMHWND(hwnd));
  return MRFROMLONG(TRUE);
}

MRESULT searchString(ListBox& l, USHORT cmd, long start, const char* what)
{
  long n = long(l.items.size());
  if (what == nullptr || n == 0)
    return indexResult(LIT_NONE);
  std::string key = what;
  bool caseSensitive = (cmd & LSS_CASESENSITIVE) != 0;
  if (!caseSensitive)
    key = AsciiUpperCase(key);
  auto matches = [&](std::string_view text) {
    std::string t = caseSensitive ? std::string(text) : AsciiUpperCase(text);
    if ((cmd & LSS_SUBSTRING) != 0)
      return t.find(key) != std::string::npos;
    if ((cmd & LSS_PREFIX) != 0)
      return t.compare(0, key.size(), key) == 0;
    return t == key;
  };
  // From the item after the start, round the list.
  long from = start < 0 ? 0 : (start + 1) % n;
  long found = l.items.scan(size_t(from), [&](size_t, Item&, std::string_view text) { return matches(text); });
  if (found < 0 && from > 0) {
    long wrapped =
        l.items.scan(0, [&](size_t i, Item&, std::string_view text) { return long(i) >= from || matches(text); });
    if (wrapped >= 0 && wrapped < from)
      found = wrapped;
  }
  return indexResult(found < 0 ? LIT_NONE : found);
}

// --- 6. Keys and scroll bars ---------------------------------------------------------

MRESULT onChar(HWND hwnd, ListBox& l, MPARAM mp1, MPARAM mp2)
{
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  if ((flags & KC_KEYUP) != 0 || (flags & KC_VIRTUALKEY) == 0 || (flags & KC_ALT) != 0)
    return passToOwner(hwnd, WM_CHAR, mp1, mp2);
  long n = long(l.items.size());
  long rows = rowsOf(hwnd, l);
  long c = l.cursor < 0 ? (n > 0 ? 0 : -1) : l.cursor;
  bool shift = (flags & KC_SHIFT) != 0;
  long to = -2;
  switch (vk) {
  case VK_UP:
    to = l.cursor < 0 ? 0 : std::max<long>(0, c - 1);
    break;
  case VK_DOWN:
    to = l.cursor < 0 ? 0 : std::min<long>(n - 1, c + 1);
    break;
  case VK_PAGEUP:
    to = std::max<long>(0, c - std::max<long>(1, rows - 1));
    break;
  case VK_PAGEDOWN:
    to = std::min<long>(n - 1, c + std::max<long>(1, rows - 1));
    break;
  case VK_HOME:
    to = 0;
    break;
  case VK_END:
    to = n - 1;
    break;
  case VK_SPACE:
    if (multiple(hwnd) || extended(hwnd)) {
      toggleByUser(hwnd, l, c);
      return MRFROMLONG(TRUE);
    }
    return passToOwner(hwnd, WM_CHAR, mp1, mp2);
  case VK_ENTER:
  case VK_NEWLINE:
    // Inside the key's own dispatch, where the library looks for it.
    (void)notify(hwnd, LN_ENTER, MPFROMHWND(hwnd));
    return MRFROMLONG(TRUE);
  case VK_LEFT:
  case VK_RIGHT:
    if (l.hbar != 0) {
      setHoff(hwnd, l, l.hoff + (vk == VK_LEFT ? -8 : 8));
      return MRFROMLONG(TRUE);
    }
    return passToOwner(hwnd, WM_CHAR, mp1, mp2);
  default:
    return passToOwner(hwnd, WM_CHAR, mp1, mp2);
  }
  if (n == 0 || to < 0)
    return MRFROMLONG(TRUE);
  if (vk == VK_PAGEUP && c == l.top && l.top > 0)
    setTop(hwnd, l, l.top - std::max<long>(1, rows - 1));
  chooseByUser(hwnd, l, to, shift);
  return MRFROMLONG(TRUE);
}

MRESULT onScroll(HWND hwnd, ListBox& l, ULONG msg, MPARAM mp2)
{
  USHORT cmd = SHORT2FROMMP(mp2);
  SHORT pos = SHORT(SHORT1FROMMP(mp2));
  if (msg == WM_HSCROLL) {
    RECTL a = area(hwnd, l);
    LONG page = std::max<LONG>(8, a.xRight - a.xLeft - 8);
    switch (cmd) {
    case SB_LINEUP:
      setHoff(hwnd, l, l.hoff - 8);
      break;
    case SB_LINEDOWN:
      setHoff(hwnd, l, l.hoff + 8);
      break;
    case SB_PAGEUP:
      setHoff(hwnd, l, l.hoff - page);
      break;
    case SB_PAGEDOWN:
      setHoff(hwnd, l, l.hoff + page);
      break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
      setHoff(hwnd, l, pos);
      break;
    default:
      break;
    }
    return 0;
  }
  long rows = rowsOf(hwnd, l);
  switch (cmd) {
  case SB_LINEUP:
    setTop(hwnd, l, l.top - 1);
    break;
  case SB_LINEDOWN:
    setTop(hwnd, l, l.top + 1);
    break;
  case SB_PAGEUP:
    setTop(hwnd, l, l.top - rows);
    break;
  case SB_PAGEDOWN:
    setTop(hwnd, l, l.top + rows);
    break;
  case SB_SLIDERTRACK:
  case SB_SLIDERPOSITION: {
    long most = maxTop(hwnd, l);
    setTop(hwnd, l, most <= BarMax ? long(pos) : long(int64_t(pos) * most / BarMax));
    break;
  }
  default:
    break;
  }
  return 0;
}

// --- 7. Messages ---------------------------------------------------------------------

MRESULT listBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  ListBox* l = stateOf<ListBox>(hwnd);
  if (l == nullptr && msg != WM_CREATE)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // A size changes only through a message to the list itself, so what the
  // last one found may be stale now.
  if (l != nullptr)
    l->areaKnown = false;
  switch (msg) {
  case WM_CREATE: {
    auto* created = createState<ListBox>(hwnd);
    if (created == nullptr)
      return MRFROMLONG(TRUE);
    created->vbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_VERT | SBS_AUTOTRACK, 0, 0, 0, 0, hwnd,
                                    HWND_TOP, FID_VERTSCROLL, nullptr, nullptr);
    if (horizontal(hwnd))
      created->hbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_HORZ | SBS_AUTOTRACK, 0, 0, 0, 0, hwnd,
                                      HWND_TOP, FID_HORZSCROLL, nullptr, nullptr);
    layoutBars(hwnd, *created);
    return 0;
  }
  case WM_DESTROY:
    destroyState(hwnd, l);
    return 0;
  case WM_ADJUSTWINDOWPOS: {
    // Whole rows only, unless the list is told otherwise.
    SWP* swp = static_cast<SWP*>(PVOIDFROMMP(mp1));
    if (swp != nullptr && (swp->fl & SWP_SIZE) != 0 && (styleOf(hwnd) & LS_NOADJUSTPOS) == 0) {
      LONG chrome = 2 + (l->hbar != 0 ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0);
      LONG h = heightOf(hwnd, *l);
      LONG rows = std::max<LONG>(1, (swp->cy - chrome) / h);
      LONG cy = rows * h + chrome;
      if (cy < swp->cy) {
        swp->y += swp->cy - cy;
        swp->cy = cy;
      }
    }
    return 0;
  }
  case WM_SIZE:
    layoutBars(hwnd, *l);
    setTop(hwnd, *l, l->top);
    updateBars(hwnd, *l);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_PAINT:
    paint(hwnd, *l);
    return 0;
  case WM_SETFOCUS:
    invalidateRow(hwnd, *l, l->cursor);
    (void)notify(hwnd, SHORT1FROMMP(mp2) != 0 ? LN_SETFOCUS : LN_KILLFOCUS, MPFROMHWND(hwnd));
    return 0;
  case WM_BUTTON1DOWN: {
    if (!hasFocus(hwnd))
      (void)WinSetFocus(HWND_DESKTOP, hwnd);
    long i = itemAt(hwnd, *l, pointOf(mp1));
    if (i < 0 || i >= long(l->items.size()))
      return MRFROMLONG(TRUE);
    USHORT keys = SHORT2FROMMP(mp2);
    if (multiple(hwnd) || (extended(hwnd) && (keys & KC_CTRL) != 0)) {
      toggleByUser(hwnd, *l, i);
    } else {
      chooseByUser(hwnd, *l, i, (keys & KC_SHIFT) != 0);
      l->tracking = true;
      (void)WinSetCapture(HWND_DESKTOP, hwnd);
    }
    return MRFROMLONG(TRUE);
  }
  case WM_MOUSEMOVE:
    if (l->tracking) {
      long i = std::clamp<long>(itemAt(hwnd, *l, pointOf(mp1)), 0, long(l->items.size()) - 1);
      chooseByUser(hwnd, *l, i, extended(hwnd));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_BUTTON1UP:
    if (l->tracking) {
      l->tracking = false;
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return MRFROMLONG(TRUE);
  case WM_BUTTON1DBLCLK: {
    long i = itemAt(hwnd, *l, pointOf(mp1));
    if (i >= 0 && i < long(l->items.size()))
      (void)notify(hwnd, LN_ENTER, MPFROMHWND(hwnd));
    return MRFROMLONG(TRUE);
  }
  case WM_CHAR:
    return onChar(hwnd, *l, mp1, mp2);
  case WM_VSCROLL:
  case WM_HSCROLL:
    // From the list's own bars, and from the wheel.
    return onScroll(hwnd, *l, msg, mp2);
  case WM_ENABLE:
  case WM_PRESPARAMCHANGED:
    if (!l->heightSet && !l->measured) {
      l->itemHeight = 0;
      updateBars(hwnd, *l);
    }
    (void)WinInvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  case LM_QUERYITEMCOUNT:
    return MRFROMLONG(ULONG(l->items.size()));
  case LM_INSERTITEM:
    return insertItem(hwnd, *l, indexFrom(mp1), static_cast<const char*>(PVOIDFROMMP(mp2)));
  case LM_DELETEITEM:
    return deleteItem(hwnd, *l, indexFrom(mp1));
  case LM_DELETEALL:
    l->items.clear();
    l->top = 0;
    l->cursor = l->anchor = -1;
    l->hoff = 0;
    l->widest = 0;
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    updateBars(hwnd, *l);
    return MRFROMLONG(TRUE);
  case LM_SELECTITEM:
    return selectItem(hwnd, *l, indexFrom(mp1), SHORT1FROMMP(mp2) != 0);
  case LM_QUERYSELECTION: {
    long from = indexFrom(mp1);
    if (from == LIT_CURSOR)
      return indexResult(l->cursor < 0 ? LIT_NONE : l->cursor);
    return indexResult(firstSelected(*l, from < 0 ? -1 : from));
  }
  case LM_QUERYITEMTEXTLENGTH: {
    long i = indexFrom(mp1);
    if (i < 0 || i >= long(l->items.size()))
      return indexResult(LIT_ERROR);
    return MRFROMLONG(ULONG(l->items.text(size_t(i)).size()));
  }
  case LM_QUERYITEMTEXT: {
    long i = SHORT(SHORT1FROMMP(mp1));
    USHORT max = SHORT2FROMMP(mp1);
    char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
    if (i < 0 || i >= long(l->items.size()) || buf == nullptr || max == 0)
      return 0;
    const std::string_view t = l->items.text(size_t(i));
    // Whole characters that fit, and the terminating zero.
    size_t n = 0;
    while (n < t.size() && n + utf8::Length(t, n) <= size_t(max) - 1)
      n += utf8::Length(t, n);
    std::memcpy(buf, t.data(), n);
    buf[n] = '\0';
    return MRFROMLONG(ULONG(n));
  }
  case LM_SETITEMTEXT: {
    long i = indexFrom(mp1);
    if (i < 0 || i >= long(l->items.size()))
      return FALSE;
    const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
    if (!l->items.setText(size_t(i), t != nullptr ? t : ""))
      return FALSE;
    if (horizontal(hwnd) && !ownerDraw(hwnd)) {
      l->widest = std::max(l->widest, textWidthOf(hwnd, l->items.text(size_t(i))));
      updateBars(hwnd, *l);
    }
    invalidateRow(hwnd, *l, i);
    return MRFROMLONG(TRUE);
  }
  case LM_SETITEMHANDLE: {
    long i = indexFrom(mp1);
    if (i < 0 || i >= long(l->items.size()))
      return FALSE;
    l->items.at(size_t(i)).handle = uintptr_t(mp2);
    return MRFROMLONG(TRUE);
  }
  case LM_QUERYITEMHANDLE: {
    long i = indexFrom(mp1);
    if (i < 0 || i >= long(l->items.size()))
      return 0;
    return MRESULT(l->items.at(size_t(i)).handle);
  }
  case LM_SETITEMHEIGHT: {
    LONG h = LONG(SHORT1FROMMP(mp1));
    if (h <= 0)
      return FALSE;
    l->itemHeight = h;
    l->heightSet = true;
    setTop(hwnd, *l, l->top);
    updateBars(hwnd, *l);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
  }
  case LM_SETTOPINDEX:
    setTop(hwnd, *l, indexFrom(mp1));
    return MRFROMLONG(TRUE);
  case LM_QUERYTOPINDEX:
    return indexResult(l->items.size() == 0 ? LIT_NONE : l->top);
  case LM_SEARCHSTRING:
    return searchString(*l, SHORT1FROMMP(mp1), SHORT(SHORT2FROMMP(mp1)), static_cast<const char*>(PVOIDFROMMP(mp2)));
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void registerListBoxClass()
{
  registerPredefinedClass(uintptr_t(WC_LISTBOX), "", listBoxProc, 0, ControlWindowData);
}

}  // namespace os2::pm
