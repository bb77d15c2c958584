// DrgDrag: the modal loop of a drag that the program starts.
//
// The loop takes the mouse and keyboard input of its thread's queue itself
// and dispatches everything else (painting, timers, posted and sent
// messages), so windows keep painting while the drag runs. The pointer is
// captured by the source; the drag images follow it in a pop-up window of
// their own, which hit tests skip. Where the pointer is over no window of
// the program, the display may offer the files to another program.
//
// Index:
//   1. The drag images' window
//   2. Hit testing and the modifier keys
//   3. The loop
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "../pm.h"
#include "drag.h"
#include "os2/dosfile.h"

using namespace os2::pm;
namespace display = os2::display;

namespace os2::pm {
HWND windowAt(Window* top, LONG x, LONG y);
}

namespace {

// --- 1. The drag images' window ------------------------------------------------------

constexpr const char* ImageClass = "Lx.DragImages";

struct Images {
  std::vector<DRAGIMAGE> list;
  LONG minX = 0, minY = 0;  // the window's corner from the hot spot
};
// The images of the drag being drawn; one drag runs at a time.
Images* drawing = nullptr;

LONG imageSize(const DRAGIMAGE& d, bool cx)
{
  if ((d.fl & DRG_STRETCH) != 0)
    return cx ? d.sizlStretch.cx : d.sizlStretch.cy;
  return WinQuerySysValue(HWND_DESKTOP, cx ? SV_CXICON : SV_CYICON);
}

MRESULT ImagesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg != WM_PAINT)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL r;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
  if (hps == NULLHANDLE)
    return 0;
  RECTL all;
  (void)WinQueryWindowRect(hwnd, &all);
  (void)WinFillRect(hps, &all, SYSCLR_WINDOW);
  // The first image lies on top, as PM stacks them.
  if (drawing != nullptr)
    for (auto it = drawing->list.rbegin(); it != drawing->list.rend(); ++it)
      (void)WinDrawPointer(hps, it->cxOffset - drawing->minX, it->cyOffset - drawing->minY, it->hImage, DP_NORMAL);
  (void)WinEndPaint(hps);
  return 0;
}

HWND createImages(HAB hab, Images& images, POINTL at)
{
  if (images.list.empty())
    return NULLHANDLE;
  LONG minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (const DRAGIMAGE& d : images.list) {
    LONG x0 = d.cxOffset, y0 = d.cyOffset, x1 = x0 + imageSize(d, true), y1 = y0 + imageSize(d, false);
    minX = first ? x0 : std::min(minX, x0);
    minY = first ? y0 : std::min(minY, y0);
    maxX = first ? x1 : std::max(maxX, x1);
    maxY = first ? y1 : std::max(maxY, y1);
    first = false;
  }
  images.minX = minX;
  images.minY = minY;
  if (!WinRegisterClass(hab, ImageClass, ImagesProc, 0, 0))
    return NULLHANDLE;
  HWND h = WinCreateWindow(HWND_DESKTOP, ImageClass, "", 0, at.x + minX, at.y + minY, maxX - minX, maxY - minY,
                           NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  if (h == NULLHANDLE)
    return NULLHANDLE;
  {
    std::lock_guard<std::mutex> g(state().lock);
    // The window manager neither places nor decorates it.
    if (display::Display* d = displayOf())
      d->setSurfaceKind(h, display::Display::PopupSurface);
  }
  (void)WinShowWindow(h, TRUE);
  return h;
}

// --- 2. Hit testing and the modifier keys --------------------------------------------

display::Display::DragAction actionOf(USHORT op)
{
  switch (op) {
  case DO_MOVE:
    return display::Display::DragMove;
  case DO_LINK:
    return display::Display::DragLink;
  default:
    // Another program gets a copy unless the user asked for more: nothing
    // the user did not ask for leaves its place.
    return display::Display::DragCopy;
  }
}

// Ctrl copies, Shift moves, both link, none leaves it to the target.
USHORT operationOf(USHORT keys)
{
  bool ctrl = (keys & KC_CTRL) != 0, shift = (keys & KC_SHIFT) != 0;
  if (ctrl && shift)
    return DO_LINK;
  if (ctrl)
    return DO_COPY;
  if (shift)
    return DO_MOVE;
  return DO_DEFAULT;
}

bool alive(HWND h)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(h);
  return w != nullptr && !w->destroying;
}

}  // namespace

