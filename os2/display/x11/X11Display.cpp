// The X11 display.
//
// Index:
//   1. Helpers: text conversion, keys, the error handler, pixel mirrors
//   2. Opening the connection
//   3. Surfaces: create, show, move, size, raise, title, pointer, grab
//   4. Presenting
//   5. Clipboard: owning and serving the CLIPBOARD selection, reading it
//   6. Events: keys, mouse, focus, geometry, protocols
//
// Every Xlib call is made under one lock, because the layer presents the
// windows of each thread from that thread. Events are handed to the sink
// after the lock is released: the sink may call back into the display.
//
// The display's descriptor is an epoll set over the X connection and an
// eventfd of ours. Xlib reads events into its own queue whenever it waits
// for a reply, where no poll of the connection would see them; each call
// that may have done so raises the eventfd.
#include "os2/win.h"

#include "X11Display.h"

// Xlib's event numbers are macros that would replace these names.
namespace {
constexpr os2::display::InputEvent::Kind focusInEvent = os2::display::InputEvent::FocusIn;
constexpr os2::display::InputEvent::Kind focusOutEvent = os2::display::InputEvent::FocusOut;
}  // namespace

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "../../cp/handles.h"

namespace os2::display {

// --- 1. Helpers ------------------------------------------------------------------------

namespace {

// Bytes of clipboard text beyond which a transfer goes in increments, and the
// most a transfer from another program may bring.
constexpr size_t clipboardChunk = 256 * 1024;
constexpr size_t clipboardLimit = size_t(64) * 1024 * 1024;
constexpr int selectionTimeoutMs = 2000;
constexpr int incrementalTimeoutMs = 10000;

int64_t nowMs()
{
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void appendUtf8(std::string& out, uint32_t c)
{
  if (c < 0x80)
    out += char(c);
  else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one character at i and steps over it; a malformed sequence counts
// as one byte and decodes as U+FFFD.
uint32_t nextUtf8(const std::string& s, size_t& i)
{
  unsigned char b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (n == 0) {
    i++;
    return b;
  }
  if (n < 0 || i + size_t(n) >= s.size()) {
    i++;
    return 0xFFFD;
  }
  uint32_t c = b & (0x3F >> n);
  for (int k = 1; k <= n; k++) {
    unsigned char t = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((t & 0xC0) != 0x80) {
      i++;
      return 0xFFFD;
    }
    c = (c << 6) | (t & 0x3F);
  }
  static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    i++;
    return 0xFFFD;
  }
  i += size_t(n) + 1;
  return c;
}

// Old clients take STRING, which is Latin-1: other characters become '?'.
std::string utf8ToLatin1(const std::string& s)
{
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t c = nextUtf8(s, i);
    out += c < 0x100 ? char(c) : '?';
  }
  return out;
}

std::string latin1ToUtf8(const std::string& s)
{
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    appendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

// The character of a key symbol, for the paths where no input method has
// given one (Ctrl combinations, releases, servers without an input method).
uint32_t keysymToCodePoint(KeySym k)
{
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF))
    return uint32_t(k);
  if (k >= 0x01000100 && k <= 0x0110FFFF)
    return uint32_t(k - 0x01000000);
  if (k >= XK_KP_0 && k <= XK_KP_9)
    return uint32_t('0' + (k - XK_KP_0));
  switch (k) {
  case XK_BackSpace:
    return 0x08;
  case XK_Tab:
  case XK_KP_Tab:
    return 0x09;
  case XK_Return:
  case XK_KP_Enter:
    return 0x0D;
  case XK_Escape:
    return 0x1B;
  case XK_KP_Space:
    return ' ';
  case XK_KP_Equal:
    return '=';
  case XK_KP_Multiply:
    return '*';
  case XK_KP_Add:
    return '+';
  case XK_KP_Separator:
    return ',';
  case XK_KP_Subtract:
    return '-';
  case XK_KP_Decimal:
    return '.';
  case XK_KP_Divide:
    return '/';
  case XK_EuroSign:
    return 0x20AC;
  default:
    return 0;
  }
}

// PM's virtual key of a key symbol, or 0.
unsigned virtualKeyOf(KeySym k)
{
  if (k >= XK_F1 && k <= XK_F12)
    return VK_F1 + unsigned(k - XK_F1);
  switch (k) {
  case XK_BackSpace:
    return VK_BACKSPACE;
  case XK_Tab:
  case XK_KP_Tab:
    return VK_TAB;
  case XK_ISO_Left_Tab:
    return VK_BACKTAB;
  case XK_Return:
    return VK_NEWLINE;
  case XK_KP_Enter:
    return VK_ENTER;
  case XK_Shift_L:
  case XK_Shift_R:
    return VK_SHIFT;
  case XK_Control_L:
  case XK_Control_R:
    return VK_CTRL;
  case XK_Alt_L:
  case XK_Alt_R:
  case XK_Meta_L:
  case XK_Meta_R:
    return VK_ALT;
  case XK_ISO_Level3_Shift:
  case XK_Mode_switch:
    return VK_ALTGRAF;
  case XK_Pause:
    return VK_PAUSE;
  case XK_Break:
    return VK_BREAK;
  case XK_Caps_Lock:
    return VK_CAPSLOCK;
  case XK_Escape:
    return VK_ESC;
  case XK_space:
  case XK_KP_Space:
    return VK_SPACE;
  case XK_Prior:
  case XK_KP_Prior:
    return VK_PAGEUP;
  case XK_Next:
  case XK_KP_Next:
    return VK_PAGEDOWN;
  case XK_End:
  case XK_KP_End:
    return VK_END;
  case XK_Home:
  case XK_KP_Home:
    return VK_HOME;
  case XK_Left:
  case XK_KP_Left:
    return VK_LEFT;
  case XK_Up:
  case XK_KP_Up:
    return VK_UP;
  case XK_Right:
  case XK_KP_Right:
    return VK_RIGHT;
  case XK_Down:
  case XK_KP_Down:
    return VK_DOWN;
  case XK_Print:
    return VK_PRINTSCRN;
  case XK_Sys_Req:
    return VK_SYSRQ;
  case XK_Insert:
  case XK_KP_Insert:
    return VK_INSERT;
  case XK_Delete:
  case XK_KP_Delete:
    return VK_DELETE;
  case XK_Scroll_Lock:
    return VK_SCRLLOCK;
  case XK_Num_Lock:
    return VK_NUMLOCK;
  default:
    return 0;
  }
}

// Virtual keys that also carry their character, as PM's keyboard gives them.
bool virtualKeyHasCharacter(unsigned vk)
{
  return vk == 0 || vk == VK_SPACE || vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_BACKSPACE || vk == VK_TAB ||
         vk == VK_ESC;
}

// The PC scan code of a key, from its unshifted symbol for the keys that the
// enhanced keyboard added (PM gives them codes of their own: the cursor block
// 0x60 to 0x69, keypad Enter 0x5A, keypad slash 0x5C), else from the key
// code. In both key code sets of X servers, key codes 9 to 96 are the scan
// codes 1 to 88 plus 8.
unsigned scanCodeOf(unsigned keycode, KeySym base)
{
  switch (base) {
  case XK_KP_Enter:
    return 0x5A;
  case XK_Control_R:
    return 0x5B;
  case XK_KP_Divide:
    return 0x5C;
  case XK_Print:
  case XK_Sys_Req:
    return 0x5D;
  case XK_Alt_R:
  case XK_ISO_Level3_Shift:
    return 0x5E;
  case XK_Pause:
  case XK_Break:
    return 0x5F;
  case XK_Home:
    return 0x60;
  case XK_Up:
    return 0x61;
  case XK_Prior:
    return 0x62;
  case XK_Left:
    return 0x63;
  case XK_Right:
    return 0x64;
  case XK_End:
    return 0x65;
  case XK_Down:
    return 0x66;
  case XK_Next:
    return 0x67;
  case XK_Insert:
    return 0x68;
  case XK_Delete:
    return 0x69;
  case XK_Menu:
    return 0x7C;
  case XK_Super_L:
    return 0x7E;
  case XK_Super_R:
    return 0x7F;
  default:
    break;
  }
  return keycode >= 9 && keycode <= 96 ? keycode - 8 : 0;
}

bool isLeftOrRightAlt(KeySym k)
{
  return k == XK_Alt_L || k == XK_Alt_R || k == XK_Meta_L || k == XK_Meta_R;
}

// X's default error handler ends the process. A window that went away under
// a request (a clipboard requestor, a window the window manager destroyed)
// must not: errors are recorded for the call that waits for them.
int lastXError = 0;
int recordXError(::Display*, XErrorEvent* e)
{
  lastXError = e->error_code;
  return 0;
}

// PM's pointer numbers as X's cursor font shapes.
unsigned cursorShapeOf(int sptr)
{
  switch (sptr) {
  case SPTR_TEXT:
    return XC_xterm;
  case SPTR_WAIT:
    return XC_watch;
  case SPTR_SIZE:
    return XC_sizing;
  case SPTR_MOVE:
    return XC_fleur;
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

bool littleEndianHost()
{
  const uint32_t one = 1;
  unsigned char b;
  std::memcpy(&b, &one, 1);
  return b == 1;
}

// The last presented picture of a surface, from which X reads: through a
// shared memory segment where it can, else through image requests. It also
// answers Expose without a round trip to the window layer.
class Mirror
{
public:
  Mirror() = default;
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;
  ~Mirror() { release(); }

  [[nodiscard]] bool create(::Display* d, Visual* visual, bool shm, int w, int h)
  {
    release();
    dpy = d;
    width = w;
    height = h;
    size_t bytes = size_t(w) * size_t(h) * 4;
    if (shm) {
      image = XShmCreateImage(d, visual, 24, ZPixmap, nullptr, &info, unsigned(w), unsigned(h));
      if (image != nullptr) {
        info.shmid = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        void* at = info.shmid >= 0 ? ::shmat(info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (at != reinterpret_cast<void*>(-1)) {
          info.shmaddr = static_cast<char*>(at);
          info.readOnly = False;
          image->data = info.shmaddr;
          lastXError = 0;
          bool ok = XShmAttach(d, &info) != 0;
          XSync(d, False);
          // The segment goes away with its last attachment, even if we die.
          (void)::shmctl(info.shmid, IPC_RMID, nullptr);
          if (ok && lastXError == 0) {
            attached = true;
            shared = true;
            std::memset(info.shmaddr, 0, bytes);
            return true;
          }
          (void)::shmdt(info.shmaddr);
          info.shmaddr = nullptr;
        } else if (info.shmid >= 0)
          (void)::shmctl(info.shmid, IPC_RMID, nullptr);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
      }
    }
    heap.assign(size_t(w) * size_t(h), 0);
    image = XCreateImage(d, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(heap.data()), unsigned(w), unsigned(h), 32,
                         w * 4);
    if (image == nullptr)
      return false;
    // Our pixels are host-order words; Xlib converts where the server differs.
    image->byte_order = littleEndianHost() ? LSBFirst : MSBFirst;
    return true;
  }

  void release()
  {
    if (image == nullptr)
      return;
    if (attached) {
      (void)XShmDetach(dpy, &info);
      // The server may still be reading the segment.
      XSync(dpy, False);
    }
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    if (shared && info.shmaddr != nullptr)
      (void)::shmdt(info.shmaddr);
    info.shmaddr = nullptr;
    attached = shared = false;
    heap.clear();
    heap.shrink_to_fit();
  }

  uint32_t* row(int y) const
  {
    return reinterpret_cast<uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
  }

  void put(::Window window, GC gc, int x, int y, int w, int h) const
  {
    if (image == nullptr || w <= 0 || h <= 0)
      return;
    if (shared)
      (void)XShmPutImage(dpy, window, gc, image, x, y, x, y, unsigned(w), unsigned(h), False);
    else
      (void)XPutImage(dpy, window, gc, image, x, y, x, y, unsigned(w), unsigned(h));
  }

  // Keeps the picture of the overlapping part across a change of size.
  [[nodiscard]] bool resize(Visual* visual, bool shm, int w, int h)
  {
    if (image != nullptr && w == width && h == height)
      return true;
    std::vector<uint32_t> old;
    int ow = image != nullptr ? width : 0, oh = image != nullptr ? height : 0;
    old.resize(size_t(ow) * size_t(oh));
    for (int r = 0; r < oh; r++)
      std::memcpy(old.data() + size_t(r) * size_t(ow), row(r), size_t(ow) * 4);
    ::Display* d = dpy;
    if (!create(d, visual, shm, w, h))
      return false;
    int cw = std::min(ow, w), ch = std::min(oh, h);
    for (int r = 0; r < ch; r++)
      std::memcpy(row(r), old.data() + size_t(r) * size_t(ow), size_t(cw) * 4);
    return true;
  }

  int width = 0, height = 0;
  XImage* image = nullptr;

private:
  ::Display* dpy = nullptr;
  XShmSegmentInfo info{};
  bool attached = false, shared = false;
  std::vector<uint32_t> heap;
};

struct Surface {
  SurfaceId id = 0;
  ::Window window = 0;
  XIC ic = nullptr;
  int x = 0, y = 0, width = 0, height = 0;  // as last told to the layer
  bool mapped = false;
  bool shown = false;       // asked to be mapped
  bool focusOnMap = false;  // activated before the server mapped it
  bool grabOnMap = false;   // the pointer's grab, asked for before the server mapped it
  bool keysOnMap = false;   // the keyboard's grab, likewise
  Display::SurfaceKind kind = Display::FrameSurface;
  Mirror mirror;
};

// A clipboard transfer to a program that takes it in increments.
struct Increment {
  ::Window requestor = 0;
  Atom property = 0, type = 0;
  std::string data;
  size_t offset = 0;
  int64_t lastActivity = 0;
};

struct PendingEvent {
  InputEvent event;
  unsigned keycode = 0;
};

}  // namespace

struct X11Display::Impl {
  // --- State ---------------------------------------------------------------------------
  struct Closer {
    void operator()(::Display* d) const
    {
      if (d != nullptr)
        (void)XCloseDisplay(d);
    }
  };
  std::unique_ptr<::Display, Closer> connection;
  ::Display* dpy = nullptr;
  int screen = 0;
  ::Window root = 0;
  Visual* visual = nullptr;
  Colormap colormap = 0;
  bool ownColormap = false;
  GC gc = nullptr;
  bool useShm = false;
  XIM im = nullptr;
  int (*previousHandler)(::Display*, XErrorEvent*) = nullptr;
  os2::UniqueFd wake, poller;
  mutable std::mutex lock;

  struct {
    Atom wmProtocols, wmDeleteWindow, netWmPing, netWmName, netWmIconName, utf8String, motifHints, netWmPid,
        netWmWindowType, netWmTypeNormal, netWmMoveResize, netSupported, netActiveWindow, clipboard, targets, timestamp,
        text, incr, transfer, netWmIcon;
  } atoms{};

  std::map<SurfaceId, std::unique_ptr<Surface>> surfaces;
  std::map<::Window, Surface*> byWindow;
  std::map<unsigned, Cursor> cursors;
  ::Window helper = 0;  // owns and receives the clipboard

  // Clipboard.
  std::string clipText;
  bool owning = false;
  Time ownTime = CurrentTime;
  std::vector<Increment> increments;

  // Keys.
  unsigned numLockMask = Mod2Mask, altMask = Mod1Mask;
  bool scrollLock = false;
  bool detectableRepeat = false;
  std::bitset<256> keyDown;
  uint32_t pressedCodePoint[256] = {};
  unsigned pressedVirtualKey[256] = {};
  unsigned lastPressed = 0;  // for Alt pressed and released alone
  Time lastTime = CurrentTime;

  // Double clicks.
  int dblTime = 500, dblCx = 4, dblCy = 4, resourceDblTime = 0;
  struct {
    SurfaceId surface = 0;
    int button = 0;
    Time time = 0;
    int x = 0, y = 0;
    bool armed = false;
  } lastDown;
  SurfaceId focused = 0;

  std::vector<PendingEvent> batch;

  ~Impl()
  {
    for (auto& [id, s] : surfaces) {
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
    if (ownColormap)
      (void)XFreeColormap(dpy, colormap);
    if (dpy != nullptr)
      XSync(dpy, False);
    connection.reset();
    (void)XSetErrorHandler(previousHandler);
  }

  // Ends a call: sends the requests and raises the eventfd for events that
  // Xlib has already taken off the connection.
  void finish()
  {
    (void)XFlush(dpy);
    if (XEventsQueued(dpy, QueuedAlready) > 0)
      signal();
  }

  void signal()
  {
    uint64_t one = 1;
    (void)::write(wake.get(), &one, sizeof one);
  }

  Surface* find(SurfaceId id)
  {
    auto it = surfaces.find(id);
    return it != surfaces.end() ? it->second.get() : nullptr;
  }

  Atom atom(const char* name) { return XInternAtom(dpy, name, False); }

  Time timeNow() const { return lastTime; }

  void readModifierMasks()
  {
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (map == nullptr)
      return;
    KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock), altL = XKeysymToKeycode(dpy, XK_Alt_L);
    for (int mod = 0; mod < 8; mod++)
      for (int k = 0; k < map->max_keypermod; k++) {
        KeyCode c = map->modifiermap[mod * map->max_keypermod + k];
        if (c == 0)
          continue;
        if (c == numLock)
          numLockMask = 1u << mod;
        if (c == altL)
          altMask = 1u << mod;
      }
    (void)XFreeModifiermap(map);
  }

  bool windowManagerSupports(Atom what)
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
        const long* list = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count && !found; i++)
          found = Atom(list[i]) == what;
      }
      (void)XFree(data);
    }
    return found;
  }

  // Asks the window manager to activate the window, or sets the keyboard
  // focus where there is none.
  void requestFocus(Surface& s)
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

  void push(const InputEvent& e, unsigned keycode = 0) { batch.push_back(PendingEvent{e, keycode}); }

  // Defined below, in the order an event passes through them.
  void handle(XEvent& ev);
  void onKey(XKeyEvent& k, bool press);
  void onButton(const XButtonEvent& b, bool press);
  void onConfigure(const XConfigureEvent& c);
  void serveSelection(const XSelectionRequestEvent& r);
  void continueIncrement(const XPropertyEvent& p);
  bool sendProperty(::Window requestor, Atom property, Atom type, const std::string& data);
  bool readSelection(Atom target, std::string& out, bool& answered);
  bool readProperty(Atom property, std::string& out, Atom& type);
};

