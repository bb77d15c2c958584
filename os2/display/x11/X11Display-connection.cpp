// The X11 display's connection: opening it (visual, colormap, shared memory,
// the epoll set, atoms, the helper window, keyboard and resources), closing
// it, and the calls that only ask about it.
#include "X11Display-impl.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os2::display {

namespace x11 {

// X's default error handler ends the process. A window that went away under
// a request (a clipboard requestor, a window the window manager destroyed)
// must not: errors are recorded for the call that waits for them.
int lastXError = 0;
// Xlib ignores the return value of an error handler. Only the latest code is kept, so a caller
// that wants to test one request must clear lastXError before it and synchronise after it.
int recordXError(::Display*, XErrorEvent* e)
{
  lastXError = e->error_code;
  return 0;
}

}  // namespace x11

// Also cleans up after an open that failed halfway, hence the tests for what was never created.
// Everything that needs the connection goes before the connection itself.
X11Display::Impl::~Impl()
{
  for (auto& [id, s] : surfaces) {
    // Input contexts belong to the input method and name the window, so they go before both
    // XDestroyWindow and XCloseIM.
    if (s->ic != nullptr)
      XDestroyIC(s->ic);
    s->mirror.release();
    (void)XDestroyWindow(dpy, s->window);
  }
  surfaces.clear();
  for (auto& [shape, c] : cursors)
    (void)XFreeCursor(dpy, c);
  if (im != nullptr)
    (void)XCloseIM(im);
  if (helper != 0)
    (void)XDestroyWindow(dpy, helper);
  if (gc != nullptr)
    (void)XFreeGC(dpy, gc);
  // The screen's default colormap is not ours to free; ownColormap is set only where
  // XCreateColormap was called.
  if (ownColormap)
    (void)XFreeColormap(dpy, colormap);
  // This round trip brings in the errors of the requests above while recordXError is still
  // installed.
  if (dpy != nullptr)
    XSync(dpy, False);
  connection.reset();
  (void)XSetErrorHandler(previousHandler);
}