namespace os2::pm::drag {

USHORT keysDown()
{
  USHORT k = 0;
  if ((WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000) != 0)
    k |= KC_CTRL;
  if ((WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) != 0)
    k |= KC_SHIFT;
  return k;
}

HWND targetAt(POINTL p, HWND skip)
{
  State& s = state();
  for (HWND h : s.desktop.children) {
    Window* w = find(h);
    if (w == nullptr || h == skip || w->destroying || (w->style & WS_VISIBLE) == 0 || (w->state & SWP_MINIMIZE) != 0)
      continue;
    if (p.x >= w->x && p.x < w->x + w->cx && p.y >= w->y && p.y < w->y + w->cy)
      return windowAt(w, p.x - w->x, p.y - w->y);
  }
  return NULLHANDLE;
}

}  // namespace os2::pm::drag

// --- 3. The loop ---------------------------------------------------------------------

namespace {

// One drag at a time: the pointer has one capture.
std::atomic<bool> dragging{false};

class DragLoop
{
public:
  DragLoop(HAB hab, HWND source, PDRAGINFO info) : hab(hab), source(source), info(info) {}

  HWND run(HWND imagesWindow, POINTL start)
  {
    images = imagesWindow;
    {
      std::lock_guard<std::mutex> g(state().lock);
      disp = displayOf();
    }
    paths = os2::pm::drag::filePaths(info);
    if (disp != nullptr && !paths.empty()) {
      std::lock_guard<std::mutex> g(state().lock);
      Window* w = find(source);
      Window* top = w != nullptr ? topLevelOf(w) : nullptr;
      if (top != nullptr)
        disp->dragBegin(top->hwnd, paths);
    }
    pointer = start;
    keys = os2::pm::drag::keysDown();
    track();
    while (!done) {
      QMSG q;
      if (!WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
        // The quit belongs to the program's own loop.
        if (thread().queue != nullptr)
          (void)WinPostQueueMsg(thread().queue->hmq, WM_QUIT, 0, 0);
        cancel();
        break;
      }
      handle(q);
      if (!done && !alive(source))
        cancel();
      else if (!done && target != NULLHANDLE && !alive(target)) {
        // The window under the pointer went away: nothing can be dropped
        // where the user aimed, so the drag ends as if cancelled.
        target = NULLHANDLE;
        cancel();
      }
    }
    if (disp != nullptr && !paths.empty())
      disp->dragEnd();
    return result;
  }

private:
  void handle(const QMSG& q)
  {
    switch (q.msg) {
    case WM_MOUSEMOVE:
      pointer = q.ptl;
      keys = SHORT2FROMMP(q.mp2);
      track();
      return;
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
      pointer = q.ptl;
      keys = SHORT2FROMMP(q.mp2);
      track();
      drop();
      return;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
    case WM_BUTTON1CLICK:
    case WM_BUTTON2CLICK:
    case WM_BUTTON3CLICK:
    case WM_CONTEXTMENU:
    case WM_BEGINDRAG:
    case WM_ENDDRAG:
      return;
    case WM_CHAR: {
      USHORT flags = SHORT1FROMMP(q.mp1);
      USHORT vk = SHORT2FROMMP(q.mp2);
      if ((flags & KC_VIRTUALKEY) == 0)
        return;
      // The modifiers as they were when the key came, not as they are now:
      // the queue may hold input that is newer.
      if (vk == VK_CTRL || vk == VK_SHIFT) {
        USHORT bit = vk == VK_CTRL ? KC_CTRL : KC_SHIFT;
        keys = USHORT((flags & KC_KEYUP) != 0 ? (keys & ~bit) : (keys | bit));
        track();
        return;
      }
      if ((flags & KC_KEYUP) != 0)
        return;
      if (vk == VK_ESC)
        cancel();
      else if (vk == VK_F1)
        help();
      return;
    }
    default:
      (void)WinDispatchMsg(hab, const_cast<PQMSG>(&q));
      return;
    }
  }

