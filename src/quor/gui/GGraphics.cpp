#include "quor/gui/GGraphics.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "os2/utf8.h"
#include "quor/gui/GBitmap.h"
#include "quor/gui/GFontMetrics.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/GWindow.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

namespace {

// The byte offsets at which the characters of the text begin, and its
// length at the end, so that text is never cut inside a UTF-8 sequence.
std::vector<int> CharacterStarts(const GString& text)
{
  std::vector<int> starts;
  const std::string_view s(text.cstring(), static_cast<size_t>(text.length()));
  for (size_t i = 0; i < s.size(); i += os2::utf8::Length(s, i))
    starts.push_back(static_cast<int>(i));
  starts.push_back(text.length());
  return starts;
}

GString TrimLineEnds(GString s)
{
  return s.trim(GString::TrimEnds, "\r\n");
}

}  // namespace

void GGraphics::setUpSpace()
{
  // Colours are given as RGB; a space starts in index mode.
  if (hps != NULLHANDLE) {
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)GpiSetColor(hps, 0);
  }
}

GGraphics::GGraphics(const GWindow& window)
    : hps(WinGetPS(window.getHWND())), releaseType(WinRelease), window(&window), native(window.isNativeYCoordinates()),
      size(window.getWindowSize())
{
  setUpSpace();
}

GGraphics::GGraphics(const GWindow* window) : GGraphics(*window) {}

GGraphics::GGraphics(HPS hps, const GWindow& window)
    : hps(hps), window(&window), native(window.isNativeYCoordinates()), size(window.getWindowSize())
{
  setUpSpace();
}

GGraphics::GGraphics(const GBitmap& bitmap, const GWindow& window, HPS compatible)
    : releaseType(GpiDestroy), window(&window), native(window.isNativeYCoordinates()), size(bitmap.getSize())
{
  const HDC device = compatible != NULLHANDLE ? GpiQueryDevice(compatible) : NULLHANDLE;
  hdc = DevOpenDC(GWindow::GetHAB(), OD_MEMORY, "*", 0, nullptr, device);
  SIZEL page = {0, 0};
  hps = GpiCreatePS(GWindow::GetHAB(), hdc, &page, PU_PELS | GPIA_ASSOC | GPIT_MICRO);
  setUpSpace();
  if (hps != NULLHANDLE) {
    (void)GpiSetBitmap(hps, bitmap.getHandle());
    bitmapSelected = true;
  }
}

GGraphics::~GGraphics()
{
  delete fontMetrics;
  if (bitmapSelected)
    (void)GpiSetBitmap(hps, NULLHANDLE);
  switch (releaseType) {
  case NotReleased:
    break;
  case WinRelease:
    (void)WinReleasePS(hps);
    break;
  case GpiDestroy:
    (void)GpiDestroyPS(hps);
    break;
  default:
    GTRACE_(GLog::DEBUG, "Error: Unknown HandleReleaseType");
    break;
  }
  if (hdc != NULLHANDLE)
    (void)DevCloseDC(hdc);
}

RECTL GGraphics::ToSystemRect(const GRectangle& rect, const GSystemYConverter& conv, bool inclusive)
{
  const int less = inclusive ? 1 : 0;
  RECTL r;
  r.xLeft = rect.x;
  r.xRight = rect.x + rect.width - less;
  if (conv.isNativeYCoordinates()) {
    r.yBottom = rect.y;
    r.yTop = rect.y + rect.height - less;
  } else {
    r.yTop = conv.convertY(rect.y);
    r.yBottom = r.yTop - rect.height + 1;
    if (!inclusive)
      r.yTop += 1;
  }
  return r;
}

void GGraphics::setColor(const GColor& color)
{
  if (&color == &GColor::UNDEFINED)
    return;
  (void)GpiSetColor(hps, color.getRGB());
}

GColor GGraphics::getColor() const
{
  return GColor(static_cast<int>(GpiQueryColor(hps)));
}

void GGraphics::setPosition(int x, int y)
{
  const POINTL pt = {x, convertY(y)};
  (void)GpiMove(hps, &pt);
}

void GGraphics::drawLineTo(int x, int y)
{
  const POINTL pt = {x, convertY(y)};
  (void)GpiLine(hps, &pt);
}

void GGraphics::drawLine(int x1, int y1, int x2, int y2)
{
  if (x1 == x2 && y1 == y2)
    return;
  // The end points are ordered as pairs, so that a diagonal keeps its
  // direction; sorting x and y apart would draw the other diagonal.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (x1 != x2)
    x2 -= 1;
  if (x1 == x2) {
    // Vertical, also a step of one column: from the smaller y up to, not
    // including, the larger.
    if (y1 > y2)
      std::swap(y1, y2);
    if (y1 != y2)
      y2 -= 1;
  } else if (y1 != y2) {
    y2 += y2 > y1 ? -1 : 1;
  }
  setPosition(x1, y1);
  drawLineTo(x2, y2);
}