// Builds the Impl step by step and returns null, with a line on standard error, when a required
// step fails. From the moment the connection is stored in the Impl, an early return leaves the
// cleanup to its destructor. Shared memory, detectable auto-repeat, the Scroll Lock state and the
// resources are optional: without them the display still opens.
std::unique_ptr<Display> openX11Display(const char* displayName, bool sharedMemory)
{
  auto impl = std::make_unique<X11Display::Impl>();
  ::Display* d = XOpenDisplay(displayName);
  if (d == nullptr) {
    const char* n = displayName != nullptr ? displayName : std::getenv("DISPLAY");
    std::fprintf(stderr, "os2 display: cannot open the X display \"%s\"\n", n != nullptr ? n : "");
    return nullptr;
  }
  impl->connection.reset(d);
  impl->dpy = d;
  // The handler is one for the whole process, not for this connection, so the former one is kept
  // and put back by the destructor.
  impl->previousHandler = XSetErrorHandler(recordXError);
  impl->screen = DefaultScreen(d);
  impl->root = RootWindow(d, impl->screen);

  // Back buffers are 0x00RRGGBB words: the server needs a 24-bit true-colour
  // visual with those masks and 32 bits per pixel.
  XVisualInfo want{};
  want.screen = impl->screen;
  want.depth = 24;
  want.c_class = TrueColor;
  want.red_mask = 0xFF0000;
  want.green_mask = 0xFF00;
  want.blue_mask = 0xFF;
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(d,
                                      VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask |
                                          VisualGreenMaskMask | VisualBlueMaskMask,
                                      &want, &count);
  // A visual of depth 24 does not say how its pixels are stored: a server may pack them in 24
  // bits. The pixmap formats tell whether depth 24 uses 32-bit words.
  bool bpp32 = false;
  int formats = 0;
  if (XPixmapFormatValues* pf = XListPixmapFormats(d, &formats)) {
    for (int i = 0; i < formats; i++)
      bpp32 = bpp32 || (pf[i].depth == 24 && pf[i].bits_per_pixel == 32);
    (void)XFree(pf);
  }
  if (found == nullptr || count == 0 || !bpp32) {
    if (found != nullptr)
      (void)XFree(found);
    std::fprintf(stderr, "os2 display: the X display has no 24-bit true-colour visual\n");
    return nullptr;
  }
  impl->visual = found[0].visual;
  // Any match will do, but the screen's default visual is preferred because it allows the default
  // colormap below.
  for (int i = 0; i < count; i++)
    if (found[i].visual == DefaultVisual(d, impl->screen))
      impl->visual = found[i].visual;
  (void)XFree(found);
  if (impl->visual == DefaultVisual(d, impl->screen) && DefaultDepth(d, impl->screen) == 24)
    impl->colormap = DefaultColormap(d, impl->screen);
  else {
    // A window whose visual differs from its parent's cannot inherit the colormap; creating it
    // without one of the right visual is a BadMatch error.
    impl->colormap = XCreateColormap(d, impl->root, impl->visual, AllocNone);
    impl->ownColormap = true;
  }

  int major = 0, minor = 0;
  Bool pixmaps = False;
  // The server reads a shared segment as it lies in memory, with no byte swapping on the way, so
  // its image byte order must equal the host's.
  impl->useShm = sharedMemory && XShmQueryExtension(d) && XShmQueryVersion(d, &major, &minor, &pixmaps) &&
                 (ImageByteOrder(d) == LSBFirst) == littleEndianHost();

  impl->wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  // The epoll set joins the X socket and the wake descriptor, so that the event loop has a single
  // descriptor to watch, the one fileDescriptor returns.
  impl->poller.reset(::epoll_create1(EPOLL_CLOEXEC));
  if (!impl->wake.valid() || !impl->poller.valid()) {
    std::fprintf(stderr, "os2 display: no descriptor to poll the X display: %s\n", std::strerror(errno));
    return nullptr;
  }
  epoll_event in{};
  in.events = EPOLLIN;
  in.data.fd = ConnectionNumber(d);
  epoll_event woken{};
  woken.events = EPOLLIN;
  woken.data.fd = impl->wake.get();
  if (::epoll_ctl(impl->poller.get(), EPOLL_CTL_ADD, ConnectionNumber(d), &in) != 0 ||
      ::epoll_ctl(impl->poller.get(), EPOLL_CTL_ADD, impl->wake.get(), &woken) != 0) {
    std::fprintf(stderr, "os2 display: cannot poll the X display: %s\n", std::strerror(errno));
    return nullptr;
  }

  // One round trip for all the names, in the order of the atoms' fields.
  static const char* const atomNames[] = {"WM_PROTOCOLS",
                                          "WM_DELETE_WINDOW",
                                          "_NET_WM_PING",
                                          "_NET_WM_NAME",
                                          "_NET_WM_ICON_NAME",
                                          "UTF8_STRING",
                                          "_MOTIF_WM_HINTS",
                                          "_NET_WM_PID",
                                          "_NET_WM_WINDOW_TYPE",
                                          "_NET_WM_WINDOW_TYPE_NORMAL",
                                          "_NET_WM_MOVERESIZE",
                                          "_NET_SUPPORTED",
                                          "_NET_ACTIVE_WINDOW",
                                          "CLIPBOARD",
                                          "TARGETS",
                                          "TIMESTAMP",
                                          "TEXT",
                                          "INCR",
                                          "OS2_CLIPBOARD",
                                          "Scroll Lock",
                                          "_NET_WM_ICON",
                                          "WM_STATE"};
  // The atoms structure is filled as if it were an array. This catches a differing count but not a
  // differing order, so a new name must go in at the same place in both.
  static_assert(sizeof atomNames / sizeof atomNames[0] == sizeof impl->atoms / sizeof(Atom));
  if (XInternAtoms(d, const_cast<char**>(atomNames), int(sizeof atomNames / sizeof atomNames[0]), False,
                   reinterpret_cast<Atom*>(&impl->atoms)) == 0) {
    std::fprintf(stderr, "os2 display: the X server does not name its atoms\n");
    return nullptr;
  }

  XSetWindowAttributes ha{};
  // readSelection waits for PropertyNotify events on this window when a selection arrives in
  // increments; without the mask they would not be sent.
  ha.event_mask = PropertyChangeMask;
  impl->helper = XCreateWindow(d, impl->root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &ha);
  // The GC must match the depth of the surfaces, which need not be the root's.
  XGCValues gv{};
  // Otherwise copies between drawables made with this GC would send GraphicsExpose or NoExpose
  // events.
  gv.graphics_exposures = False;
  // A GC works only with drawables of the depth it was made for; this one-pixel pixmap supplies
  // depth 24 and can be freed at once.
  Pixmap probe = XCreatePixmap(d, impl->root, 1, 1, 24);
  impl->gc = XCreateGC(d, probe, GCGraphicsExposures, &gv);
  (void)XFreePixmap(d, probe);
  if (impl->helper == 0 || impl->gc == nullptr || !impl->initDnd()) {
    std::fprintf(stderr, "os2 display: cannot create the X display's own windows\n");
    return nullptr;
  }

  // Auto-repeat without the release before each repeated press, so that
  // releases are real and repeats can be counted.
  Bool supported = False;
  impl->detectableRepeat = XkbSetDetectableAutoRepeat(d, True, &supported) && supported;
  impl->readModifierMasks();
  int index = -1;
  Bool on = False;
  // Reads the starting state of the lock; a keyboard without an indicator of that name leaves the
  // field as it was.
  if (XkbGetNamedIndicator(d, impl->atoms.scrollLock, &index, &on, nullptr, nullptr))
    impl->scrollLock = on != False;

  XrmInitialize();
  if (const char* resources = XResourceManagerString(d)) {
    XrmDatabase db = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    if (db != nullptr && XrmGetResource(db, "os2.multiClickTime", "Os2.MultiClickTime", &type, &value) &&
        value.addr != nullptr) {
      int ms = std::atoi(value.addr);
      // A resource of "250" sets both times to 250. Text that is no number gives 0 from atoi and
      // is ignored, as are values from 5000 up.
      if (ms > 0 && ms < 5000)
        impl->resourceDblTime = impl->dblTime = ms;
    }
    if (db != nullptr)
      XrmDestroyDatabase(db);
  }
  impl->finish();
  return std::make_unique<X11Display>(std::move(impl));
}

