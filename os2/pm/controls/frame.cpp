// The frame window and the controls it makes for itself: title bar, min/max
// buttons and (through the menu class) the system menu. The frame draws its
// own border, as PM does, so that its sizes are the same on every display;
// moving and sizing by the mouse go to the window manager when there is one.
//
// Index:
//   1. Sizes and the layout of the frame's controls
//   2. Icons, minimizing and the system keys
//   3. Tracking by the layer itself
//   4. Painting, focus and the frame's messages
//   5. Title bar
//   6. Min/max buttons
//   7. Moving and sizing by the mouse, the client's rectangle, the classes
//   8. WinCalcFrameRect
#include "frame.h"

#include <cstring>
#include <string>

#include "../pm.h"
#include "../pointer.h"
#include "look.h"
#include "menu.h"

namespace os2::pm {

namespace {

// Private classes of the frame's own controls.
constexpr uintptr_t MinMaxAtom = 0xFFFF0F01;
#define WC_LXMINMAX ((PCSZ)MinMaxAtom)

// Window words of the title bar and the min/max buttons.
constexpr LONG TitleHilite = 8;    // ULONG: TRUE while the frame is active
constexpr LONG MinMaxPressed = 8;  // ULONG: the command of the pressed button, or 0
constexpr ULONG ControlWindowData = 16;

// --- 1. Sizes and the layout of the frame's controls ---------------------------------

LONG sv(LONG index)
{
  return WinQuerySysValue(HWND_DESKTOP, index);
}

ULONG frameFlags(HWND frame)
{
  return WinQueryWindowULong(frame, FrameCreateFlags);
}

// The border's width and height for the frame's style.
POINTL borderOf(HWND frame)
{
  ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if ((style & FS_SIZEBORDER) != 0)
    return POINTL{sv(SV_CXSIZEBORDER), sv(SV_CYSIZEBORDER)};
  if ((style & FS_DLGBORDER) != 0)
    return POINTL{sv(SV_CXDLGFRAME), sv(SV_CYDLGFRAME)};
  if ((style & FS_BORDER) != 0)
    return POINTL{sv(SV_CXBORDER), sv(SV_CYBORDER)};
  return POINTL{0, 0};
}

bool hasTopRow(HWND frame)
{
  return WinWindowFromID(frame, FID_TITLEBAR) != NULLHANDLE || WinWindowFromID(frame, FID_SYSMENU) != NULLHANDLE ||
         WinWindowFromID(frame, FID_MINMAX) != NULLHANDLE;
}

// A menu bar counts while it is the frame's child; one parked elsewhere
// (under HWND_OBJECT) is gone from the layout.
HWND menuBarOf(HWND frame)
{
  return frameMenuBar(frame);
}

LONG minMaxWidth(HWND frame)
{
  ULONG fcf = frameFlags(frame);
  LONG n = ((fcf & FCF_MINBUTTON) != 0 ? 1 : 0) + ((fcf & FCF_MAXBUTTON) != 0 ? 1 : 0);
  return n * sv(SV_CXMINMAXBUTTON);
}

// Insets of the client area from the frame's edges, for a frame of the given
// width.
RECTL insetsFor(HWND frame, LONG width)
{
  POINTL b = borderOf(frame);
  LONG top = b.y;
  if (hasTopRow(frame))
    top += sv(SV_CYTITLEBAR);
  if (HWND menu = menuBarOf(frame); menu != NULLHANDLE)
    top += menuBarHeight(menu, std::max<LONG>(width - 2 * b.x, 0));
  return RECTL{b.x, b.y, b.x, top};
}

void place(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
  if (hwnd != NULLHANDLE)
    (void)WinSetWindowPos(hwnd, NULLHANDLE, x, y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0),
                          SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

// Puts the controls and the client where the frame's size says.
void layoutFrame(HWND frame)
{
  RECTL all;
  if (!WinQueryWindowRect(frame, &all))
    return;
  POINTL b = borderOf(frame);
  LONG cx = all.xRight, cy = all.yTop;
  LONG rowTop = cy - b.y;
  if (hasTopRow(frame)) {
    LONG h = sv(SV_CYTITLEBAR);
    LONG y = rowTop - h;
    LONG left = b.x, right = cx - b.x;
    if (HWND sys = WinWindowFromID(frame, FID_SYSMENU); sys != NULLHANDLE) {
      place(sys, left, y, h, h);
      left += h;
    }
    if (HWND mm = WinWindowFromID(frame, FID_MINMAX); mm != NULLHANDLE) {
      LONG w = minMaxWidth(frame);
      place(mm, right - w, y, w, h);
      right -= w;
    }
    place(WinWindowFromID(frame, FID_TITLEBAR), left, y, right - left, h);
    rowTop = y;
  }
  if (HWND menu = menuBarOf(frame); menu != NULLHANDLE) {
    LONG w = std::max<LONG>(cx - 2 * b.x, 0);
    LONG h = menuBarHeight(menu, w);
    place(menu, b.x, rowTop - h, w, h);
    rowTop -= h;
  }
  if (HWND client = WinWindowFromID(frame, FID_CLIENT); client != NULLHANDLE) {
    RECTL r = frameClientRect(frame);
    (void)WinSetWindowPos(client, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                          SWP_MOVE | SWP_SIZE);
  }
}

// The restore words say where the frame goes back to from minimized or
// maximized; while it is neither, they follow its position.
void keepRestoreWords(HWND frame)
{
  RECTL r{0, 0, 0, 0};
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(frame);
    if (w == nullptr)
      return;
    r = w->state != 0 ? w->restore : RECTL{w->x, w->y, w->cx, w->cy};
  }
  (void)WinSetWindowUShort(frame, QWS_XRESTORE, USHORT(r.xLeft));
  (void)WinSetWindowUShort(frame, QWS_YRESTORE, USHORT(r.yBottom));
  (void)WinSetWindowUShort(frame, QWS_CXRESTORE, USHORT(r.xRight));
  (void)WinSetWindowUShort(frame, QWS_CYRESTORE, USHORT(r.yTop));
}

// --- 2. Icons, minimizing and the system keys ----------------------------------------

// The frame's own icon picture: two panels, for a frame whose program gave
// none.
std::vector<uint32_t> builtInIcon(int size)
{
  std::vector<uint32_t> px(size_t(size) * size_t(size), 0);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
      bool bar = y >= 2 && y < size / 5;
      bool split = x >= size / 2 - 1 && x <= size / 2;
      px[size_t(y) * size_t(size) + size_t(x)] = edge || split ? 0xFF000080u : bar ? 0xFF3060C0u : 0xFFF0F0F0u;
    }
  return px;
}

void applyIcon(HWND frame, HPOINTER hptr)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  Window* w = find(frame);
  if (w == nullptr || !isTopLevel(w) || !w->buffer || !w->buffer->onDisplay || !s.display)
    return;
  int cx = 0, cy = 0;
  const std::vector<uint32_t>* argb = nullptr;
  if (hptr != NULLHANDLE && pointerImage(hptr, cx, cy, argb) && argb != nullptr) {
    s.display->setIcon(frame, cx, cy, argb->data());
    return;
  }
  std::vector<uint32_t> own = builtInIcon(32);
  s.display->setIcon(frame, 32, 32, own.data());
}

