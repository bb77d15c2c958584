// The headless display: surfaces are pixel arrays in memory.
#include "HeadlessDisplay.h"

#include <cairo.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace os2::display {

// Non-blocking mode matters: dispatchEvents reads until the descriptor is empty and would hang on
// a blocking one. If eventfd fails, the constructor still finishes and isOpen answers false.
HeadlessDisplay::HeadlessDisplay(int screenWidth, int screenHeight)
    : width(screenWidth), height(screenHeight), eventFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

HeadlessDisplay::~HeadlessDisplay() = default;

// Refuses a size of zero or less and a number already in use, and leaves the existing surface
// untouched.
bool HeadlessDisplay::createSurface(SurfaceId id, int x, int y, int w, int h)
{
  std::lock_guard<std::mutex> g(lock);
  if (w <= 0 || h <= 0 || surfaces.count(id) != 0)
    return false;
  Surface& s = surfaces[id];
  s.x = x;
  s.y = y;
  s.width = w;
  s.height = h;
  s.pixels.assign(size_t(w) * size_t(h), 0);
  return true;
}

void HeadlessDisplay::destroySurface(SurfaceId id)
{
  std::lock_guard<std::mutex> g(lock);
  surfaces.erase(id);
}

void HeadlessDisplay::showSurface(SurfaceId id, bool show)
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it != surfaces.end())
    it->second.shown = show;
}

void HeadlessDisplay::moveSurface(SurfaceId id, int x, int y)
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it != surfaces.end()) {
    it->second.x = x;
    it->second.y = y;
  }
}

// The old picture is dropped, not rescaled, because a pixel's index depends on the width. The
// surface reads as zeros until the next present; an unknown number or an empty size changes
// nothing.
void HeadlessDisplay::resizeSurface(SurfaceId id, int w, int h)
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it == surfaces.end() || w <= 0 || h <= 0)
    return;
  it->second.width = w;
  it->second.height = h;
  it->second.pixels.assign(size_t(w) * size_t(h), 0);
}

void HeadlessDisplay::raiseSurface(SurfaceId) {}

void HeadlessDisplay::setTitle(SurfaceId id, const std::string& title)
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it != surfaces.end())
    it->second.title = title;
}

void HeadlessDisplay::setPointer(SurfaceId id, int shape)
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it != surfaces.end())
    it->second.pointer = shape;
}

void HeadlessDisplay::grabPointer(SurfaceId, bool) {}

void HeadlessDisplay::present(SurfaceId id, const uint32_t* pixels, int stride, int w, int h, int x, int y, int cx,
                              int cy)
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it == surfaces.end())
    return;
  Surface& s = it->second;
  // The rectangle has the same coordinates in the back buffer and on the surface, so one clip
  // serves both. With a 120x60 buffer, a 100x50 surface, x=-5, y=40, cx=30 and cy=20, columns 0 to
  // 24 and rows 40 to 49 are copied.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min({x + cx, w, s.width}), y1 = std::min({y + cy, h, s.height});
  for (int row = y0; row < y1; row++) {
    // The stride counts bytes, so the row is found through a byte pointer before pixels are
    // indexed.
    const uint32_t* src =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(row) * stride);
    for (int col = x0; col < x1; col++)
      s.pixels[size_t(row) * s.width + col] = src[col] & 0xFFFFFF;
  }
}

void HeadlessDisplay::setClipboardText(const std::string& text)
{
  std::lock_guard<std::mutex> g(lock);
  clipboard = text;
  // Tells an empty text that was set from a clipboard never set, for which clipboardText returns
  // false.
  hasClipboard = true;
}

bool HeadlessDisplay::clipboardText(std::string& text)
{
  std::lock_guard<std::mutex> g(lock);
  if (!hasClipboard)
    return false;
  text = clipboard;
  return true;
}

// Draining the descriptor and taking the queue happen under one lock, so an event injected
// meanwhile falls wholly before or after. Events injected by the sink itself wait for the next
// call.
void HeadlessDisplay::dispatchEvents(InputSink& sink)
{
  std::deque<InputEvent> events;
  {
    std::lock_guard<std::mutex> g(lock);
    uint64_t value;
    // One read takes the whole counter and resets it; the next fails with EAGAIN and ends the
    // loop.
    while (::read(eventFd.get(), &value, sizeof value) == sizeof value)
      ;
    events.swap(pending);
  }
  // The sink runs without our lock: it may call back into the display.
  for (const InputEvent& e : events)
    sink.deliver(e);
}

void HeadlessDisplay::inject(const InputEvent& event)
{
  std::lock_guard<std::mutex> g(lock);
  pending.push_back(event);
  uint64_t one = 1;
  // EAGAIN means the counter is full, so the descriptor is already readable and the event may stay
  // queued. After another error nothing would announce it, so it is taken back.
  if (::write(eventFd.get(), &one, sizeof one) < 0 && errno != EAGAIN)
    pending.pop_back();
}

bool HeadlessDisplay::snapshot(SurfaceId id, Surface& out) const
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it == surfaces.end())
    return false;
  out = it->second;
  return true;
}

bool HeadlessDisplay::pixel(SurfaceId id, int x, int y, uint32_t& out) const
{
  std::lock_guard<std::mutex> g(lock);
  auto it = surfaces.find(id);
  if (it == surfaces.end() || x < 0 || y < 0 || x >= it->second.width || y >= it->second.height)
    return false;
  // Rows follow each other without padding: x=3, y=2 at width 10 is index 23.
  out = it->second.pixels[size_t(y) * it->second.width + x];
  return true;
}

bool HeadlessDisplay::writePng(SurfaceId id, const std::string& path) const
{
  Surface s;
  // Working on a copy keeps the lock free during the file write. The mutex is not recursive, so it
  // must not be held around snapshot.
  if (!snapshot(id, s))
    return false;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width, s.height);
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(img);
    return false;
  }
  cairo_surface_flush(img);
  uint8_t* data = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  // Cairo's rows may be longer than width * 4 bytes, so each row is copied on its own.
  for (int row = 0; row < s.height; row++)
    std::memcpy(data + size_t(row) * stride, s.pixels.data() + size_t(row) * s.width, size_t(s.width) * 4);
  cairo_surface_mark_dirty(img);
  bool ok = cairo_surface_write_to_png(img, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(img);
  return ok;
}

}  // namespace os2::display
