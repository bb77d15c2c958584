// Window classes and windows: the table, creation and destruction, window
// words, the parent and owner trees, positions, visibility, text and
// presentation parameters.
//
// Index:
//   the table: find, allocation, geometry helpers
//   classes: WinRegisterClass, predefined classes
//   creation and destruction
//   WinDefWindowProc, WinSubclassWindow
//   window words
//   relations: WinQueryWindow, WinSetParent, WinSetOwner, WinWindowFromID/Point
//   position: WinSetWindowPos and the calls built on it, WinMapWindowPoints
//   enable, text, presentation parameters
#include <cstdio>
#include <cstring>

#include "pm.h"

namespace os2::pm {

// --- The table -------------------------------------------------------------------

Window* find(HWND hwnd)
{
  State& s = state();
  if (hwnd == HWND_DESKTOP)
    return &s.desktop;
  if (hwnd == HWND_OBJECT)
    return &s.object;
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

Window* topLevelOf(Window* w)
{
  while (w != nullptr && w->parent != HWND_DESKTOP) {
    if (w->parent == 0 || w->parent == HWND_OBJECT)
      return nullptr;
    w = find(w->parent);
  }
  return w;
}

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

cairo_rectangle_int_t toDevice(const Window* w, const RECTL& r)
{
  Window* top = topLevelOf(const_cast<Window*>(w));
  LONG height = top != nullptr ? top->cy : w->cy;
  POINTL o = originInTop(w);
  cairo_rectangle_int_t d;
  d.x = o.x + r.xLeft;
  d.width = r.xRight - r.xLeft;
  d.y = height - (o.y + r.yTop);
  d.height = r.yTop - r.yBottom;
  if (d.width < 0)
    d.width = 0;
  if (d.height < 0)
    d.height = 0;
  return d;
}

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

Region visibleRegion(const Window* w, bool clipChildren)
{
  Region r;
  if (!isVisible(w) || topLevelOf(const_cast<Window*>(w)) == nullptr)
    return r;
  r.unite(toDevice(w, RECTL{0, 0, w->cx, w->cy}));
  const Window* a = w;
  while (a->parent != HWND_DESKTOP) {
    const Window* p = find(a->parent);
    r.intersect(toDevice(p, RECTL{0, 0, p->cx, p->cy}));
    if ((a->style & WS_CLIPSIBLINGS) != 0) {
      // Siblings above it in the z-order cover it.
      for (HWND h : p->children) {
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

namespace {

void unlinkFromParent(Window* w)
{
  Window* p = find(w->parent);
  if (p != nullptr)
    std::erase(p->children, w->hwnd);
}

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

// Top-level windows are surfaces of the display.
void attachToDisplay(Window* w)
{
  State& s = state();
  if (!isTopLevel(w) || !s.display || w->buffer)
    return;
  w->buffer = std::make_unique<BackBuffer>();
  LONG screenY = s.desktop.cy - (w->y + w->cy);
  if (!s.display->createSurface(w->hwnd, w->x, screenY, std::max<LONG>(w->cx, 1), std::max<LONG>(w->cy, 1)))
    std::fprintf(stderr, "os2 pm: the display refuses a surface for window 0x%X\n", unsigned(w->hwnd));
  else {
    w->buffer->onDisplay = true;
    // The whole buffer goes to the new surface, even where nothing paints.
    w->buffer->dirty.unite(cairo_rectangle_int_t{0, 0, int(w->cx), int(w->cy)});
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
  s.generations[index]++;
  s.slots[index] = std::make_unique<Window>();
  Window* w = s.slots[index].get();
  w->hwnd = (uint32_t(s.generations[index]) << 16) | index;
  return w;
}

void release(Window* w)
{
  State& s = state();
  uint32_t index = w->hwnd & 0xFFFF;
  s.slots[index].reset();
  // A slot whose generation is used up is retired, so a handle never returns.
  if (s.generations[index] != 0xFFFF)
    s.freeSlots.push_back(index);
}

void applyPresParams(Window* w, const PRESPARAMS* pp)
{
  if (pp == nullptr)
    return;
  const BYTE* p = reinterpret_cast<const BYTE*>(pp->aparam);
  const BYTE* end = p + pp->cb;
  while (p + 2 * sizeof(ULONG) <= end) {
    ULONG id, cb;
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
    w->id = USHORT(id);
    w->text = pszName != nullptr ? pszName : "";
    w->queue = q;
    linkToParent(w, parent, hwndInsertBehind);
    applyPresParams(w, static_cast<const PRESPARAMS*>(pPresParams));
    attachToDisplay(w);
    hwnd = w->hwnd;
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
  if ((flStyle & WS_VISIBLE) != 0)
    (void)WinShowWindow(hwnd, TRUE);
  return WinIsWindow(0, hwnd) ? hwnd : NULLHANDLE;
}

namespace {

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
      if (o != nullptr && o != &s.desktop && !o->destroying && !inSubtree(o->hwnd, hwnd))
        newFocus = o->hwnd;
      else if (p != nullptr && p != &s.desktop && p != &s.object && !p->destroying)
        newFocus = p->hwnd;
    }
    if (isVisible(w) && !isTopLevel(w)) {
      Window* p = find(w->parent);
      cairo_rectangle_int_t d = toDevice(w, RECTL{0, 0, w->cx, w->cy});
      w->style &= ~WS_VISIBLE;
      invalidate(p, &d, TRUE);
    }
    w->style &= ~WS_VISIBLE;
  }
  if (moveFocus)
    (void)WinSetFocus(HWND_DESKTOP, newFocus);
  // The window hears of its end while its children still exist.
  (void)callProc(hwnd, WM_DESTROY, 0, 0);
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
    for (auto& slot : s.slots)
      if (slot && slot->owner == hwnd)
        slot->owner = 0;
    if (s.active == hwnd)
      s.active = 0;
    if (s.focus == hwnd)
      s.focus = 0;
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

// --- Default processing ---------------------------------------------------------

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_PAINT: {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE)
      (void)WinEndPaint(hps);
    return 0;
  }
  case WM_WINDOWPOSCHANGED: {
    // PM reports size and move changes from here, so a window that answers
    // WM_WINDOWPOSCHANGED itself decides whether they are reported.
    const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
    if (swp == nullptr)
      return 0;
    const SWP& now = swp[0];
    const SWP& before = swp[1];
    if ((now.fl & SWP_SIZE) != 0 && (now.cx != before.cx || now.cy != before.cy))
      (void)WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(before.cx, before.cy), MPFROM2SHORT(now.cx, now.cy));
    bool moveNotify = false;
    {
      std::lock_guard<std::mutex> g(state().lock);
      Window* w = find(hwnd);
      moveNotify = w != nullptr && w->cls != nullptr && (w->cls->style & CS_MOVENOTIFY) != 0;
    }
    if (moveNotify && (now.fl & SWP_MOVE) != 0 && (now.x != before.x || now.y != before.y))
      (void)WinSendMsg(hwnd, WM_MOVE, 0, 0);
    return 0;
  }
  case WM_CLOSE: {
    // Closing a window that does not handle it ends the message loop.
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w != nullptr && w->queue != nullptr) {
      QMSG m{0, WM_QUIT, 0, 0, ULONG(nowMillis()), state().pointer, 0};
      w->queue->posted.push_back(m);
      w->queue->postedCount++;
      if (w->queue->sleeping) {
        w->queue->sleeping = false;
        w->queue->waiter->wake();
      }
    }
    return 0;
  }
  case WM_SETWINDOWPARAMS: {
    const WNDPARAMS* p = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (p == nullptr || (p->fsStatus & WPM_TEXT) == 0)
      return FALSE;
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    if (p->pszText == nullptr)
      w->text.clear();
    else if ((p->fsStatus & WPM_CCHTEXT) != 0)
      w->text.assign(p->pszText, strnlen(p->pszText, p->cchText));
    else
      w->text = p->pszText;
    if (w->buffer && w->buffer->onDisplay && state().display)
      state().display->setTitle(w->hwnd, w->text);
    return TRUE;
  }
  case WM_QUERYWINDOWPARAMS: {
    WNDPARAMS* p = static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (p == nullptr)
      return FALSE;
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    if ((p->fsStatus & WPM_CCHTEXT) != 0)
      p->cchText = ULONG(w->text.size());
    if ((p->fsStatus & WPM_TEXT) != 0 && p->pszText != nullptr && p->cchText > 0) {
      size_t n = std::min<size_t>(w->text.size(), p->cchText - 1);
      std::memcpy(p->pszText, w->text.data(), n);
      p->pszText[n] = '\0';
      p->cchText = ULONG(n);
    }
    return TRUE;
  }
  case WM_CONTROLPOINTER:
    return mp2;
  case WM_MOUSEMOVE:
    return defaultMouseMove(hwnd);
  case WM_TIMER:
    if (SHORT1FROMMP(mp1) == TID_CURSOR)
      cursorBlink(hwnd);
    return 0;
  case WM_HITTEST:
    return 0;
  default:
    (void)mp1;
    (void)mp2;
    return 0;
  }
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || w->queue == nullptr || pfnwp == nullptr) {
    setError(w == nullptr ? PMERR_INVALID_HWND : PMERR_PARAMETER_OUT_OF_RANGE);
    return nullptr;
  }
  PFNWP old = w->proc != nullptr ? w->proc : WinDefWindowProc;
  w->proc = pfnwp;
  return old;
}

// --- Window words ---------------------------------------------------------------

namespace {

template <typename T>
bool readWord(HWND hwnd, LONG index, T& out)
{
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return false;
  }
  if (index < 0 || size_t(index) + sizeof(T) > w->words.size()) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
  }
  std::memcpy(&out, w->words.data() + index, sizeof(T));
  return true;
}

template <typename T>
bool writeWord(HWND hwnd, LONG index, T value)
{
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return false;
  }
  if (index < 0 || size_t(index) + sizeof(T) > w->words.size()) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
  }
  std::memcpy(w->words.data() + index, &value, sizeof(T));
  return true;
}

}  // namespace

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (index == QWP_PFNWP) {
    Window* w = find(hwnd);
    return w != nullptr ? reinterpret_cast<PVOID>(w->proc) : nullptr;
  }
  uintptr_t v = 0;
  return readWord(hwnd, index, v) ? reinterpret_cast<PVOID>(v) : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (index == QWP_PFNWP) {
    Window* w = find(hwnd);
    if (w == nullptr || p == nullptr)
      return FALSE;
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  return writeWord(hwnd, index, reinterpret_cast<uintptr_t>(p)) ? TRUE : FALSE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return 0;
  }
  if (index == QWL_STYLE)
    return w->style;
  if (index == QWL_HMQ)
    return w->queue != nullptr ? w->queue->hmq : 0;
  ULONG v = 0;
  return readWord(hwnd, index, v) ? v : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (index == QWL_STYLE) {
    w->style = ul;
    return TRUE;
  }
  return writeWord(hwnd, index, ul) ? TRUE : FALSE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return 0;
  }
  if (index == QWS_ID)
    return w->id;
  USHORT v = 0;
  return readWord(hwnd, index, v) ? v : 0;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (index == QWS_ID) {
    w->id = us;
    return TRUE;
  }
  return writeWord(hwnd, index, us) ? TRUE : FALSE;
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (index == QWL_STYLE) {
    w->style = (w->style & ~flMask) | (flData & flMask);
    return TRUE;
  }
  ULONG v = 0;
  if (!readWord(hwnd, index, v))
    return FALSE;
  return writeWord(hwnd, index, (v & ~flMask) | (flData & flMask)) ? TRUE : FALSE;
}

