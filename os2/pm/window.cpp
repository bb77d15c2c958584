// Window classes and windows: the table, creation and destruction, and the
// parent and owner trees. The default window procedure is in
// window-defproc.cpp, positions in window-position.cpp, and a window's words,
// text and presentation parameters in window-data.cpp.
//
// Index:
//   the table: find, allocation, geometry helpers
//   classes: WinRegisterClass, predefined classes
//   creation and destruction
//   relations: WinQueryWindow, WinSetParent, WinSetOwner, WinWindowFromID/Point
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pm.h"

namespace os2::pm {

// --- The table -------------------------------------------------------------------

Window* find(HWND hwnd)
{
  // Takes no lock itself: callers hold state().lock, which is not recursive, so locking here would
  // deadlock them. The pointer is good only while the lock is held, because another thread may
  // destroy the window afterwards.
  State& s = state();
  if (hwnd == HWND_DESKTOP)
    return &s.desktop;
  if (hwnd == HWND_OBJECT)
    return &s.object;
  // A handle carries the slot index in its low 16 bits and the slot's generation above them.
  // 0x00030007 is slot 7 in its third use; once the slot is used a fourth time the generations
  // differ and the old handle finds nothing.
  uint32_t index = hwnd & 0xFFFF;
  uint32_t gen = hwnd >> 16;
  if (index == 0 || index >= s.slots.size() || !s.slots[index] || s.generations[index] != gen)
    return nullptr;
  return s.slots[index].get();
}

bool isTopLevel(const Window* w)
{
  return w != nullptr && w->parent == HWND_DESKTOP;
}

// Climbs until the parent is the desktop. A window below HWND_OBJECT, or one whose chain breaks,
// has no top-level window and gives null, which callers must expect.
Window* topLevelOf(Window* w)
{
  while (w != nullptr && w->parent != HWND_DESKTOP) {
    if (w->parent == 0 || w->parent == HWND_OBJECT)
      return nullptr;
    w = find(w->parent);
  }
  return w;
}

// Stops before adding the top-level window's own position, so the result is relative to that
// window and not to the screen. A control at (10, 20) in a child at (4, 4) gives (14, 24), and a
// top-level window gives (0, 0).
POINTL originInTop(const Window* w)
{
  POINTL p{0, 0};
  while (w != nullptr && w->parent != HWND_DESKTOP && w->parent != 0 && w->parent != HWND_OBJECT) {
    p.x += w->x;
    p.y += w->y;
    w = find(w->parent);
  }
  return p;
}

// Turns a rectangle in window coordinates, y upwards, into one in the top-level window's surface,
// y downwards. In a top-level window 400 high, a child at y 50 with a height of 100 covers device
// rows 400 - 150 = 250 up to 400 - 50 = 350. An inverted rectangle comes out with width or height
// 0.
cairo_rectangle_int_t toDevice(const Window* w, const RECTL& r)
{
  Window* top = topLevelOf(const_cast<Window*>(w));
  LONG height = top != nullptr ? top->cy : w->cy;
  POINTL o = originInTop(w);
  // Far coordinates are cut to a range no window reaches, so that the sums
  // cannot overflow and what lies inside the window is unchanged.
  static constexpr int64_t Far = int64_t(1) << 29;
  auto cut = [](int64_t v) { return std::clamp<int64_t>(v, -Far, Far); };
  const int64_t x0 = cut(int64_t(o.x) + r.xLeft), x1 = cut(int64_t(o.x) + r.xRight);
  const int64_t y0 = cut(int64_t(height) - (int64_t(o.y) + r.yTop)),
                y1 = cut(int64_t(height) - (int64_t(o.y) + r.yBottom));
  return cairo_rectangle_int_t{int(x0), int(y0), int(std::max<int64_t>(0, x1 - x0)),
                               int(std::max<int64_t>(0, y1 - y0))};
}

// The inverse of toDevice for rectangles that were not cut. For the child at y 50 in a window 400
// high, device y 250 with height 100 gives yTop 400 - 250 - 50 = 100 and yBottom 0.
RECTL fromDevice(const Window* w, const cairo_rectangle_int_t& d)
{
  Window* top = topLevelOf(const_cast<Window*>(w));
  LONG height = top != nullptr ? top->cy : w->cy;
  POINTL o = originInTop(w);
  RECTL r;
  r.xLeft = d.x - o.x;
  r.xRight = r.xLeft + d.width;
  r.yTop = height - d.y - o.y;
  r.yBottom = r.yTop - d.height;
  return r;
}

// A window counts as visible only when it and all its ancestors up to the desktop have WS_VISIBLE
// and none of them is minimized. Below HWND_OBJECT nothing is visible, whatever the style says.
bool isVisible(const Window* w)
{
  while (w != nullptr) {
    if ((w->style & WS_VISIBLE) == 0 || (w->state & SWP_MINIMIZE) != 0)
      return false;
    if (w->parent == HWND_DESKTOP)
      return true;
    if (w->parent == 0 || w->parent == HWND_OBJECT)
      return false;
    w = find(w->parent);
  }
  return false;
}

// Starts from the window's full rectangle in device coordinates and cuts it down by each ancestor,
// by covering siblings at every level and, on request, by the window's own children. A window that
// is not visible gives an empty region.
Region visibleRegion(const Window* w, bool clipChildren)
{
  Region r;
  if (!isVisible(w) || topLevelOf(const_cast<Window*>(w)) == nullptr)
    return r;
  r.unite(toDevice(w, RECTL{0, 0, w->cx, w->cy}));
  const Window* a = w;
  // Ends at the top-level window, so other top-level windows are never subtracted: each has a
  // surface of its own on the display.
  while (a->parent != HWND_DESKTOP) {
    const Window* p = find(a->parent);
    r.intersect(toDevice(p, RECTL{0, 0, p->cx, p->cy}));
    if ((a->style & WS_CLIPSIBLINGS) != 0) {
      // Siblings above it in the z-order cover it.
      for (HWND h : p->children) {
        // The child list runs from top to bottom, so the siblings after this window lie beneath it
        // and do not cover it.
        if (h == a->hwnd)
          break;
        const Window* s = find(h);
        if (s != nullptr && (s->style & WS_VISIBLE) != 0)
          r.subtract(toDevice(s, RECTL{0, 0, s->cx, s->cy}));
      }
    }
    a = p;
  }
  if (clipChildren) {
    for (HWND h : w->children) {
      const Window* c = find(h);
      if (c != nullptr && (c->style & WS_VISIBLE) != 0)
        r.subtract(toDevice(c, RECTL{0, 0, c->cx, c->cy}));
    }
  }
  return r;
}

// Removes only the entry in the parent's list and leaves w->parent as it was. WinSetParent depends
// on that when it asks afterwards whether the window was top-level.
void unlinkFromParent(Window* w)
{
  Window* p = find(w->parent);
  if (p != nullptr)
    std::erase(p->children, w->hwnd);
}

// The front of the list is the top of the z-order. With children A, B, C, inserting behind B gives
// A, B, W, C. If the window to insert behind is not a child of this parent, the new one goes on
// top. The window must not be in the list already.
void linkToParent(Window* w, Window* p, HWND behind)
{
  w->parent = p->hwnd;
  auto& c = p->children;
  if (behind == HWND_BOTTOM)
    c.push_back(w->hwnd);
  else if (behind == HWND_TOP || behind == 0)
    c.insert(c.begin(), w->hwnd);
  else {
    auto it = std::find(c.begin(), c.end(), behind);
    c.insert(it == c.end() ? c.begin() : it + 1, w->hwnd);
  }
}

namespace {

// Top-level windows are surfaces of the display.
void attachToDisplay(Window* w)
{
  State& s = state();
  // An existing buffer means the window was attached before, so a second call does nothing.
  if (!isTopLevel(w) || !s.display || w->buffer)
    return;
  // The buffer stays even when the display refuses the surface. That is why other code tests
  // onDisplay as well as the buffer before it talks to the display.
  w->buffer = std::make_unique<BackBuffer>();
  LONG screenY = s.desktop.cy - (w->y + w->cy);
  if (!s.display->createSurface(w->hwnd, w->x, screenY, std::max<LONG>(w->cx, 1), std::max<LONG>(w->cy, 1)))
    std::fprintf(stderr, "os2 pm: the display refuses a surface for window 0x%X\n", unsigned(w->hwnd));
  else {
    w->buffer->onDisplay = true;
    // The whole buffer goes to the new surface, even where nothing paints.
    w->buffer->dirty.unite(cairo_rectangle_int_t{0, 0, int(w->cx), int(w->cy)});
    // An owned top-level window that is not a frame (a tool tip, a drop-down
    // list) belongs to its owner: the window manager must neither decorate
    // nor place it, and it never takes the keyboard focus.
    if (w->owner != 0 && (w->cls->style & CS_FRAME) == 0)
      s.display->setSurfaceKind(w->hwnd, display::Display::PopupSurface);
  }
  if (!w->text.empty())
    s.display->setTitle(w->hwnd, w->text);
}

void detachFromDisplay(Window* w)
{
  State& s = state();
  if (!w->buffer)
    return;
  if (w->buffer->onDisplay && s.display)
    s.display->destroySurface(w->hwnd);
  w->buffer.reset();
}

const WindowClass* findClass(PCSZ name)
{
  State& s = state();
  uintptr_t atom = uintptr_t(name);
  // A predefined class is named by a number cast to a pointer, with 0xFFFF0000 above its low 16
  // bits. It must be recognised before the lookup by name, which would read it as a string.
  if ((atom & ~uintptr_t(0xFFFF)) == 0xFFFF0000u) {
    auto it = s.predefined.find(atom);
    return it != s.predefined.end() ? it->second.get() : nullptr;
  }
  auto it = s.classes.find(name);
  return it != s.classes.end() ? it->second.get() : nullptr;
}

bool isPredefinedName(PCSZ name)
{
  return (uintptr_t(name) & ~uintptr_t(0xFFFF)) == 0xFFFF0000u;
}

// Hands out a fresh window with its handle set and nothing else filled in, or null when the slots
// are used up. The index must fit in 16 bits, so at most 65535 windows exist at once. The caller
// holds the lock.
[[nodiscard]] Window* allocate()
{
  State& s = state();
  if (s.slots.empty()) {
    s.slots.emplace_back();  // index 0 is never a window
    s.generations.push_back(0);
  }
  uint32_t index;
  if (!s.freeSlots.empty()) {
    index = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    if (s.slots.size() > 0xFFFF)
      return nullptr;
    index = uint32_t(s.slots.size());
    s.slots.emplace_back();
    s.generations.push_back(0);
  }
  // Raised before the handle is built, so the first use of slot 1 gives 0x00010001 and no handle
  // has an upper half of zero.
  s.generations[index]++;
  s.slots[index] = std::make_unique<Window>();
  Window* w = s.slots[index].get();
  w->hwnd = (uint32_t(s.generations[index]) << 16) | index;
  return w;
}

// Deletes the Window, so the pointer is dead on return. The caller must first take the window out
// of its parent's list and off the display.
void release(Window* w)
{
  State& s = state();
  uint32_t index = w->hwnd & 0xFFFF;
  s.slots[index].reset();
  // A slot whose generation is used up is retired, so a handle never returns.
  if (s.generations[index] != 0xFFFF)
    s.freeSlots.push_back(index);
}

// The block is a run of records, each an id, a byte count and that many bytes of value. The walk
// ends at the first record whose header or value does not fit in pp->cb. When an id comes twice
// the later value replaces the earlier one.
void applyPresParams(Window* w, const PRESPARAMS* pp)
{
  if (pp == nullptr)
    return;
  const BYTE* p = reinterpret_cast<const BYTE*>(pp->aparam);
  const BYTE* end = p + pp->cb;
  while (p + 2 * sizeof(ULONG) <= end) {
    ULONG id, cb;
    // Copied rather than read through a pointer, because a value of, say, 5 bytes leaves the next
    // header unaligned.
    std::memcpy(&id, p, sizeof id);
    std::memcpy(&cb, p + sizeof(ULONG), sizeof cb);
    const BYTE* value = p + 2 * sizeof(ULONG);
    if (value + cb > end)
      break;
    w->presParams[id].assign(value, value + cb);
    p = value + cb;
  }
}

}  // namespace

// Registering an atom again frees the earlier record, so it must not happen while windows of that
// class still point at it.
void registerPredefinedClass(uintptr_t atom, const char* name, PFNWP proc, ULONG style, ULONG cbWindowData)
{
  State& s = state();
  auto c = std::make_unique<WindowClass>();
  c->name = name;
  c->atom = atom;
  c->proc = proc;
  c->style = style;
  c->cbWindowData = cbWindowData;
  s.predefined[atom] = std::move(c);
}

// Collects only the roots, since WinDestroyWindow takes the descendants along. The handles are
// gathered under the lock and destroyed without it, because WinDestroyWindow locks for itself. It
// must run on the thread that owns the queue, as WinDestroyWindow refuses windows of another
// queue.
void destroyWindowsOf(Queue* q)
{
  std::vector<HWND> mine;
  {
    std::lock_guard<std::mutex> g(state().lock);
    for (auto& slot : state().slots)
      if (slot && slot->queue == q &&
          (slot->parent == HWND_DESKTOP || slot->parent == HWND_OBJECT || slot->parent == 0))
        mine.push_back(slot->hwnd);
  }
  for (HWND h : mine)
    (void)WinDestroyWindow(h);
}

}  // namespace os2::pm

