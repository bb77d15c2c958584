// Focus, activation, capture, and the input that the display delivers.
//
// Focus and activation are the layer's own state, so they behave the same
// with or without a window manager. The display's events arrive through
// deliverInput, the one entry for the X11 display and for injected input.
//
// Index:
//   1. Input from the display
#include <cstdlib>
#include <cstring>

#include "drag/drag.h"
#include "input.h"
#include "os2/lxtest.h"
#include "pm.h"

namespace os2::pm {
HWND windowAt(Window* top, LONG x, LONG y);
}

using namespace os2::pm;

namespace {

HWND topOf(HWND h)
{
  Window* w = find(h);
  Window* t = w != nullptr ? topLevelOf(w) : nullptr;
  return t != nullptr ? t->hwnd : NULLHANDLE;
}

bool isFrameWindow(HWND h)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(h);
  return w != nullptr && w->cls != nullptr && (w->cls->style & CS_FRAME) != 0;
}

bool alive(HWND h)
{
  std::lock_guard<std::mutex> g(state().lock);
  return find(h) != nullptr;
}

}  // namespace

// The order: the losing window hears WM_FOCUSCHANGE and WM_SETFOCUS, the
// top-level windows hear WM_ACTIVATE when the activation moves, then the
// gaining window hears WM_FOCUSCHANGE and WM_SETFOCUS. WinQueryFocus already
// answers the new window while these arrive.
BOOL WinSetFocus(HWND, HWND hwndNewFocus)
{
  State& s = state();
  HWND oldFocus, oldTop, newTop;
  {
    std::lock_guard<std::mutex> g(s.lock);
    if (hwndNewFocus == HWND_DESKTOP)
      hwndNewFocus = 0;
    Window* w = hwndNewFocus != 0 ? find(hwndNewFocus) : nullptr;
    if (hwndNewFocus != 0 && (w == nullptr || w->destroying || topLevelOf(w) == nullptr)) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if (s.focus == hwndNewFocus)
      return TRUE;
    oldFocus = s.focus;
    oldTop = s.active;
    newTop = hwndNewFocus != 0 ? topOf(hwndNewFocus) : oldTop;
    s.focus = hwndNewFocus;
    if (newTop != 0) {
      s.active = newTop;
      if (Window* t = find(newTop))
        t->lastFocus = hwndNewFocus;
    }
  }
  auto stillCurrent = [&] {
    std::lock_guard<std::mutex> g(s.lock);
    return s.focus == hwndNewFocus;
  };
  if (oldFocus != 0 && alive(oldFocus)) {
    (void)WinSendMsg(oldFocus, WM_FOCUSCHANGE, MPFROMHWND(hwndNewFocus), MPFROM2SHORT(FALSE, 0));
    (void)WinSendMsg(oldFocus, WM_SETFOCUS, MPFROMHWND(hwndNewFocus), MPFROMSHORT(FALSE));
    if (!stillCurrent())
      return TRUE;
  }
  if (newTop != oldTop) {
    if (oldTop != 0 && alive(oldTop))
      (void)WinSendMsg(oldTop, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(oldTop));
    if (newTop != 0) {
      {
        std::lock_guard<std::mutex> g(s.lock);
        Window* t = find(newTop);
        if (t != nullptr && t->buffer && t->buffer->onDisplay && s.display)
          s.display->raiseSurface(newTop);
      }
      (void)WinSendMsg(newTop, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(newTop));
    }
    if (!stillCurrent())
      return TRUE;
  }
  if (hwndNewFocus != 0) {
    (void)WinSendMsg(hwndNewFocus, WM_FOCUSCHANGE, MPFROMHWND(oldFocus), MPFROM2SHORT(TRUE, 0));
    (void)WinSendMsg(hwndNewFocus, WM_SETFOCUS, MPFROMHWND(oldFocus), MPFROMSHORT(TRUE));
  }
  return TRUE;
}

HWND WinQueryFocus(HWND)
{
  std::lock_guard<std::mutex> g(state().lock);
  return state().focus;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd)
{
  HWND target;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    Window* top = w != nullptr ? topLevelOf(w) : nullptr;
    if (top == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if (state().active == top->hwnd && state().focus != 0 && topOf(state().focus) == top->hwnd)
      return TRUE;
    // Activation gives the focus back to where it was in that window.
    target = top->lastFocus != 0 && find(top->lastFocus) != nullptr && topOf(top->lastFocus) == top->hwnd
                 ? top->lastFocus
                 : top->hwnd;
  }
  return WinSetFocus(HWND_DESKTOP, target);
}

