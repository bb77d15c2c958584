// The X11 display: top-level surfaces as X windows of an X server. The
// display's state and how its files share it are described in
// X11Display-impl.h.
//
// Index:
//   1. Surfaces: create, show, move, size, raise, title, pointer, grab, focus
//   2. Presenting
#include "X11Display-impl.h"

#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace os2::display {

namespace {

// PM's pointer numbers as X's cursor font shapes.
unsigned cursorShapeOf(int sptr)
{
  // Numbers without a case get the arrow. Pointer 0 does not come here, because setPointer handles
  // it itself.
  switch (sptr) {
  case SPTR_TEXT:
    return XC_xterm;
  case SPTR_WAIT:
    return XC_watch;
  case SPTR_SIZE:
    return XC_sizing;
  case SPTR_MOVE:
    return XC_fleur;
  // A corner shape stands for both ends of its diagonal, as the cursor font has no diagonal double
  // arrow.
  case SPTR_SIZENWSE:
    return XC_bottom_right_corner;
  case SPTR_SIZENESW:
    return XC_bottom_left_corner;
  case SPTR_SIZEWE:
    return XC_sb_h_double_arrow;
  case SPTR_SIZENS:
    return XC_sb_v_double_arrow;
  case SPTR_ILLEGAL:
    return XC_circle;
  default:
    return XC_left_ptr;
  }
}

}  // namespace

// Looks an atom up in the list that the window manager keeps on the root window. The list is read
// afresh at each call, so a window manager started or replaced later is noticed. This costs a
// round trip, during which Xlib may queue events, so the caller must end with finish().
bool X11Display::Impl::windowManagerSupports(Atom what)
{
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(dpy, root, atoms.netSupported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      // Xlib hands out format 32 data as an array of long, even where long has 64 bits; stepping
      // through it as 32-bit words would read halves of entries.
      const long* list = reinterpret_cast<const long*>(data);
      for (unsigned long i = 0; i < count && !found; i++)
        found = Atom(list[i]) == what;
    }
    (void)XFree(data);
  }
  return found;
}

// Needs a mapped window: the direct XSetInputFocus is an X error for one that is not viewable. The
// pending wish is cleared first because this call fulfils it.
void X11Display::Impl::requestFocus(Surface& s)
{
  s.focusOnMap = false;
  if (windowManagerSupports(atoms.netActiveWindow)) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = s.window;
    e.xclient.message_type = atoms.netActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;
    e.xclient.data.l[1] = long(timeNow());
    (void)XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else
    (void)XSetInputFocus(dpy, s.window, RevertToParent, timeNow());
}

// --- 1. Surfaces ---------------------------------------------------------------------

bool X11Display::createSurface(SurfaceId id, int x, int y, int width, int height)
{
  Impl& m = *impl;
  // The mutex is not recursive. Impl's helpers run with it held, so they must neither lock it
  // again nor call the public methods.
  std::lock_guard<std::mutex> g(m.lock);
  // X carries coordinates as signed 16-bit numbers, hence the limit of 32767. An id in use is
  // refused, since replacing its entry would leave the old window in byWindow with a dangling
  // pointer.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || m.surfaces.count(id) != 0)
    return false;
  auto s = std::make_unique<Surface>();
  s->id = id;
  s->x = x;
  s->y = y;
  s->width = width;
  s->height = height;
  // No background: X never clears what the back buffer is about to cover,
  // so nothing flickers, and a growing window keeps its picture in place.
  XSetWindowAttributes a{};
  a.background_pixmap = None;
  // A window whose depth or visual differs from the root's cannot inherit the root's border and
  // colormap. Without these two attributes the server would answer BadMatch.
  a.border_pixel = 0;
  a.colormap = m.colormap;
  a.bit_gravity = NorthWestGravity;
  a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                 EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask |
                 PropertyChangeMask;
  lastXError = 0;
  s->window = XCreateWindow(m.dpy, m.root, x, y, unsigned(width), unsigned(height), 0, 24, InputOutput, m.visual,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &a);
  if (s->window == 0)
    return false;
  // Nothing is registered yet, so destroying the window is enough to undo the work, and the id
  // stays free for another try.
  if (!s->mirror.create(m.dpy, m.visual, m.useShm, width, height)) {
    (void)XDestroyWindow(m.dpy, s->window);
    m.finish();
    return false;
  }

  // With wmDeleteWindow announced, closing the window arrives as a message that the program can
  // answer; otherwise the window manager may cut the whole connection.
  Atom protocols[] = {m.atoms.wmDeleteWindow, m.atoms.netWmPing};
  (void)XSetWMProtocols(m.dpy, s->window, protocols, 2);
  m.makeDndAware(s->window);
  // Frames draw their own decorations.
  long motif[5] = {2 /* decorations */, 0, 0, 0, 0};
  (void)XChangeProperty(m.dpy, s->window, m.atoms.motifHints, m.atoms.motifHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(motif), 5);
  // Format 32 properties are passed as arrays of long whatever its width, so the atom here and the
  // process id below are widened before their address is taken.
  long type = long(m.atoms.netWmTypeNormal);
  (void)XChangeProperty(m.dpy, s->window, m.atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&type), 1);
  long pid = long(::getpid());
  (void)XChangeProperty(m.dpy, s->window, m.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
  if (XSizeHints* hints = XAllocSizeHints()) {
    // The layer places its frames itself.
    hints->flags = USPosition | PPosition | PSize;
    hints->x = x;
    hints->y = y;
    hints->width = width;
    hints->height = height;
    XSetWMNormalHints(m.dpy, s->window, hints);
    (void)XFree(hints);
  }
  if (XWMHints* wm = XAllocWMHints()) {
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    (void)XSetWMHints(m.dpy, s->window, wm);
    (void)XFree(wm);
  }
  if (XClassHint* cls = XAllocClassHint()) {
    const char* prog = program_invocation_short_name;
    // The fallback keeps the name from being empty, so there is a first letter to raise: a program
    // "editor" gets the name "editor" and the class "Editor".
    std::string res = prog != nullptr && *prog != '\0' ? prog : "os2";
    std::string klass = res;
    klass[0] = char(std::toupper(static_cast<unsigned char>(klass[0])));
    cls->res_name = res.data();
    cls->res_class = klass.data();
    (void)XSetClassHint(m.dpy, s->window, cls);
    (void)XFree(cls);
  }
  m.createInputContext(*s);
  // The plain pointer must be taken before the move empties s. It stays valid afterwards, because
  // moving a unique_ptr does not move the Surface it owns.
  m.byWindow[s->window] = s.get();
  m.surfaces[id] = std::move(s);
  m.finish();
  return true;
}