// --- 2. Opening the connection -------------------------------------------------------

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
  for (int i = 0; i < count; i++)
    if (found[i].visual == DefaultVisual(d, impl->screen))
      impl->visual = found[i].visual;
  (void)XFree(found);
  if (impl->visual == DefaultVisual(d, impl->screen) && DefaultDepth(d, impl->screen) == 24)
    impl->colormap = DefaultColormap(d, impl->screen);
  else {
    impl->colormap = XCreateColormap(d, impl->root, impl->visual, AllocNone);
    impl->ownColormap = true;
  }

  int major = 0, minor = 0;
  Bool pixmaps = False;
  impl->useShm = sharedMemory && XShmQueryExtension(d) && XShmQueryVersion(d, &major, &minor, &pixmaps) &&
                 (ImageByteOrder(d) == LSBFirst) == littleEndianHost();

  impl->wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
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

  auto& a = impl->atoms;
  a.wmProtocols = impl->atom("WM_PROTOCOLS");
  a.wmDeleteWindow = impl->atom("WM_DELETE_WINDOW");
  a.netWmPing = impl->atom("_NET_WM_PING");
  a.netWmName = impl->atom("_NET_WM_NAME");
  a.netWmIconName = impl->atom("_NET_WM_ICON_NAME");
  a.utf8String = impl->atom("UTF8_STRING");
  a.motifHints = impl->atom("_MOTIF_WM_HINTS");
  a.netWmPid = impl->atom("_NET_WM_PID");
  a.netWmWindowType = impl->atom("_NET_WM_WINDOW_TYPE");
  a.netWmTypeNormal = impl->atom("_NET_WM_WINDOW_TYPE_NORMAL");
  a.netWmMoveResize = impl->atom("_NET_WM_MOVERESIZE");
  a.netSupported = impl->atom("_NET_SUPPORTED");
  a.netActiveWindow = impl->atom("_NET_ACTIVE_WINDOW");
  a.clipboard = impl->atom("CLIPBOARD");
  a.targets = impl->atom("TARGETS");
  a.timestamp = impl->atom("TIMESTAMP");
  a.text = impl->atom("TEXT");
  a.incr = impl->atom("INCR");
  a.transfer = impl->atom("OS2_CLIPBOARD");
  a.netWmIcon = impl->atom("_NET_WM_ICON");

  XSetWindowAttributes ha{};
  ha.event_mask = PropertyChangeMask;
  impl->helper = XCreateWindow(d, impl->root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &ha);
  // The GC must match the depth of the surfaces, which need not be the root's.
  XGCValues gv{};
  gv.graphics_exposures = False;
  Pixmap probe = XCreatePixmap(d, impl->root, 1, 1, 24);
  impl->gc = XCreateGC(d, probe, GCGraphicsExposures, &gv);
  (void)XFreePixmap(d, probe);
  if (impl->helper == 0 || impl->gc == nullptr) {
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
  if (XkbGetNamedIndicator(d, impl->atom("Scroll Lock"), &index, &on, nullptr, nullptr))
    impl->scrollLock = on != False;

  // The built-in input method gives text in UTF-8 with compose sequences and
  // dead keys, without a server of its own.
  (void)XSetLocaleModifiers("@im=none");
  impl->im = XOpenIM(d, nullptr, nullptr, nullptr);

  XrmInitialize();
  if (const char* resources = XResourceManagerString(d)) {
    XrmDatabase db = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    if (db != nullptr && XrmGetResource(db, "os2.multiClickTime", "Os2.MultiClickTime", &type, &value) &&
        value.addr != nullptr) {
      int ms = std::atoi(value.addr);
      if (ms > 0 && ms < 5000)
        impl->resourceDblTime = impl->dblTime = ms;
    }
    if (db != nullptr)
      XrmDestroyDatabase(db);
  }
  impl->finish();
  return std::make_unique<X11Display>(std::move(impl));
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

void X11Display::sync()
{
  std::lock_guard<std::mutex> g(impl->lock);
  XSync(impl->dpy, False);
  impl->finish();
}

int X11Display::doubleClickTime() const
{
  std::lock_guard<std::mutex> g(impl->lock);
  return impl->resourceDblTime;
}

void X11Display::setDoubleClick(int millis, int cx, int cy)
{
  std::lock_guard<std::mutex> g(impl->lock);
  if (millis > 0)
    impl->dblTime = millis;
  impl->dblCx = std::max(0, cx);
  impl->dblCy = std::max(0, cy);
}

void X11Display::bell(int)
{
  std::lock_guard<std::mutex> g(impl->lock);
  (void)XBell(impl->dpy, 0);
  impl->finish();
}

// --- 3. Surfaces ---------------------------------------------------------------------

bool X11Display::createSurface(SurfaceId id, int x, int y, int width, int height)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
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
  a.border_pixel = 0;
  a.colormap = m.colormap;
  a.bit_gravity = NorthWestGravity;
  a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                 EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask;
  lastXError = 0;
  s->window = XCreateWindow(m.dpy, m.root, x, y, unsigned(width), unsigned(height), 0, 24, InputOutput, m.visual,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &a);
  if (s->window == 0)
    return false;
  if (!s->mirror.create(m.dpy, m.visual, m.useShm, width, height)) {
    (void)XDestroyWindow(m.dpy, s->window);
    m.finish();
    return false;
  }

  Atom protocols[] = {m.atoms.wmDeleteWindow, m.atoms.netWmPing};
  (void)XSetWMProtocols(m.dpy, s->window, protocols, 2);
  // Frames draw their own decorations.
  long motif[5] = {2 /* decorations */, 0, 0, 0, 0};
  (void)XChangeProperty(m.dpy, s->window, m.atoms.motifHints, m.atoms.motifHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(motif), 5);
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
    std::string res = prog != nullptr && *prog != '\0' ? prog : "os2";
    std::string klass = res;
    klass[0] = char(std::toupper(static_cast<unsigned char>(klass[0])));
    cls->res_name = res.data();
    cls->res_class = klass.data();
    (void)XSetClassHint(m.dpy, s->window, cls);
    (void)XFree(cls);
  }
  if (m.im != nullptr)
    s->ic = XCreateIC(m.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, s->window,
                      XNFocusWindow, s->window, nullptr);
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
  m.byWindow.erase(s.window);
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
  if (s == nullptr || s->kind == kind)
    return;
  s->kind = kind;
  XSetWindowAttributes a{};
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
  s->shown = show;
  if (!show)
    s->focusOnMap = false;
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
  // mapped takes it when it is.
  if (s->kind == FrameSurface && m.focused != id) {
    if (s->mapped)
      m.requestFocus(*s);
    else
      s->focusOnMap = s->shown;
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
  Cursor& c = m.cursors[glyph];
  if (c == 0 && shape == 0) {
    static const char empty[1] = {0};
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
  if (s == nullptr || argb == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
    m.finish();
    return;
  }
  // The property holds width, height and the pels, each as a CARDINAL, which
  // Xlib passes as a long.
  std::vector<long> data;
  data.reserve(2 + size_t(width) * size_t(height));
  data.push_back(width);
  data.push_back(height);
  for (size_t i = 0; i < size_t(width) * size_t(height); i++)
    data.push_back(long(argb[i]));
  (void)XChangeProperty(m.dpy, s->window, m.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  m.finish();
}

bool X11Display::beginMoveResize(SurfaceId id, MoveResize how, int button)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr || s->kind != FrameSurface || !s->mapped || !m.windowManagerSupports(m.atoms.netWmMoveResize)) {
    m.finish();
    return false;
  }
  ::Window r = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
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
  e.xclient.data.l[2] = long(how);
  e.xclient.data.l[3] = button == 2 ? 3 : button == 3 ? 2 : 1;
  e.xclient.data.l[4] = 1;
  bool sent = XSendEvent(m.dpy, m.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e) != 0;
  m.finish();
  return sent;
}

