// Drawing in PM's style for the built-in controls: system colours, bevels and
// text, through the layer's own Win* and Gpi* calls only.
#ifndef OS2_PM_CONTROLS_LOOK_H
#define OS2_PM_CONTROLS_LOOK_H

#include <string>

#include "os2/gpi.h"
#include "os2/win.h"

namespace os2::pm::look {

// A system colour as 0xRRGGBB.
inline LONG sys(LONG index)
{
  return WinQuerySysColor(HWND_DESKTOP, index, 0);
}

// Puts the space in RGB mode; every helper below takes RGB values.
inline void rgbMode(HPS hps)
{
  (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
}

// A paint of a window in RGB mode, with its update and whole rectangles;
// the paint ends when it goes.
class Paint
{
public:
  explicit Paint(HWND hwnd) : hps(WinBeginPaint(hwnd, NULLHANDLE, &update))
  {
    if (hps != NULLHANDLE) {
      rgbMode(hps);
      (void)WinQueryWindowRect(hwnd, &rect);
    }
  }
  ~Paint()
  {
    if (hps != NULLHANDLE)
      (void)WinEndPaint(hps);
  }
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;
  explicit operator bool() const { return hps != NULLHANDLE; }

  RECTL update{0, 0, 0, 0};
  HPS hps;
  RECTL rect{0, 0, 0, 0};
};

inline void fill(HPS hps, const RECTL& r, LONG rgb)
{
  if (r.xRight > r.xLeft && r.yTop > r.yBottom)
    (void)WinFillRect(hps, &r, rgb);
}

// A line with both ends included, as GpiLine draws it.
inline void line(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG rgb)
{
  (void)GpiSetColor(hps, rgb);
  POINTL a{x0, y0}, b{x1, y1};
  (void)GpiMove(hps, &a);
  (void)GpiLine(hps, &b);
}

// A raised (or sunken) edge of the given width just inside the rectangle.
inline void bevel(HPS hps, const RECTL& r, bool raised, LONG width = 1)
{
  LONG light = raised ? sys(SYSCLR_BUTTONLIGHT) : sys(SYSCLR_BUTTONDARK);
  LONG dark = raised ? sys(SYSCLR_BUTTONDARK) : sys(SYSCLR_BUTTONLIGHT);
  for (LONG i = 0; i < width; i++) {
    LONG l = r.xLeft + i, b = r.yBottom + i, rt = r.xRight - 1 - i, t = r.yTop - 1 - i;
    if (rt <= l || t <= b)
      break;
    line(hps, l, b, l, t, light);
    line(hps, l, t, rt, t, light);
    line(hps, rt, t, rt, b, dark);
    line(hps, rt, b, l, b, dark);
  }
}

// Text in a rectangle; "~" marks the mnemonic when mnemonic is set.
inline void text(HPS hps, const std::string& s, RECTL r, LONG rgb, ULONG flags, bool mnemonic = true)
{
  if (s.empty())
    return;
  (void)WinDrawText(hps, LONG(s.size()), s.c_str(), &r, rgb, 0, flags | (mnemonic ? DT_MNEMONIC : 0));
}

// The width of a text as drawn, without its "~" marks.
inline LONG textWidth(HPS hps, const std::string& s, bool mnemonic = true)
{
  if (s.empty())
    return 0;
  RECTL r{0, 0, 0x7FFF, 0x7FFF};
  (void)WinDrawText(hps, LONG(s.size()), s.c_str(), &r, 0, 0,
                    DT_QUERYEXTENT | DT_TEXTATTRS | (mnemonic ? DT_MNEMONIC : 0));
  return r.xRight - r.xLeft;
}

inline LONG fontHeight(HPS hps)
{
  FONTMETRICS fm{};
  if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
    return 16;
  return fm.lMaxBaselineExt;
}

}  // namespace os2::pm::look

#endif