using namespace os2::pm;

// --- Classes -----------------------------------------------------------------------

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
  State& s = state();
  // The test for a predefined name has to come before the first character is read, since such a
  // name is a number and not an address.
  if (hab == 0 || pszClassName == nullptr || isPredefinedName(pszClassName) || *pszClassName == '\0' ||
      cbWindowData > 0xFFFF) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(s.lock);
  auto c = std::make_unique<WindowClass>();
  c->name = pszClassName;
  c->proc = pfnWndProc;
  c->style = flStyle;
  c->cbWindowData = cbWindowData;
  // After an update, existing windows see the new style through their class pointer, but keep the
  // procedure and the window words they got at creation.
  auto it = s.classes.find(c->name);
  if (it != s.classes.end()) {
    // Windows of the class keep pointing at its record: update it in place.
    *it->second = *c;
    return TRUE;
  }
  s.classes[c->name] = std::move(c);
  return TRUE;
}

BOOL WinQueryClassInfo(HAB, PCSZ pszClassName, PCLASSINFO pClassInfo)
{
  std::lock_guard<std::mutex> g(state().lock);
  const WindowClass* c = pszClassName != nullptr ? findClass(pszClassName) : nullptr;
  if (c == nullptr || pClassInfo == nullptr) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  pClassInfo->flClassStyle = c->style;
  pClassInfo->pfnWindowProc = c->proc;
  pClassInfo->cbWindowData = c->cbWindowData;
  return TRUE;
}

