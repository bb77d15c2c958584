// The X11 display's events: dispatching, and the mouse, focus, geometry,
// window manager and selection events (keys are in X11Display-keys.cpp).
//
// Index:
//   dispatchEvents
//   handle: one event, by type
//   onButton: presses, releases, double clicks
//   onConfigure: moves and sizes from the window manager
//   onStateChange: minimized and restored by the window manager
#include "X11Display-impl.h"

#include <algorithm>

namespace os2::display {

void X11Display::dispatchEvents(InputSink& sink)
{
  Impl& m = *impl;
  std::vector<PendingEvent> out;
  {
    std::lock_guard<std::mutex> g(m.lock);
    uint64_t value;
    while (::read(m.wake.get(), &value, sizeof value) == sizeof value)
      ;
    while (XPending(m.dpy) > 0) {
      XEvent ev;
      (void)XNextEvent(m.dpy, &ev);
      m.handle(ev);
    }
    // A requestor that went away never deletes its property.
    int64_t now = nowMs();
    std::erase_if(m.increments, [&](const Increment& t) { return now - t.lastActivity > incrementalTimeoutMs; });
    // XFlush reads what has arrived into Xlib's queue, off the connection:
    // a program that takes the clipboard in increments often asks for the
    // next one just then, and a thread asleep on the descriptor would miss it.
    m.finish();
    out.swap(m.batch);
  }
  for (const PendingEvent& p : out)
    sink.deliver(p.event);
}

void X11Display::Impl::handle(XEvent& ev)
{
  // The input method takes the keys of compose sequences and dead keys.
  if (ev.type == KeyPress || ev.type == KeyRelease)
    openInputMethod();
  if (im != nullptr && XFilterEvent(&ev, None))
    return;
  switch (ev.type) {
  case KeyPress:
  case KeyRelease:
    lastTime = ev.xkey.time;
    onKey(ev.xkey, ev.type == KeyPress);
    return;
  case ButtonPress:
  case ButtonRelease:
    lastTime = ev.xbutton.time;
    onButton(ev.xbutton, ev.type == ButtonPress);
    return;
  case MotionNotify: {
    lastTime = ev.xmotion.time;
    auto it = byWindow.find(ev.xmotion.window);
    if (it == byWindow.end())
      return;
    // Only the latest position of a run of moves matters.
    if (!batch.empty() && batch.back().event.kind == InputEvent::Motion &&
        batch.back().event.surface == it->second->id) {
      batch.back().event.x = ev.xmotion.x;
      batch.back().event.y = ev.xmotion.y;
      return;
    }
    InputEvent e;
    e.kind = InputEvent::Motion;
    e.surface = it->second->id;
    e.x = ev.xmotion.x;
    e.y = ev.xmotion.y;
    push(e);
    return;
  }
  case EnterNotify:
  case LeaveNotify: {
    lastTime = ev.xcrossing.time;
    auto it = byWindow.find(ev.xcrossing.window);
    // Grabs move no pointer.
    if (it == byWindow.end() || ev.xcrossing.mode != NotifyNormal)
      return;
    InputEvent e;
    e.kind = ev.type == EnterNotify ? InputEvent::Enter : InputEvent::Leave;
    e.surface = it->second->id;
    e.x = ev.xcrossing.x;
    e.y = ev.xcrossing.y;
    push(e);
    return;
  }
  case FocusIn:
  case FocusOut: {
    auto it = byWindow.find(ev.xfocus.window);
    if (it == byWindow.end() || ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab ||
        ev.xfocus.detail == NotifyPointer || ev.xfocus.detail == NotifyInferior)
      return;
    Surface* s = it->second;
    bool in = ev.type == FocusIn;
    if (in == (focused == s->id))
      return;
    focused = in ? s->id : 0;
    if (s->ic != nullptr) {
      if (in)
        XSetICFocus(s->ic);
      else
        XUnsetICFocus(s->ic);
    }
    if (!in) {
      // Keys released elsewhere must not stay down here.
      keyDown.reset();
    }
    InputEvent e;
    e.kind = in ? focusInEvent : focusOutEvent;
    e.surface = s->id;
    push(e);
    return;
  }
  case Expose: {
    auto it = byWindow.find(ev.xexpose.window);
    if (it == byWindow.end())
      return;
    Surface* s = it->second;
    s->mirror.put(s->window, gc, ev.xexpose.x, ev.xexpose.y, std::min(ev.xexpose.width, s->mirror.width - ev.xexpose.x),
                  std::min(ev.xexpose.height, s->mirror.height - ev.xexpose.y));
    return;
  }
  case ConfigureNotify:
    onConfigure(ev.xconfigure);
    return;
  case MapNotify:
  case UnmapNotify: {
    auto it = byWindow.find(ev.type == MapNotify ? ev.xmap.window : ev.xunmap.window);
    if (it == byWindow.end())
      return;
    it->second->mapped = ev.type == MapNotify;
    if (it->second->mapped && it->second->focusOnMap)
      requestFocus(*it->second);
    if (it->second->mapped && it->second->grabOnMap)
      (void)XGrabPointer(dpy, it->second->window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, timeNow());
    if (it->second->mapped && it->second->keysOnMap)
      (void)XGrabKeyboard(dpy, it->second->window, False, GrabModeAsync, GrabModeAsync, timeNow());
    if (it->second->mapped)
      it->second->grabOnMap = it->second->keysOnMap = false;
    return;
  }
  case ClientMessage: {
    if (dndClientMessage(ev.xclient))
      return;
    auto it = byWindow.find(ev.xclient.window);
    if (it == byWindow.end() || ev.xclient.message_type != atoms.wmProtocols || ev.xclient.format != 32)
      return;
    Atom what = Atom(ev.xclient.data.l[0]);
    if (what == atoms.wmDeleteWindow) {
      lastTime = Time(ev.xclient.data.l[1]);
      InputEvent e;
      e.kind = InputEvent::CloseRequest;
      e.surface = it->second->id;
      push(e);
    } else if (what == atoms.netWmPing) {
      // The window manager asks whether we still answer.
      XEvent pong = ev;
      pong.xclient.window = root;
      (void)XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &pong);
    }
    return;
  }
  case SelectionRequest:
    if (!dndServe(ev.xselectionrequest))
      serveSelection(ev.xselectionrequest);
    return;
  case SelectionNotify:
    dndSelectionNotify(ev.xselection);
    return;
  case SelectionClear:
    if (ev.xselectionclear.selection == atoms.clipboard && ev.xselectionclear.window == helper) {
      owning = false;
      clipText.clear();
    }
    return;
  case PropertyNotify:
    if (ev.xproperty.window != helper && !onStateChange(ev.xproperty))
      continueIncrement(ev.xproperty);
    return;
  case MappingNotify:
    if (ev.xmapping.request == MappingKeyboard || ev.xmapping.request == MappingModifier) {
      XRefreshKeyboardMapping(&ev.xmapping);
      readModifierMasks();
    }
    return;
  default:
    return;
  }
}