// A top-level frame minimized or restored is iconified or shown again by the
// display's window manager; a restored one paints afresh.
void minimizeOnDisplay(HWND frame, bool minimized)
{
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(frame);
    if (w == nullptr || !isTopLevel(w) || !w->buffer || !w->buffer->onDisplay || !s.display)
      return;
    s.display->minimizeSurface(frame, minimized);
  }
  if (!minimized)
    (void)WinInvalidateRect(frame, nullptr, TRUE);
}

bool closeDisabled(HWND frame)
{
  HWND sys = WinWindowFromID(frame, FID_SYSMENU);
  if (sys == NULLHANDLE)
    return false;
  return (SHORT1FROMMR(WinSendMsg(sys, MM_QUERYITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROMSHORT(MIA_DISABLED))) &
          MIA_DISABLED) != 0;
}

ULONG stateOf(HWND frame)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(frame);
  return w != nullptr ? w->state : 0;
}

// The system accelerators: rewrites the queue message into the command it
// stands for and answers TRUE, or FALSE for a key that is none of them.
bool translateSystemKey(HWND frame, QMSG& q)
{
  if (q.msg != WM_CHAR)
    return false;
  USHORT fs = SHORT1FROMMP(q.mp1);
  USHORT ch = SHORT1FROMMP(q.mp2);
  USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(q.mp2) : 0;
  bool up = (fs & KC_KEYUP) != 0;
  bool alt = (fs & KC_ALT) != 0, ctrl = (fs & KC_CTRL) != 0, shift = (fs & KC_SHIFT) != 0;
  auto command = [&](USHORT sc) {
    q.hwnd = frame;
    q.msg = WM_SYSCOMMAND;
    q.mp1 = MPFROMSHORT(sc);
    q.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return true;
  };
  // Alt pressed and released with no key between selects the menu bar.
  if (up) {
    if (vk == VK_ALT && (fs & KC_LONEKEY) != 0 && !ctrl && !shift)
      return command(SC_APPMENU);
    return false;
  }
  if (vk == VK_F10 && !alt && !ctrl && !shift)
    return command(SC_APPMENU);
  if (vk == VK_F4 && alt && !ctrl)
    return command(SC_CLOSE);
  if ((vk == VK_SPACE || ch == ' ') && alt && !ctrl)
    return command(SC_SYSMENU);
  // Alt and a letter opens the menu bar's item of that mnemonic.
  if (alt && !ctrl && ch > ' ' && vk != VK_ALT) {
    HWND menu = menuBarOf(frame);
    if (menu != NULLHANDLE && WinSendMsg(menu, MenuMnemonicMsg, MPFROMSHORT(ch), MPFROMSHORT(FALSE)) != 0) {
      q.hwnd = menu;
      q.msg = MenuMnemonicMsg;
      q.mp1 = MPFROMSHORT(ch);
      q.mp2 = MPFROMSHORT(TRUE);
      return true;
    }
  }
  return false;
}