// --- Relations ----------------------------------------------------------------------

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  Window* p = find(w->parent);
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
  if (w == nullptr || p == nullptr || w == &s.desktop || w == &s.object || inSubtree(hwndNewParent, hwnd)) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (w->parent == hwndNewParent)
    return TRUE;
  if (fRedraw && isVisible(w) && !isTopLevel(w)) {
    cairo_rectangle_int_t d = toDevice(w, RECTL{0, 0, w->cx, w->cy});
    invalidate(find(w->parent), &d, TRUE);
  }
  unlinkFromParent(w);
  if (isTopLevel(w))
    detachFromDisplay(w);
  linkToParent(w, p, HWND_TOP);
  if (isTopLevel(w)) {
    attachToDisplay(w);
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
  if (hwndParent == HWND_DESKTOP)
    return topLevelOf(find(hwnd)) != nullptr;
  return inSubtree(hwnd, hwndParent) ? TRUE : FALSE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* p = find(hwndParent);
  if (p == nullptr) {
    setError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  for (HWND h : p->children) {
    Window* c = find(h);
    if (c != nullptr && c->id == USHORT(id))
      return h;
  }
  return NULLHANDLE;
}

namespace {

HWND childAt(Window* w, LONG x, LONG y, bool recurse)
{
  for (HWND h : w->children) {
    Window* c = find(h);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0 || (c->state & SWP_MINIMIZE) != 0)
      continue;
    if (x >= c->x && x < c->x + c->cx && y >= c->y && y < c->y + c->cy) {
      if (!recurse)
        return h;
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

// --- Position ------------------------------------------------------------------------

namespace {

bool isFrameClass(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr && w->cls != nullptr && (w->cls->style & CS_FRAME) != 0;
}

void placeSurface(Window* w)
{
  State& s = state();
  if (!w->buffer || !w->buffer->onDisplay || !s.display)
    return;
  s.display->moveSurface(w->hwnd, w->x, s.desktop.cy - (w->y + w->cy));
}

}  // namespace

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
  State& s = state();
  SWP swp{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w == nullptr || w == &s.desktop || w == &s.object || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
  }
  // A frame hears of a change of state first, and may refuse it.
  if ((fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) != 0 && isFrameClass(hwnd) &&
      WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&swp), 0) != 0)
    swp.fl &= ~(SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
  fl = swp.fl;
  // The window may adjust a move or size before it happens.
  if ((fl & (SWP_MOVE | SWP_SIZE)) != 0 && (fl & SWP_NOADJUST) == 0)
    (void)WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0);
  SWP both[2];
  bool visibilityChanged = false;
  bool nowVisible = false;
  bool activate = false;
  {
    std::lock_guard<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    fl = swp.fl;
    both[1] = SWP{w->state | ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE), w->cy, w->cx, w->y, w->x, 0, hwnd, 0, 0};
    Window* p = find(w->parent);
    bool wasShown = isVisible(w);
    cairo_rectangle_int_t oldDevice = toDevice(w, RECTL{0, 0, w->cx, w->cy});
    LONG nx = w->x, ny = w->y, ncx = w->cx, ncy = w->cy;
    if (fl & SWP_MOVE) {
      nx = swp.x;
      ny = swp.y;
    }
    if (fl & SWP_SIZE) {
      ncx = std::max<LONG>(swp.cx, 0);
      ncy = std::max<LONG>(swp.cy, 0);
    }
    if ((fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) != 0 && w->state == 0)
      w->restore = RECTL{w->x, w->y, w->cx, w->cy};
    if (fl & SWP_MINIMIZE) {
      w->state = SWP_MINIMIZE;
      w->style = (w->style | WS_MINIMIZED) & ~WS_MAXIMIZED;
    } else if (fl & SWP_MAXIMIZE) {
      w->state = SWP_MAXIMIZE;
      w->style = (w->style | WS_MAXIMIZED) & ~WS_MINIMIZED;
      if (p != nullptr) {
        nx = 0;
        ny = 0;
        ncx = p->cx;
        ncy = p->cy;
        fl |= SWP_MOVE | SWP_SIZE;
      }
    } else if ((fl & SWP_RESTORE) != 0 && w->state != 0) {
      w->state = 0;
      w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
      nx = w->restore.xLeft;
      ny = w->restore.yBottom;
      ncx = w->restore.xRight;
      ncy = w->restore.yTop;
      fl |= SWP_MOVE | SWP_SIZE;
    }
    bool sized = ncx != w->cx || ncy != w->cy;
    bool moved = nx != w->x || ny != w->y;
    w->x = nx;
    w->y = ny;
    w->cx = ncx;
    w->cy = ncy;
    if ((fl & SWP_ZORDER) != 0 && p != nullptr && hwndInsertBehind != hwnd) {
      std::erase(p->children, hwnd);
      linkToParent(w, p, swp.hwndInsertBehind);
      if (isTopLevel(w) && w->buffer && w->buffer->onDisplay && s.display &&
          (swp.hwndInsertBehind == HWND_TOP || swp.hwndInsertBehind == 0))
        s.display->raiseSurface(hwnd);
    }
    if (fl & SWP_SHOW)
      w->style |= WS_VISIBLE;
    if (fl & SWP_HIDE)
      w->style &= ~WS_VISIBLE;
    nowVisible = isVisible(w);
    visibilityChanged = ((fl & (SWP_SHOW | SWP_HIDE)) != 0) && wasShown != nowVisible;
    if (isTopLevel(w)) {
      if (sized) {
        w->invalid.clear();
        if (w->buffer && w->buffer->surface != nullptr) {
          cairo_surface_destroy(w->buffer->surface);
          w->buffer->surface = nullptr;
        }
        if (w->buffer && w->buffer->onDisplay && s.display)
          s.display->resizeSurface(hwnd, std::max<LONG>(w->cx, 1), std::max<LONG>(w->cy, 1));
      }
      if (moved || sized)
        placeSurface(w);
      if (visibilityChanged && w->buffer && w->buffer->onDisplay && s.display)
        s.display->showSurface(hwnd, nowVisible);
      if (nowVisible && (sized || visibilityChanged) && (fl & SWP_NOREDRAW) == 0)
        invalidate(w, nullptr, TRUE);
    } else if ((fl & SWP_NOREDRAW) == 0 && (moved || sized || visibilityChanged || (fl & SWP_ZORDER) != 0)) {
      // The parent repaints what the window left and what it now covers;
      // its children, the window among them, repaint their parts of it.
      if (wasShown)
        invalidate(p, &oldDevice, TRUE);
      if (nowVisible) {
        cairo_rectangle_int_t d = toDevice(w, RECTL{0, 0, w->cx, w->cy});
        invalidate(p, &d, TRUE);
      }
    }
    activate = (fl & SWP_ACTIVATE) != 0 && nowVisible;
    both[0] = SWP{fl, w->cy, w->cx, w->y, w->x, swp.hwndInsertBehind, hwnd, 0, 0};
  }
  if (visibilityChanged)
    (void)WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(nowVisible ? TRUE : FALSE), 0);
  (void)WinSendMsg(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(both), 0);
  if (activate)
    (void)WinSetActiveWindow(HWND_DESKTOP, hwnd);
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
  return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || pswp == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  ULONG fl = w->state | ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE);
  *pswp = SWP{fl, w->cy, w->cx, w->y, w->x, HWND_TOP, hwnd, 0, 0};
  if (w == &state().desktop)
    pswp->x = pswp->y = 0;
  return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || prclDest == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  *prclDest = RECTL{0, 0, w->cx, w->cy};
  return TRUE;
}

