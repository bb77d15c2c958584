// Update regions, WM_PAINT, presentation spaces of windows, scrolling, and
// presenting the back buffers on the display.
//
// Index:
//   invalidate, findPaintable, back buffers, flush
//   WinInvalidateRect, WinValidateRect, WinQueryUpdateRect, WinUpdateWindow
//   WinBeginPaint, WinEndPaint, WinGetPS, WinReleasePS
//   WinScrollWindow
//   the layer's pixel queries
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "../display/headless/HeadlessDisplay.h"
#include "../gpi/ps.h"
#include "os2/lxtest.h"
#include "pm.h"

namespace os2::pm {

display::Display* displayOf()
{
  return state().display.get();
}

void invalidate(Window* w, const cairo_rectangle_int_t* device, bool includeChildren)
{
  if (w == nullptr || w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT || !isVisible(w))
    return;
  Region r = visibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0);
  if (device != nullptr)
    r.intersect(*device);
  if (!r.empty()) {
    w->invalid.unite(r);
    notePaintPending(w);
    wakeQueue(w->queue);
  }
  // Without WS_CLIPCHILDREN the parent paints over its children, so they
  // must paint again after it.
  if (includeChildren || (w->style & WS_CLIPCHILDREN) == 0) {
    cairo_rectangle_int_t whole = toDevice(w, RECTL{0, 0, w->cx, w->cy});
    for (HWND h : w->children)
      invalidate(find(h), device != nullptr ? device : &whole, includeChildren);
  }
}

namespace {

// The walk comes down from a shown top-level window, so w's own style tells
// whether it shows; asking isVisible would climb to the desktop again for
// every window of the tree.
Window* paintableIn(Window* w, Queue* q)
{
  if ((w->style & WS_VISIBLE) == 0 || (w->state & SWP_MINIMIZE) != 0) {
    w->invalid.clear();
    return nullptr;
  }
  if (w->queue == q && !w->invalid.empty())
    return w;
  for (HWND h : w->children) {
    Window* c = find(h);
    if (c == nullptr)
      continue;
    if (Window* p = paintableIn(c, q))
      return p;
  }
  return nullptr;
}

}  // namespace

void notePaintPending(Window* w)
{
  if (w->queue != nullptr)
    w->queue->paintPending = true;
}

// Parents paint before their children, and top-level windows in z-order.
Window* findPaintable(Queue* q)
{
  if (!q->paintPending)
    return nullptr;
  State& s = state();
  for (HWND h : s.desktop.children) {
    Window* w = find(h);
    if (w == nullptr)
      continue;
    if (!isVisible(w)) {
      w->invalid.clear();
      continue;
    }
    if (Window* p = paintableIn(w, q))
      return p;
  }
  q->paintPending = false;
  return nullptr;
}

void ensureBackBuffer(Window* top)
{
  if (!top->buffer || top->buffer->surface != nullptr || top->cx <= 0 || top->cy <= 0)
    return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, top->cx, top->cy);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "os2 pm: no back buffer of %dx%d for window 0x%X\n", int(top->cx), int(top->cy),
                 unsigned(top->hwnd));
    cairo_surface_destroy(s);
    return;
  }
  // A new buffer starts white, as an unpainted window shows.
  uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < top->cy; y++)
    std::fill(data + y * stride, data + y * stride + top->cx, 0x00FFFFFFu);
  cairo_surface_mark_dirty(s);
  top->buffer->surface = s;
  top->buffer->dirty.unite(cairo_rectangle_int_t{0, 0, int(top->cx), int(top->cy)});
}

void markDirty(Window* top, const Region& region)
{
  if (top != nullptr && top->buffer)
    top->buffer->dirty.unite(region);
}