void X11Display::destroySurface(SurfaceId id)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  auto it = m.surfaces.find(id);
  if (it == m.surfaces.end())
    return;
  Surface& s = *it->second;
  if (s.ic != nullptr)
    XDestroyIC(s.ic);
  s.mirror.release();
  (void)XDestroyWindow(m.dpy, s.window);
  // This entry goes before the surface itself: s refers into the map and is gone after the erase
  // below, and a window left here would lead events to freed memory.
  m.byWindow.erase(s.window);
  // If the id stayed, a new surface that reuses it would look focused already, and raiseSurface
  // would skip its focus request.
  if (m.focused == id)
    m.focused = 0;
  if (m.lastDown.surface == id)
    m.lastDown.armed = false;
  m.surfaces.erase(it);
  m.finish();
}

void X11Display::setSurfaceKind(SurfaceId id, SurfaceKind kind)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  // A new surface starts as FrameSurface, which matches the window's default attributes, so
  // setting that kind again needs no request.
  if (s == nullptr || s->kind == kind)
    return;
  s->kind = kind;
  XSetWindowAttributes a{};
  // Override-redirect keeps the window manager from placing or decorating a popup. It is looked at
  // when the window is mapped, so the kind should be set before the surface is shown.
  a.override_redirect = kind == PopupSurface ? True : False;
  a.save_under = kind == PopupSurface ? True : False;
  (void)XChangeWindowAttributes(m.dpy, s->window, CWOverrideRedirect | CWSaveUnder, &a);
  m.finish();
}

void X11Display::showSurface(SurfaceId id, bool show)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr)
    return;
  // This records the wish, while mapped stands for what the server has done; minimizeSurface uses
  // it to avoid bringing up a hidden window.
  s->shown = show;
  if (!show)
    s->focusOnMap = false;
  // A frame is withdrawn rather than just unmapped, because XWithdrawWindow also notifies the
  // window manager when the window is iconified and so already unmapped. Popups are not managed
  // and need only the unmapping.
  if (show)
    (void)XMapRaised(m.dpy, s->window);
  else if (s->kind == FrameSurface)
    (void)XWithdrawWindow(m.dpy, s->window, m.screen);
  else
    (void)XUnmapWindow(m.dpy, s->window);
  m.finish();
}

void X11Display::moveSurface(SurfaceId id, int x, int y)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr)
    return;
  // The layer knows where it put the window; only moves by others are news.
  s->x = x;
  s->y = y;
  (void)XMoveWindow(m.dpy, s->window, x, y);
  m.finish();
}