HWND WinQueryActiveWindow(HWND)
{
  std::lock_guard<std::mutex> g(state().lock);
  return state().active;
}

BOOL WinSetCapture(HWND, HWND hwnd)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP) {
    if (s.capture != 0 && s.display)
      s.display->grabPointer(topOf(s.capture), false);
    s.capture = 0;
    return TRUE;
  }
  Window* w = find(hwnd);
  if (w == nullptr || topLevelOf(w) == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  s.capture = hwnd;
  if (s.display)
    s.display->grabPointer(topOf(hwnd), true);
  return TRUE;
}

HWND WinQueryCapture(HWND)
{
  std::lock_guard<std::mutex> g(state().lock);
  return state().capture;
}

LONG WinGetKeyState(HWND, LONG vkey)
{
  if (vkey < 0 || vkey > 0xFF) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  std::lock_guard<std::mutex> g(state().lock);
  uint8_t k = state().keyState[vkey];
  return ((k & 0x80) != 0 ? 0x8000 : 0) | ((k & 0x01) != 0 ? 0x0001 : 0);
}

BOOL WinQueryPointerPos(HWND, PPOINTL pptl)
{
  if (pptl == nullptr)
    return FALSE;
  std::lock_guard<std::mutex> g(state().lock);
  *pptl = state().pointer;
  return TRUE;
}

// --- 1. Input from the display -------------------------------------------------------