namespace {

// A solid cursor inverts its rectangle, a frame its edges; a halftone one
// every other pel of them.
void invertCursor(uint32_t* data, int stride, const CursorOverlay& c)
{
  const cairo_rectangle_int_t& r = c.rect;
  LONG bx = std::max<LONG>(1, sysValueOf(SV_CXBORDER));
  LONG by = std::max<LONG>(1, sysValueOf(SV_CYBORDER));
  for (int i = 0; i < c.clip.count(); i++) {
    cairo_rectangle_int_t b = c.clip.rect(i);
    for (int y = b.y; y < b.y + b.height; y++)
      for (int x = b.x; x < b.x + b.width; x++) {
        if ((c.fs & CURSOR_FRAME) != 0 && x >= r.x + bx && x < r.x + r.width - bx && y >= r.y + by &&
            y < r.y + r.height - by)
          continue;
        if ((c.fs & CURSOR_HALFTONE) != 0 && ((x + y) & 1) != 0)
          continue;
        data[size_t(y) * stride + x] ^= 0x00FFFFFFu;
      }
  }
}

}  // namespace

void flush(Queue* q)
{
  State& s = state();
  if (!s.display)
    return;
  for (HWND h : s.desktop.children) {
    Window* w = find(h);
    if (w == nullptr || w->queue != q || !w->buffer || !w->buffer->onDisplay || w->buffer->dirty.empty())
      continue;
    if (w->buffer->surface == nullptr) {
      w->buffer->dirty.clear();
      continue;
    }
    cairo_surface_flush(w->buffer->surface);
    const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(w->buffer->surface));
    int stride = cairo_image_surface_get_stride(w->buffer->surface);
    Region d = w->buffer->dirty;
    d.intersect(cairo_rectangle_int_t{0, 0, w->cx, w->cy});
    // The cursor is inverted into the buffer only while it is presented;
    // inverting twice gives the picture back.
    CursorOverlay overlay;
    bool withCursor = cursorOverlay(w, overlay);
    if (withCursor)
      invertCursor(const_cast<uint32_t*>(data), stride / 4, overlay);
    for (int i = 0; i < d.count(); i++) {
      cairo_rectangle_int_t r = d.rect(i);
      s.display->present(h, data, stride, w->cx, w->cy, r.x, r.y, r.width, r.height);
    }
    if (withCursor)
      invertCursor(const_cast<uint32_t*>(data), stride / 4, overlay);
    w->buffer->dirty.clear();
  }
}

}  // namespace os2::pm

using namespace os2::pm;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP) {
    for (HWND h : s.desktop.children)
      invalidate(find(h), nullptr, TRUE);
    return TRUE;
  }
  Window* w = find(hwnd);
  if (w == nullptr) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (prcl != nullptr) {
    cairo_rectangle_int_t d = toDevice(w, *prcl);
    invalidate(w, &d, fIncludeChildren != FALSE);
  } else
    invalidate(w, nullptr, fIncludeChildren != FALSE);
  return TRUE;
}

