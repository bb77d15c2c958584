// What the graphics modules share: the drawing target of a presentation
// space, colour resolution, mixes and fonts.
#ifndef OS2_GPI_DRAWING_H
#define OS2_GPI_DRAWING_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ps.h"

namespace os2::gpi {

// The font a window has when neither it nor an ancestor names one.
constexpr const char* DefaultFontName = "9.WarpSans";

// Pango's types, so that only the text module includes its headers.
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoAttrList PangoAttrList;
typedef struct _PangoFont PangoFont;

struct Shaped;

struct Font {
  std::string face;        // as asked for, reported as szFacename
  std::string familyName;  // the face without style words, reported as szFamilyname
  std::string resolved;    // the fontconfig family that draws it
  int points = 0;
  double pixels = 0;  // at 96 dots per inch
  bool bold = false, italic = false, underscore = false, strikeout = false, outline = false, mono = false;
  PangoFontDescription* description = nullptr;
  PangoAttrList* attributes = nullptr;    // the description, for itemizing
  PangoFont* primary = nullptr;           // the face the family names
  cairo_scaled_font_t* scaled = nullptr;  // its scaled font, for the metrics
  LONG ascent = 0, descent = 0;
  FONTMETRICS metrics{};
  // The last text shaped in the font, kept so that measuring a text and then
  // drawing it shapes it once; used under the text lock only.
  mutable std::unique_ptr<Shaped> shaped;
  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();
};

// The back buffer a presentation space draws into, with the lock held.
struct Target {
  cairo_surface_t* surface = nullptr;
  uint32_t* data = nullptr;
  int stride = 0;  // in pels
  int width = 0, height = 0;
  pm::Window* top = nullptr;
  POINTL origin{0, 0};  // the window's lower-left corner in the top-level window
  // Marks the pels drawn as changed, for cairo and for the display.
  void finish(const pm::Region& touched);
};

[[nodiscard]] bool targetOf(const PresentationSpace* ps, Target& t);
// The device rectangle of a rectangle in the space's own coordinates, for
// window and memory spaces alike; false when the space draws nowhere.
[[nodiscard]] bool deviceRectOf(const PresentationSpace* ps, const RECTL& r, cairo_rectangle_int_t& out);
// The pels of a bitmap, with the lock held; nullptr for an unknown handle.
cairo_surface_t* bitmapSurface(HBITMAP hbm);
// 0xRRGGBB, or -1 for a colour the space cannot show.
LONG resolveColor(const PresentationSpace* ps, LONG color, bool foreground);
uint32_t applyMix(LONG mix, uint32_t destination, uint32_t source);
void fillDevice(Target& t, const pm::Region& clip, const cairo_rectangle_int_t& rect, LONG mix, uint32_t color);
// Fills the device rectangle as an area of the space: its clip, mix and
// pattern, each pel once.
void fillArea(Target& t, const PresentationSpace* ps, const cairo_rectangle_int_t& rect, uint32_t color);

// The device rectangle from x0 to x1 and y0 to y1 (device pels, top down),
// cut to just outside a target of the size given: coordinates far outside
// it neither overflow nor change what is drawn.
inline cairo_rectangle_int_t clampedDevice(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, int height)
{
  const int64_t l = std::clamp<int64_t>(x0, -1, int64_t(width) + 1),
                r = std::clamp<int64_t>(x1, -1, int64_t(width) + 1);
  const int64_t t = std::clamp<int64_t>(y0, -1, int64_t(height) + 1),
                b = std::clamp<int64_t>(y1, -1, int64_t(height) + 1);
  return cairo_rectangle_int_t{int(l), int(t), int(std::max<int64_t>(0, r - l)), int(std::max<int64_t>(0, b - t))};
}

// Visits the pels of the line from a to b (both ends included, in that
// direction) that fall inside the box [x0, x1] x [y0, y1], with each pel's
// step number from a, so that dashes keep their phase. Only the steps
// inside the box are walked: a line of 2^31 pels costs what its visible
// part costs. The pels are those of the classic Bresenham walk.
template <class Visit>
void walkLine(POINTL a, POINTL b, LONG x0, LONG y0, LONG x1, LONG y1, Visit visit)
{
  using Wide = __int128;
  const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // Along the major axis a step is one pel; the minor offset after k steps
  // is floor((2k minor + major) / (2 major)).
  auto minorAt = [&](int64_t k) {
    return major == 0 ? int64_t(0) : int64_t((Wide(2) * k * minor + major) / (Wide(2) * major));
  };
  // The offsets from a, in the walk's own directions, that the box allows.
  auto range = [](LONG from, int s, LONG lo, LONG hi, int64_t& first, int64_t& last) {
    first = s > 0 ? int64_t(lo) - from : int64_t(from) - hi;
    last = s > 0 ? int64_t(hi) - from : int64_t(from) - lo;
  };
  int64_t majFirst, majLast, minFirst, minLast;
  if (xMajor) {
    range(a.x, sx, x0, x1, majFirst, majLast);
    range(a.y, sy, y0, y1, minFirst, minLast);
  } else {
    range(a.y, sy, y0, y1, majFirst, majLast);
    range(a.x, sx, x0, x1, minFirst, minLast);
  }
  int64_t kFirst = std::max<int64_t>(0, majFirst), kLast = std::min<int64_t>(major, majLast);
  if (minor == 0) {
    if (minFirst > 0 || minLast < 0)
      return;
  } else {
    // minorAt(k) >= m exactly when 2k minor >= 2m major - major, and
    // minorAt(k) <= m exactly when 2k minor < 2(m + 1) major - major.
    auto ceilDiv = [](Wide n, Wide d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); };
    Wide lo = ceilDiv(Wide(2) * minFirst * major - major, Wide(2) * minor);
    Wide hi = ceilDiv(Wide(2) * (Wide(minLast) + 1) * major - major, Wide(2) * minor) - 1;
    kFirst = int64_t(std::max<Wide>(kFirst, lo));
    kLast = int64_t(std::min<Wide>(kLast, hi));
  }
  for (int64_t k = kFirst; k <= kLast; k++) {
    const int64_t m = minorAt(k);
    const LONG x = LONG(a.x + sx * (xMajor ? k : m)), y = LONG(a.y + sy * (xMajor ? m : k));
    visit(k, x, y);
  }
}

}  // namespace os2::gpi

#endif
