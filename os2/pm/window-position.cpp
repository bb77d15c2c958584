// Window positions: WinSetWindowPos and the calls built on it, the window's
// position and rectangle, and mapping points between windows.
//
// Index:
//   1. Position
#include <cstring>

#include "pm.h"

using namespace os2::pm;

// --- 1. Position ---------------------------------------------------------------------

namespace {

// PM measures y upwards from the bottom of the desktop to the window's lower edge, while the
// display wants the distance from the top down to its upper edge. With a desktop 1080 high, a
// window at y 100 and 300 high goes to 1080 - (100 + 300) = 680. The new position and size must
// already be stored in the window. A window without a surface on the display is left alone.
void placeSurface(Window* w)
{
  State& s = state();
  if (!w->buffer || !w->buffer->onDisplay || !s.display)
    return;
  s.display->moveSurface(w->hwnd, w->x, s.desktop.cy - (w->y + w->cy));
}

}  // namespace

// Works in two locked sections with messages sent before, between and after them. The lock is a
// plain std::mutex and the handlers may call back into functions that take it, so it is never held
// across a WinSendMsg. The handlers edit swp through its pointer, so from the second section on
// the values in swp count, not the arguments.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
  State& s = state();
  SWP swp{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
  bool frame;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w == nullptr || w == &s.desktop || w == &s.object || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    frame = w->cls != nullptr && (w->cls->style & CS_FRAME) != 0;
  }
  // A frame hears of a change of state first, and may refuse it.
  if ((fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) != 0 && frame &&
      WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&swp), 0) != 0)
    swp.fl &= ~(SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
  fl = swp.fl;
  // The window may adjust a move or size before it happens.
  if ((fl & (SWP_MOVE | SWP_SIZE)) != 0 && (fl & SWP_NOADJUST) == 0)
    (void)WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0);
  SWP both[2];
  bool visibilityChanged = false;
  bool nowVisible = false;
  bool activate = false;
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Looked up again because a handler may have destroyed the window while the lock was free.
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    fl = swp.fl;
    // The state before any change. It travels as the second element of the WM_WINDOWPOSCHANGED
    // pair, where WinDefWindowProc compares it with the first to decide on WM_SIZE and WM_MOVE.
    both[1] = SWP{w->state | ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE), w->cy, w->cx, w->y, w->x, 0, hwnd, 0, 0};
    Window* p = find(w->parent);
    bool wasShown = isVisible(w);
    // Taken before the geometry changes, since the area the window leaves can't be computed
    // afterwards.
    cairo_rectangle_int_t oldDevice = toDevice(w, RECTL{0, 0, w->cx, w->cy});
    LONG nx = w->x, ny = w->y, ncx = w->cx, ncy = w->cy;
    if (fl & SWP_MOVE) {
      nx = swp.x;
      ny = swp.y;
    }
    if (fl & SWP_SIZE) {
      ncx = std::max<LONG>(swp.cx, 0);
      ncy = std::max<LONG>(swp.cy, 0);
    }
    if ((fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) != 0) {
      // Only a window in its normal state saves its place, so going from maximized to minimized
      // keeps the earlier normal rectangle. The RECTL holds position and size, not edges: a 300 by
      // 200 window at (10, 20) is saved as {10, 20, 300, 200}.
      if (w->state == 0)
        w->restore = RECTL{w->x, w->y, w->cx, w->cy};
      // A move or size that comes with the change of state is the place the
      // window returns to, so that a saved rectangle and state can be put
      // back in one call.
      if (fl & SWP_MOVE) {
        w->restore.xLeft = swp.x;
        w->restore.yBottom = swp.y;
        // The requested place went into the restore rectangle, so the current one is put back
        // here.
        nx = w->x;
        ny = w->y;
      }
      if (fl & SWP_SIZE) {
        w->restore.xRight = std::max<LONG>(swp.cx, 0);
        w->restore.yTop = std::max<LONG>(swp.cy, 0);
        ncx = w->cx;
        ncy = w->cy;
      }
    }
    if (fl & SWP_MINIMIZE) {
      w->state = SWP_MINIMIZE;
      w->style = (w->style | WS_MINIMIZED) & ~WS_MAXIMIZED;
    } else if (fl & SWP_MAXIMIZE) {
      w->state = SWP_MAXIMIZE;
      w->style = (w->style | WS_MAXIMIZED) & ~WS_MINIMIZED;
      if (p != nullptr) {
        nx = 0;
        ny = 0;
        ncx = p->cx;
        ncy = p->cy;
        // The caller may have passed SWP_MAXIMIZE alone. Without these flags WinDefWindowProc
        // would not report the new size and position.
        fl |= SWP_MOVE | SWP_SIZE;
      }
    } else if ((fl & SWP_RESTORE) != 0 && w->state != 0) {
      w->state = 0;
      w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
      nx = w->restore.xLeft;
      ny = w->restore.yBottom;
      ncx = w->restore.xRight;
      ncy = w->restore.yTop;
      fl |= SWP_MOVE | SWP_SIZE;
    }
    bool sized = ncx != w->cx || ncy != w->cy;
    bool moved = nx != w->x || ny != w->y;
    w->x = nx;
    w->y = ny;
    w->cx = ncx;
    w->cy = ncy;
    if ((fl & SWP_ZORDER) != 0 && p != nullptr && hwndInsertBehind != hwnd) {
      // linkToParent only inserts, so the old entry has to go first or the window would stand in
      // the list twice.
      std::erase(p->children, hwnd);
      linkToParent(w, p, swp.hwndInsertBehind);
      if (isTopLevel(w) && w->buffer && w->buffer->onDisplay && s.display &&
          (swp.hwndInsertBehind == HWND_TOP || swp.hwndInsertBehind == 0))
        s.display->raiseSurface(hwnd);
    }
    if (fl & SWP_SHOW)
      w->style |= WS_VISIBLE;
    if (fl & SWP_HIDE)
      w->style &= ~WS_VISIBLE;
    // isVisible looks at the ancestors too, so showing a child of a hidden parent sets its style
    // bit but counts as no change and sends no WM_SHOW.
    nowVisible = isVisible(w);
    visibilityChanged = ((fl & (SWP_SHOW | SWP_HIDE)) != 0) && wasShown != nowVisible;
    if (isTopLevel(w)) {
      // The buffer's surface has the old size and is dropped together with the pending invalid
      // region. The display is asked for at least 1 by 1, even when the window is empty.
      if (sized) {
        w->invalid.clear();
        if (w->buffer && w->buffer->surface != nullptr) {
          cairo_surface_destroy(w->buffer->surface);
          w->buffer->surface = nullptr;
        }
        if (w->buffer && w->buffer->onDisplay && s.display)
          s.display->resizeSurface(hwnd, std::max<LONG>(w->cx, 1), std::max<LONG>(w->cy, 1));
      }
      // A change of height alone also moves the upper edge: on a desktop 1080 high, a window at y
      // 100 growing from 300 to 400 goes from 680 to 580.
      if (moved || sized)
        placeSurface(w);
      if (visibilityChanged && w->buffer && w->buffer->onDisplay && s.display)
        s.display->showSurface(hwnd, nowVisible);
      if (nowVisible && (sized || visibilityChanged) && (fl & SWP_NOREDRAW) == 0)
        invalidate(w, nullptr, TRUE);
    } else if ((fl & SWP_NOREDRAW) == 0 && (moved || sized || visibilityChanged || (fl & SWP_ZORDER) != 0)) {
      // The parent repaints what the window left and what it now covers;
      // its children, the window among them, repaint their parts of it.
      if (wasShown)
        invalidate(p, &oldDevice, TRUE);
      if (nowVisible) {
        cairo_rectangle_int_t d = toDevice(w, RECTL{0, 0, w->cx, w->cy});
        invalidate(p, &d, TRUE);
      }
    }
    activate = (fl & SWP_ACTIVATE) != 0 && nowVisible;
    // Built from the final values, with the flags added by maximizing or restoring.
    both[0] = SWP{fl, w->cy, w->cx, w->y, w->x, swp.hwndInsertBehind, hwnd, 0, 0};
  }
  if (visibilityChanged)
    (void)WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(nowVisible ? TRUE : FALSE), 0);
  (void)WinSendMsg(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(both), 0);
  if (activate)
    (void)WinSetActiveWindow(HWND_DESKTOP, hwnd);
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
  // Neither SWP_MOVE nor SWP_SIZE is set, so the zeros are ignored and no WM_ADJUSTWINDOWPOS is
  // sent.
  return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || pswp == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  ULONG fl = w->state | ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE);
  *pswp = SWP{fl, w->cy, w->cx, w->y, w->x, HWND_TOP, hwnd, 0, 0};
  if (w == &state().desktop)
    pswp->x = pswp->y = 0;
  return TRUE;
}

