// Xlib helpers for tests that look at the screen as another program would,
// on a connection of their own.
#ifndef TESTS_SUPPORT_XPEER_H
#define TESTS_SUPPORT_XPEER_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>

namespace support {

// The first window below parent, at any depth, whose name is title.
inline Window windowNamed(::Display* d, Window parent, const char* title)
{
  Window root, up, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, parent, &root, &up, &kids, &n))
    return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && found == 0; i++) {
    char* name = nullptr;
    if (XFetchName(d, kids[i], &name) && name != nullptr) {
      if (std::strcmp(name, title) == 0)
        found = kids[i];
      XFree(name);
    }
    if (found == 0)
      found = windowNamed(d, kids[i], title);
  }
  if (kids != nullptr)
    XFree(kids);
  return found;
}

// A pixel of a window as the server shows it, 0xRRGGBB.
inline uint32_t pixelAt(::Display* d, Window w, int x, int y)
{
  XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (img == nullptr)
    return 0xFFFFFFFF;
  uint32_t p = uint32_t(XGetPixel(img, 0, 0)) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

}  // namespace support

#endif
