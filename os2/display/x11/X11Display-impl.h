// The X11 display's own state, shared by its files: X11Display.cpp (surfaces
// and presenting), X11Display-connection.cpp (opening the connection),
// X11Display-events.cpp, X11Display-keys.cpp (keyboard tables and key
// events), X11Display-clipboard.cpp (the selection protocol) and
// X11Display-image.cpp (the shared-memory picture of a surface) and
// X11Display-dnd.cpp (drag and drop with other programs).
//
// Every Xlib call is made under one lock, because the layer presents the
// windows of each thread from that thread. Events are handed to the sink
// after the lock is released: the sink may call back into the display.
//
// The display's descriptor is an epoll set over the X connection and an
// eventfd of ours. Xlib reads events into its own queue whenever it waits
// for a reply or flushes, where no poll of the connection would see them;
// each call that may have done so raises the eventfd.
//
// Index:
//   1. State
#ifndef OS2_DISPLAY_X11_X11DISPLAY_IMPL_H
#define OS2_DISPLAY_X11_X11DISPLAY_IMPL_H

#include "os2/win.h"

#include "X11Display.h"

// Xlib's event numbers are macros that would replace these names.
namespace os2::display::x11 {
inline constexpr InputEvent::Kind focusInEvent = InputEvent::FocusIn;
inline constexpr InputEvent::Kind focusOutEvent = InputEvent::FocusOut;
}  // namespace os2::display::x11

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <time.h>
#include <unistd.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../cp/handles.h"

namespace os2::display {

namespace x11 {

// Bytes of clipboard text beyond which a transfer goes in increments, and the
// most a transfer from another program may bring.
inline constexpr size_t clipboardChunk = 256 * 1024;
inline constexpr size_t clipboardLimit = size_t(64) * 1024 * 1024;
inline constexpr int selectionTimeoutMs = 2000;
inline constexpr int incrementalTimeoutMs = 10000;

inline int64_t nowMs()
{
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Keys (X11Display-keys.cpp).
// The character of a key symbol, 0 for none.
uint32_t keysymToCodePoint(KeySym k);
// PM's virtual key of a key symbol, 0 for none.
unsigned virtualKeyOf(KeySym k);
bool virtualKeyHasCharacter(unsigned vk);
// PM's scan code of an X key code.
unsigned scanCodeOf(unsigned keycode, KeySym base);
bool isLeftOrRightAlt(KeySym k);

// X's default error handler ends the process; ours records the error for
// the call that waits for it (X11Display-connection.cpp).
extern int lastXError;
int recordXError(::Display*, XErrorEvent* e);

bool littleEndianHost();

// The answer to a selection request, a refusal until its property is set.
inline XEvent selectionReply(::Display* d, const XSelectionRequestEvent& r)
{
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = d;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.property = None;
  reply.xselection.time = r.time;
  return reply;
}

// Latin-1 for old clients and titles: other characters become '?'
// (X11Display-clipboard.cpp).
std::string utf8ToLatin1(const std::string& s);
std::string latin1ToUtf8(const std::string& s);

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

  [[nodiscard]] bool create(::Display* d, Visual* visual, bool shm, int w, int h);
  void release();
  uint32_t* row(int y) const
  {
    return reinterpret_cast<uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
  }

  void put(::Window window, GC gc, int x, int y, int w, int h) const;
  // Keeps the picture of the overlapping part across a change of size.
  [[nodiscard]] bool resize(Visual* visual, bool shm, int w, int h);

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
  bool iconic = false;      // minimized, as the window manager's WM_STATE has it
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

}  // namespace x11

// The display's files are its own: their helpers need no prefix.
using namespace x11;

struct X11Display::Impl {
  // --- 1. State ----------------------------------------------------------------------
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
  bool imOpened = false;  // opened (or tried) with the first key, see openInputMethod
  int (*previousHandler)(::Display*, XErrorEvent*) = nullptr;
  os2::UniqueFd wake, poller;
  mutable std::mutex lock;

  struct {
    Atom wmProtocols, wmDeleteWindow, netWmPing, netWmName, netWmIconName, utf8String, motifHints, netWmPid,
        netWmWindowType, netWmTypeNormal, netWmMoveResize, netSupported, netActiveWindow, clipboard, targets, timestamp,
        text, incr, transfer, scrollLock, netWmIcon, wmState;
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

  // Drag and drop with other programs (X11Display-dnd.cpp).
  struct {
    Atom aware, enter, position, status, leave, drop, finished, selection, typeList, actionCopy, actionMove, actionLink,
        actionAsk, uriList, textPlain, deleteTarget, nullType, data;
  } dnd{};
  struct DndSource {
    bool active = false;
    ::Window target = 0;  // the other program's window under the pointer
    int version = 5;
    bool accepted = false, statusPending = false, finished = false, finishedOk = false;
    std::string uris, plain;  // what the selection serves
  } dndSource;
  struct DndTarget {
    ::Window source = 0, window = 0;  // the other program's and ours
    int version = 5;
    bool hasUris = false, requested = false, haveData = false, delivered = false, dropPending = false, dropped = false;
    int x = 0, y = 0;  // root coordinates of the last position
    Time time = CurrentTime;
    Atom action = 0;
    std::vector<std::string> paths;
  } dndTarget;
  [[nodiscard]] bool initDnd();
  void makeDndAware(::Window w);
  bool dndClientMessage(const XClientMessageEvent& c);
  bool dndServe(const XSelectionRequestEvent& r);
  void dndSelectionNotify(const XSelectionEvent& s);

  ~Impl();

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

  Time timeNow() const { return lastTime; }

  void push(const InputEvent& e, unsigned keycode = 0) { batch.push_back(PendingEvent{e, keycode}); }

  // Surfaces (X11Display.cpp).
  bool windowManagerSupports(Atom what);
  // Asks the window manager to activate the window, or sets the keyboard
  // focus where there is none.
  void requestFocus(Surface& s);
  // Events (X11Display-events.cpp), keys (X11Display-keys.cpp).
  void handle(XEvent& ev);
  void onButton(const XButtonEvent& b, bool press);
  void onConfigure(const XConfigureEvent& c);
  void readModifierMasks();
  // Opens the input method and gives every surface its context, once: it
  // costs a start 2 ms, and only keys need it.
  void openInputMethod();
  void createInputContext(Surface& s);
  void onKey(XKeyEvent& k, bool press);
  // Clipboard (X11Display-clipboard.cpp).
  void serveSelection(const XSelectionRequestEvent& r);
  void continueIncrement(const XPropertyEvent& p);
  // A change of a surface's WM_STATE: the window manager minimized or
  // restored it. False for any other property.
  bool onStateChange(const XPropertyEvent& p);
  bool sendProperty(::Window requestor, Atom property, Atom type, const std::string& data);
  bool readSelection(Atom target, std::string& out, bool& answered);
  bool readProperty(Atom property, std::string& out, bool& incr);
};

}  // namespace os2::display

#endif