namespace {

// The press that may become a click, a drag, or the first half of a double
// click; positions are in the top-level window, bottom-up.
struct ClickState {
  HWND hwnd = 0;
  int button = 0;
  bool moved = false;
  bool dragging = false;
  bool second = false;  // the press that completed a double click
  HWND top = 0;
  LONG x = 0, y = 0;
};
ClickState click;

struct PressState {
  HWND hwnd = 0;
  int button = 0;
  ULONG time = 0;
  HWND top = 0;
  LONG x = 0, y = 0;
};
PressState lastPress;

LONG sysValue(LONG i)
{
  return sysValueOf(i);
}

// The button that drags and asks for the context menu, as PM has it.
constexpr int MenuButton = 2;

// Notches of one wheel event that become scroll messages.
constexpr int MaxWheelNotches = 64;

ULONG keyModifiers(const State& s)
{
  ULONG f = 0;
  if (s.keyState[VK_SHIFT] & 0x80)
    f |= KC_SHIFT;
  if (s.keyState[VK_CTRL] & 0x80)
    f |= KC_CTRL;
  if (s.keyState[VK_ALT] & 0x80)
    f |= KC_ALT;
  return f;
}

void post(Window* target, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG time)
{
  if (target == nullptr || target->queue == nullptr)
    return;
  QMSG m{target->hwnd, msg, mp1, mp2, time, state().pointer, 0};
  postInput(target->queue, m);
}

void deliverMouse(const os2::display::InputEvent& e, Window* top, ULONG time, bool& activate)
{
  State& s = state();
  // Surface rows are top-down; the layer's y grows upwards.
  LONG x = e.x, y = top->cy - 1 - e.y;
  s.pointer = POINTL{top->x + x, top->y + y};
  s.pointerTop = top->hwnd;
  Window* target = nullptr;
  if (s.capture != 0)
    target = find(s.capture);
  if (target == nullptr)
    target = find(windowAt(top, x, y));
  if (target == nullptr)
    return;
  // A disabled window, or one inside a disabled one, gets no input.
  for (Window* a = target; a != nullptr && a->hwnd != HWND_DESKTOP; a = find(a->parent))
    if ((a->style & WS_DISABLED) != 0 && s.capture == 0)
      return;
  // A capture in another top-level window hears the point in its own
  // coordinates, through the screen.
  POINTL o = originInTop(target);
  if (Window* targetTop = topLevelOf(target); targetTop != nullptr && targetTop != top) {
    o.x += targetTop->x - top->x;
    o.y += targetTop->y - top->y;
  }
  LONG wx = x - o.x, wy = y - o.y;
  MPARAM mp1 = MPFROM2SHORT(SHORT(wx), SHORT(wy));
  MPARAM mp2 = MPFROM2SHORT(0, keyModifiers(s));
  int b = std::clamp(e.button, 1, 3);
  switch (e.kind) {
  case os2::display::InputEvent::Motion:
    if (click.hwnd != 0) {
      click.moved = true;
      bool far = click.top == top->hwnd &&
                 (std::abs(x - click.x) > sysValue(SV_CXDBLCLK) || std::abs(y - click.y) > sysValue(SV_CYDBLCLK));
      post(target, WM_MOUSEMOVE, mp1, mp2, time);
      // The drag gesture: the menu button held and moved past the double-click
      // box. The press's window hears it, with the pointer in its coordinates.
      if (far && click.button == MenuButton && !click.dragging) {
        click.dragging = true;
        if (Window* from = find(click.hwnd)) {
          POINTL fo = originInTop(from);
          post(from, WM_BEGINDRAG, MPFROM2SHORT(SHORT(x - fo.x), SHORT(y - fo.y)), MPFROMSHORT(TRUE), time);
        }
      }
      break;
    }
    post(target, WM_MOUSEMOVE, mp1, mp2, time);
    break;
  case os2::display::InputEvent::ButtonDown: {
    static const ULONG down[] = {WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN};
    static const ULONG dbl[] = {WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK};
    // A second press of the same button on the same window, soon enough and
    // near enough, completes a double click; a third starts afresh.
    // A display with clicks of its own times them on its own clock, which
    // the layer's stamps cannot match: its word is final both ways.
    bool displayTimes = s.display && std::strcmp(s.display->name(), "headless") != 0;
    bool isDouble =
        e.doubleClick ||
        (!displayTimes && lastPress.hwnd == target->hwnd && lastPress.button == b && lastPress.top == top->hwnd &&
         time - lastPress.time <= ULONG(sysValue(SV_DBLCLKTIME)) &&
         std::abs(x - lastPress.x) <= sysValue(SV_CXDBLCLK) && std::abs(y - lastPress.y) <= sysValue(SV_CYDBLCLK));
    post(target, isDouble ? dbl[b - 1] : down[b - 1], mp1, mp2, time);
    if (isDouble)
      lastPress = PressState{};
    else
      lastPress = PressState{target->hwnd, b, time, top->hwnd, x, y};
    click = ClickState{target->hwnd, b, false, false, isDouble, top->hwnd, x, y};
    // While a window holds the capture (a menu, a drag) a press moves no
    // activation.
    activate = s.active != top->hwnd && s.capture == 0;
    break;
  }
  case os2::display::InputEvent::ButtonUp: {
    static const ULONG up[] = {WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP};
    static const ULONG clk[] = {WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK};
    post(target, up[b - 1], mp1, mp2, time);
    // A press and release without movement is a click; the release of a
    // double click's second press is none.
    if (click.hwnd == target->hwnd && click.button == b && !click.moved && !click.second) {
      post(target, clk[b - 1], mp1, mp2, time);
      if (b == MenuButton)
        post(target, WM_CONTEXTMENU, mp1, MPFROMSHORT(TRUE), time);
    }
    if (click.dragging && click.button == b)
      if (Window* from = find(click.hwnd)) {
        POINTL fo = originInTop(from);
        post(from, WM_ENDDRAG, MPFROM2SHORT(SHORT(x - fo.x), SHORT(y - fo.y)), MPFROMSHORT(TRUE), time);
      }
    click = ClickState{};
    break;
  }
  case os2::display::InputEvent::Wheel: {
    // A notch is one line, as the scroll bar's arrows give it; the wheel
    // turned away from the user scrolls up, to the right scrolls right.
    ULONG msg = e.horizontal ? WM_HSCROLL : WM_VSCROLL;
    USHORT cmd = (e.wheel > 0) != e.horizontal ? SB_LINEUP : SB_LINEDOWN;
    // A fast spin is bounded so that it cannot flood the queue.
    int notches = std::min(std::abs(e.wheel), MaxWheelNotches);
    for (int i = 0; i < notches; ++i)
      post(target, msg, MPFROMSHORT(0), MPFROM2SHORT(0, cmd), time);
    break;
  }
  default:
    break;
  }
}

// The pointer came into a top-level window or left it: the pointer shape
// goes to the window it is over now.
void deliverCrossing(const os2::display::InputEvent& e, Window* top)
{
  State& s = state();
  s.pointer = POINTL{top->x + e.x, top->y + top->cy - 1 - e.y};
  if (e.kind == os2::display::InputEvent::Enter)
    s.pointerTop = top->hwnd;
  else if (s.pointerTop == top->hwnd)
    s.pointerTop = 0;
}

void deliverKey(const os2::display::InputEvent& e, ULONG time)
{
  State& s = state();
  bool up = (e.keyFlags & KC_KEYUP) != 0;
  ULONG flags = e.keyFlags & (KC_SHIFT | KC_CTRL | KC_ALT | KC_KEYUP | KC_PREVDOWN | KC_LONEKEY);
  if (e.virtualKey != 0 && e.virtualKey < 256) {
    uint8_t& k = s.keyState[e.virtualKey];
    if (!up && (k & 0x80) != 0)
      flags |= KC_PREVDOWN;
    if (!up && (k & 0x80) == 0)
      k ^= 0x01;
    k = uint8_t(up ? (k & ~0x80) : (k | 0x80));
    flags |= KC_VIRTUALKEY;
  }
  // The display knows the lock keys' real state, which may have changed
  // while another program had the keyboard.
  if (e.locks != -1) {
    auto setToggle = [&](unsigned vk, int lock) {
      uint8_t& k = s.keyState[vk];
      k = uint8_t((e.locks & lock) != 0 ? (k | 0x01) : (k & ~0x01));
    };
    setToggle(VK_CAPSLOCK, os2::display::InputEvent::LockCaps);
    setToggle(VK_NUMLOCK, os2::display::InputEvent::LockNum);
    setToggle(VK_SCRLLOCK, os2::display::InputEvent::LockScroll);
  }
  if (e.scanCode != 0)
    flags |= KC_SCANCODE;
  if (e.codePoint != 0 && (flags & (KC_CTRL | KC_ALT)) == 0)
    flags |= KC_CHAR;
  Window* target = find(s.keyGrab);
  if (target == nullptr)
    target = find(s.focus);
  if (target == nullptr)
    target = find(s.active);
  if (target == nullptr)
    return;
  for (Window* a = target; a != nullptr && a->hwnd != HWND_DESKTOP; a = find(a->parent))
    if ((a->style & WS_DISABLED) != 0)
      return;
  ULONG repeat = std::clamp<ULONG>(e.repeat, 1, 255);
  MPARAM mp1 = MPARAM(uintptr_t(flags & 0xFFFF) | (uintptr_t(repeat) << 16) | (uintptr_t(e.scanCode & 0xFF) << 24));
  // The character's low 16 bits are where PM has them; the bits above, for
  // characters beyond the first plane, ride above the virtual key.
  MPARAM mp2 = MPARAM(uintptr_t(e.codePoint & 0xFFFF) | (uintptr_t(e.virtualKey & 0xFFFF) << 16) |
                      (uint64_t((e.codePoint >> 16) & 0x1F) << 32));
  post(target, WM_CHAR, mp1, mp2, time);
}

}  // namespace