  // The pointer moved or the keys changed: tell the window under it, or the
  // display when no window of the program is there.
  void track()
  {
    if (images != NULLHANDLE && drawing != nullptr)
      (void)WinSetWindowPos(images, HWND_TOP, pointer.x + drawing->minX, pointer.y + drawing->minY, 0, 0,
                            SWP_MOVE | SWP_ZORDER);
    USHORT op = operationOf(keys);
    HWND now;
    {
      std::lock_guard<std::mutex> g(state().lock);
      now = os2::pm::drag::targetAt(pointer, images);
    }
    if (now != target && target != NULLHANDLE && alive(target))
      (void)WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), 0);
    target = now;
    if (disp != nullptr && !paths.empty()) {
      int screenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - pointer.y;
      foreign = disp->dragMotion(pointer.x, screenY, actionOf(op), target != NULLHANDLE);
    }
    if (target == NULLHANDLE) {
      reply = DOR_NODROP;
      showPointer(foreign == display::Display::ForeignAccepts);
      return;
    }
    info->usOperation = op;
    info->hwndSource = source;
    info->xDrop = SHORT(pointer.x);
    info->yDrop = SHORT(pointer.y);
    MRESULT r = WinSendMsg(target, DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(SHORT(pointer.x), SHORT(pointer.y)));
    reply = SHORT1FROMMR(r);
    showPointer(reply == DOR_DROP);
  }

  void showPointer(bool allowed)
  {
    (void)WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, allowed ? SPTR_ARROW : SPTR_ILLEGAL, FALSE));
  }

  void drop()
  {
    done = true;
    if (target != NULLHANDLE && reply == DOR_DROP) {
      info->xDrop = SHORT(pointer.x);
      info->yDrop = SHORT(pointer.y);
      (void)WinSendMsg(target, DM_DROP, MPFROMP(info), 0);
      // From here the target owns the information.
      os2::pm::drag::releaseSourceHold(info);
      result = target;
      return;
    }
    if (target != NULLHANDLE)
      (void)WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), 0);
    else if (foreign == display::Display::ForeignAccepts && disp != nullptr)
      (void)disp->dragDrop();
  }

  void cancel()
  {
    done = true;
    if (target != NULLHANDLE && alive(target))
      (void)WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), 0);
    if (disp != nullptr && !paths.empty())
      (void)disp->dragMotion(0, 0, display::Display::DragCopy, true);
  }

  void help()
  {
    if (target != NULLHANDLE)
      (void)WinSendMsg(target, DM_DROPHELP, MPFROMP(info), 0);
    cancel();
  }

  HAB hab;
  HWND source;
  PDRAGINFO info;
  HWND images = NULLHANDLE;
  HWND target = NULLHANDLE;
  USHORT reply = DOR_NODROP;
  POINTL pointer{0, 0};
  USHORT keys = 0;  // KC_CTRL and KC_SHIFT
  bool done = false;
  HWND result = NULLHANDLE;
  display::Display* disp = nullptr;
  std::vector<std::string> paths;
  display::Display::ForeignTarget foreign = display::Display::NoForeignTarget;
};

}  // namespace

HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG, PVOID)
{
  HAB hab = thread().hab;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwndSource);
    if (w == nullptr || w->destroying || w->queue == nullptr || w->queue != thread().queue) {
      setError(w == nullptr ? PMERR_INVALID_HWND : PMERR_CALL_FROM_WRONG_THREAD);
      return NULLHANDLE;
    }
  }
  if (!os2::pm::drag::isLive(pdinfo) || (cdimg > 0 && pdimg == nullptr) || dragging.exchange(true)) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  pdinfo->hwndSource = hwndSource;
  POINTL start{0, 0};
  (void)WinQueryPointerPos(HWND_DESKTOP, &start);
  HWND oldCapture = WinQueryCapture(HWND_DESKTOP);
  (void)WinSetCapture(HWND_DESKTOP, hwndSource);

  Images images;
  for (ULONG i = 0; i < cdimg; i++)
    if ((pdimg[i].fl & DRG_ICON) != 0 && pdimg[i].hImage != NULLHANDLE)
      images.list.push_back(pdimg[i]);
  drawing = &images;
  HWND imagesWindow = createImages(hab, images, start);

  HWND result = DragLoop(hab, hwndSource, pdinfo).run(imagesWindow, start);

  if (imagesWindow != NULLHANDLE)
    (void)WinDestroyWindow(imagesWindow);
  drawing = nullptr;
  (void)WinSetCapture(HWND_DESKTOP, alive(oldCapture) ? oldCapture : NULLHANDLE);
  (void)WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  dragging = false;
  return result;
}
