// What the graphics modules share: the drawing target of a presentation
// space, colour resolution, mixes and fonts.
#ifndef OS2_GPI_DRAWING_H
#define OS2_GPI_DRAWING_H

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

}  // namespace os2::gpi

#endif
