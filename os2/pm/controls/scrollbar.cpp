// Scroll bars. The bar tells its owner what the user asks for and leaves the
// moving to it, except for the thumb that the user drags. Positions are
// PM's 16-bit ones; a bar whose range is empty disables itself.
#include "scrollbar.h"

#include <algorithm>

#include "../pm.h"
#include "control.h"

namespace os2::pm {

namespace {

using namespace controls;

// The largest value a SHORT holds; clampPos folds wider or negative values into 0 to this limit.
constexpr SHORT MaxPos = 32767;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBar {
  SHORT pos = 0, first = 0, last = 0;
  SHORT visible = 0, total = 0;  // thumb size; 0 total keeps a default thumb
  // Stays set from press to release, even while the pointer is elsewhere. Part::Thumb means a
  // drag, during which the thumb is drawn at trackPos instead of pos.
  Part pressed = Part::None;
  bool over = false;   // the pointer is over the pressed part
  SHORT trackPos = 0;  // where the dragged thumb is
  LONG grab = 0;       // pointer offset into the thumb when it was taken
  Repeater repeater{TID_SCROLL};
};

SHORT clampPos(LONG v)
{
  return SHORT(std::clamp<LONG>(v, 0, MaxPos));
}

bool vertical(HWND hwnd)
{
  return (styleOf(hwnd) & SBS_VERT) != 0;
}

// The geometry along the bar: both arrows are squares of the bar's width,
// the thumb lies in the shaft between them. Vertical bars run top-down.
struct Layout {
  // Distances in this record run along the bar from its start, the top or the left end. spanRect
  // turns them into window rectangles and along turns a pointer position into one.
  LONG length = 0;  // of the whole bar
  LONG arrow = 0;
  LONG shaftStart = 0, shaftEnd = 0;
  LONG thumbStart = 0, thumbLength = 0;
  // False when the range is empty, the bar is disabled or the shaft is too short; the thumb fields
  // are then 0.
  bool thumb = false;
};

// The bar's size, direction and whether it is enabled: asked of the window.
struct Frame {
  RECTL r{};
  bool vertical = false, enabled = false;
};

Frame frameOf(HWND hwnd)
{
  Frame f;
  (void)WinQueryWindowRect(hwnd, &f.r);
  f.vertical = vertical(hwnd);
  f.enabled = WinIsWindowEnabled(hwnd) != FALSE;
  return f;
}

// For an enabled bar 20 wide and 200 long the arrows take 20 each and the shaft runs from 20 to
// 180. With 10 of 40 visible the thumb is 160 * 10 / 40 = 40 long, and at position 15 of 0 to 30
// it starts at 20 + 120 * 15 / 30 = 80.
Layout layoutIn(const Frame& f, const ScrollBar& s, SHORT pos)
{
  const RECTL& r = f.r;
  const bool v = f.vertical;
  Layout l;
  l.length = v ? r.yTop : r.xRight;
  LONG breadth = v ? r.xRight : r.yTop;
  // On a bar shorter than two full squares the arrows shrink to half its length each, so they do
  // not overlap.
  l.arrow = std::min(breadth, l.length / 2);
  l.shaftStart = l.arrow;
  l.shaftEnd = l.length - l.arrow;
  LONG shaft = l.shaftEnd - l.shaftStart;
  // The test for last > first also keeps the division for thumbStart below from dividing by zero.
  l.thumb = s.last > s.first && f.enabled && shaft > 4;
  if (!l.thumb)
    return l;
  // The minimum is itself held to the shaft length, because std::clamp needs its lower bound not
  // to exceed the upper one.
  LONG minimum = std::min(shaft, std::max<LONG>(8, breadth / 2));
  l.thumbLength = breadth;
  if (s.total > 0 && s.visible > 0)
    l.thumbLength = LONG(int64_t(shaft) * std::min(s.visible, s.total) / s.total);
  l.thumbLength = std::clamp(l.thumbLength, minimum, shaft);
  // The thumb travels only over the shaft less its own length, so at the last position it ends at
  // the lower arrow. The product is taken in 64 bits since pels times positions can pass 32.
  l.thumbStart = l.shaftStart + LONG(int64_t(shaft - l.thumbLength) * (pos - s.first) / (s.last - s.first));
  return l;
}

Layout layoutOf(HWND hwnd, const ScrollBar& s, SHORT pos)
{
  return layoutIn(frameOf(hwnd), s, pos);
}

// A span along the bar as a rectangle of the window.
RECTL spanRect(HWND hwnd, LONG from, LONG to)
{
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  // PM counts y upwards while the bar counts from the top: on a bar 200 high the span 20 to 60
  // becomes y 140 to 180.
  if (vertical(hwnd))
    return RECTL{0, r.yTop - to, r.xRight, r.yTop - from};
  return RECTL{from, 0, to, r.yTop};
}

LONG along(HWND hwnd, POINTL p)
{
  if (!vertical(hwnd))
    return p.x;
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  // The topmost row is yTop - 1, which gives 0.
  return r.yTop - 1 - p.y;
}

// Works with s.pos, the settled position. Without a thumb the shaft belongs to no part, but the
// arrows are still reported; press is what turns a disabled bar away.
Part partAt(HWND hwnd, const ScrollBar& s, POINTL p)
{
  Layout l = layoutOf(hwnd, s, s.pos);
  LONG a = along(hwnd, p);
  if (a < 0 || a >= l.length)
    return Part::None;
  if (a < l.shaftStart)
    return Part::LineUp;
  if (a >= l.shaftEnd)
    return Part::LineDown;
  if (!l.thumb)
    return Part::None;
  if (a < l.thumbStart)
    return Part::PageUp;
  if (a >= l.thumbStart + l.thumbLength)
    return Part::PageDown;
  return Part::Thumb;
}

// Sends rather than posts, so the owner may already have moved the bar when this returns. Callers
// read s.pos again for a later message. Without an owner nothing happens.
void tell(HWND hwnd, USHORT cmd, SHORT pos)
{
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner != NULLHANDLE)
    (void)WinSendMsg(owner, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(idOf(hwnd)),
                     MPFROM2SHORT(USHORT(pos), cmd));
}

USHORT commandOf(Part p)
{
  switch (p) {
  case Part::LineUp:
    return SB_LINEUP;
  case Part::LineDown:
    return SB_LINEDOWN;
  case Part::PageUp:
    return SB_PAGEUP;
  case Part::PageDown:
    return SB_PAGEDOWN;
  default:
    return 0;
  }
}

void drawArrow(HWND hwnd, HPS hps, const RECTL& r, bool towardsStart, bool pressed, bool enabled)
{
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  (void)WinFillRect(hps, &r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  drawBevel(hps, r, pressed ? dark : light, pressed ? light : dark, 1);
  LONG ink = enabled ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0) : dark;
  LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
  // A quarter of the smaller side: a 20-pel square gives 5 rows, spreading 0 to 4 pels either side
  // of the middle line, with the point at 2 pels from the centre.
  LONG size = std::max<LONG>(1, std::min(w, h) / 4);
  LONG cx = r.xLeft + w / 2, cy = r.yBottom + h / 2;
  bool v = vertical(hwnd);
  for (LONG i = 0; i < size; i++) {
    // Row i of the triangle, from its point outwards.
    LONG d = towardsStart ? size / 2 - i : i - size / 2;
    if (v)
      drawLine(hps, cx - i, cy + d, cx + i, cy + d, ink);
    else
      drawLine(hps, cx - d, cy - i, cx - d, cy + i, ink);
  }
}

void paint(HWND hwnd, const ScrollBar& s)
{
  RECTL update;
  HPS hps = beginPaint(hwnd, update);
  if (hps == NULLHANDLE)
    return;
  bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
  // During a drag the thumb follows the pointer, even if pos has not been changed yet.
  SHORT shown = s.pressed == Part::Thumb ? s.trackPos : s.pos;
  Layout l = layoutOf(hwnd, s, shown);
  RECTL shaft = spanRect(hwnd, l.shaftStart, l.shaftEnd);
  (void)WinFillRect(hps, &shaft, colorOf(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_SCROLLBAR));
  drawArrow(hwnd, hps, spanRect(hwnd, 0, l.arrow), true, s.pressed == Part::LineUp && s.over, enabled);
  drawArrow(hwnd, hps, spanRect(hwnd, l.shaftEnd, l.length), false, s.pressed == Part::LineDown && s.over, enabled);
  if (l.thumb) {
    RECTL t = spanRect(hwnd, l.thumbStart, l.thumbStart + l.thumbLength);
    (void)WinFillRect(hps, &t, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
    drawBevel(hps, t, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0),
              WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0), 1);
  }
  (void)WinEndPaint(hps);
}

