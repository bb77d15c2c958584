// The window layer's shared state: the window table, the queues, and the
// helpers that the modules of os2/pm and os2/gpi share.
//
// One process-wide lock guards the window table, the queues and the focus
// state. No window procedure is ever called with it held.
//
// Index:
//   1. Regions
//   2. Queues
//   3. Windows
#ifndef OS2_PM_PM_H
#define OS2_PM_PM_H

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../cp/handles.h"
#include "../display/display.h"
#include "os2/gpi.h"
#include "os2/win.h"

namespace os2::pm {

// --- 1. Regions ----------------------------------------------------------------------

// Owner of a cairo region (integer rectangles, device coordinates of a
// top-level window's back buffer, rows top-down).
class Region
{
public:
  Region() : r(cairo_region_create()) {}
  explicit Region(const cairo_rectangle_int_t& rect) : r(cairo_region_create_rectangle(&rect)) {}
  Region(const Region& o) : r(cairo_region_copy(o.r)) {}
  Region& operator=(const Region& o)
  {
    if (this != &o) {
      cairo_region_destroy(r);
      r = cairo_region_copy(o.r);
    }
    return *this;
  }
  ~Region() { cairo_region_destroy(r); }

  cairo_region_t* get() const { return r; }
  bool empty() const { return cairo_region_is_empty(r); }
  void clear()
  {
    cairo_region_destroy(r);
    r = cairo_region_create();
  }
  void unite(const Region& o) { (void)cairo_region_union(r, o.r); }
  void unite(const cairo_rectangle_int_t& rect) { (void)cairo_region_union_rectangle(r, &rect); }
  void intersect(const Region& o) { (void)cairo_region_intersect(r, o.r); }
  void intersect(const cairo_rectangle_int_t& rect) { (void)cairo_region_intersect_rectangle(r, &rect); }
  void subtract(const Region& o) { (void)cairo_region_subtract(r, o.r); }
  void subtract(const cairo_rectangle_int_t& rect) { (void)cairo_region_subtract_rectangle(r, &rect); }
  void translate(int dx, int dy) { cairo_region_translate(r, dx, dy); }
  cairo_rectangle_int_t extents() const
  {
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r, &e);
    return e;
  }
  int count() const { return cairo_region_num_rectangles(r); }
  cairo_rectangle_int_t rect(int i) const
  {
    cairo_rectangle_int_t e;
    cairo_region_get_rectangle(r, i, &e);
    return e;
  }

private:
  cairo_region_t* r;
};

// --- 2. Queues -----------------------------------------------------------------------

struct Queue;

// What a thread waits on: an eventfd that anyone may write to wake it.
struct Waiter {
  UniqueFd fd;
  void wake() const;
  void drain() const;
};

// A message sent to a window of another thread, and its answer.
struct SentMessage {
  HWND hwnd = 0;
  ULONG msg = 0;
  MPARAM mp1 = 0, mp2 = 0;
  MRESULT result = 0;
  bool done = false;
  std::shared_ptr<Waiter> sender;
};

struct Timer {
  HWND hwnd = 0;
  ULONG id = 0;
  ULONG interval = 0;
  uint64_t deadline = 0;  // milliseconds of the monotonic clock
};

struct Queue {
  HMQ hmq = 0;
  HAB hab = 0;
  std::thread::id thread;
  std::shared_ptr<Waiter> waiter;
  size_t capacity = 0;  // bound of posted messages; input is not counted
  size_t postedCount = 0;
  std::deque<QMSG> posted;  // posted messages and input, in order
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool sleeping = false;      // set while the owner polls; a post then wakes it
  bool reportedFull = false;  // a full queue is logged once until it drains
  bool ownsDisplay = false;   // this thread polls the display
  // Some window of the queue may have something to paint. Cleared by a walk
  // that found none, so an idle queue does not walk its windows' tree for
  // every message it waits for.
  bool paintPending = true;
  int sendDepth = 0;  // nesting of messages being handled for senders
  ULONG lastTime = 0;
  POINTL lastPos{0, 0};
};

// --- 3. Windows ----------------------------------------------------------------------

struct WindowClass {
  std::string name;    // empty for a predefined class known by its number
  uintptr_t atom = 0;  // 0xFFFF00xx for predefined classes
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWindowData = 0;
};

// A top-level window's back buffer and the parts of it not yet presented.
struct BackBuffer {
  cairo_surface_t* surface = nullptr;
  Region dirty;
  bool onDisplay = false;
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer()
  {
    if (surface != nullptr)
      cairo_surface_destroy(surface);
  }
};

struct Window {
  HWND hwnd = 0;
  const WindowClass* cls = nullptr;
  PFNWP proc = nullptr;
  std::vector<uint8_t> words;
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;  // front is the top of the z-order
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ULONG style = 0;
  USHORT id = 0;
  std::string text;
  Queue* queue = nullptr;
  bool destroying = false;
  ULONG state = 0;            // SWP_MINIMIZE or SWP_MAXIMIZE
  RECTL restore{0, 0, 0, 0};  // x, y, cx, cy before minimize or maximize
  HWND lastFocus = 0;         // top-level windows: focus to give back on activation
  Region invalid;             // device coordinates of the top-level window
  std::map<ULONG, std::vector<uint8_t>> presParams;
  std::unique_ptr<BackBuffer> buffer;  // top-level windows only
};