// --- 3. Tracking by the layer itself -------------------------------------------------

struct Track {
  HWND hwnd = 0;   // the window with the capture
  HWND frame = 0;  // the frame it moves or sizes
  int how = 0;     // a display::Display::MoveResize value
  POINTL start{0, 0};
  SWP from{};
};
Track track;

void frameSysCommand(HWND frame, USHORT cmd);

// Which edge or corner of the sizing border a point of the frame is on, or -1.
int edgeAt(HWND frame, LONG x, LONG y)
{
  if ((WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER) == 0 || stateOf(frame) != 0)
    return -1;
  RECTL r;
  (void)WinQueryWindowRect(frame, &r);
  POINTL b = borderOf(frame);
  // Corners reach a title bar's height along each edge, as PM's do.
  LONG corner = sv(SV_CYTITLEBAR) + b.y;
  bool left = x < b.x, right = x >= r.xRight - b.x, bottom = y < b.y, top = y >= r.yTop - b.y;
  bool nearLeft = x < corner, nearRight = x >= r.xRight - corner;
  bool nearBottom = y < corner, nearTop = y >= r.yTop - corner;
  using D = display::Display;
  if ((top && nearLeft) || (left && nearTop))
    return D::SizeTopLeft;
  if ((top && nearRight) || (right && nearTop))
    return D::SizeTopRight;
  if ((bottom && nearLeft) || (left && nearBottom))
    return D::SizeBottomLeft;
  if ((bottom && nearRight) || (right && nearBottom))
    return D::SizeBottomRight;
  if (top)
    return D::SizeTop;
  if (bottom)
    return D::SizeBottom;
  if (left)
    return D::SizeLeft;
  if (right)
    return D::SizeRight;
  return -1;
}

LONG pointerFor(int edge)
{
  using D = display::Display;
  switch (edge) {
  case D::SizeTopLeft:
  case D::SizeBottomRight:
    return SPTR_SIZENWSE;
  case D::SizeTopRight:
  case D::SizeBottomLeft:
    return SPTR_SIZENESW;
  case D::SizeLeft:
  case D::SizeRight:
    return SPTR_SIZEWE;
  case D::SizeTop:
  case D::SizeBottom:
    return SPTR_SIZENS;
  default:
    return SPTR_ARROW;
  }
}

// --- 4. Painting, focus and the frame's messages -------------------------------------

void paintFrame(HWND frame)
{
  look::Paint paint(frame);
  if (!paint)
    return;
  HPS hps = paint.hps;
  const RECTL& upd = paint.update;
  const RECTL& r = paint.rect;
  look::fill(hps, upd, look::sys(SYSCLR_DIALOGBACKGROUND));
  POINTL b = borderOf(frame);
  if (b.x > 0 || b.y > 0) {
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if ((style & FS_SIZEBORDER) != 0) {
      // The sizing border: a raised outer edge, the border colour between,
      // and a sunken inner edge around the frame's contents.
      LONG c = look::sys(SYSCLR_DIALOGBACKGROUND);
      look::fill(hps, RECTL{0, 0, r.xRight, b.y}, c);
      look::fill(hps, RECTL{0, r.yTop - b.y, r.xRight, r.yTop}, c);
      look::fill(hps, RECTL{0, 0, b.x, r.yTop}, c);
      look::fill(hps, RECTL{r.xRight - b.x, 0, r.xRight, r.yTop}, c);
      look::bevel(hps, r, true, 1);
      look::bevel(hps, RECTL{b.x - 1, b.y - 1, r.xRight - b.x + 1, r.yTop - b.y + 1}, false, 1);
    } else {
      look::bevel(hps, r, true, std::max<LONG>(1, b.x - 1));
      look::line(hps, 0, 0, 0, r.yTop - 1, look::sys(SYSCLR_WINDOWFRAME));
      look::line(hps, 0, r.yTop - 1, r.xRight - 1, r.yTop - 1, look::sys(SYSCLR_BUTTONLIGHT));
    }
  }
}