namespace os2::pm {

void deliverInput(const os2::display::InputEvent& e)
{
  State& s = state();
  HWND activateTop = 0;
  HWND closeTop = 0;
  SWP configure{};
  bool foreignDrag = false;
  HWND stateTop = 0;
  ULONG stateChange = 0;
  {
    std::lock_guard<std::mutex> g(s.lock);
    ULONG time = e.time != 0 ? e.time : ULONG(nowMillis());
    Window* top = find(e.surface);
    if (top != nullptr && !isTopLevel(top))
      top = nullptr;
    switch (e.kind) {
    case os2::display::InputEvent::Key:
      deliverKey(e, time);
      break;
    case os2::display::InputEvent::ButtonDown:
    case os2::display::InputEvent::ButtonUp:
    case os2::display::InputEvent::Motion:
    case os2::display::InputEvent::Wheel:
      if (top != nullptr) {
        bool activate = false;
        deliverMouse(e, top, time, activate);
        if (activate)
          activateTop = top->hwnd;
      }
      break;
    case os2::display::InputEvent::Expose:
      if (top != nullptr && top->buffer) {
        // The back buffer holds the picture: present it again.
        cairo_rectangle_int_t r{e.x, e.y, e.width, e.height};
        top->buffer->dirty.unite(r);
        wakeQueue(top->queue);
      }
      break;
    case os2::display::InputEvent::CloseRequest:
      if (top != nullptr)
        closeTop = top->hwnd;
      break;
    case os2::display::InputEvent::FocusIn:
      // A disabled window (the owner of a running dialog) cannot be
      // activated: the display's focus goes back to the active window.
      if (top != nullptr && (top->style & WS_DISABLED) != 0) {
        Window* active = find(s.active);
        if (active != nullptr && active != top && active->buffer && active->buffer->onDisplay && s.display)
          s.display->raiseSurface(active->hwnd);
      } else if (top != nullptr && s.active != top->hwnd) {
        activateTop = top->hwnd;
      }
      break;
    case os2::display::InputEvent::Enter:
    case os2::display::InputEvent::Leave:
      if (top != nullptr)
        deliverCrossing(e, top);
      break;
    case os2::display::InputEvent::Minimized:
    case os2::display::InputEvent::Restored:
      // The window manager's minimize and restore become the window's own.
      if (top != nullptr && (top->cls->style & CS_FRAME) != 0) {
        bool minimize = e.kind == os2::display::InputEvent::Minimized;
        if (minimize != ((top->state & SWP_MINIMIZE) != 0)) {
          stateTop = top->hwnd;
          stateChange = minimize ? SWP_MINIMIZE : SWP_RESTORE;
        }
      }
      break;
    case os2::display::InputEvent::Configure:
      // The surface's top-left corner, top-down, becomes the window's
      // lower-left one; a size the window refuses goes back to the display.
      if (top != nullptr) {
        configure.hwnd = top->hwnd;
        configure.fl = SWP_MOVE;
        configure.x = e.x;
        configure.cx = top->cx;
        configure.cy = top->cy;
        if (e.width > 0 && e.height > 0) {
          configure.fl |= SWP_SIZE;
          configure.cx = e.width;
          configure.cy = e.height;
        }
        configure.y = s.desktop.cy - (e.y + configure.cy);
      }
      break;
    case os2::display::InputEvent::DragOver:
    case os2::display::InputEvent::DragLeave:
    case os2::display::InputEvent::DragDrop:
      foreignDrag = true;
      break;
    default:
      break;
    }
  }
  // Another program's drag talks to the windows, which must not find the
  // lock held.
  if (foreignDrag)
    os2::pm::drag::foreignEvent(e);
  // Activation and closing are posted to the window's own thread, which
  // carries them out between messages.
  if (activateTop != 0)
    (void)WinSetActiveWindow(HWND_DESKTOP, activateTop);
  // A frame's close goes through its system command, which a disabled Close
  // item refuses.
  if (closeTop != 0 && isFrameWindow(closeTop))
    (void)WinPostMsg(closeTop, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  else if (closeTop != 0)
    (void)WinPostMsg(closeTop, WM_CLOSE, 0, 0);
  // The layer's own positioning, so the window hears the move and size.
  if (configure.hwnd != 0)
    (void)WinSetWindowPos(configure.hwnd, NULLHANDLE, configure.x, configure.y, configure.cx, configure.cy,
                          configure.fl);
  if (stateTop != 0)
    (void)WinSetWindowPos(stateTop, NULLHANDLE, 0, 0, 0, 0, stateChange);
}

std::unique_ptr<display::Display> replaceDisplay(std::unique_ptr<display::Display> next)
{
  std::lock_guard<std::mutex> g(state().lock);
  std::swap(state().display, next);
  return next;
}

}  // namespace os2::pm

BOOL LxInjectInput(const LXINPUT* in)
{
  if (in == nullptr)
    return FALSE;
  os2::display::InputEvent e;
  {
    std::lock_guard<std::mutex> g(state().lock);
    if (!state().display || std::strcmp(state().display->name(), "headless") != 0)
      return FALSE;
    Window* top = find(in->hwndTop);
    switch (in->kind) {
    case LXIN_KEY:
      e.kind = os2::display::InputEvent::Key;
      break;
    case LXIN_BUTTONDOWN:
      e.kind = os2::display::InputEvent::ButtonDown;
      break;
    case LXIN_BUTTONUP:
      e.kind = os2::display::InputEvent::ButtonUp;
      break;
    case LXIN_MOTION:
      e.kind = os2::display::InputEvent::Motion;
      break;
    case LXIN_CLOSE:
      e.kind = os2::display::InputEvent::CloseRequest;
      break;
    case LXIN_FOCUSIN:
      e.kind = os2::display::InputEvent::FocusIn;
      break;
    case LXIN_FOCUSOUT:
      e.kind = os2::display::InputEvent::FocusOut;
      break;
    default:
      return FALSE;
    }
    if (e.kind != os2::display::InputEvent::Key && (top == nullptr || !isTopLevel(top)))
      return FALSE;
    e.surface = in->hwndTop;
    e.x = in->x;
    e.y = top != nullptr ? top->cy - 1 - in->y : 0;
    e.button = int(in->button);
    e.doubleClick = in->doubleClick != FALSE;
    e.keyFlags = in->keyFlags;
    e.virtualKey = in->virtualKey;
    e.scanCode = in->scanCode;
    e.codePoint = in->codePoint;
    e.time = in->time;
  }
  return os2::display::injectHeadless(e) ? TRUE : FALSE;
}