// Repaints only the thumb's old and new places.
void moveThumb(HWND hwnd, const ScrollBar& s, SHORT from, SHORT to)
{
  if (from == to)
    return;
  // Both places must be invalidated: the old one to bring back the shaft, the new one to draw the
  // thumb.
  Layout a = layoutOf(hwnd, s, from), b = layoutOf(hwnd, s, to);
  RECTL ra = spanRect(hwnd, a.thumbStart, a.thumbStart + a.thumbLength);
  RECTL rb = spanRect(hwnd, b.thumbStart, b.thumbStart + b.thumbLength);
  (void)WinInvalidateRect(hwnd, &ra, FALSE);
  (void)WinInvalidateRect(hwnd, &rb, FALSE);
}

void setPos(HWND hwnd, ScrollBar& s, LONG pos)
{
  SHORT p = SHORT(std::clamp<LONG>(pos, s.first, s.last));
  SHORT old = s.pos;
  s.pos = p;
  // While the thumb is dragged it is drawn at trackPos, so a new pos changes nothing on the
  // screen; release then overwrites pos with trackPos.
  if (s.pressed != Part::Thumb)
    moveThumb(hwnd, s, old, p);
}

// What the bar's drawing depends on besides its size and colours.
struct Shown {
  bool enabled = false, thumb = false;
  LONG thumbStart = 0, thumbLength = 0;
  bool operator==(const Shown&) const = default;
};

