// Mouse pointers and the cursor.
//
// The display shows the system pointers by their SPTR_ number; a pointer
// with a picture of its own shows as the arrow there and draws its picture
// with WinDrawPointer. The cursor is not part of any window's picture: it is
// laid over the back buffer only while the buffer is presented.
#include <map>

#include "pm.h"
#include "pointer.h"

using namespace os2::pm;

namespace {

// Keeps a table of pointers and the one cursor of the process, both under the state lock. A
// pointer handle is either SystemBase plus a shape number, whose table entry appears on first
// lookup, or a number drawn from nextPointer. Setting a pointer records it in current and passes
// its shape to the display for the top-level window under the mouse. Cursor calls only change the
// record, mark its pels dirty and wake the window's queue; cursorOverlay later tells the
// presenting code what to lay over the buffer. Blinking runs on a TID_CURSOR timer, started and
// stopped after the lock is released because the timer calls take it themselves.
struct Pointer {
  int shape = 0;  // SPTR_* of a system pointer or of its copy, else 0
  bool system = false;
  int cx = 0, cy = 0;
  // Holds cx * cy pels. It stays empty for system pointers and their copies, which is how
  // pointerImage knows that there is no picture.
  std::vector<uint32_t> argb;
  // The mini picture is square, so one side is enough; 0 when there is none.
  int miniCx = 0;
  std::vector<uint32_t> mini;
  POINTL hot{0, 0};
};

// Both tables are guarded by the state lock.
std::map<HPOINTER, Pointer>& pointers()
{
  static auto* t = new std::map<HPOINTER, Pointer>();
  return *t;
}

constexpr HPOINTER SystemBase = 0x00010000;
// Starts above the system range, so a handle counted up from here does not pass the range test in
// findPointer.
HPOINTER nextPointer = 0x00020001;
HPOINTER current = SystemBase + SPTR_ARROW;

bool validShape(LONG iptr)
{
  return iptr >= SPTR_ARROW && iptr <= SPTR_CPTR;
}

// The lookup may insert an entry, so even a plain query needs the lock. The result points into the
// map and holds until that entry is erased.
Pointer* findPointer(HPOINTER h)
{
  // SystemBase + 3, for example, is the system pointer of shape 3; SystemBase itself is no handle.
  if (h > SystemBase && h <= SystemBase + SPTR_CPTR) {
    Pointer& p = pointers()[h];
    p.shape = int(h - SystemBase);
    p.system = true;
    return &p;
  }
  auto it = pointers().find(h);
  return it != pointers().end() ? &it->second : nullptr;
}

// Tells the display, for the surface the pointer is over.
void showPointer(HPOINTER h)
{
  State& s = state();
  Pointer* p = h != NULLHANDLE ? findPointer(h) : nullptr;
  // Shape 0 goes to the display for NULLHANDLE; a pointer with its own picture has shape 0 in the
  // table and is shown as the arrow.
  int shape = p == nullptr ? 0 : p->shape != 0 ? p->shape : SPTR_ARROW;
  Window* top = find(s.pointerTop);
  if (top != nullptr && top->buffer && top->buffer->onDisplay && s.display)
    s.display->setPointer(top->hwnd, shape);
}

// Position, size and clip are in window coordinates and are converted with toDevice when used.
struct Cursor {
  HWND hwnd = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ULONG fs = 0;
  // Needed because a clip of zeros may also be one that the caller passed.
  bool hasClip = false;
  RECTL clip{0, 0, 0, 0};
  bool shown = false;
  bool on = true;  // the blink phase
};
// An hwnd of 0 means no cursor. The window may have gone since, so users of this record look it up
// again with find.
Cursor cursor;

// The cursor's pels must be presented again (lock held).
void refreshCursor()
{
  Window* w = find(cursor.hwnd);
  Window* top = w != nullptr ? topLevelOf(w) : nullptr;
  if (top == nullptr || !top->buffer)
    return;
  // Covers only the place recorded now. Whoever moves or replaces the cursor must call this before
  // the change too, or the old image stays on the screen.
  markDirty(top, Region(toDevice(w, RECTL{cursor.x, cursor.y, cursor.x + cursor.cx, cursor.y + cursor.cy})));
  wakeQueue(top->queue);
}

LONG sysValue(LONG i)
{
  return sysValueOf(i);
}

}  // namespace

