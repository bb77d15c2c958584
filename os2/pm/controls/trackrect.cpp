// WinTrackRect: the user drags the edges of a rectangle (a split bar) with the
// mouse or steps them with the arrow keys, inside a loop of its own.
//
// The tracking record's rectangles and sizes count both edges, as the
// library computes them: a size is right - left + 1.
#include "../pm.h"

namespace os2::pm {

namespace {

struct Tracker {
  HWND hwnd = 0;     // whose coordinates the rectangle is in
  HWND capture = 0;  // the window holding the capture and the keys
  HPS hps = 0;
  bool ownPS = false;
  bool shown = false;
  TRACKINFO start{};
  TRACKINFO now{};
};

void drawTrack(Tracker& t)
{
  if (t.hps == NULLHANDLE)
    return;
  const RECTL& r = t.now.rclTrack;
  RECTL ex{r.xLeft, r.yBottom, r.xRight + 1, r.yTop + 1};
  // Inverting twice puts the picture back.
  (void)WinDrawBorder(t.hps, &ex, std::max<LONG>(t.now.cxBorder, 1), std::max<LONG>(t.now.cyBorder, 1), 0, 0,
                      DB_DESTINVERT);
  t.shown = !t.shown;
}

LONG snap(LONG v, LONG grid)
{
  return grid > 1 ? v - (v % grid) : v;
}

// Moves the tracked edges by (dx, dy) from where they started, within the
// sizes and the boundary.
void moveBy(Tracker& t, LONG dx, LONG dy)
{
  const TRACKINFO& s = t.start;
  TRACKINFO& n = t.now;
  RECTL r = s.rclTrack;
  ULONG fs = s.fs;
  dx = snap(dx, s.cxGrid);
  dy = snap(dy, s.cyGrid);
  auto clampSize = [](LONG size, LONG lo, LONG hi) { return std::clamp(size, std::min(lo, hi), std::max(lo, hi)); };
  if ((fs & TF_MOVE) == TF_MOVE) {
    r.xLeft += dx;
    r.xRight += dx;
    r.yBottom += dy;
    r.yTop += dy;
  } else {
    if ((fs & TF_LEFT) != 0)
      r.xLeft = r.xRight + 1 - clampSize(r.xRight + 1 - (r.xLeft + dx), s.ptlMinTrackSize.x, s.ptlMaxTrackSize.x);
    if ((fs & TF_RIGHT) != 0)
      r.xRight = r.xLeft - 1 + clampSize(r.xRight + dx + 1 - r.xLeft, s.ptlMinTrackSize.x, s.ptlMaxTrackSize.x);
    if ((fs & TF_BOTTOM) != 0)
      r.yBottom = r.yTop + 1 - clampSize(r.yTop + 1 - (r.yBottom + dy), s.ptlMinTrackSize.y, s.ptlMaxTrackSize.y);
    if ((fs & TF_TOP) != 0)
      r.yTop = r.yBottom - 1 + clampSize(r.yTop + dy + 1 - r.yBottom, s.ptlMinTrackSize.y, s.ptlMaxTrackSize.y);
  }
  if ((fs & TF_ALLINBOUNDARY) != 0) {
    const RECTL& b = s.rclBoundary;
    if ((fs & TF_MOVE) == TF_MOVE) {
      LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
      r.xLeft = std::clamp(r.xLeft, b.xLeft, std::max(b.xLeft, b.xRight - w));
      r.yBottom = std::clamp(r.yBottom, b.yBottom, std::max(b.yBottom, b.yTop - h));
      r.xRight = r.xLeft + w;
      r.yTop = r.yBottom + h;
    } else {
      r.xLeft = std::clamp(r.xLeft, b.xLeft, std::max(b.xLeft, r.xRight));
      r.xRight = std::clamp(r.xRight, std::min(r.xLeft, b.xRight), b.xRight);
      r.yBottom = std::clamp(r.yBottom, b.yBottom, std::max(b.yBottom, r.yTop));
      r.yTop = std::clamp(r.yTop, std::min(r.yBottom, b.yTop), b.yTop);
    }
  }
  if (r.xLeft == n.rclTrack.xLeft && r.xRight == n.rclTrack.xRight && r.yBottom == n.rclTrack.yBottom &&
      r.yTop == n.rclTrack.yTop)
    return;
  drawTrack(t);
  n.rclTrack = r;
  drawTrack(t);
}

// Where the input that started the tracking (a press) happened: the pointer
// may be elsewhere by now, and the moves since then are still queued.
POINTL originIn(HWND hwnd, HAB hab)
{
  POINTL p{0, 0};
  if (!WinQueryMsgPos(hab, &p))
    (void)WinQueryPointerPos(HWND_DESKTOP, &p);
  (void)WinMapWindowPoints(HWND_DESKTOP, hwnd, &p, 1);
  return p;
}

bool isMouseMessage(ULONG msg)
{
  return msg == WM_MOUSEMOVE || (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK);
}

}  // namespace

}  // namespace os2::pm