namespace {

POINTL screenOrigin(const Window* w)
{
  POINTL p{0, 0};
  while (w != nullptr && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT) {
    p.x += w->x;
    p.y += w->y;
    w = find(w->parent);
  }
  return p;
}

}  // namespace

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* from = find(hwndFrom == 0 ? HWND_DESKTOP : hwndFrom);
  Window* to = find(hwndTo == 0 ? HWND_DESKTOP : hwndTo);
  if (from == nullptr || to == nullptr || (cwpt > 0 && prgptl == nullptr) || cwpt < 0) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  POINTL a = screenOrigin(from), b = screenOrigin(to);
  for (LONG i = 0; i < cwpt; i++) {
    prgptl[i].x += a.x - b.x;
    prgptl[i].y += a.y - b.y;
  }
  return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr && isVisible(w) ? TRUE : FALSE;
}

// --- Enable, text, presentation parameters ----------------------------------------

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
  bool changed;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    ULONG style = fEnable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    changed = style != w->style;
    w->style = style;
  }
  if (changed)
    (void)WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), 0);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
  {
    std::lock_guard<std::mutex> g(state().lock);
    if (find(hwnd) == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
  }
  WNDPARAMS p{};
  p.fsStatus = WPM_TEXT;
  p.pszText = const_cast<PSZ>(pszText);
  p.cchText = pszText != nullptr ? ULONG(std::strlen(pszText)) : 0;
  return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&p), 0) != 0 ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
  WNDPARAMS p{};
  p.fsStatus = WPM_CCHTEXT;
  if (WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&p), 0) == 0)
    return 0;
  return LONG(p.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer)
{
  if (pchBuffer == nullptr || cchBufferMax <= 0)
    return 0;
  pchBuffer[0] = '\0';
  WNDPARAMS p{};
  p.fsStatus = WPM_TEXT;
  p.cchText = ULONG(cchBufferMax);
  p.pszText = pchBuffer;
  if (WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&p), 0) == 0)
    return 0;
  return LONG(std::strlen(pchBuffer));
}