// --- 4. Presenting -------------------------------------------------------------------

void X11Display::present(SurfaceId id, const uint32_t* pixels, int stride, int width, int height, int x, int y, int cx,
                         int cy)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Surface* s = m.find(id);
  if (s == nullptr || pixels == nullptr || s->mirror.image == nullptr)
    return;
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min({x + cx, width, s->mirror.width}), y1 = std::min({y + cy, height, s->mirror.height});
  if (x1 <= x0 || y1 <= y0)
    return;
  for (int row = y0; row < y1; row++) {
    const auto* src =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(row) * size_t(stride));
    std::memcpy(s->mirror.row(row) + x0, src + x0, size_t(x1 - x0) * 4);
  }
  s->mirror.put(s->window, m.gc, x0, y0, x1 - x0, y1 - y0);
  m.finish();
}

// --- 5. Clipboard --------------------------------------------------------------------

void X11Display::setClipboardText(const std::string& text)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  m.clipText = text;
  m.ownTime = m.timeNow();
  (void)XSetSelectionOwner(m.dpy, m.atoms.clipboard, m.helper, m.ownTime);
  m.owning = XGetSelectionOwner(m.dpy, m.atoms.clipboard) == m.helper;
  if (!m.owning)
    std::fprintf(stderr, "os2 display: the X server did not give us the clipboard\n");
  m.finish();
}

