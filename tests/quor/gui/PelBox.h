// Where the pels of one colour lie in a picture read pel by pel: in a bitmap
// or as the display presents a window.
#ifndef TESTS_QUOR_GUI_PELBOX_H
#define TESTS_QUOR_GUI_PELBOX_H

#include <algorithm>
#include <functional>

#include "os2.h"
#include "os2/lxtest.h"

namespace guitest {

// The bounding box in the system's bottom-up terms; empty when no pel has
// the colour.
struct PelBox {
  int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1, count = 0;
  bool empty() const { return count == 0; }

  static PelBox Of(int width, int height, int rgb, const std::function<int(int, int)>& pel)
  {
    return Where(width, height, [&](int x, int y) { return pel(x, y) == rgb; });
  }
  // The pels for which the test holds; text is drawn smoothed, so its pels
  // are told by how they differ from the background rather than by one
  // colour.
  static PelBox Where(int width, int height, const std::function<bool(int, int)>& test)
  {
    PelBox b;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (test(x, y)) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.bottom = std::min(b.bottom, y);
          b.top = std::max(b.top, y);
          b.count++;
        }
    return b;
  }
  // As the headless display presents the window.
  static PelBox Presented(HWND hwnd, int width, int height, int rgb)
  {
    return Of(width, height, rgb, [hwnd](int x, int y) { return static_cast<int>(LxQueryPresentedPel(hwnd, x, y)); });
  }
};

}  // namespace guitest

#endif
