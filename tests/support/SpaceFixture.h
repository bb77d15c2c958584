// A window's presentation space to draw in, and where it holds drawing, for
// the graphics tests.
#ifndef TESTS_SUPPORT_SPACEFIXTURE_H
#define TESTS_SUPPORT_SPACEFIXTURE_H

#include <algorithm>

#include "support/PmFixture.h"

namespace support {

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

// A visible top-level window in "9.WarpSans" and a space of it in RGB
// mode, white all over.
class SpaceTest : public PmTest
{
protected:
  HWND w = 0;
  HPS hps = 0;

  void open(LONG cx, LONG cy)
  {
    w = make("W", HWND_DESKTOP, WS_VISIBLE, 0, 0, cx, cy);
    const char font[] = "9.WarpSans";
    ASSERT_TRUE(WinSetPresParam(w, PP_FONTNAMESIZE, sizeof font, (PVOID)font));
    pump();
    hps = WinGetPS(w);
    ASSERT_NE(hps, 0u);
    ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
    RECTL all{0, 0, cx, cy};
    ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  }

  LONG pel(LONG x, LONG y)
  {
    POINTL p{x, y};
    return GpiQueryPel(hps, &p);
  }

  void TearDown() override
  {
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_TRUE(WinDestroyWindow(w));
    PmTest::TearDown();
  }
};

}  // namespace support

#endif
