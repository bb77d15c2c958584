// Where a presentation space holds drawing, for the graphics tests.
#ifndef TESTS_OS2_GPI_INK_H
#define TESTS_OS2_GPI_INK_H

#include <algorithm>

#include "os2.h"

namespace pmtest {

// The columns and rows of a rectangle where anything but white was drawn;
// an empty rectangle (right of left, below bottom) when nothing was.
inline RECTL inkOf(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1)
{
  RECTL r{x1, y1, x0, y0};
  for (LONG y = y0; y < y1; y++)
    for (LONG x = x0; x < x1; x++) {
      POINTL p{x, y};
      if (GpiQueryPel(hps, &p) != 0xFFFFFF) {
        r.xLeft = std::min(r.xLeft, x);
        r.xRight = std::max(r.xRight, x + 1);
        r.yBottom = std::min(r.yBottom, y);
        r.yTop = std::max(r.yTop, y + 1);
      }
    }
  return r;
}

}  // namespace pmtest

#endif