namespace {

// Everyone below the window that takes the parameter from it.
void collectInheritors(Window* w, ULONG id, std::vector<HWND>& out)
{
  for (HWND h : w->children) {
    Window* c = find(h);
    if (c == nullptr || c->presParams.count(id) != 0)
      continue;
    out.push_back(h);
    collectInheritors(c, id, out);
  }
}

BOOL changePresParam(HWND hwnd, ULONG id, const void* value, ULONG cb, bool remove)
{
  std::vector<HWND> notify;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if (remove) {
      if (w->presParams.erase(id) == 0)
        return FALSE;
    } else {
      const BYTE* b = static_cast<const BYTE*>(value);
      w->presParams[id].assign(b, b + cb);
    }
    notify.push_back(hwnd);
    collectInheritors(w, id, notify);
  }
  for (HWND h : notify)
    (void)WinSendMsg(h, WM_PRESPARAMCHANGED, MPFROMLONG(id), 0);
  return TRUE;
}

}  // namespace

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
  if (pbParam == nullptr && cbParam != 0) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  return changePresParam(hwnd, id, pbParam, cbParam, false);
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id)
{
  return changePresParam(hwnd, id, nullptr, 0, true);
}

namespace os2::pm {
// The parameter of the window or of its nearest ancestor that has it.
const std::vector<uint8_t>* presParamOf(const Window* w, ULONG id, bool inherit)
{
  while (w != nullptr && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT) {
    auto it = w->presParams.find(id);
    if (it != w->presParams.end())
      return &it->second;
    if (!inherit)
      return nullptr;
    w = find(w->parent);
  }
  return nullptr;
}
}  // namespace os2::pm

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs)
{
  std::lock_guard<std::mutex> g(state().lock);
  const Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return 0;
  }
  bool inherit = (fs & QPF_NOINHERIT) == 0;
  // Each level is asked for the first identifier, then the second.
  for (const Window* a = w; a != nullptr && a->hwnd != HWND_DESKTOP && a->hwnd != HWND_OBJECT;
       a = inherit ? find(a->parent) : nullptr) {
    for (ULONG id : {id1, id2}) {
      if (id == 0)
        continue;
      auto it = a->presParams.find(id);
      if (it == a->presParams.end())
        continue;
      if (pulId != nullptr)
        *pulId = id;
      ULONG n = std::min<ULONG>(cbBuf, ULONG(it->second.size()));
      if (pbBuf != nullptr && n > 0)
        std::memcpy(pbBuf, it->second.data(), n);
      return n;
    }
  }
  return 0;
}