struct State {
  std::mutex lock;
  std::vector<std::unique_ptr<Window>> slots;  // index = low 16 bits of the handle
  std::vector<uint16_t> generations;
  std::vector<uint32_t> freeSlots;
  Window desktop;
  Window object;
  std::map<std::string, std::unique_ptr<WindowClass>> classes;  // by upper-case-free exact name
  std::map<uintptr_t, std::unique_ptr<WindowClass>> predefined;
  std::map<HMQ, Queue*> queues;
  ULONG nextQueue = 1;
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  POINTL pointer{0, 0};        // screen coordinates, bottom-up
  uint8_t keyState[256] = {};  // 0x80 down, 0x01 toggled
  std::unique_ptr<display::Display> display;
  std::vector<LONG> sysValues;
  void (*discardHook)(const QMSG*) = nullptr;
  HWND pointerTop = 0;  // the top-level window the pointer was last over
  HWND keyGrab = 0;     // while a menu is up, its keys go there, not to the focus
};

State& state();

// Per-thread part: the thread's queue, its error, and its waiter.
struct ThreadState {
  HAB hab = 0;
  Queue* queue = nullptr;
  ERRORID lastError = 0;
  std::shared_ptr<Waiter> waiter;
};
ThreadState& thread();

void setError(ULONG code, ULONG severity = SEVERITY_ERROR);
uint64_t nowMillis();

// Wakes the queue's thread if it sleeps in WinGetMsg (lock held). A sender
// waits on the same descriptor while it is not asleep there, so a sent
// message wakes it always.
enum class Wake { IfSleeping, Always };
void wakeQueue(Queue* q, Wake when = Wake::IfSleeping);
// Posts a message as WinPostMsg does, bounded by the queue's size (lock held).
[[nodiscard]] bool postMessage(Queue* q, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Lookups; the lock must be held. Desktop and object windows are included.
Window* find(HWND hwnd);
Window* topLevelOf(Window* w);
bool isTopLevel(const Window* w);
// Lower-left corner of the window in its top-level window, bottom-up; the
// top-level window itself is at (0, 0).
POINTL originInTop(const Window* w);
// Device rectangle (top-down rows of the back buffer) of a rectangle given in
// window coordinates.
cairo_rectangle_int_t toDevice(const Window* w, const RECTL& r);
RECTL fromDevice(const Window* w, const cairo_rectangle_int_t& r);
// The part of the back buffer the window may draw on.
Region visibleRegion(const Window* w, bool clipChildren);
bool isVisible(const Window* w);

// Holds the layer's lock and looks the window up, reporting a bad handle as PM
// does; the Win calls on a window start with one.
class LockedWindow
{
public:
  explicit LockedWindow(HWND hwnd) : g(state().lock), w(find(hwnd))
  {
    if (w == nullptr)
      setError(PMERR_INVALID_HWND);
  }
  std::lock_guard<std::mutex> g;
  Window* w;
};

// The z-order of a parent's children (lock held): behind is HWND_TOP,
// HWND_BOTTOM or the sibling to go behind.
void unlinkFromParent(Window* w);
void linkToParent(Window* w, Window* p, HWND behind);

// Calls the window procedure without the lock; 0 for a window that is gone.
MRESULT callProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Sends within the thread or to another one.
MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Painting, with the lock held.
void invalidate(Window* w, const cairo_rectangle_int_t* device, bool includeChildren);
// Tells w's queue that one of its windows may have something to paint
// (lock held); every change that makes an update region grow calls it.
void notePaintPending(Window* w);
Window* findPaintable(Queue* q);
void ensureBackBuffer(Window* top);
void markDirty(Window* top, const Region& region);
void flush(Queue* q);

// Queue housekeeping when a window goes away (lock held): drops its posted
// messages, releases its senders, and stops its timers.
[[nodiscard]] std::vector<QMSG> purgeWindow(HWND hwnd);
// Hands messages dropped undelivered to the hook; a call without the lock.
void reportDiscardedMessages(const std::vector<QMSG>& discarded);
// Queues input in order with posted messages (lock held).
void postInput(Queue* q, const QMSG& m);
// Destroys every window of the queue (a call without the lock).
void destroyWindowsOf(Queue* q);
// Built-in window classes, registered at WinInitialize.
void registerPredefinedClass(uintptr_t atom, const char* name, PFNWP proc, ULONG style, ULONG cbWindowData);
void registerBuiltInControls();

// Presentation parameters of the window or its nearest ancestor (lock held).
const std::vector<uint8_t>* presParamOf(const Window* w, ULONG id, bool inherit);
// A system value (lock held); 0 for an unknown index.
LONG sysValueOf(LONG index);
// Gives the display the double-click values; with adopt, takes its
// double-click time first (lock held).
void shareDoubleClick(bool adopt);
// A system colour as 0xRRGGBB, or -1 for an unknown index.
LONG sysColor(LONG index);

// The cursor as it shows over a top-level window's back buffer, at flush
// time (lock held): its device rectangle and clip; false when it shows
// nowhere in that window now.
struct CursorOverlay {
  cairo_rectangle_int_t rect{0, 0, 0, 0};
  ULONG fs = 0;
  Region clip;
};
bool cursorOverlay(const Window* top, CursorOverlay& out);
// Default processing (calls without the lock): WM_MOUSEMOVE asks the owner
// for the pointer with WM_CONTROLPOINTER and sets it; WM_TIMER of TID_CURSOR
// makes the cursor blink.
MRESULT defaultMouseMove(HWND hwnd);
void cursorBlink(HWND hwnd);

// Display.
display::Display* displayOf();
void deliverInput(const display::InputEvent& event);

}  // namespace os2::pm

#endif