void X11Display::resizeSurface(SurfaceId id, int width, int height)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr || width <= 0 || height <= 0 || width > 32767 || height > 32767)
    return;
  s->width = width;
  s->height = height;
  // If this fails the mirror has no image: present and put then do nothing, while the window still
  // takes its new size. The next resize tries again, even with the same numbers, because the
  // mirror's shortcut asks for an image.
  if (!s->mirror.resize(m.visual, m.useShm, width, height))
    std::fprintf(stderr, "os2 display: no memory for a window of %dx%d\n", width, height);
  (void)XResizeWindow(m.dpy, s->window, unsigned(width), unsigned(height));
  m.finish();
}

void X11Display::raiseSurface(SurfaceId id)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr)
    return;
  (void)XRaiseWindow(m.dpy, s->window);
  // The layer activated the window: the keyboard follows. A window not yet
  // mapped takes it when it is, also when it is activated before it is shown
  // (a dialog is, when its modal loop starts); a later activation of another
  // window wins.
  if (s->kind == FrameSurface && m.focused != id) {
    for (auto& [sid, other] : m.surfaces)
      if (other.get() != s)
        other->focusOnMap = false;
    // The focus cannot go to a window that is not viewable, so the wish waits in focusOnMap until
    // the window is mapped.
    if (s->mapped)
      m.requestFocus(*s);
    else
      s->focusOnMap = true;
  }
  m.finish();
}

void X11Display::setTitle(SurfaceId id, const std::string& title)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr)
    return;
  const auto* utf8 = reinterpret_cast<const unsigned char*>(title.data());
  (void)XChangeProperty(m.dpy, s->window, m.atoms.netWmName, m.atoms.utf8String, 8, PropModeReplace, utf8,
                        int(title.size()));
  (void)XChangeProperty(m.dpy, s->window, m.atoms.netWmIconName, m.atoms.utf8String, 8, PropModeReplace, utf8,
                        int(title.size()));
  // Old window managers read the Latin-1 name.
  std::string latin = utf8ToLatin1(title);
  // The length must be that of the converted string: an é takes two bytes in UTF-8 but one in
  // Latin-1.
  const auto* l1 = reinterpret_cast<const unsigned char*>(latin.data());
  (void)XChangeProperty(m.dpy, s->window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, l1, int(latin.size()));
  (void)XChangeProperty(m.dpy, s->window, XA_WM_ICON_NAME, XA_STRING, 8, PropModeReplace, l1, int(latin.size()));
  m.finish();
}

void X11Display::setPointer(SurfaceId id, int shape)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  // Pointer 0 is no pointer: an empty one hides it over our windows.
  unsigned glyph = shape == 0 ? ~0u : cursorShapeOf(shape);
  // The reference points into the cache. A shape asked for the first time gets a zero entry, which
  // is filled below, so each cursor is made once and then shared by the surfaces.
  Cursor& c = m.cursors[glyph];
  if (c == 0 && shape == 0) {
    static const char empty[1] = {0};
    // The one-pixel bitmap serves as shape and mask. Its mask bit is clear, so no pixel is drawn,
    // and the server lets the pixmap be freed once the cursor exists.
    Pixmap blank = XCreateBitmapFromData(m.dpy, m.root, empty, 1, 1);
    XColor black{};
    c = XCreatePixmapCursor(m.dpy, blank, blank, &black, &black, 0, 0);
    (void)XFreePixmap(m.dpy, blank);
  } else if (c == 0)
    c = XCreateFontCursor(m.dpy, glyph);
  // Without a surface the shape is the whole program's.
  for (auto& [sid, s] : m.surfaces)
    if (id == 0 || sid == id)
      (void)XDefineCursor(m.dpy, s->window, c);
  m.finish();
}

void X11Display::grabPointer(SurfaceId id, bool grab)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  // Letting go ignores the id, as a client holds one pointer grab at a time. Clearing the waiting
  // wishes keeps a surface that is mapped later from taking the pointer back.
  if (!grab)
    for (auto& [sid, other] : m.surfaces)
      other->grabOnMap = false;
  if (!grab)
    (void)XUngrabPointer(m.dpy, m.timeNow());
  else if (s != nullptr && !s->mapped)
    s->grabOnMap = true;
  else if (s != nullptr && s->mapped)
    // Events come to the capturing surface, in its coordinates, wherever the
    // pointer is (owner events off).
    (void)XGrabPointer(m.dpy, s->window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                       GrabModeAsync, None, None, m.timeNow());
  m.finish();
}