bool X11Display::clipboardText(std::string& text)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  // The news that another program took the clipboard may still be on its
  // way: the server's answer counts.
  ::Window owner = XGetSelectionOwner(m.dpy, m.atoms.clipboard);
  if (m.owning && owner == m.helper) {
    text = m.clipText;
    m.finish();
    return true;
  }
  m.owning = false;
  bool ok = false;
  if (owner != None) {
    std::string got;
    bool answered = false;
    if (m.readSelection(m.atoms.utf8String, got, answered))
      ok = true;
    // An owner that refused the text in UTF-8 may have it in Latin-1; one
    // that did not answer at all is not asked again.
    else if (answered && m.readSelection(XA_STRING, got, answered)) {
      got = latin1ToUtf8(got);
      ok = true;
    }
    if (ok)
      text = std::move(got);
  }
  m.finish();
  return ok;
}

namespace {

struct Wanted {
  ::Window window;
  Atom property;
  int type;
};

Bool matches(::Display*, XEvent* e, XPointer arg)
{
  const Wanted* w = reinterpret_cast<const Wanted*>(arg);
  if (e->type != w->type)
    return False;
  if (e->type == SelectionNotify)
    return e->xselection.requestor == w->window ? True : False;
  return e->xproperty.window == w->window && e->xproperty.atom == w->property && e->xproperty.state == PropertyNewValue
             ? True
             : False;
}

// Waits for an event that the predicate takes, leaving every other event in
// Xlib's queue for the event loop.
bool waitForEvent(::Display* d, Wanted& w, XEvent& out, int timeoutMs)
{
  int64_t deadline = nowMs() + timeoutMs;
  for (;;) {
    if (XCheckIfEvent(d, &out, matches, reinterpret_cast<XPointer>(&w)))
      return true;
    int64_t left = deadline - nowMs();
    if (left <= 0)
      return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (::poll(&p, 1, int(std::min<int64_t>(left, 100))) < 0 && errno != EINTR)
      return false;
  }
}

}  // namespace