// Runs once, on first need. Surfaces created before that have no input context yet, so the loop
// makes up for it and gives the focus to the context of the focused surface.
void X11Display::Impl::openInputMethod()
{
  if (imOpened)
    return;
  // Set before the attempt, so a failed XOpenIM is not repeated; im then stays null and
  // createInputContext does nothing.
  imOpened = true;
  // The built-in input method gives text in UTF-8 with compose sequences and
  // dead keys, without a server of its own.
  (void)XSetLocaleModifiers("@im=none");
  im = XOpenIM(dpy, nullptr, nullptr, nullptr);
  for (auto& [id, s] : surfaces) {
    createInputContext(*s);
    if (s->ic != nullptr && focused == id)
      XSetICFocus(s->ic);
  }
}

// May be called again for the same surface, since an existing context is kept. XCreateIC can fail,
// so users of ic must test it for null.
void X11Display::Impl::createInputContext(Surface& s)
{
  if (im != nullptr && s.ic == nullptr)
    s.ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, s.window, XNFocusWindow,
                     s.window, nullptr);
}

X11Display::X11Display(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

X11Display::~X11Display() = default;

int X11Display::screenWidth() const
{
  std::lock_guard<std::mutex> g(impl->lock);
  return DisplayWidth(impl->dpy, impl->screen);
}

int X11Display::screenHeight() const
{
  std::lock_guard<std::mutex> g(impl->lock);
  return DisplayHeight(impl->dpy, impl->screen);
}

int X11Display::fileDescriptor() const
{
  return impl->poller.get();
}

// Gives 0, which is X's None, for an unknown surface.
unsigned long X11Display::windowOf(SurfaceId id) const
{
  std::lock_guard<std::mutex> g(impl->lock);
  Surface* s = impl->find(id);
  return s != nullptr ? s->window : 0;
}

bool X11Display::sharedMemory() const
{
  return impl->useShm;
}

// Returns once the server has handled every request sent so far, so their errors have reached
// recordXError by then.
void X11Display::sync()
{
  std::lock_guard<std::mutex> g(impl->lock);
  XSync(impl->dpy, False);
  impl->finish();
}

// Reports the time found in the X resources, not one set through setDoubleClick, which changes
// only dblTime.
int X11Display::doubleClickTime() const
{
  std::lock_guard<std::mutex> g(impl->lock);
  return impl->resourceDblTime;
}

void X11Display::setDoubleClick(int millis, int cx, int cy)
{
  std::lock_guard<std::mutex> g(impl->lock);
  // A time of zero or less keeps the present one, while negative distances are raised to 0.
  if (millis > 0)
    impl->dblTime = millis;
  impl->dblCx = std::max(0, cx);
  impl->dblCy = std::max(0, cy);
}

// The kind of alarm is ignored; a volume of 0 percent rings at the keyboard's base volume, not
// silently.
void X11Display::bell(int)
{
  std::lock_guard<std::mutex> g(impl->lock);
  (void)XBell(impl->dpy, 0);
  impl->finish();
}

}  // namespace os2::display