void GGraphics::drawRectangle(int x, int y, int width, int height)
{
  setPosition(x, y);
  drawLineTo(x + width - 1, y);
  drawLineTo(x + width - 1, y + height - 1);
  drawLineTo(x, y + height - 1);
  drawLineTo(x, y);
}

void GGraphics::drawFilledRectangle(int x, int y, int width, int height, const GColor& color)
{
  setColor(color);
  setPosition(x, y);
  const POINTL corner = {x + width - 1, convertY(y + height - 1)};
  (void)GpiBox(hps, DRO_OUTLINEFILL, &corner, 0, 0);
}

void GGraphics::drawFilledPolygon(const GArray<GPoint>& points)
{
  const int count = points.getCount();
  if (count < 3)
    return;
  setPosition(points.get(0));
  std::vector<POINTL> list(static_cast<size_t>(count - 1));
  for (int i = 1; i < count; i++)
    list[static_cast<size_t>(i - 1)] = {points.get(i).x, convertY(points.get(i).y)};
  POLYGON polygon;
  polygon.ulPoints = static_cast<ULONG>(list.size());
  polygon.aPointl = list.data();
  (void)GpiPolygons(hps, 1, &polygon, POLYGON_BOUNDARY, POLYGON_INCL);
}

void GGraphics::drawPixel(int x, int y)
{
  GTRACE_(GLog::LOGGING_OFF, GString("xpos=%d, ypos=%d", GVArgs(x).add(y)));
  const POINTL pt = {x, convertY(y)};
  (void)GpiSetPel(hps, &pt);
}

void GGraphics::drawEmphasiseBox(const GRectangle& rect, const GColor& color, int width, bool invert)
{
  const LONG y1 = convertY(rect.y);
  const LONG y2 = convertY(rect.y + rect.height - 1);
  RECTL r;
  r.xLeft = rect.x;
  r.xRight = rect.x + rect.width - 1;
  r.yBottom = std::min(y1, y2);
  r.yTop = std::max(y1, y2);
  (void)WinDrawBorder(hps, &r, width, width, color.getRGB(), 0, invert ? DB_DESTINVERT : DB_PATCOPY);
}

void GGraphics::drawText(const GString& text, const GRectangle& rect, const GColor& frg, const GColor& bck,
                         HAlign halign, VAlign valign)
{
  ULONG flags = 0;
  if (halign == RIGHT)
    flags |= DT_RIGHT;
  else if (halign != LEFT)
    flags |= DT_CENTER;
  if (valign == BOTTOM)
    flags |= DT_BOTTOM;
  else if (valign != TOP)
    flags |= DT_VCENTER;
  const LONG fore = &frg == &GColor::UNDEFINED ? getColor().getRGB() : frg.getRGB();
  LONG back = 0;
  if (&bck != &GColor::UNDEFINED) {
    back = bck.getRGB();
    flags |= DT_ERASERECT;
  }
  RECTL r = ToSystemRect(rect, *this, false);
  (void)WinDrawText(hps, text.length(), text.cstring(), &r, fore, back, flags);
}

void GGraphics::drawText(int x, int y, const GString& text)
{
  drawText(text, GRectangle(x, y, 32000, getFontHeight()), GColor::UNDEFINED, GColor::UNDEFINED, LEFT, VCENTER);
}

void GGraphics::drawText(const GRectangle& rect, const GString& text, const GColor& bck, const GColor& frg)
{
  drawText(text, rect, frg, bck, LEFT, TOP);
}

void GGraphics::drawTextMnemonic(int x, int y, const GString& text, int mnemonicIndex)
{
  drawText(x, y, text);
  if (mnemonicIndex < 0 || mnemonicIndex >= text.length())
    return;
  // The index counts bytes; the underline spans the whole character there.
  const std::string_view s(text.cstring(), static_cast<size_t>(text.length()));
  const int end = mnemonicIndex + static_cast<int>(os2::utf8::Length(s, static_cast<size_t>(mnemonicIndex)));
  const int w = getWidthOfString(text.substring(mnemonicIndex, end));
  if (w <= 0)
    return;
  int x1 = x;
  if (mnemonicIndex > 0)
    x1 += getWidthOfString(text.substring(0, mnemonicIndex));
  int x2 = x1 + w;
  if (w <= 2)
    x2 += 1;
  drawLine(x1, y + 1, x2, y + 1);
}