bool X11Display::Impl::readProperty(Atom property, std::string& out, Atom& type)
{
  out.clear();
  type = None;
  long offset = 0;
  for (;;) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, helper, property, offset, 1 << 16, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
      return false;
    size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    if (data != nullptr) {
      if (format == 8)
        out.append(reinterpret_cast<const char*>(data), count);
      else if (type == atoms.incr)
        out.assign(reinterpret_cast<const char*>(data), count * unit);
      (void)XFree(data);
    }
    if (format == 8)
      offset += long(count / 4);
    if (after == 0 || format != 8 || out.size() > clipboardLimit)
      break;
  }
  (void)XDeleteProperty(dpy, helper, property);
  return out.size() <= clipboardLimit;
}

bool X11Display::Impl::readSelection(Atom target, std::string& out, bool& answered)
{
  (void)XDeleteProperty(dpy, helper, atoms.transfer);
  (void)XConvertSelection(dpy, atoms.clipboard, target, atoms.transfer, helper, timeNow());
  XEvent ev{};
  Wanted notify{helper, atoms.transfer, SelectionNotify};
  answered = waitForEvent(dpy, notify, ev, selectionTimeoutMs);
  if (!answered || ev.xselection.property == None)
    return false;
  // Changes of our property that came before the answer are not chunks.
  Wanted chunk{helper, atoms.transfer, PropertyNotify};
  XEvent stale{};
  while (XCheckIfEvent(dpy, &stale, matches, reinterpret_cast<XPointer>(&chunk)))
    ;
  Atom type = None;
  std::string first;
  if (!readProperty(atoms.transfer, first, type))
    return false;
  if (type != atoms.incr) {
    out = std::move(first);
    return true;
  }
  // In increments: each deletion asks for the next chunk, an empty one ends.
  out.clear();
  for (;;) {
    if (!waitForEvent(dpy, chunk, ev, incrementalTimeoutMs))
      return false;
    std::string part;
    if (!readProperty(atoms.transfer, part, type))
      return false;
    if (part.empty())
      return true;
    out += part;
    if (out.size() > clipboardLimit)
      return false;
  }
}