// --- Creation and destruction --------------------------------------------------

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams)
{
  // Builds and links the window under the lock, then sends its first messages without it, in the
  // order WM_CREATE, WM_SIZE, WM_MOVE and last the show. Each handler may call back into this file
  // or destroy the window.
  State& s = state();
  HWND hwnd;
  CREATESTRUCT cs{};
  {
    std::lock_guard<std::mutex> g(s.lock);
    Queue* q = thread().queue;
    if (q == nullptr) {
      setError(PMERR_NO_MSG_QUEUE);
      return NULLHANDLE;
    }
    Window* parent = find(hwndParent);
    // A window being destroyed takes no new children, as its child list may already have been
    // copied for destruction.
    if (parent == nullptr || (parent != &s.desktop && parent != &s.object && parent->destroying)) {
      setError(PMERR_INVALID_HWND);
      return NULLHANDLE;
    }
    const WindowClass* c = pszClass != nullptr ? findClass(pszClass) : nullptr;
    if (c == nullptr) {
      setError(PMERR_INVALID_STRING_PARM);
      return NULLHANDLE;
    }
    Window* owner = hwndOwner != 0 && hwndOwner != HWND_DESKTOP ? find(hwndOwner) : nullptr;
    if (hwndOwner != 0 && hwndOwner != HWND_DESKTOP && owner == nullptr) {
      setError(PMERR_INVALID_HWND);
      return NULLHANDLE;
    }
    Window* w = allocate();
    if (w == nullptr) {
      setError(PMERR_PARAMETER_OUT_OF_RANGE);
      return NULLHANDLE;
    }
    w->cls = c;
    // The procedure is copied into the window, so WinSubclassWindow changes this one window and
    // not its class.
    w->proc = c->proc;
    w->words.assign(c->cbWindowData, 0);
    w->owner = owner != nullptr ? owner->hwnd : 0;
    w->x = x;
    w->y = y;
    w->cx = std::max<LONG>(cx, 0);
    w->cy = std::max<LONG>(cy, 0);
    // The class's clipping and painting styles share the window style's bits.
    w->style =
        (flStyle | (c->style & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT))) &
        ~WS_VISIBLE;
    // Ids are kept in 16 bits, so 0x10005 is stored as 5. WinWindowFromID cuts its argument the
    // same way.
    w->id = USHORT(id);
    w->text = pszName != nullptr ? pszName : "";
    w->queue = q;
    // Linking comes before attachToDisplay, which reads the parent to see whether the window is
    // top-level. The text must be set by then too, as it becomes the title.
    linkToParent(w, parent, hwndInsertBehind);
    applyPresParams(w, static_cast<const PRESPARAMS*>(pPresParams));
    attachToDisplay(w);
    hwnd = w->hwnd;
    // Carries the caller's arguments as given, so a negative size that was stored as 0 still shows
    // here as it was passed.
    cs = CREATESTRUCT{pPresParams,
                      pCtlData,
                      id,
                      hwndInsertBehind,
                      hwndOwner,
                      cy,
                      cx,
                      y,
                      x,
                      flStyle,
                      const_cast<PSZ>(pszName),
                      isPredefinedName(pszClass) ? nullptr : const_cast<PSZ>(pszClass),
                      hwndParent};
  }
  // A non-zero answer to WM_CREATE refuses the window.
  if (callProc(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs)) != 0) {
    (void)WinDestroyWindow(hwnd);
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  bool moveNotify;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return NULLHANDLE;
    moveNotify = (w->cls->style & CS_MOVENOTIFY) != 0;
  }
  if (cx != 0 || cy != 0)
    (void)callProc(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(cx, cy));
  if (moveNotify)
    (void)callProc(hwnd, WM_MOVE, 0, 0);
  // WS_VISIBLE was held back from the stored style, so the window appears only now, after it has
  // been created and sized.
  if ((flStyle & WS_VISIBLE) != 0)
    (void)WinShowWindow(hwnd, TRUE);
  // A handler may have destroyed the window on the way, and then no handle is returned.
  return WinIsWindow(0, hwnd) ? hwnd : NULLHANDLE;
}