void X11Display::grabKeyboard(SurfaceId id, bool grab)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  // Works like grabPointer but with a flag of its own, so that either grab can be given up while
  // the other still waits for its window. Grabbing for an unmapped window would fail, hence the
  // waiting.
  if (!grab)
    for (auto& [sid, other] : m.surfaces)
      other->keysOnMap = false;
  if (!grab)
    (void)XUngrabKeyboard(m.dpy, m.timeNow());
  else if (s != nullptr && !s->mapped)
    s->keysOnMap = true;
  else if (s != nullptr && s->mapped)
    (void)XGrabKeyboard(m.dpy, s->window, False, GrabModeAsync, GrabModeAsync, m.timeNow());
  m.finish();
}

void X11Display::setIcon(SurfaceId id, int width, int height, const uint32_t* argb)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  // The limit also bounds the property: at most 2 + 1024 * 1024 elements, which fits the int count
  // passed below.
  if (s == nullptr || argb == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
    m.finish();
    return;
  }
  // The property holds width, height and the pels, each as a CARDINAL, which
  // Xlib passes as a long.
  std::vector<long> data;
  // A 16x16 icon makes 258 elements: the two sizes, then 256 pels row by row without padding.
  data.reserve(2 + size_t(width) * size_t(height));
  data.push_back(width);
  data.push_back(height);
  for (size_t i = 0; i < size_t(width) * size_t(height); i++)
    data.push_back(long(argb[i]));
  (void)XChangeProperty(m.dpy, s->window, m.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  m.finish();
}

void X11Display::minimizeSurface(SurfaceId id, bool minimized)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr || s->kind != FrameSurface || s->iconic == minimized) {
    m.finish();
    return;
  }
  // Noted before the window manager acts, so a repeated call sends nothing more. Restoring maps
  // the window only if it was asked to be shown; otherwise a hidden frame would appear.
  s->iconic = minimized;
  // The window manager iconifies on request and shows the window again when
  // it is mapped; without one nothing changes on the screen.
  if (minimized)
    (void)XIconifyWindow(m.dpy, s->window, m.screen);
  else if (s->shown)
    (void)XMapRaised(m.dpy, s->window);
  m.finish();
}

bool X11Display::beginMoveResize(SurfaceId id, MoveResize how, int button)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  // False tells the caller that no window manager has taken over the move or sizing. An unmapped
  // window has nothing to drag.
  if (s == nullptr || s->kind != FrameSurface || !s->mapped || !m.windowManagerSupports(m.atoms.netWmMoveResize)) {
    m.finish();
    return false;
  }
  ::Window r = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  // The message wants the pointer's position relative to the root, so rx and ry are used and the
  // window coordinates are dropped. The query fails when the pointer is on another screen.
  if (!XQueryPointer(m.dpy, s->window, &r, &child, &rx, &ry, &wx, &wy, &mask)) {
    m.finish();
    return false;
  }
  // The window manager takes over the pointer: our own grab must go first.
  (void)XUngrabPointer(m.dpy, m.timeNow());
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = s->window;
  e.xclient.message_type = m.atoms.netWmMoveResize;
  e.xclient.format = 32;
  e.xclient.data.l[0] = rx;
  e.xclient.data.l[1] = ry;
  // The enumerator goes out unchanged, so the values of MoveResize must stay equal to the
  // direction numbers of this message.
  e.xclient.data.l[2] = long(how);
  // PM counts the right button as 2 and the middle one as 3, X the other way round, so the two are
  // swapped; other values become button 1.
  e.xclient.data.l[3] = button == 2 ? 3 : button == 3 ? 2 : 1;
  e.xclient.data.l[4] = 1;
  // Success means only that the event was sent, not that the window manager acts on it.
  bool sent = XSendEvent(m.dpy, m.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e) != 0;
  m.finish();
  return sent;
}

// --- 2. Presenting -------------------------------------------------------------------

void X11Display::present(SurfaceId id, const uint32_t* pixels, int stride, int width, int height, int x, int y, int cx,
                         int cy)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr || pixels == nullptr || s->mirror.image == nullptr)
    return;
  // The rectangle is cut to the caller's buffer and to the mirror, whose sizes may differ around a
  // resize. With x = -5, cx = 20 and both widths 100, columns 0 to 14 remain; an empty rest sends
  // nothing.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min({x + cx, width, s->mirror.width}), y1 = std::min({y + cy, height, s->mirror.height});
  if (x1 <= x0 || y1 <= y0)
    return;
  for (int row = y0; row < y1; row++) {
    // stride counts bytes, not pixels, so the row offset is added to a byte pointer before the
    // cast back.
    const auto* src =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(row) * size_t(stride));
    // The copy goes to the same place in the mirror, which keeps the whole picture although only a
    // part is presented.
    std::memcpy(s->mirror.row(row) + x0, src + x0, size_t(x1 - x0) * 4);
  }
  s->mirror.put(s->window, m.gc, x0, y0, x1 - x0, y1 - y0);
  m.finish();
}

}  // namespace os2::display
