/*
 * Gives control windows their common ground: style, focus and colour queries, messages to the
 * owner, line drawing, text measuring and a repeat timer. Presentation spaces should come from
 * beginPaint or getPS, which switch them to RGB colours; the values colorOf returns are RGB and
 * would otherwise be taken as colour indexes. End the first with WinEndPaint and the second with
 * WinReleasePS. Messages to the owner are sent, not posted, and give 0 when there is no owner.
 */
#include "control.h"

#include <algorithm>
#include <vector>

namespace os2::pm::controls {

void releaseCapture(HWND hwnd)
{
  if (WinQueryCapture(HWND_DESKTOP) == hwnd)
    (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

ULONG styleOf(HWND hwnd)
{
  return WinQueryWindowULong(hwnd, QWL_STYLE);
}

USHORT idOf(HWND hwnd)
{
  return WinQueryWindowUShort(hwnd, QWS_ID);
}

bool hasFocus(HWND hwnd)
{
  return WinQueryFocus(HWND_DESKTOP) == hwnd;
}

LONG colorOf(HWND hwnd, ULONG pp, LONG sysColor)
{
  LONG c = 0;
  ULONG found = 0;
  // A colour parameter may be 3 or 4 bytes long. c starts at zero and the mask drops the fourth
  // byte, so both lengths give a plain RGB value; anything shorter falls back to the system
  // colour.
  if (WinQueryPresParam(hwnd, pp, 0, &found, sizeof c, &c, 0) >= 3)
    return c & 0xFFFFFF;
  return WinQuerySysColor(HWND_DESKTOP, sysColor, 0);
}

HPS beginPaint(HWND hwnd, RECTL& update)
{
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
  if (hps != NULLHANDLE)
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  return hps;
}

HPS getPS(HWND hwnd)
{
  HPS hps = WinGetPS(hwnd);
  if (hps != NULLHANDLE)
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  return hps;
}

MRESULT notify(HWND hwnd, USHORT code, MPARAM mp2)
{
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner == NULLHANDLE)
    return 0;
  return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(idOf(hwnd), code), mp2);
}

MRESULT passToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner == NULLHANDLE)
    return 0;
  return WinSendMsg(owner, msg, mp1, mp2);
}

void drawLine(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color)
{
  (void)GpiSetColor(hps, color);
  POINTL a{x0, y0}, b{x1, y1};
  (void)GpiMove(hps, &a);
  (void)GpiLine(hps, &b);
}

void drawFrame(HPS hps, const RECTL& r, LONG color)
{
  drawBevel(hps, r, color, color, 1);
}

void drawBevel(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight, int width)
{
  for (int i = 0; i < width; i++) {
    // The right and top edges of a RECTL lie outside it, hence the 1 taken off. For 0 to 10 both
    // ways, the first ring runs from 0 to 9 and the second from 1 to 8. Drawing stops once a ring
    // has no pels left.
    LONG l = r.xLeft + i, b = r.yBottom + i, rt = r.xRight - 1 - i, t = r.yTop - 1 - i;
    if (l > rt || b > t)
      return;
    drawLine(hps, l, b, l, t, topLeft);
    drawLine(hps, l, t, rt, t, topLeft);
    drawLine(hps, rt, t, rt, b, bottomRight);
    drawLine(hps, rt, b, l, b, bottomRight);
  }
}

void drawFocusFrame(HPS hps, const RECTL& r, LONG color)
{
  (void)GpiSetColor(hps, color);
  auto dot = [&](LONG x, LONG y) {
    // Dots depend on the coordinates and not on the distance along a side, so the alternation
    // carries on round the corners.
    if (((x + y) & 1) == 0) {
      POINTL p{x, y};
      (void)GpiSetPel(hps, &p);
    }
  };
  for (LONG x = r.xLeft; x < r.xRight; x++) {
    dot(x, r.yBottom);
    dot(x, r.yTop - 1);
  }
  for (LONG y = r.yBottom; y < r.yTop; y++) {
    dot(r.xLeft, y);
    dot(r.xRight - 1, y);
  }
}

LONG textWidth(HPS hps, std::string_view text)
{
  if (text.empty())
    return 0;
  // The wide rectangle leaves long text room to be measured. The view is copied because it need
  // not end in a null.
  RECTL r{0, 0, 0x7FFF, 100};
  (void)WinDrawText(hps, LONG(text.size()), std::string(text).c_str(), &r, 0, 0, DT_QUERYEXTENT);
  return r.xRight - r.xLeft;
}

LONG lineHeight(HPS hps)
{
  FONTMETRICS fm{};
  if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
    return 16;
  return fm.lMaxBaselineExt;
}

void Repeater::start(HWND hwnd)
{
  steady = false;
  (void)WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, timer,
                      ULONG(std::max<LONG>(1, WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE))));
}

void Repeater::tick(HWND hwnd)
{
  // The first tick restarts the same timer at the repeat rate, after the longer or shorter first
  // delay set by start; later ticks leave it running.
  if (steady)
    return;
  steady = true;
  (void)WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, timer,
                      ULONG(std::max<LONG>(1, WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE))));
}

void Repeater::stop(HWND hwnd)
{
  (void)WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, timer);
  steady = false;
}

POINTL pointerIn(HWND hwnd)
{
  POINTL p{0, 0};
  (void)WinQueryPointerPos(HWND_DESKTOP, &p);
  (void)WinMapWindowPoints(HWND_DESKTOP, hwnd, &p, 1);
  return p;
}

std::string windowText(HWND hwnd)
{
  LONG n = WinQueryWindowTextLength(hwnd);
  std::vector<char> buf(size_t(n) + 1, '\0');
  (void)WinQueryWindowText(hwnd, LONG(buf.size()), buf.data());
  return std::string(buf.data());
}

}  // namespace os2::pm::controls