using namespace os2::pm;

BOOL WinTrackRect(HWND hwnd, HPS hps, PTRACKINFO ptinfo)
{
  if (ptinfo == nullptr) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  if (hwnd == NULLHANDLE)
    hwnd = HWND_DESKTOP;
  Tracker t;
  t.hwnd = hwnd;
  t.start = t.now = *ptinfo;
  // The desktop has no picture of the layer's to draw on: its tracking
  // shows in the result only, and the keys and the pointer go to the active
  // window meanwhile.
  t.capture = hwnd != HWND_DESKTOP ? hwnd : WinQueryActiveWindow(HWND_DESKTOP);
  if (t.capture == NULLHANDLE || !WinIsWindow(0, t.capture)) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (hwnd != HWND_DESKTOP) {
    t.hps = hps != NULLHANDLE ? hps : WinGetPS(hwnd);
    t.ownPS = hps == NULLHANDLE;
  }
  HAB hab = WinQueryAnchorBlock(t.capture);
  HWND oldCapture = WinQueryCapture(HWND_DESKTOP);
  (void)WinSetCapture(HWND_DESKTOP, t.capture);
  HWND oldGrab;
  {
    std::lock_guard<std::mutex> g(state().lock);
    oldGrab = state().keyGrab;
    state().keyGrab = t.capture;
  }
  drawTrack(t);
  POINTL origin = originIn(hwnd, hab);
  POINTL last = origin;
  LONG keyX = 0, keyY = 0;
  bool accepted = false, done = false, quit = false;
  QMSG q;
  while (!done) {
    if (!WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
      (void)WinPostQueueMsg(WinQueryWindowULong(t.capture, QWL_HMQ), WM_QUIT, q.mp1, q.mp2);
      quit = true;
      break;
    }
    // Mouse input queued before the capture was set is addressed to the
    // window that was under the pointer then; it is the user's drag all
    // the same, as PM assigns mouse input to a window only when it is read.
    const bool mouse = isMouseMessage(q.msg) && q.hwnd != NULLHANDLE && WinIsWindow(0, q.hwnd);
    if (mouse && q.msg == WM_MOUSEMOVE) {
      // The point the message carries, not where the pointer is by now.
      POINTL p{SHORT(SHORT1FROMMP(q.mp1)), SHORT(SHORT2FROMMP(q.mp1))};
      (void)WinMapWindowPoints(q.hwnd, hwnd, &p, 1);
      last = p;
      moveBy(t, p.x - origin.x + keyX, p.y - origin.y + keyY);
      continue;
    }
    if (mouse && (q.msg == WM_BUTTON1UP || q.msg == WM_BUTTON2UP || q.msg == WM_BUTTON3UP)) {
      accepted = done = true;
      continue;
    }
    if (mouse)
      continue;
    if (q.hwnd == t.capture && q.msg == WM_CHAR) {
      USHORT fs = SHORT1FROMMP(q.mp1);
      USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(q.mp2) : 0;
      if ((fs & KC_KEYUP) != 0)
        continue;
      const POINTL& p = last;
      switch (vk) {
      case VK_ESC:
        done = true;
        break;
      case VK_ENTER:
      case VK_NEWLINE:
        accepted = done = true;
        break;
      case VK_LEFT:
        keyX -= t.start.cxKeyboard;
        break;
      case VK_RIGHT:
        keyX += t.start.cxKeyboard;
        break;
      case VK_UP:
        keyY += t.start.cyKeyboard;
        break;
      case VK_DOWN:
        keyY -= t.start.cyKeyboard;
        break;
      default:
        break;
      }
      if (!done)
        moveBy(t, p.x - origin.x + keyX, p.y - origin.y + keyY);
      continue;
    }
    (void)WinDispatchMsg(hab, &q);
  }
  if (t.shown)
    drawTrack(t);
  if (t.ownPS && t.hps != NULLHANDLE)
    (void)WinReleasePS(t.hps);
  {
    std::lock_guard<std::mutex> g(state().lock);
    state().keyGrab = oldGrab;
  }
  (void)WinSetCapture(HWND_DESKTOP, oldCapture != NULLHANDLE && WinIsWindow(0, oldCapture) ? oldCapture : NULLHANDLE);
  if (!accepted || quit)
    return FALSE;
  ptinfo->rclTrack = t.now.rclTrack;
  return TRUE;
}