namespace os2::pm {

HPOINTER createImagePointer(int cx, int cy, const uint32_t* argb, POINTL hotSpot, int miniCx, const uint32_t* mini)
{
  // With both sides at most 1024, the product below is at most 1048576 pels.
  if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024 || argb == nullptr) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  std::lock_guard<std::mutex> g(state().lock);
  HPOINTER h = nextPointer++;
  Pointer& p = pointers()[h];
  p.cx = cx;
  p.cy = cy;
  p.argb.assign(argb, argb + size_t(cx) * size_t(cy));
  p.hot = hotSpot;
  // An unusable mini picture is dropped without an error; pointerImage then gives the full picture
  // instead.
  if (mini != nullptr && miniCx > 0 && miniCx <= 1024) {
    p.miniCx = miniCx;
    p.mini.assign(mini, mini + size_t(miniCx) * size_t(miniCx));
  }
  return h;
}

bool pointerImage(HPOINTER hptr, int& cx, int& cy, const std::vector<uint32_t>*& argb, bool mini)
{
  Pointer* p = findPointer(hptr);
  if (p == nullptr || p->argb.empty())
    return false;
  if (mini && !p->mini.empty()) {
    cx = cy = p->miniCx;
    argb = &p->mini;
    return true;
  }
  cx = p->cx;
  cy = p->cy;
  // The caller gets a pointer into the table, not a copy, so it may use it only while it holds the
  // lock.
  argb = &p->argb;
  return true;
}

bool isPointer(HPOINTER hptr)
{
  return findPointer(hptr) != nullptr;
}

bool cursorOverlay(const Window* top, CursorOverlay& out)
{
  Window* w = find(cursor.hwnd);
  if (w == nullptr || w->destroying || !cursor.shown || topLevelOf(w) != top || !isVisible(w))
    return false;
  // The off phase hides only a flashing cursor; a steady one ignores it.
  if ((cursor.fs & CURSOR_FLASH) != 0 && !cursor.on)
    return false;
  out.rect = toDevice(w, RECTL{cursor.x, cursor.y, cursor.x + cursor.cx, cursor.y + cursor.cy});
  out.fs = cursor.fs;
  out.clip = visibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0);
  if (cursor.hasClip)
    out.clip.intersect(toDevice(w, cursor.clip));
  // rect keeps the full cursor while clip shrinks to the pels that may show, so an empty clip
  // means nothing to draw.
  out.clip.intersect(out.rect);
  return !out.clip.empty();
}

MRESULT defaultMouseMove(HWND hwnd)
{
  HWND owner;
  USHORT id;
  {
    // Owner and id are copied out so that the lock is free before WinSendMsg, which takes it and
    // may run a window procedure.
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    owner = w->owner;
    id = w->id;
  }
  // The owner may choose the pointer of its control, as PM lets it.
  HPOINTER p = SystemBase + SPTR_ARROW;
  if (owner != NULLHANDLE) {
    MRESULT r = WinSendMsg(owner, WM_CONTROLPOINTER, MPFROMSHORT(id), MPFROMLONG(p));
    std::lock_guard<std::mutex> g(state().lock);
    // An answer of 0 or an unknown handle leaves the arrow in place.
    if (findPointer(HPOINTER(LONGFROMMR(r))) != nullptr)
      p = HPOINTER(LONGFROMMR(r));
  }
  (void)WinSetPointer(HWND_DESKTOP, p);
  return TRUE;
}

void cursorBlink(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  // Ignores a tick that was queued before the cursor moved to another window or stopped flashing.
  if (cursor.hwnd != hwnd || (cursor.fs & CURSOR_FLASH) == 0)
    return;
  cursor.on = !cursor.on;
  if (cursor.shown)
    refreshCursor();
}

}  // namespace os2::pm

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL fCopy)
{
  if (!validShape(iptr)) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  if (!fCopy)
    return SystemBase + HPOINTER(iptr);
  std::lock_guard<std::mutex> g(state().lock);
  HPOINTER h = nextPointer++;
  // system stays false, so unlike the original this copy can be destroyed.
  pointers()[h].shape = int(iptr);
  return h;
}

BOOL WinSetPointer(HWND, HPOINTER hptrNew)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (hptrNew != NULLHANDLE && findPointer(hptrNew) == nullptr) {
    setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  current = hptrNew;
  showPointer(hptrNew);
  return TRUE;
}