void X11Display::Impl::onButton(const XButtonEvent& b, bool press)
{
  auto it = byWindow.find(b.window);
  if (it == byWindow.end())
    return;
  Surface* s = it->second;
  // A button breaks a lone Alt.
  lastPressed = 0;
  if (b.button >= 4 && b.button <= 7) {
    if (!press)
      return;
    int delta = b.button == 4 || b.button == 7 ? 1 : -1;
    bool horizontal = b.button >= 6;
    // Turns in one direction add up; a change of direction stays apart.
    if (!batch.empty() && batch.back().event.kind == InputEvent::Wheel && batch.back().event.surface == s->id &&
        batch.back().event.horizontal == horizontal && (batch.back().event.wheel > 0) == (delta > 0)) {
      batch.back().event.wheel += delta;
      batch.back().event.x = b.x;
      batch.back().event.y = b.y;
      return;
    }
    InputEvent e;
    e.kind = InputEvent::Wheel;
    e.surface = s->id;
    e.x = b.x;
    e.y = b.y;
    e.wheel = delta;
    e.horizontal = horizontal;
    push(e);
    return;
  }
  // PM's button 2 is the right one, 3 the middle one.
  int button = b.button == 1 ? 1 : b.button == 3 ? 2 : b.button == 2 ? 3 : 0;
  if (button == 0)
    return;
  InputEvent e;
  e.kind = press ? InputEvent::ButtonDown : InputEvent::ButtonUp;
  e.surface = s->id;
  e.x = b.x;
  e.y = b.y;
  e.button = button;
  if (press) {
    auto& d = lastDown;
    bool dbl = d.armed && d.surface == s->id && d.button == button && Time(b.time - d.time) <= Time(dblTime) &&
               std::abs(b.x - d.x) <= dblCx && std::abs(b.y - d.y) <= dblCy;
    e.doubleClick = dbl;
    // The press after a double click starts a new one.
    d.armed = !dbl;
    d.surface = s->id;
    d.button = button;
    d.time = b.time;
    d.x = b.x;
    d.y = b.y;
  }
  push(e);
}

void X11Display::Impl::onConfigure(const XConfigureEvent& c)
{
  auto it = byWindow.find(c.window);
  if (it == byWindow.end())
    return;
  Surface* s = it->second;
  int x = c.x, y = c.y;
  // A real event from a reparenting window manager is relative to its frame;
  // the synthetic one it sends, and ours without one, is in root terms.
  if (!c.send_event) {
    ::Window child = 0;
    if (!XTranslateCoordinates(dpy, s->window, root, 0, 0, &x, &y, &child))
      return;
  }
  if (x == s->x && y == s->y && c.width == s->width && c.height == s->height)
    return;
  s->x = x;
  s->y = y;
  if (c.width != s->width || c.height != s->height) {
    s->width = c.width;
    s->height = c.height;
    if (!s->mirror.resize(visual, useShm, c.width, c.height))
      std::fprintf(stderr, "os2 display: no memory for a window of %dx%d\n", c.width, c.height);
  }
  InputEvent e;
  e.kind = InputEvent::Configure;
  e.surface = s->id;
  e.x = x;
  e.y = y;
  e.width = c.width;
  e.height = c.height;
  if (!batch.empty() && batch.back().event.kind == InputEvent::Configure && batch.back().event.surface == s->id)
    batch.back().event = e;
  else
    push(e);
}

bool X11Display::Impl::onStateChange(const XPropertyEvent& p)
{
  auto it = byWindow.find(p.window);
  if (it == byWindow.end())
    return false;
  if (p.atom != atoms.wmState || p.state != PropertyNewValue)
    return true;
  Surface* s = it->second;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, s->window, atoms.wmState, 0, 2, False, atoms.wmState, &type, &format, &items, &after,
                         &data) != Success ||
      data == nullptr) {
    return true;
  }
  long state = format == 32 && items >= 1 ? reinterpret_cast<long*>(data)[0] : -1;
  XFree(data);
  // ICCCM states: 1 normal, 3 iconic.
  bool iconic = state == 3;
  if ((state != 1 && state != 3) || iconic == s->iconic || s->kind != Display::FrameSurface)
    return true;
  s->iconic = iconic;
  InputEvent e;
  e.kind = iconic ? InputEvent::Minimized : InputEvent::Restored;
  e.surface = s->id;
  push(e);
  return true;
}

}  // namespace os2::display