bool X11Display::Impl::sendProperty(::Window requestor, Atom property, Atom type, const std::string& data)
{
  size_t limit = std::min(clipboardChunk, size_t(XMaxRequestSize(dpy)) * 4 - 256);
  if (data.size() <= limit) {
    (void)XChangeProperty(dpy, requestor, property, type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    return true;
  }
  // Too large for one request: announce the size and send chunks as the
  // requestor deletes the property.
  (void)XSelectInput(dpy, requestor, PropertyChangeMask);
  long size = long(data.size());
  (void)XChangeProperty(dpy, requestor, property, atoms.incr, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
  increments.push_back(Increment{requestor, property, type, data, 0, nowMs()});
  return true;
}

void X11Display::Impl::continueIncrement(const XPropertyEvent& p)
{
  if (p.state != PropertyDelete)
    return;
  for (size_t i = 0; i < increments.size(); i++) {
    Increment& t = increments[i];
    if (t.requestor != p.window || t.property != p.atom)
      continue;
    size_t limit = std::min(clipboardChunk, size_t(XMaxRequestSize(dpy)) * 4 - 256);
    size_t n = std::min(limit, t.data.size() - t.offset);
    (void)XChangeProperty(dpy, t.requestor, t.property, t.type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(t.data.data() + t.offset), int(n));
    t.offset += n;
    t.lastActivity = nowMs();
    // The empty chunk that ends the transfer has been sent.
    if (n == 0) {
      (void)XSelectInput(dpy, t.requestor, NoEventMask);
      increments.erase(increments.begin() + long(i));
    }
    return;
  }
}

void X11Display::Impl::serveSelection(const XSelectionRequestEvent& r)
{
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = dpy;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.property = None;
  reply.xselection.time = r.time;
  // Obsolete clients name no property: the target is the property.
  Atom property = r.property != None ? r.property : r.target;
  bool current = r.time == CurrentTime || ownTime == CurrentTime || r.time >= ownTime;
  if (r.selection == atoms.clipboard && owning && current) {
    bool done = false;
    if (r.target == atoms.targets) {
      long list[] = {long(atoms.targets), long(atoms.timestamp), long(atoms.utf8String), long(XA_STRING),
                     long(atoms.text)};
      (void)XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 5);
      done = true;
    } else if (r.target == atoms.timestamp) {
      long t = long(ownTime);
      (void)XChangeProperty(dpy, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&t), 1);
      done = true;
    } else if (r.target == atoms.utf8String || r.target == atoms.text)
      done = sendProperty(r.requestor, property, atoms.utf8String, clipText);
    else if (r.target == XA_STRING)
      done = sendProperty(r.requestor, property, XA_STRING, utf8ToLatin1(clipText));
    if (done)
      reply.xselection.property = property;
  }
  (void)XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
}