// The rectangle is in the window's own coordinates, so the lower left corner is always (0, 0) and
// the upper right corner equals the size.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || prclDest == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  *prclDest = RECTL{0, 0, w->cx, w->cy};
  return TRUE;
}

namespace {

// Adds up the offsets of the window and its ancestors below the desktop: a child at (5, 5) in a
// top-level window at (100, 50) gives (105, 55). The caller holds the lock.
POINTL screenOrigin(const Window* w)
{
  POINTL p{0, 0};
  while (w != nullptr && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT) {
    p.x += w->x;
    p.y += w->y;
    w = find(w->parent);
  }
  return p;
}

}  // namespace

// Shifts the points in place by the difference of the two screen origins. From a window at (105,
// 55) to one at (100, 50), the point (1, 2) becomes (6, 7). A zero handle stands for the desktop,
// and a null array is accepted only with a count of 0.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* from = find(hwndFrom == 0 ? HWND_DESKTOP : hwndFrom);
  Window* to = find(hwndTo == 0 ? HWND_DESKTOP : hwndTo);
  if (from == nullptr || to == nullptr || (cwpt > 0 && prgptl == nullptr) || cwpt < 0) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  POINTL a = screenOrigin(from), b = screenOrigin(to);
  for (LONG i = 0; i < cwpt; i++) {
    prgptl[i].x += a.x - b.x;
    prgptl[i].y += a.y - b.y;
  }
  return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr && isVisible(w) ? TRUE : FALSE;
}