HPOINTER WinQueryPointer(HWND)
{
  std::lock_guard<std::mutex> g(state().lock);
  return current;
}

// Pointer resources live in the program's own resource tables, which the
// layer does not read.
HPOINTER WinLoadPointer(HWND, ULONG, ULONG)
{
  setError(PMERR_RESOURCE_NOT_FOUND);
  return NULLHANDLE;
}

BOOL WinDestroyPointer(HPOINTER hptr)
{
  std::lock_guard<std::mutex> g(state().lock);
  Pointer* p = findPointer(hptr);
  if (p == nullptr || p->system) {
    setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  pointers().erase(hptr);
  // Puts the arrow in place of a destroyed pointer, so that current does not keep an erased
  // handle.
  if (current == hptr) {
    current = SystemBase + SPTR_ARROW;
    showPointer(current);
  }
  return TRUE;
}

BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, const RECTL* prclClip)
{
  // Filled under the lock and acted on after it, since WinStopTimer and WinStartTimer lock the
  // same non-recursive mutex.
  HWND stopOn = NULLHANDLE, startOn = NULLHANDLE;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->destroying || w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if ((fs & CURSOR_SETPOS) != 0) {
      // Moves the window's cursor and keeps everything else.
      if (cursor.hwnd != hwnd || find(cursor.hwnd) == nullptr) {
        setError(PMERR_INVALID_HWND);
        return FALSE;
      }
      refreshCursor();
      cursor.x = x;
      cursor.y = y;
      // Restarts the blink phase, so a moving cursor is visible at its new place at once.
      cursor.on = true;
      refreshCursor();
      return TRUE;
    }
    if (cursor.hwnd != 0) {
      refreshCursor();
      if ((cursor.fs & CURSOR_FLASH) != 0 && find(cursor.hwnd) != nullptr)
        stopOn = cursor.hwnd;
    }
    // A width or height of 0 is the border's.
    cursor = Cursor{hwnd,
                    x,
                    y,
                    cx > 0 ? cx : sysValue(SV_CXBORDER),
                    cy > 0 ? cy : sysValue(SV_CYBORDER),
                    fs,
                    prclClip != nullptr,
                    prclClip != nullptr ? *prclClip : RECTL{0, 0, 0, 0},
                    false,
                    true};
    if ((fs & CURSOR_FLASH) != 0)
      startOn = hwnd;
  }
  // When old and new cursor flash in the same window no stop is needed: WinStartTimer resets the
  // timer that has the same id.
  if (stopOn != NULLHANDLE && stopOn != startOn)
    (void)WinStopTimer(0, stopOn, TID_CURSOR);
  if (startOn != NULLHANDLE)
    (void)WinStartTimer(0, startOn, TID_CURSOR, ULONG(std::max<LONG>(1, sysValue(SV_CURSORRATE))));
  return TRUE;
}

BOOL WinShowCursor(HWND hwnd, BOOL fShow)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (cursor.hwnd != hwnd || hwnd == NULLHANDLE || find(hwnd) == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  // A plain flag without nesting: one show undoes several hides.
  cursor.shown = fShow != FALSE;
  cursor.on = true;
  refreshCursor();
  return TRUE;
}

BOOL WinDestroyCursor(HWND hwnd)
{
  bool flashing;
  {
    std::lock_guard<std::mutex> g(state().lock);
    if (cursor.hwnd != hwnd || hwnd == NULLHANDLE) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    // Must come before the reset, because refreshCursor reads the position from the record.
    refreshCursor();
    flashing = (cursor.fs & CURSOR_FLASH) != 0 && find(hwnd) != nullptr;
    cursor = Cursor{};
  }
  if (flashing)
    (void)WinStopTimer(0, hwnd, TID_CURSOR);
  return TRUE;
}

BOOL WinQueryCursorInfo(HWND, PCURSORINFO pci)
{
  if (pci == nullptr)
    return FALSE;
  std::lock_guard<std::mutex> g(state().lock);
  if (cursor.hwnd == 0 || find(cursor.hwnd) == nullptr) {
    *pci = CURSORINFO{};
    return FALSE;
  }
  *pci = CURSORINFO{cursor.hwnd, cursor.x, cursor.y, cursor.cx, cursor.cy, cursor.fs, cursor.clip};
  return TRUE;
}