// Gives the focus to the frame's client, or to a dialog's first control that
// takes it.
void passFocusOn(HWND frame)
{
  HWND target = WinWindowFromID(frame, FID_CLIENT);
  if (target == NULLHANDLE) {
    for (HWND c = WinQueryWindow(frame, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT)) {
      USHORT id = WinQueryWindowUShort(c, QWS_ID);
      if (id >= FID_SYSMENU && id <= FID_CLIENT)
        continue;
      if (WinIsWindowVisible(c) && WinIsWindowEnabled(c)) {
        target = c;
        if ((WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) != 0)
          break;
      }
    }
  }
  bool going;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(target);
    going = w == nullptr || w->destroying;
  }
  if (!going)
    (void)WinSetFocus(HWND_DESKTOP, target);
}

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_CREATE: {
    // The creation data is the creation flags, as WinCreateStdWindow and
    // dialog templates pass them.
    const ULONG* flags = static_cast<const ULONG*>(PVOIDFROMMP(mp1));
    const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
    ULONG fcf = flags != nullptr ? *flags : 0;
    if (!WinSetWindowULong(hwnd, FrameCreateFlags, fcf))
      return MRFROMLONG(TRUE);
    // The controls, in PM's order: system menu, title bar, min/max.
    if ((fcf & FCF_SYSMENU) != 0 && createSystemMenu(hwnd) == NULLHANDLE)
      return MRFROMLONG(TRUE);
    if ((fcf & FCF_TITLEBAR) != 0 &&
        WinCreateWindow(hwnd, WC_TITLEBAR, cs != nullptr ? cs->pszText : nullptr, WS_VISIBLE, 0, 0, 0, 0, hwnd,
                        HWND_TOP, FID_TITLEBAR, nullptr, nullptr) == NULLHANDLE)
      return MRFROMLONG(TRUE);
    if ((fcf & FCF_MINMAX) != 0 && WinCreateWindow(hwnd, WC_LXMINMAX, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                                                   FID_MINMAX, nullptr, nullptr) == NULLHANDLE)
      return MRFROMLONG(TRUE);
    if ((fcf & FCF_ICON) != 0) {
      // No resource icon is no failure of the frame: the caller's error
      // state stays as it was.
      ERRORID before = thread().lastError;
      HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, cs != nullptr ? cs->id : 0);
      thread().lastError = before;
      applyIcon(hwnd, icon);
    }
    return 0;
  }
  case WM_SIZE:
    layoutFrame(hwnd);
    return 0;
  case WM_UPDATEFRAME:
    // A menu bar came or went: the controls move to make room.
    if (HWND menu = menuBarOf(hwnd); menu != NULLHANDLE)
      (void)WinShowWindow(menu, TRUE);
    layoutFrame(hwnd);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
  case WM_WINDOWPOSCHANGED: {
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    keepRestoreWords(hwnd);
    if (const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1)); swp != nullptr) {
      // The state before is in the old position's flags; the new one is the
      // window's, whatever this change asked for.
      bool now = stateOf(hwnd) == SWP_MINIMIZE, before = (swp[1].fl & SWP_MINIMIZE) != 0;
      if (now != before)
        minimizeOnDisplay(hwnd, now);
    }
    return r;
  }
  case WM_MINMAXFRAME:
    return 0;
  case WM_PAINT:
    paintFrame(hwnd);
    return 0;
  case WM_ERASEBACKGROUND:
    return MRFROMLONG(TRUE);
  case WM_ACTIVATE: {
    bool on = SHORT1FROMMP(mp1) != 0;
    USHORT flags = WinQueryWindowUShort(hwnd, QWS_FLAGS);
    (void)WinSetWindowUShort(hwnd, QWS_FLAGS, USHORT(on ? (flags | FF_ACTIVE) : (flags & ~FF_ACTIVE)));
    if (HWND title = WinWindowFromID(hwnd, FID_TITLEBAR); title != NULLHANDLE)
      (void)WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(on ? TRUE : FALSE), 0);
    // A frame that loses the activation leaves its menus.
    if (!on)
      for (USHORT id : {FID_MENU, FID_SYSMENU})
        if (HWND menu = WinWindowFromID(hwnd, id); menu != NULLHANDLE)
          (void)WinSendMsg(menu, MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  }
  case WM_SETFOCUS:
    if (SHORT1FROMMP(mp2) != 0)
      passFocusOn(hwnd);
    return 0;
  case WM_SETWINDOWPARAMS: {
    // The title is the frame's text and its title bar's.
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    const WNDPARAMS* p = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    HWND title = WinWindowFromID(hwnd, FID_TITLEBAR);
    if (r != 0 && title != NULLHANDLE && p != nullptr && (p->fsStatus & WPM_TEXT) != 0)
      (void)WinSendMsg(title, WM_SETWINDOWPARAMS, mp1, mp2);
    return r;
  }
  case WM_SETICON:
    applyIcon(hwnd, HPOINTER(LONGFROMMP(mp1)));
    return MRFROMLONG(TRUE);
  case WM_TRANSLATEACCEL: {
    QMSG* q = static_cast<QMSG*>(PVOIDFROMMP(mp1));
    return q != nullptr && translateSystemKey(hwnd, *q) ? MRFROMLONG(TRUE) : 0;
  }
  case WM_CHAR: {
    // A key that reached the frame itself goes through the same table.
    QMSG q{hwnd, msg, mp1, mp2, WinQueryMsgTime(0), POINTL{0, 0}, 0};
    if (!translateSystemKey(hwnd, q))
      return 0;
    (void)WinSendMsg(q.hwnd, q.msg, q.mp1, q.mp2);
    return MRFROMLONG(TRUE);
  }
  case WM_SYSCOMMAND:
    frameSysCommand(hwnd, SHORT1FROMMP(mp1));
    return 0;
  case WM_COMMAND:
  case WM_HELP:
  case WM_CONTROL:
  case WM_INITMENU:
  case WM_MENUSELECT:
  case WM_MENUEND:
  case WM_DRAWITEM:
  case WM_MEASUREITEM:
    // What the frame's menus and controls tell their owner is the client's.
    if (HWND client = WinWindowFromID(hwnd, FID_CLIENT); client != NULLHANDLE)
      return WinSendMsg(client, msg, mp1, mp2);
    return 0;
  case WM_CLOSE: {
    // The client decides what closing means; without one the default ends
    // the message loop.
    HWND client = WinWindowFromID(hwnd, FID_CLIENT);
    if (client != NULLHANDLE)
      return WinSendMsg(client, WM_CLOSE, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  case WM_BUTTON1DOWN: {
    int edge = edgeAt(hwnd, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)));
    (void)WinSetActiveWindow(HWND_DESKTOP, hwnd);
    if (edge >= 0)
      frameBeginTrack(hwnd, hwnd, edge, mp1);
    return MRFROMLONG(TRUE);
  }
  case WM_MOUSEMOVE:
    if (frameTrackMouse(hwnd, msg))
      return MRFROMLONG(TRUE);
    if (int edge = edgeAt(hwnd, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))); edge >= 0) {
      (void)WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, pointerFor(edge), FALSE));
      return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_BUTTON1UP:
    (void)frameTrackMouse(hwnd, msg);
    return MRFROMLONG(TRUE);
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void frameSysCommand(HWND frame, USHORT cmd)
{
  switch (cmd) {
  case SC_CLOSE:
    // A disabled Close item stops every way of closing through the frame.
    if (!closeDisabled(frame))
      (void)WinPostMsg(frame, WM_CLOSE, 0, 0);
    break;
  case SC_MINIMIZE:
    if ((frameFlags(frame) & FCF_MINBUTTON) != 0)
      (void)WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    break;
  case SC_MAXIMIZE:
    if ((frameFlags(frame) & FCF_MAXBUTTON) != 0)
      (void)WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
    break;
  case SC_RESTORE:
    (void)WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
    break;
  case SC_MOVE:
  case SC_SIZE: {
    // The keyboard's way: the arrows move the frame or its lower-right
    // corner until Enter, and Esc puts it back.
    SWP swp;
    if (!WinQueryWindowPos(frame, &swp) || stateOf(frame) != 0)
      break;
    TRACKINFO ti{};
    ti.cxBorder = ti.cyBorder = 1;
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 8;
    ti.rclTrack = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    ti.rclBoundary = RECTL{-0x7FFF, -0x7FFF, 0x7FFF, 0x7FFF};
    ti.ptlMinTrackSize = POINTL{sv(SV_CYTITLEBAR) * 4, sv(SV_CYTITLEBAR) * 2};
    ti.ptlMaxTrackSize = POINTL{0x7FFF, 0x7FFF};
    ti.fs = cmd == SC_MOVE ? TF_MOVE : (TF_RIGHT | TF_BOTTOM);
    if (WinTrackRect(HWND_DESKTOP, NULLHANDLE, &ti))
      (void)WinSetWindowPos(frame, NULLHANDLE, ti.rclTrack.xLeft, ti.rclTrack.yBottom,
                            ti.rclTrack.xRight - ti.rclTrack.xLeft, ti.rclTrack.yTop - ti.rclTrack.yBottom,
                            SWP_MOVE | SWP_SIZE);
    break;
  }
  case SC_APPMENU: {
    HWND menu = menuBarOf(frame);
    if (menu == NULLHANDLE)
      menu = WinWindowFromID(frame, FID_SYSMENU);
    if (menu != NULLHANDLE)
      (void)WinSendMsg(menu, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), 0);
    break;
  }
  case SC_SYSMENU:
    if (HWND sys = WinWindowFromID(frame, FID_SYSMENU); sys != NULLHANDLE)
      (void)WinSendMsg(sys, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), 0);
    break;
  default:
    break;
  }
}