namespace {

// Climbs from h to the desktop or object window looking for root. A window counts as part of its
// own subtree.
bool inSubtree(HWND h, HWND root)
{
  while (h != 0 && h != HWND_DESKTOP && h != HWND_OBJECT) {
    if (h == root)
      return true;
    Window* w = find(h);
    h = w != nullptr ? w->parent : 0;
  }
  return false;
}

}  // namespace

// First marks the window and releases capture and focus, then sends WM_DESTROY, then destroys the
// children, and last frees the slot. The lock is dropped between the steps because each calls out,
// so the window is looked up again after each.
BOOL WinDestroyWindow(HWND hwnd)
{
  State& s = state();
  HWND newFocus = 0;
  bool moveFocus = false;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w == nullptr || w == &s.desktop || w == &s.object) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if (w->queue != thread().queue) {
      setError(PMERR_CALL_FROM_WRONG_THREAD);
      return FALSE;
    }
    // Lets a WM_DESTROY handler, or anything it calls, ask for the same destruction again without
    // starting it twice.
    if (w->destroying)
      return TRUE;
    w->destroying = true;
    if (s.capture != 0 && inSubtree(s.capture, hwnd)) {
      s.capture = 0;
      if (s.display)
        s.display->grabPointer(0, false);
    }
    if (s.focus != 0 && inSubtree(s.focus, hwnd)) {
      // The focus goes to the owner, else to the parent, when they live on.
      moveFocus = true;
      Window* o = find(w->owner);
      Window* p = find(w->parent);
      // An owner inside the subtree is about to go as well, so it can't take the focus. If neither
      // owner nor parent qualifies, newFocus stays 0.
      if (o != nullptr && o != &s.desktop && !o->destroying && !inSubtree(o->hwnd, hwnd))
        newFocus = o->hwnd;
      else if (p != nullptr && p != &s.desktop && p != &s.object && !p->destroying)
        newFocus = p->hwnd;
    }
    if (isVisible(w) && !isTopLevel(w)) {
      Window* p = find(w->parent);
      cairo_rectangle_int_t d = toDevice(w, RECTL{0, 0, w->cx, w->cy});
      // Cleared before the parent is invalidated, so that the repaint no longer counts this
      // window.
      w->style &= ~WS_VISIBLE;
      invalidate(p, &d, TRUE);
    }
    w->style &= ~WS_VISIBLE;
  }
  if (moveFocus)
    (void)WinSetFocus(HWND_DESKTOP, newFocus);
  // The window hears of its end while its children still exist.
  (void)callProc(hwnd, WM_DESTROY, 0, 0);
  // A copy, since each child takes itself out of the parent's list as it goes. It is made after
  // WM_DESTROY, so children the handler already destroyed are not in it.
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w != nullptr)
      children = w->children;
  }
  for (HWND c : children)
    (void)WinDestroyWindow(c);
  std::vector<QMSG> discarded;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return TRUE;
    discarded = purgeWindow(hwnd);
    // Windows owned by this one live on without an owner, so none keeps a handle that finds
    // nothing.
    for (auto& slot : s.slots)
      if (slot && slot->owner == hwnd)
        slot->owner = 0;
    if (s.active == hwnd)
      s.active = 0;
    // Checked again because focus may have come back to the window while the lock was free.
    if (s.focus == hwnd)
      s.focus = 0;
    // The order matters: detaching and unlinking still read the window, and release deletes it.
    detachFromDisplay(w);
    unlinkFromParent(w);
    release(w);
  }
  reportDiscardedMessages(discarded);
  return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr ? TRUE : FALSE;
}