namespace {

void validate(Window* w, const cairo_rectangle_int_t* device, bool includeChildren)
{
  if (w == nullptr)
    return;
  if (device != nullptr)
    w->invalid.subtract(*device);
  else
    w->invalid.clear();
  if (!includeChildren)
    return;
  cairo_rectangle_int_t whole = toDevice(w, RECTL{0, 0, w->cx, w->cy});
  for (HWND h : w->children)
    validate(find(h), device != nullptr ? device : &whole, true);
}

}  // namespace

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr || w->hwnd == HWND_DESKTOP) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (prcl != nullptr) {
    cairo_rectangle_int_t d = toDevice(w, *prcl);
    validate(w, &d, fIncludeChildren != FALSE);
  } else
    validate(w, nullptr, fIncludeChildren != FALSE);
  return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return FALSE;
  if (w->invalid.empty()) {
    if (prcl != nullptr)
      *prcl = RECTL{0, 0, 0, 0};
    return FALSE;
  }
  if (prcl != nullptr)
    *prcl = fromDevice(w, w->invalid.extents());
  return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd)
{
  std::vector<HWND> order;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->queue != thread().queue) {
      setError(w == nullptr ? PMERR_INVALID_HWND : PMERR_CALL_FROM_WRONG_THREAD);
      return FALSE;
    }
    // The window and its descendants, parents first.
    std::vector<Window*> stack{w};
    while (!stack.empty()) {
      Window* c = stack.back();
      stack.pop_back();
      order.push_back(c->hwnd);
      for (auto it = c->children.rbegin(); it != c->children.rend(); ++it)
        if (Window* k = find(*it))
          stack.push_back(k);
    }
  }
  for (HWND h : order) {
    bool needed;
    {
      std::lock_guard<std::mutex> g(state().lock);
      Window* w = find(h);
      needed = w != nullptr && isVisible(w) && !w->invalid.empty();
    }
    if (needed)
      (void)callProc(h, WM_PAINT, 0, 0);
  }
  return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  Window* top = w != nullptr ? topLevelOf(w) : nullptr;
  if (w == nullptr || top == nullptr) {
    setError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  ensureBackBuffer(top);
  Region clip = visibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0);
  clip.intersect(w->invalid);
  // The region is validated as the painting takes it, so an invalidation
  // made while painting is kept for the next WM_PAINT. The parts the window
  // cannot draw on (children that appeared since, with WS_CLIPCHILDREN) are
  // validated too, or they would ask for WM_PAINT for ever.
  w->invalid.clear();
  if (prclPaint != nullptr)
    *prclPaint = clip.empty() ? RECTL{0, 0, 0, 0} : fromDevice(w, clip.extents());
  if (hps != NULLHANDLE) {
    os2::gpi::PresentationSpace* ps = os2::gpi::findPS(hps);
    if (ps == nullptr || ps->hwnd != hwnd) {
      setError(PMERR_INV_HPS);
      return NULLHANDLE;
    }
    ps->clip = clip;
    return hps;
  }
  return os2::gpi::createWindowPS(w, clip, true);
}

BOOL WinEndPaint(HPS hps)
{
  std::lock_guard<std::mutex> g(state().lock);
  os2::gpi::PresentationSpace* ps = os2::gpi::findPS(hps);
  if (ps == nullptr) {
    setError(PMERR_INV_HPS);
    return FALSE;
  }
  if (ps->paint)
    os2::gpi::destroyPS(hps);
  return TRUE;
}

HPS WinGetPS(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  // The desktop's space measures text and answers its code page, as
  // programs ask it before they make windows, but draws nowhere: the
  // desktop has no surface of ours.
  if (hwnd == HWND_DESKTOP)
    return os2::gpi::createWindowPS(&state().desktop, Region(), false);
  Window* w = find(hwnd);
  Window* top = w != nullptr ? topLevelOf(w) : nullptr;
  if (w == nullptr || top == nullptr) {
    setError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  ensureBackBuffer(top);
  return os2::gpi::createWindowPS(w, visibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0), false);
}

BOOL WinReleasePS(HPS hps)
{
  std::lock_guard<std::mutex> g(state().lock);
  os2::gpi::PresentationSpace* ps = os2::gpi::findPS(hps);
  if (ps == nullptr || ps->paint || ps->hwnd == NULLHANDLE) {
    setError(PMERR_INV_HPS);
    return FALSE;
  }
  os2::gpi::destroyPS(hps);
  return TRUE;
}

LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll, const RECTL* prclClip, LONG hrgnUpdate,
                     PRECTL prclUpdate, ULONG fs)
{
  (void)hrgnUpdate;  // update regions as handles are not provided; the rectangle serves
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  Window* top = w != nullptr ? topLevelOf(w) : nullptr;
  if (w == nullptr || top == nullptr) {
    setError(PMERR_INVALID_HWND);
    return RGN_ERROR;
  }
  ensureBackBuffer(top);
  RECTL whole{0, 0, w->cx, w->cy};
  Region area(toDevice(w, prclScroll != nullptr ? *prclScroll : whole));
  if (prclClip != nullptr)
    area.intersect(toDevice(w, *prclClip));
  area.intersect(visibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0));
  // Device rows grow downwards, PM's y upwards.
  int ddx = dx, ddy = -dy;
  Region source = area;
  if (prclScroll != nullptr) {
    // Only what lies inside the scroll rectangle moves.
    source = Region(toDevice(w, *prclScroll));
    source.intersect(visibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0));
  }
  Region dest = source;
  dest.translate(ddx, ddy);
  dest.intersect(area);
  if (top->buffer && top->buffer->surface != nullptr && !dest.empty()) {
    cairo_surface_t* surf = top->buffer->surface;
    cairo_surface_flush(surf);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf));
    int stride = cairo_image_surface_get_stride(surf) / 4;
    cairo_rectangle_int_t e = dest.extents();
    e.x -= ddx;
    e.y -= ddy;
    // A copy of the source, so overlapping moves read unmoved pixels; it is
    // written whole, so it needs no zeroing first.
    auto copy = std::make_unique_for_overwrite<uint32_t[]>(size_t(e.width) * size_t(e.height));
    for (int row = 0; row < e.height; row++)
      std::memcpy(copy.get() + size_t(row) * e.width, data + size_t(e.y + row) * stride + e.x, size_t(e.width) * 4);
    for (int i = 0; i < dest.count(); i++) {
      cairo_rectangle_int_t r = dest.rect(i);
      for (int row = 0; row < r.height; row++) {
        int sy = r.y + row - ddy - e.y;
        int sx = r.x - ddx - e.x;
        std::memcpy(data + size_t(r.y + row) * stride + r.x, copy.get() + size_t(sy) * e.width + sx,
                    size_t(r.width) * 4);
      }
    }
    cairo_surface_mark_dirty(surf);
    markDirty(top, dest);
  }
  // A pending update moves with the pixels it belongs to.
  Region pending = w->invalid;
  pending.intersect(source);
  if (!pending.empty()) {
    w->invalid.subtract(pending);
    pending.translate(ddx, ddy);
    pending.intersect(area);
    w->invalid.unite(pending);
    notePaintPending(w);
  }
  Region uncovered = area;
  uncovered.subtract(dest);
  if ((fs & SW_INVALIDATERGN) != 0 && !uncovered.empty()) {
    w->invalid.unite(uncovered);
    notePaintPending(w);
    wakeQueue(w->queue);
  }
  if (prclUpdate != nullptr)
    *prclUpdate = uncovered.empty() ? RECTL{0, 0, 0, 0} : fromDevice(w, uncovered.extents());
  if (uncovered.empty())
    return RGN_NULL;
  return uncovered.count() == 1 ? RGN_RECT : RGN_COMPLEX;
}

PCSZ LxQueryDisplayName(void)
{
  std::lock_guard<std::mutex> g(state().lock);
  return state().display ? state().display->name() : "";
}

namespace {

os2::display::HeadlessDisplay* headless()
{
  return dynamic_cast<os2::display::HeadlessDisplay*>(state().display.get());
}

}  // namespace

namespace os2::display {
bool injectHeadless(const InputEvent& e)
{
  HeadlessDisplay* h = headless();
  if (h == nullptr)
    return false;
  h->inject(e);
  return true;
}
}  // namespace os2::display

LONG LxQueryPresentedPel(HWND hwnd, LONG x, LONG y)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  Window* top = w != nullptr ? topLevelOf(w) : nullptr;
  os2::display::HeadlessDisplay* h = headless();
  if (top == nullptr || h == nullptr)
    return -1;
  cairo_rectangle_int_t d = toDevice(w, RECTL{x, y, x + 1, y + 1});
  uint32_t pel;
  if (!h->pixel(top->hwnd, d.x, d.y, pel))
    return -1;
  return LONG(pel & 0xFFFFFF);
}

BOOL LxWriteWindowPng(HWND hwndTop, PCSZ pszPath)
{
  std::lock_guard<std::mutex> g(state().lock);
  os2::display::HeadlessDisplay* h = headless();
  if (h == nullptr || pszPath == nullptr || find(hwndTop) == nullptr)
    return FALSE;
  return h->writePng(hwndTop, pszPath) ? TRUE : FALSE;
}