// --- 5. Title bar --------------------------------------------------------------------

LONG presColor(HWND hwnd, ULONG id, LONG fallback)
{
  LONG c = 0;
  ULONG found = 0;
  if (WinQueryPresParam(hwnd, id, 0, &found, sizeof c, &c, QPF_NOINHERIT | QPF_PURERGBCOLOR) == sizeof c)
    return c & 0xFFFFFF;
  return fallback;
}

void paintTitleBar(HWND hwnd)
{
  look::Paint paint(hwnd);
  if (!paint)
    return;
  HPS hps = paint.hps;
  const RECTL& r = paint.rect;
  bool on = WinQueryWindowULong(hwnd, TitleHilite) != 0;
  LONG back = on ? presColor(hwnd, PP_ACTIVECOLOR, look::sys(SYSCLR_ACTIVETITLE))
                 : presColor(hwnd, PP_INACTIVECOLOR, look::sys(SYSCLR_INACTIVETITLE));
  // Each state has a text colour of its own: a plain foreground colour,
  // which the program's wrappers set for every window, would put dark text
  // on the dark active bar.
  LONG fore = on ? presColor(hwnd, PP_ACTIVETEXTFGNDCOLOR, look::sys(SYSCLR_ACTIVETITLETEXT))
                 : presColor(hwnd, PP_INACTIVETEXTFGNDCOLOR, look::sys(SYSCLR_INACTIVETITLETEXT));
  look::fill(hps, r, back);
  look::bevel(hps, r, true, 1);
  char text[512];
  LONG n = WinQueryWindowText(hwnd, sizeof text, text);
  RECTL t{r.xLeft + 4, r.yBottom + 1, r.xRight - 4, r.yTop - 1};
  if (n > 0)
    look::text(hps, std::string(text, size_t(n)), t, fore, DT_CENTER | DT_VCENTER, false);
}

MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_PAINT:
    paintTitleBar(hwnd);
    return 0;
  case TBM_SETHILITE:
    if ((WinQueryWindowULong(hwnd, TitleHilite) != 0) != (SHORT1FROMMP(mp1) != 0)) {
      (void)WinSetWindowULong(hwnd, TitleHilite, SHORT1FROMMP(mp1) != 0 ? TRUE : FALSE);
      (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return MRFROMLONG(TRUE);
  case TBM_QUERYHILITE:
    return MRFROMLONG(WinQueryWindowULong(hwnd, TitleHilite) != 0 ? TRUE : FALSE);
  case WM_SETWINDOWPARAMS: {
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    // The display shows the title bar's text as the window's title.
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    Window* top = w != nullptr ? topLevelOf(w) : nullptr;
    if (top != nullptr && top != w && top->buffer && top->buffer->onDisplay && s.display)
      s.display->setTitle(top->hwnd, w->text);
    return r;
  }
  case WM_PRESPARAMCHANGED:
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_BUTTON1DOWN: {
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    (void)WinSetActiveWindow(HWND_DESKTOP, frame);
    if (stateOf(frame) == 0)
      frameBeginTrack(hwnd, frame, display::Display::Move, mp1);
    return MRFROMLONG(TRUE);
  }
  case WM_BUTTON1DBLCLK: {
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    (void)WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(stateOf(frame) == SWP_MAXIMIZE ? SC_RESTORE : SC_MAXIMIZE),
                     MPFROM2SHORT(CMDSRC_OTHER, TRUE));
    return MRFROMLONG(TRUE);
  }
  case WM_MOUSEMOVE:
  case WM_BUTTON1UP:
    if (frameTrackMouse(hwnd, msg))
      return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// --- 6. Min/max buttons --------------------------------------------------------------

// The commands of the buttons, left to right, for the frame's flags and state.
std::vector<USHORT> buttonsOf(HWND hwnd)
{
  HWND frame = WinQueryWindow(hwnd, QW_PARENT);
  ULONG fcf = frameFlags(frame);
  ULONG st = stateOf(frame);
  std::vector<USHORT> b;
  if ((fcf & FCF_MINBUTTON) != 0)
    b.push_back(st == SWP_MINIMIZE ? SC_RESTORE : SC_MINIMIZE);
  if ((fcf & FCF_MAXBUTTON) != 0)
    b.push_back(st == SWP_MAXIMIZE ? SC_RESTORE : SC_MAXIMIZE);
  return b;
}

void paintMinMax(HWND hwnd)
{
  look::Paint paint(hwnd);
  if (!paint)
    return;
  HPS hps = paint.hps;
  const RECTL& r = paint.rect;
  LONG w = sv(SV_CXMINMAXBUTTON);
  USHORT pressed = USHORT(WinQueryWindowULong(hwnd, MinMaxPressed));
  std::vector<USHORT> buttons = buttonsOf(hwnd);
  LONG ink = look::sys(SYSCLR_BUTTONDEFAULT);
  for (size_t i = 0; i < buttons.size(); i++) {
    RECTL b{LONG(i) * w, 0, LONG(i + 1) * w, r.yTop};
    look::fill(hps, b, look::sys(SYSCLR_BUTTONMIDDLE));
    look::bevel(hps, b, pressed != buttons[i], 1);
    LONG cx = (b.xLeft + b.xRight) / 2, cy = (b.yBottom + b.yTop) / 2;
    switch (buttons[i]) {
    case SC_MINIMIZE:
      look::fill(hps, RECTL{cx - 2, cy - 2, cx + 2, cy + 2}, ink);
      break;
    case SC_MAXIMIZE:
      look::fill(hps, RECTL{cx - 5, cy - 5, cx + 6, cy + 6}, ink);
      look::fill(hps, RECTL{cx - 4, cy - 4, cx + 5, cy + 4}, look::sys(SYSCLR_BUTTONMIDDLE));
      break;
    default:
      look::fill(hps, RECTL{cx - 5, cy - 5, cx + 3, cy + 3}, ink);
      look::fill(hps, RECTL{cx - 2, cy - 2, cx + 6, cy + 6}, ink);
      look::fill(hps, RECTL{cx - 1, cy - 1, cx + 5, cy + 4}, look::sys(SYSCLR_BUTTONMIDDLE));
      break;
    }
  }
}

USHORT buttonAt(HWND hwnd, MPARAM mp1)
{
  SHORT x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  std::vector<USHORT> buttons = buttonsOf(hwnd);
  LONG w = sv(SV_CXMINMAXBUTTON);
  if (x < 0 || y < 0 || y >= r.yTop || w <= 0 || size_t(x / w) >= buttons.size())
    return 0;
  return buttons[size_t(x / w)];
}

MRESULT minMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_PAINT:
    paintMinMax(hwnd);
    return 0;
  case WM_BUTTON1DOWN:
  case WM_BUTTON1DBLCLK:
    if (USHORT b = buttonAt(hwnd, mp1); b != 0) {
      (void)WinSetWindowULong(hwnd, MinMaxPressed, b);
      (void)WinSetCapture(HWND_DESKTOP, hwnd);
      (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return MRFROMLONG(TRUE);
  case WM_BUTTON1UP: {
    USHORT pressed = USHORT(WinQueryWindowULong(hwnd, MinMaxPressed));
    if (pressed == 0)
      return MRFROMLONG(TRUE);
    (void)WinSetWindowULong(hwnd, MinMaxPressed, 0);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    if (buttonAt(hwnd, mp1) == pressed)
      (void)WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_SYSCOMMAND, MPFROMSHORT(pressed),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    return MRFROMLONG(TRUE);
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

// --- 7. Moving and sizing by the mouse, the client's rectangle, the classes ----------

void frameBeginTrack(HWND hwnd, HWND hwndFrame, int how, MPARAM pressedAt)
{
  HWND top = hwndFrame;
  bool handedOver = false;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(top);
    if (w != nullptr && isTopLevel(w) && w->buffer && w->buffer->onDisplay && s.display)
      handedOver = s.display->beginMoveResize(top, display::Display::MoveResize(how), 1);
  }
  if (handedOver)
    return;
  track = Track{};
  if (!WinQueryWindowPos(hwndFrame, &track.from))
    return;
  // Where the press was, not where the pointer has gone since.
  track.start = POINTL{SHORT(SHORT1FROMMP(pressedAt)), SHORT(SHORT2FROMMP(pressedAt))};
  (void)WinMapWindowPoints(hwnd, HWND_DESKTOP, &track.start, 1);
  track.hwnd = hwnd;
  track.frame = hwndFrame;
  track.how = how;
  (void)WinSetCapture(HWND_DESKTOP, hwnd);
}

bool frameTrackMouse(HWND hwnd, ULONG msg)
{
  if (track.hwnd != hwnd || hwnd == NULLHANDLE)
    return false;
  POINTL p;
  (void)WinQueryPointerPos(HWND_DESKTOP, &p);
  LONG dx = p.x - track.start.x, dy = p.y - track.start.y;
  const SWP& f = track.from;
  LONG x = f.x, y = f.y, cx = f.cx, cy = f.cy;
  using D = display::Display;
  LONG minCx = sv(SV_CYTITLEBAR) * 4, minCy = sv(SV_CYTITLEBAR) * 2;
  switch (track.how) {
  case D::Move:
    x += dx;
    y += dy;
    break;
  default: {
    bool left = track.how == D::SizeLeft || track.how == D::SizeTopLeft || track.how == D::SizeBottomLeft;
    bool right = track.how == D::SizeRight || track.how == D::SizeTopRight || track.how == D::SizeBottomRight;
    bool top = track.how == D::SizeTop || track.how == D::SizeTopLeft || track.how == D::SizeTopRight;
    bool bottom = track.how == D::SizeBottom || track.how == D::SizeBottomLeft || track.how == D::SizeBottomRight;
    if (right)
      cx = std::max(minCx, f.cx + dx);
    if (left) {
      cx = std::max(minCx, f.cx - dx);
      x = f.x + f.cx - cx;
    }
    if (top)
      cy = std::max(minCy, f.cy + dy);
    if (bottom) {
      cy = std::max(minCy, f.cy - dy);
      y = f.y + f.cy - cy;
    }
    break;
  }
  }
  (void)WinSetWindowPos(track.frame, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
  if (msg == WM_BUTTON1UP) {
    track = Track{};
    (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  }
  return true;
}

RECTL frameClientRect(HWND hwndFrame)
{
  RECTL r{0, 0, 0, 0};
  if (!WinQueryWindowRect(hwndFrame, &r))
    return RECTL{0, 0, 0, 0};
  RECTL in = insetsFor(hwndFrame, r.xRight);
  RECTL c{in.xLeft, in.yBottom, std::max(in.xLeft, r.xRight - in.xRight), std::max(in.yBottom, r.yTop - in.yTop)};
  return c;
}

void registerFrameClass()
{
  registerPredefinedClass(uintptr_t(WC_FRAME), "", frameProc, CS_FRAME | CS_CLIPCHILDREN, FrameWindowData);
  registerPredefinedClass(uintptr_t(WC_TITLEBAR), "", titleBarProc, CS_CLIPSIBLINGS, ControlWindowData);
  registerPredefinedClass(MinMaxAtom, "", minMaxProc, CS_CLIPSIBLINGS, ControlWindowData);
}

}  // namespace os2::pm

// --- 8. WinCalcFrameRect -------------------------------------------------------------

BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient)
{
  if (prcl == nullptr || !WinIsWindow(0, hwndFrame)) {
    os2::pm::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  LONG width = fClient ? prcl->xRight - prcl->xLeft : 0;
  if (!fClient) {
    // The width of the frame decides how many rows the menu bar takes.
    RECTL in = os2::pm::insetsFor(hwndFrame, 0);
    width = prcl->xRight - prcl->xLeft + in.xLeft + in.xRight;
  }
  RECTL in = os2::pm::insetsFor(hwndFrame, width);
  if (fClient) {
    prcl->xLeft += in.xLeft;
    prcl->yBottom += in.yBottom;
    prcl->xRight = std::max(prcl->xLeft, prcl->xRight - in.xRight);
    prcl->yTop = std::max(prcl->yBottom, prcl->yTop - in.yTop);
  } else {
    prcl->xLeft -= in.xLeft;
    prcl->yBottom -= in.yBottom;
    prcl->xRight += in.xRight;
    prcl->yTop += in.yTop;
  }
  return TRUE;
}