// --- Relations ----------------------------------------------------------------------

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return NULLHANDLE;
  Window* p = find(w->parent);
  // Steps through the parent's list, which runs from top to bottom: +1 is the next window down, -1
  // the next one up. Past either end the answer is NULLHANDLE.
  auto sibling = [&](int step) -> HWND {
    if (p == nullptr)
      return NULLHANDLE;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), hwnd);
    if (it == c.end())
      return NULLHANDLE;
    if (step > 0)
      return it + 1 == c.end() ? NULLHANDLE : *(it + 1);
    return it == c.begin() ? NULLHANDLE : *(it - 1);
  };
  switch (cmd) {
  case QW_NEXT:
  case QW_NEXTTOP:
    return sibling(1);
  case QW_PREV:
  case QW_PREVTOP:
    return sibling(-1);
  case QW_TOP:
    return w->children.empty() ? NULLHANDLE : w->children.front();
  case QW_BOTTOM:
    return w->children.empty() ? NULLHANDLE : w->children.back();
  case QW_OWNER:
  case QW_FRAMEOWNER:
    return w->owner;
  case QW_PARENT:
    return w->parent;
  default:
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  Window* w = find(hwnd);
  Window* p = find(hwndNewParent);
  // The new parent may not be the window itself or lie below it, since that would close a loop and
  // the walks up the tree would never end.
  if (w == nullptr || p == nullptr || w == &s.desktop || w == &s.object || inSubtree(hwndNewParent, hwnd)) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (w->parent == hwndNewParent)
    return TRUE;
  // Done before unlinking, because toDevice needs the old parent chain to find the area being
  // left.
  if (fRedraw && isVisible(w) && !isTopLevel(w)) {
    cairo_rectangle_int_t d = toDevice(w, RECTL{0, 0, w->cx, w->cy});
    invalidate(find(w->parent), &d, TRUE);
  }
  unlinkFromParent(w);
  // w->parent still names the old parent here, so this asks whether the window was top-level. The
  // same test after linkToParent asks about the new place.
  if (isTopLevel(w))
    detachFromDisplay(w);
  linkToParent(w, p, HWND_TOP);
  if (isTopLevel(w)) {
    attachToDisplay(w);
    // The window may have been visible all along, so no later show would tell the display about
    // the new surface.
    if (isVisible(w) && s.display)
      s.display->showSurface(w->hwnd, true);
  }
  if (fRedraw && isVisible(w))
    invalidate(w, nullptr, TRUE);
  return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || w == &state().desktop) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (hwndNewOwner == 0 || hwndNewOwner == HWND_DESKTOP) {
    w->owner = 0;
    return TRUE;
  }
  if (find(hwndNewOwner) == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  w->owner = hwndNewOwner;
  return TRUE;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (find(hwnd) == nullptr)
    return FALSE;
  // Handled apart because inSubtree stops at the desktop before comparing it with the root. For
  // any other parent, a window counts as a child of itself.
  if (hwndParent == HWND_DESKTOP)
    return topLevelOf(find(hwnd)) != nullptr;
  return inSubtree(hwnd, hwndParent) ? TRUE : FALSE;
}