void GGraphics::drawIcon(int x, int y, const GIcon& icon, bool small) const
{
  if (icon.getImage() != nullptr && icon.getMask() != nullptr) {
    const int w = icon.getWidth();
    const int h = icon.getHeight();
    // (x, y) is the lower left corner in either direction, so the icon
    // always stands on row y.
    const LONG bottom = convertY(y);
    // Target corners, then the source corner.
    POINTL pts[3] = {{x, bottom}, {x + w - 1, bottom + h - 1}, {0, 0}};
    (void)GpiWCBitBlt(hps, icon.getMask()->getHandle(), 3, pts, ROP_SRCAND, BBO_IGNORE);
    (void)GpiWCBitBlt(hps, icon.getImage()->getHandle(), 3, pts, ROP_SRCPAINT, BBO_IGNORE);
  } else if (icon.getPointer() != NULLHANDLE) {
    (void)WinDrawPointer(hps, x, convertY(y), icon.getPointer(), small ? DP_MINI : DP_NORMAL);
  }
}

void GGraphics::setPattern(int pattern)
{
  (void)GpiSetPattern(hps, pattern);
}

void GGraphics::setLineType(LineType type)
{
  lineType = type;
  LONG system = LINETYPE_SOLID;
  if (type == LTDotted)
    system = LINETYPE_DOT;
  else if (type == LTDashDot)
    system = LINETYPE_DASHDOT;
  (void)GpiSetLineType(hps, system);
}

void GGraphics::excludeClipRect(const GRectangle& rect)
{
  // The layer's clip rectangles, like all its RECTLs, leave out their top
  // and right edges.
  const RECTL r = ToSystemRect(rect, *this, false);
  (void)GpiExcludeClipRectangle(hps, &r);
}

GDimension GGraphics::getTextDim(const GString& text) const
{
  constexpr LONG Largest = std::numeric_limits<LONG>::max();
  RECTL r = {0, 0, Largest, Largest};
  (void)WinDrawText(hps, text.length(), text.cstring(), &r, 0, 0, DT_QUERYEXTENT | DT_TEXTATTRS);
  return GDimension(static_cast<int>(r.xRight - r.xLeft), static_cast<int>(r.yTop - r.yBottom));
}

const GFontMetrics& GGraphics::getFontMetrics() const
{
  if (fontMetrics == nullptr)
    fontMetrics = new GFontMetrics(hps);
  return *fontMetrics;
}

int GGraphics::getFontHeight() const
{
  return getFontMetrics().getMaxBaselineExt();
}

int GGraphics::getAverageCharWidth() const
{
  return getFontMetrics().getAverageCharWidth();
}

GString GGraphics::getShortenedText(const GString& text, int width, bool cutEnd, const GString& ellipsis) const
{
  const std::vector<int> starts = CharacterStarts(text);
  const int count = static_cast<int>(starts.size()) - 1;
  if (cutEnd) {
    for (int i = count - 1; i >= 0; i--) {
      GString candidate = text.substring(0, starts[static_cast<size_t>(i)]) + ellipsis;
      if (getWidthOfString(candidate) <= width)
        return candidate;
    }
  } else {
    // Characters [0, left) and [right, count) stay.
    int left = count / 2;
    int right = left;
    while (left > 0 || right < count) {
      if (left > 0)
        left -= 1;
      if (right < count)
        right += 1;
      GString candidate = text.substring(0, starts[static_cast<size_t>(left)]) + ellipsis +
                          text.substring(starts[static_cast<size_t>(right)]);
      if (getWidthOfString(candidate) <= width)
        return candidate;
    }
  }
  return "...";
}

GArray<GString>& GGraphics::getWordWrappedText(const GString& text, int width, GArray<GString>& lines) const
{
  lines.removeAll();
  const std::vector<int> starts = CharacterStarts(text);
  const int count = static_cast<int>(starts.size()) - 1;
  auto at = [&](int k) { return starts[static_cast<size_t>(k)]; };
  // k counts characters; start and lastBreak too. Past the end stands a
  // line feed, which emits the last line.
  int start = 0;
  int lastBreak = 0;
  int k = 0;
  while (k <= count) {
    const char c = k == count ? '\n' : text.charAt(at(k));
    // Nothing fits a width of 0 or less: such a text is only split at its
    // line feeds, so that the scan ends.
    // A line of one character stands even when that character alone is too
    // wide, so that the scan always advances.
    if (width > 0 && k - start >= 2) {
      const int w = getWidthOfString(TrimLineEnds(text.substring(at(start), at(k))));
      if (width <= w) {
        if (lastBreak > 0) {
          // The blank or tab at the break is dropped.
          lines.add(new GString(TrimLineEnds(text.substring(at(start), at(lastBreak)))));
          start = lastBreak + 1;
          k = start;
        } else {
          // Inside a word: the line ends before the character that made it
          // overflow, and the next line starts with it.
          lines.add(new GString(TrimLineEnds(text.substring(at(start), at(k - 1)))));
          start = k - 1;
        }
        lastBreak = 0;
        continue;
      }
    }
    if (c == '\n') {
      lines.add(new GString(TrimLineEnds(text.substring(at(start), at(k)))));
      start = k + 1;
      lastBreak = 0;
    } else if ((c == ' ' || c == '\t') && k > 0) {
      lastBreak = k;
    }
    k += 1;
  }
  return lines;
}