// Take one before a change and compare it with one taken after; equal values mean that the drawing
// would come out the same.
Shown shownIn(const Frame& f, const ScrollBar& s)
{
  Layout l = layoutIn(f, s, s.pressed == Part::Thumb ? s.trackPos : s.pos);
  return {f.enabled, l.thumb, l.thumbStart, l.thumbLength};
}

// A program that sets the range once an item it adds would otherwise have
// the whole bar drawn again each time, though the thumb seldom moves a pel.
// The bar's size is what it was before.
void redrawIfChanged(HWND hwnd, const ScrollBar& s, Frame f, const Shown& before)
{
  // Asked again because setRange may have enabled or disabled the window since f was taken.
  f.enabled = WinIsWindowEnabled(hwnd) != FALSE;
  if (shownIn(f, s) != before)
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The range decides whether there is anything to scroll.
void setRange(HWND hwnd, ScrollBar& s, LONG first, LONG last)
{
  // Accepts the ends in either order and folds negatives to 0: 10 and -5 give 0 to 10. The
  // position is clamped last, so a caller that sets pos must do so before calling this.
  s.first = clampPos(std::min(first, last));
  s.last = clampPos(std::max(first, last));
  s.pos = SHORT(std::clamp(s.pos, s.first, s.last));
  (void)WinEnableWindow(hwnd, s.last > s.first ? TRUE : FALSE);
}

// The position the dragged thumb stands for.
SHORT positionAt(HWND hwnd, const ScrollBar& s, POINTL p)
{
  Layout l = layoutOf(hwnd, s, s.pos);
  // The distance the thumb can travel. It does not depend on the position, so the layout for s.pos
  // serves here. If the thumb fills the shaft there is nothing to divide by, and the first
  // position is returned.
  LONG room = l.shaftEnd - l.shaftStart - l.thumbLength;
  if (room <= 0)
    return s.first;
  LONG start = along(hwnd, p) - s.grab - l.shaftStart;
  // The inverse of thumbStart, rounded to the nearest position by adding half the room: with 120
  // pels of room and a range of 0 to 30, an offset of 62 gives (62 * 30 + 60) / 120 = 16. Pointers
  // beyond the shaft are clamped to the ends.
  LONG v = s.first + LONG((int64_t(start) * (s.last - s.first) + room / 2) / room);
  return SHORT(std::clamp<LONG>(v, s.first, s.last));
}

// Begins an action and takes the capture, so that the release arrives even outside the bar. Arrows
// and shaft send one command at once and then repeat by timer; the thumb sends nothing until it
// moves.
void press(HWND hwnd, ScrollBar& s, POINTL p)
{
  Part part = partAt(hwnd, s, p);
  if (part == Part::None || !WinIsWindowEnabled(hwnd))
    return;
  (void)WinSetCapture(HWND_DESKTOP, hwnd);
  s.pressed = part;
  s.over = true;
  if (part == Part::Thumb) {
    Layout l = layoutOf(hwnd, s, s.pos);
    // Keeping the offset into the thumb stops it from jumping its start to the pointer on the
    // first move.
    s.grab = along(hwnd, p) - l.thumbStart;
    s.trackPos = s.pos;
    return;
  }
  if (part == Part::LineUp || part == Part::LineDown)
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
  tell(hwnd, commandOf(part), s.pos);
  s.repeater.start(hwnd);
}

// Ends the action. The pressed part is cleared before the owner is told, so a position it sets in
// reply moves the visible thumb again.
void release(HWND hwnd, ScrollBar& s)
{
  Part was = s.pressed;
  if (was == Part::None)
    return;
  s.repeater.stop(hwnd);
  s.pressed = Part::None;
  if (WinQueryCapture(HWND_DESKTOP) == hwnd)
    (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  if (was == Part::Thumb) {
    SHORT old = s.pos;
    s.pos = s.trackPos;
    tell(hwnd, SB_SLIDERPOSITION, s.pos);
    (void)old;
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
  } else if (was == Part::LineUp || was == Part::LineDown) {
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
  }
  // Reads s.pos anew, since the owner may have changed it while handling the message before.
  tell(hwnd, SB_ENDSCROLL, s.pos);
}

void drag(HWND hwnd, ScrollBar& s, POINTL p)
{
  if (s.pressed == Part::Thumb) {
    SHORT at = positionAt(hwnd, s, p);
    if (at == s.trackPos)
      return;
    SHORT old = s.trackPos;
    s.trackPos = at;
    // With SBS_AUTOTRACK a query for the position follows the drag; without it, pos keeps its old
    // value until the button is released.
    if ((styleOf(hwnd) & SBS_AUTOTRACK) != 0)
      s.pos = at;
    {
      ScrollBar shown = s;
      shown.pressed = Part::None;
      moveThumb(hwnd, shown, old, at);
    }
    tell(hwnd, SB_SLIDERTRACK, at);
    return;
  }
  // The arrows and the shaft repeat only while the pointer stays on them.
  bool over = partAt(hwnd, s, p) == s.pressed;
  if (over != s.over) {
    s.over = over;
    if (s.pressed == Part::LineUp || s.pressed == Part::LineDown)
      (void)WinInvalidateRect(hwnd, nullptr, FALSE);
  }
}

void repeat(HWND hwnd, ScrollBar& s)
{
  if (s.pressed == Part::None || s.pressed == Part::Thumb)
    return s.repeater.stop(hwnd);
  s.repeater.tick(hwnd);
  // The timer keeps running while the pointer is off the part, so the commands resume when it
  // comes back.
  if (!s.over)
    return;
  // Paging stops when the thumb reaches the pointer.
  if ((s.pressed == Part::PageUp || s.pressed == Part::PageDown) && partAt(hwnd, s, pointerIn(hwnd)) != s.pressed)
    return;
  tell(hwnd, commandOf(s.pressed), s.pos);
}

// Keys become the same commands as the mouse: the arrow keys that match the bar's direction, and
// page up and down for both directions. Letting the key go sends SB_ENDSCROLL. Other keys, Ctrl or
// Alt combinations and keys on a disabled bar go to the owner.
MRESULT onChar(HWND hwnd, ScrollBar& s, MPARAM mp1, MPARAM mp2)
{
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  if ((flags & KC_VIRTUALKEY) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 && WinIsWindowEnabled(hwnd)) {
    bool v = vertical(hwnd);
    USHORT cmd = 0;
    if (vk == (v ? VK_UP : VK_LEFT))
      cmd = SB_LINEUP;
    else if (vk == (v ? VK_DOWN : VK_RIGHT))
      cmd = SB_LINEDOWN;
    else if (vk == VK_PAGEUP)
      cmd = SB_PAGEUP;
    else if (vk == VK_PAGEDOWN)
      cmd = SB_PAGEDOWN;
    if (cmd != 0) {
      tell(hwnd, (flags & KC_KEYUP) != 0 ? SB_ENDSCROLL : cmd, s.pos);
      return MRFROMLONG(TRUE);
    }
  }
  return passToOwner(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT scrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  ScrollBar* s = stateOf<ScrollBar>(hwnd);
  if (s == nullptr && msg != WM_CREATE)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_CREATE: {
    auto* created = createState<ScrollBar>(hwnd);
    if (created == nullptr)
      return MRFROMLONG(TRUE);
    // Control data that is absent or shorter than SBCDATA is not read. The bar then starts with an
    // empty range, and so disabled, until a range is set.
    if (const SBCDATA* d = static_cast<const SBCDATA*>(PVOIDFROMMP(mp1)); d != nullptr && d->cb >= sizeof(SBCDATA)) {
      created->visible = d->cVisible;
      created->total = d->cTotal;
      created->pos = d->posThumb;
      setRange(hwnd, *created, d->posFirst, d->posLast);
    } else {
      setRange(hwnd, *created, 0, 0);
    }
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  }
  case WM_DESTROY:
    // The timer must stop before the record that holds the repeater is freed.
    s->repeater.stop(hwnd);
    destroyState(hwnd, s);
    return 0;
  case WM_PAINT:
    paint(hwnd, *s);
    return 0;
  case WM_BUTTON1DOWN:
  case WM_BUTTON1DBLCLK:
    press(hwnd, *s, pointOf(mp1));
    return MRFROMLONG(TRUE);
  case WM_MOUSEMOVE:
    if (s->pressed != Part::None)
      drag(hwnd, *s, pointOf(mp1));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_BUTTON1UP:
    release(hwnd, *s);
    return MRFROMLONG(TRUE);
  case WM_TIMER:
    if (SHORT1FROMMP(mp1) == TID_SCROLL) {
      repeat(hwnd, *s);
      return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_CHAR:
    return onChar(hwnd, *s, mp1, mp2);
  // Both messages are taken whatever the bar's direction; tell chooses the one that matches the
  // bar.
  case WM_VSCROLL:
  case WM_HSCROLL:
    // The wheel turned over the bar: the owner hears it from the bar.
    if (WinIsWindowEnabled(hwnd))
      tell(hwnd, SHORT2FROMMP(mp2), s->pos);
    return 0;
  case WM_ENABLE:
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_SIZE:
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case SBM_SETSCROLLBAR: {
    const Frame f = frameOf(hwnd);
    // Taken before the fields change, or redrawIfChanged would compare the new state with itself.
    const Shown before = shownIn(f, *s);
    // Stored unclamped for the moment; setRange fits it to the new range, so 50 with a range of 0
    // to 30 becomes 30.
    s->pos = SHORT(SHORT1FROMMP(mp1));
    setRange(hwnd, *s, SHORT(SHORT1FROMMP(mp2)), SHORT(SHORT2FROMMP(mp2)));
    redrawIfChanged(hwnd, *s, f, before);
    return MRFROMLONG(TRUE);
  }
  case SBM_SETPOS:
    setPos(hwnd, *s, SHORT(SHORT1FROMMP(mp1)));
    return MRFROMLONG(TRUE);
  case SBM_QUERYPOS:
    return MRFROMSHORT(s->pos);
  case SBM_QUERYRANGE:
    return MRFROM2SHORT(s->first, s->last);
  case SBM_SETTHUMBSIZE: {
    const Frame f = frameOf(hwnd);
    const Shown before = shownIn(f, *s);
    // Negative sizes become 0, and with either size at 0 the thumb falls back to the bar's breadth
    // as its length.
    s->visible = clampPos(SHORT(SHORT1FROMMP(mp1)));
    s->total = clampPos(SHORT(SHORT2FROMMP(mp1)));
    redrawIfChanged(hwnd, *s, f, before);
    return MRFROMLONG(TRUE);
  }
  case WM_QUERYDLGCODE:
    return MRFROMLONG(DLGC_SCROLLBAR);
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void registerScrollBarClass()
{
  registerPredefinedClass(uintptr_t(WC_SCROLLBAR), "", scrollBarProc, 0, ControlWindowData);
}

}  // namespace os2::pm