// Looks at direct children only, from the top of the z-order, so the topmost wins when several
// share an id.
HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
  LockedWindow locked(hwndParent);
  Window* p = locked.w;
  if (p == nullptr)
    return NULLHANDLE;
  for (HWND h : p->children) {
    Window* c = find(h);
    if (c != nullptr && c->id == USHORT(id))
      return h;
  }
  return NULLHANDLE;
}

namespace {

// Takes the point in w's own coordinates and goes through the children from the top, so the first
// hit is the one in front. Hidden and minimized children are passed over together with all they
// contain.
HWND childAt(Window* w, LONG x, LONG y, bool recurse)
{
  for (HWND h : w->children) {
    Window* c = find(h);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0 || (c->state & SWP_MINIMIZE) != 0)
      continue;
    // The right and upper edges are outside: a child at x 5 with a width of 10 takes 5 to 14.
    if (x >= c->x && x < c->x + c->cx && y >= c->y && y < c->y + c->cy) {
      if (!recurse)
        return h;
      // The point is shifted into the child's coordinates for the next level: 12 in the parent is
      // 7 in a child at x 5.
      HWND inner = childAt(c, x - c->x, y - c->y, true);
      return inner != 0 ? inner : h;
    }
  }
  return NULLHANDLE;
}

}  // namespace

namespace os2::pm {
// The deepest visible window under a point of the top-level window.
HWND windowAt(Window* top, LONG x, LONG y)
{
  // The point is relative to the lower left corner of the top-level window. One inside it that
  // hits no child belongs to the window itself.
  if (x < 0 || y < 0 || x >= top->cx || y >= top->cy)
    return NULLHANDLE;
  HWND inner = childAt(top, x, y, true);
  return inner != 0 ? inner : top->hwnd;
}
}  // namespace os2::pm

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || pptl == nullptr) {
    setError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  // The desktop skips the bounds test, so a point that hits no top-level window gives HWND_DESKTOP
  // even when it lies outside the screen.
  if (w != &state().desktop && (pptl->x < 0 || pptl->y < 0 || pptl->x >= w->cx || pptl->y >= w->cy))
    return NULLHANDLE;
  HWND h = childAt(w, pptl->x, pptl->y, fChildren != FALSE);
  if (h != 0)
    return h;
  return w == &state().desktop ? HWND_DESKTOP : hwnd;
}

HWND WinQueryDesktopWindow(HAB, HDC)
{
  return HWND_DESKTOP;
}

HWND WinQueryObjectWindow(HWND)
{
  return HWND_OBJECT;
}