// --- 6. Events -----------------------------------------------------------------------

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
    (void)XFlush(m.dpy);
    out.swap(m.batch);
  }
  for (const PendingEvent& p : out)
    sink.deliver(p.event);
}

void X11Display::Impl::handle(XEvent& ev)
{
  // The input method takes the keys of compose sequences and dead keys.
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
    serveSelection(ev.xselectionrequest);
    return;
  case SelectionClear:
    if (ev.xselectionclear.selection == atoms.clipboard && ev.xselectionclear.window == helper) {
      owning = false;
      clipText.clear();
    }
    return;
  case PropertyNotify:
    if (ev.xproperty.window != helper)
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

void X11Display::Impl::onKey(XKeyEvent& k, bool press)
{
  auto it = byWindow.find(k.window);
  if (it == byWindow.end() || k.keycode > 255)
    return;
  Surface* s = it->second;
  unsigned code = k.keycode;

  // Without detectable auto-repeat, a repeat is a release and a press of the
  // same key at the same moment: the release is no release.
  if (!press && !detectableRepeat && XEventsQueued(dpy, QueuedAfterReading) > 0) {
    XEvent next;
    (void)XPeekEvent(dpy, &next);
    if (next.type == KeyPress && next.xkey.keycode == k.keycode && next.xkey.time == k.time)
      return;
  }

  char buffer[64];
  KeySym sym = NoSymbol;
  (void)XLookupString(&k, buffer, sizeof buffer, &sym, nullptr);
  KeySym base = XkbKeycodeToKeysym(dpy, KeyCode(code), 0, 0);
  unsigned vk = virtualKeyOf(sym);
  if (vk == 0 && sym == NoSymbol)
    vk = virtualKeyOf(base);
  // A release is of the key that was pressed, even where a modifier let go
  // first changed its symbol (Shift+Tab, keypad keys): the layer's key state
  // goes by virtual keys.
  if (!press && keyDown[code])
    vk = pressedVirtualKey[code];

  // The state of the event is the one before it; the key's own modifier
  // counts from its press to its release.
  unsigned flags = 0;
  if ((k.state & ShiftMask) != 0)
    flags |= KC_SHIFT;
  if ((k.state & ControlMask) != 0)
    flags |= KC_CTRL;
  if ((k.state & altMask) != 0)
    flags |= KC_ALT;
  unsigned own = vk == VK_SHIFT ? KC_SHIFT : vk == VK_CTRL ? KC_CTRL : vk == VK_ALT ? KC_ALT : 0;
  flags = press ? (flags | own) : (flags & ~own);

  int locks =
      ((k.state & LockMask) != 0 ? InputEvent::LockCaps : 0) | ((k.state & numLockMask) != 0 ? InputEvent::LockNum : 0);
  bool repeat = press && keyDown[code];
  if (press && !repeat) {
    if (vk == VK_CAPSLOCK)
      locks ^= InputEvent::LockCaps;
    else if (vk == VK_NUMLOCK)
      locks ^= InputEvent::LockNum;
    else if (vk == VK_SCRLLOCK)
      scrollLock = !scrollLock;
  }
  if (scrollLock)
    locks |= InputEvent::LockScroll;

  // The characters: the input method's on a press, the key symbol's with
  // Ctrl (PM gives Ctrl+A as 'a', not as a control character), the press's
  // again on the release.
  std::vector<uint32_t> chars;
  if (press) {
    if ((k.state & ControlMask) == 0 && s->ic != nullptr) {
      char text[64];
      KeySym got = NoSymbol;
      Status status = 0;
      int n = Xutf8LookupString(s->ic, &k, text, sizeof text - 1, &got, &status);
      if ((status == XLookupChars || status == XLookupBoth) && n > 0) {
        std::string t(text, size_t(n));
        for (size_t i = 0; i < t.size();)
          chars.push_back(nextUtf8(t, i));
      } else if (status == XLookupKeySym && keysymToCodePoint(sym) != 0)
        chars.push_back(keysymToCodePoint(sym));
    } else {
      uint32_t c = keysymToCodePoint(sym);
      if (c != 0)
        chars.push_back(c);
    }
    // Control characters of the input method (Delete as 0x7F) are no text.
    std::erase_if(
        chars, [](uint32_t c) { return c == 0x7F || (c < 0x20 && c != 0x08 && c != 0x09 && c != 0x0D && c != 0x1B); });
    if (!virtualKeyHasCharacter(vk))
      chars.clear();
  }
  uint32_t cp = press ? (chars.empty() ? 0 : chars.front()) : pressedCodePoint[code];

  InputEvent e;
  e.kind = InputEvent::Key;
  e.surface = s->id;
  e.virtualKey = vk;
  e.scanCode = scanCodeOf(code, base);
  e.codePoint = cp;
  e.locks = locks;
  if (!press)
    flags |= KC_KEYUP;
  if (repeat)
    flags |= KC_PREVDOWN;
  // Alt pressed and released with nothing between is the menu key of PM.
  if (!press && vk == VK_ALT && lastPressed == code && isLeftOrRightAlt(sym != NoSymbol ? sym : base))
    flags |= KC_LONEKEY;
  if (vk != 0)
    flags |= KC_VIRTUALKEY;
  if (e.scanCode != 0)
    flags |= KC_SCANCODE;
  if (cp != 0 && (flags & (KC_CTRL | KC_ALT)) == 0)
    flags |= KC_CHAR;
  e.keyFlags = flags;

  if (press) {
    lastPressed = code;
    keyDown[code] = true;
    pressedCodePoint[code] = cp;
    pressedVirtualKey[code] = vk;
  } else {
    keyDown[code] = false;
    pressedCodePoint[code] = 0;
    pressedVirtualKey[code] = 0;
  }

  // A run of repeats of one key becomes one event with a repeat count.
  if (repeat && !batch.empty()) {
    InputEvent& last = batch.back().event;
    if (last.kind == InputEvent::Key && batch.back().keycode == code && (last.keyFlags & KC_KEYUP) == 0 &&
        last.keyFlags == e.keyFlags && last.codePoint == e.codePoint && chars.size() <= 1 && last.repeat < 255) {
      last.repeat++;
      return;
    }
  }
  push(e, code);
  // Further characters of one key (a compose sequence that did not compose)
  // follow as characters of their own.
  for (size_t i = 1; i < chars.size(); i++) {
    InputEvent more;
    more.kind = InputEvent::Key;
    more.surface = s->id;
    more.codePoint = chars[i];
    more.keyFlags = KC_CHAR | (flags & KC_SHIFT);
    more.locks = locks;
    push(more);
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

}  // namespace os2::display
