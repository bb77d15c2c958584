// Presentation spaces of windows, colours, mixes, lines, boxes, pels and
// clipping, drawn into the back buffer of the window's top-level window.
//
// Index:
//   1. Presentation spaces of windows and their table
//   2. Colours, mixes and the drawing target
//   3. Line types and lines
//   4. Colour, mix and line-type calls
//   5. Current position, lines, boxes and pels
//   6. Erasing and clipping
//   7. WinFillRect
//
// Lines and boxes are set pel by pel rather than stroked, so that both end
// points are included, a line runs in the direction given, and XOR mixes
// touch each pel exactly once.
#include <cstring>
#include <map>

#include "drawing.h"

namespace os2::gpi {

namespace {

// --- 1. Presentation spaces of windows and their table -------------------------------

std::map<HPS, std::unique_ptr<PresentationSpace>>& table()
{
  // Allocated once and never deleted, so the table remains usable while other static objects are
  // destroyed at exit.
  static auto* t = new std::map<HPS, std::unique_ptr<PresentationSpace>>();
  return *t;
}

// Handles only count up, so one that was destroyed is not handed out again while the counter has
// not wrapped. createWindowPS and registerPS share it, which keeps window and other spaces from
// colliding in the table.
HPS nextPS = 0x50000001;

// The sixteen colours of the default colour table.
const LONG palette[16] = {0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000,
                          0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC};

// Reads a colour parameter as a number, taking fallback when it is absent or shorter than three
// bytes. A three-byte value leaves the top byte of c at zero, and the mask drops a fourth byte if
// there is one. On a little-endian machine the bytes 33 22 11 hex give 0x112233.
LONG rgbParam(const pm::Window* w, ULONG id, LONG fallback)
{
  const std::vector<uint8_t>* v = pm::presParamOf(w, id, true);
  if (v == nullptr || v->size() < 3)
    return fallback;
  LONG c = 0;
  std::memcpy(&c, v->data(), std::min<size_t>(v->size(), sizeof c));
  return c & 0xFFFFFF;
}

}  // namespace

// Builds a space for w, stores it in the table and returns its handle. The table owns the space
// from then on, until destroyPS erases it. w is dereferenced at once, so it must not be null.
HPS createWindowPS(pm::Window* w, const pm::Region& clip, bool paint)
{
  auto ps = std::make_unique<PresentationSpace>();
  ps->hps = nextPS++;
  ps->hwnd = w->hwnd;
  ps->paint = paint;
  ps->clip = clip;
  // Every space starts with the window's colours and font.
  ps->defaultColor = rgbParam(w, PP_FOREGROUNDCOLOR, 0x000000);
  ps->defaultBackColor = rgbParam(w, PP_BACKGROUNDCOLOR, 0xFFFFFF);
  const std::vector<uint8_t>* f = pm::presParamOf(w, PP_FONTNAMESIZE, true);
  // The parameter may carry a terminating zero, and a std::string would keep it as part of the
  // name. Cutting there also makes a value that starts with a zero empty, so it gets the default
  // font just as a missing parameter does.
  std::string name = f != nullptr ? std::string(f->begin(), f->end()) : std::string();
  if (auto z = name.find('\0'); z != std::string::npos)
    name.resize(z);
  ps->font = fontFor(name.empty() ? DefaultFontName : name);
  HPS h = ps->hps;
  table()[h] = std::move(ps);
  return h;
}

// Takes ownership of a space the caller has filled in, setting nothing but its handle. The handle
// is copied out before the move, because ps is null afterwards.
HPS registerPS(std::unique_ptr<PresentationSpace> ps)
{
  ps->hps = nextPS++;
  HPS h = ps->hps;
  table()[h] = std::move(ps);
  return h;
}

// The pointer is borrowed from the table and dangles once destroyPS has run for the handle. An
// unknown handle gives nullptr.
PresentationSpace* findPS(HPS hps)
{
  auto it = table().find(hps);
  return it != table().end() ? it->second.get() : nullptr;
}

// Frees the space along with its entry. An unknown handle is ignored.
void destroyPS(HPS hps)
{
  table().erase(hps);
}

// --- 2. Colours, mixes and the drawing target ----------------------------------------

LONG resolveColor(const PresentationSpace* ps, LONG c, bool foreground)
{
  // The special values come first because they mean the same in index and RGB mode. They must be
  // caught before the RGB mask below, which would turn a negative constant into an arbitrary
  // colour.
  switch (c) {
  case CLR_DEFAULT:
    return foreground ? ps->defaultColor : ps->defaultBackColor;
  case CLR_BLACK:
  case CLR_FALSE:
    return 0x000000;
  case CLR_WHITE:
  case CLR_TRUE:
    return 0xFFFFFF;
  default:
    break;
  }
  // System colours are negative constants, so they too have to be handled before the mask. A
  // negative answer becomes black here, since callers read a negative result as a colour that
  // cannot be shown.
  if (c <= SYSCLR_HELPHILITE && c >= SYSCLR_SHADOWHILITEBGND) {
    LONG s = pm::sysColor(c);
    return s < 0 ? 0 : s;
  }
  // In RGB mode every remaining value is a colour, so -1 can only come from index mode. This
  // precedes the CLR_BACKGROUND test because that constant is 0, which as an RGB value is black
  // and not the background.
  if (ps->rgb)
    return c & 0xFFFFFF;
  if (c == CLR_BACKGROUND)
    return ps->defaultBackColor;
  if (c >= 0 && c < 16)
    return palette[c];
  return -1;
}

// Fills t for direct pel access and returns false when there is nothing to draw into. Callers use
// t only after a true result. Most drawing calls still report success on false, as a space without
// a surface simply shows nothing.
bool targetOf(const PresentationSpace* ps, Target& t)
{
  if (ps->hwnd == NULLHANDLE) {
    // A memory space draws into its bitmap, whose lower-left corner is its origin.
    cairo_surface_t* b = ps->bitmap != 0 ? bitmapSurface(ps->bitmap) : nullptr;
    if (b == nullptr)
      return false;
    t.surface = b;
    // Cairo must finish its pending drawing before the pels are touched directly; Target::finish
    // is the counterpart afterwards. The stride comes in bytes and is divided by 4 because data is
    // indexed in 32-bit pels.
    cairo_surface_flush(b);
    t.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b));
    t.stride = cairo_image_surface_get_stride(b) / 4;
    t.width = cairo_image_surface_get_width(b);
    t.height = cairo_image_surface_get_height(b);
    t.top = nullptr;
    t.origin = POINTL{0, 0};
    return true;
  }
  pm::Window* w = pm::find(ps->hwnd);
  pm::Window* top = w != nullptr ? pm::topLevelOf(w) : nullptr;
  if (top == nullptr)
    return false;
  // The buffer is requested before it is tested, and it belongs to the top-level window. A child
  // therefore draws into the same pels as its parent, shifted by t.origin.
  pm::ensureBackBuffer(top);
  if (!top->buffer || top->buffer->surface == nullptr)
    return false;
  t.surface = top->buffer->surface;
  cairo_surface_flush(t.surface);
  t.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(t.surface));
  t.stride = cairo_image_surface_get_stride(t.surface) / 4;
  t.width = top->cx;
  t.height = top->cy;
  t.top = top;
  t.origin = pm::originInTop(w);
  return true;
}

// Window spaces need no back buffer for this, only a window that still exists. Memory spaces need
// their bitmap, whose height turns the bottom-up y into a top-down one.
bool deviceRectOf(const PresentationSpace* ps, const RECTL& r, cairo_rectangle_int_t& out)
{
  if (ps->hwnd != NULLHANDLE) {
    pm::Window* w = pm::find(ps->hwnd);
    if (w == nullptr)
      return false;
    out = pm::toDevice(w, r);
    return true;
  }
  Target t;
  if (!targetOf(ps, t))
    return false;
  // The top edge becomes the device y. In a bitmap 100 high, the rectangle from (10, 20) to (30,
  // 50) becomes x 10, y 50, width 20, height 30.
  out = cairo_rectangle_int_t{int(r.xLeft), int(t.height - r.yTop), int(r.xRight - r.xLeft), int(r.yTop - r.yBottom)};
  return true;
}

// Must follow each direct write to data, or cairo may go on using an outdated copy of the surface.
// touched is in device coordinates and may cover more pels than really changed.
void Target::finish(const pm::Region& touched)
{
  cairo_surface_mark_dirty(surface);
  pm::markDirty(top, touched);
}

// Combines the destination pel d with the source colour s, bit by bit. FM_OVERPAINT, FM_DEFAULT
// and unknown values all reach the default branch and give s. For example, FM_SUBTRACT with d
// 0xFFFFFF and s 0x0000FF gives 0xFFFF00.
uint32_t applyMix(LONG mix, uint32_t d, uint32_t s)
{
  uint32_t r;
  switch (mix) {
  case FM_OR:
    r = d | s;
    break;
  case FM_XOR:
    r = d ^ s;
    break;
  case FM_LEAVEALONE:
    r = d;
    break;
  case FM_AND:
    r = d & s;
    break;
  case FM_SUBTRACT:
    r = d & ~s;
    break;
  case FM_MASKSRCNOT:
    r = s & ~d;
    break;
  case FM_ZERO:
    r = 0;
    break;
  case FM_NOTMERGESRC:
    r = ~(d | s);
    break;
  case FM_NOTXORSRC:
    r = ~(d ^ s);
    break;
  case FM_INVERT:
    r = ~d;
    break;
  case FM_MERGESRCNOT:
    r = s | ~d;
    break;
  case FM_NOTCOPYSRC:
    r = ~s;
    break;
  case FM_MERGENOTSRC:
    r = ~s | d;
    break;
  case FM_NOTMASKSRC:
    r = ~(s & d);
    break;
  case FM_ONE:
    r = 0xFFFFFF;
    break;
  default:
    r = s;
    break;
  }
  // The complements set the unused top byte as well, so it is cleared to leave a plain 0xRRGGBB.
  return r & 0xFFFFFF;
}

// Fills rect, in device coordinates, where it overlaps both the clip and the target. The
// rectangles of a region do not overlap, so each pel is mixed once, which XOR and the inverting
// mixes depend on.
void fillDevice(Target& t, const pm::Region& clip, const cairo_rectangle_int_t& rect, LONG mix, uint32_t color)
{
  pm::Region r(rect);
  r.intersect(clip);
  // This bound keeps the row pointers inside the buffer; the clip alone need not lie within the
  // target.
  r.intersect(cairo_rectangle_int_t{0, 0, t.width, t.height});
  for (int i = 0; i < r.count(); i++) {
    cairo_rectangle_int_t b = r.rect(i);
    for (int y = b.y; y < b.y + b.height; y++) {
      uint32_t* row = t.data + size_t(y) * t.stride;
      // Plain overpainting does not need the old pel, so whole rows are filled without going
      // through applyMix.
      if (mix == FM_OVERPAINT || mix == FM_DEFAULT)
        std::fill(row + b.x, row + b.x + b.width, color);
      else
        for (int x = b.x; x < b.x + b.width; x++)
          row[x] = applyMix(mix, row[x], color);
    }
  }
  t.finish(r);
}

}  // namespace os2::gpi

using namespace os2;
using namespace os2::gpi;

namespace {

// --- 3. Line types and lines ---------------------------------------------------------

// Line types as runs of pels on and off.
struct Dashes {
  // Run lengths in pels, starting with a drawn one and alternating with gaps. The first count
  // entries are used, and count is even so that the pattern repeats with a drawn run.
  int runs[6];
  int count;
};

// Returns nullptr for a line without gaps, which includes LINETYPE_SOLID. LINETYPE_INVISIBLE would
// land there too, so drawLine has to reject it beforehand.
const Dashes* dashesOf(LONG lineType)
{
  static const Dashes dot{{1, 2}, 2}, shortDash{{4, 4}, 2}, dashDot{{6, 2, 1, 2}, 4}, doubleDot{{1, 2, 1, 4}, 4},
      longDash{{8, 4}, 2}, dashDoubleDot{{6, 2, 1, 2, 1, 2}, 6}, alternate{{1, 1}, 2};
  switch (lineType) {
  case LINETYPE_DOT:
    return &dot;
  case LINETYPE_SHORTDASH:
    return &shortDash;
  case LINETYPE_DASHDOT:
    return &dashDot;
  case LINETYPE_DOUBLEDOT:
    return &doubleDot;
  case LINETYPE_LONGDASH:
    return &longDash;
  case LINETYPE_DASHDOUBLEDOT:
    return &dashDoubleDot;
  case LINETYPE_ALTERNATE:
    return &alternate;
  default:
    return nullptr;
  }
}

// Draws from a to b, in the space's own coordinates, with its colour, mix and line type. It leaves
// the current position alone; GpiLine and GpiPolyLine advance it.
void drawLine(PresentationSpace* ps, POINTL a, POINTL b)
{
  Target t;
  if (ps->lineType == LINETYPE_INVISIBLE || !targetOf(ps, t))
    return;
  LONG color = resolveColor(ps, ps->color, true);
  if (color < 0)
    return;
  // Only the part inside the clip's extents and the target is walked.
  cairo_rectangle_int_t box;
  cairo_region_get_extents(ps->clip.get(), &box);
  // The box is half-open in device pels: bx1 and by1 lie just outside it. An empty one ends the
  // call before any pel is walked.
  const int bx0 = std::max(box.x, 0), by0 = std::max(box.y, 0);
  const int bx1 = std::min(box.x + box.width, t.width), by1 = std::min(box.y + box.height, t.height);
  if (bx0 >= bx1 || by0 >= by1)
    return;
  const Dashes* dashes = dashesOf(ps->lineType);
  int period = 0;
  for (int i = 0; dashes != nullptr && i < dashes->count; i++)
    period += dashes->runs[i];
  int minX = bx1, minY = by1, maxX = -1, maxY = -1;
  // walkLine wants inclusive bounds in the space's bottom-up coordinates, so the y bounds swap as
  // they are flipped. With height 100, origin y 10 and device rows 20 to 59 (by1 is 60), y runs
  // from 30 to 69.
  walkLine(a, b, bx0 - t.origin.x, t.height - by1 - t.origin.y, bx1 - 1 - t.origin.x, t.height - 1 - by0 - t.origin.y,
           [&](int64_t k, LONG x, LONG y) {
             if (dashes != nullptr) {
               // Even runs are drawn, odd ones left out.
               int at = int(k % period), run = 0;
               while (at >= dashes->runs[run])
                 at -= dashes->runs[run++];
               if (run % 2 != 0)
                 return;
             }
             int px = t.origin.x + x, py = t.height - 1 - (t.origin.y + y);
             // The walk was limited only to the clip's extents, so a clip of several rectangles
             // still needs a test for each pel.
             if (!cairo_region_contains_point(ps->clip.get(), px, py))
               return;
             uint32_t& d = t.data[size_t(py) * t.stride + px];
             d = applyMix(ps->mix, d, uint32_t(color));
             minX = std::min(minX, px);
             maxX = std::max(maxX, px);
             minY = std::min(minY, py);
             maxY = std::max(maxY, py);
           });
  // maxX starts at -1 and grows with the first pel set, so a negative value means that nothing was
  // drawn and nothing needs marking.
  if (maxX < 0)
    return;
  // The changed area is the bounding box of the pels set, cut to the clip. For a diagonal line it
  // also covers untouched pels, which costs some refreshing but loses no change.
  pm::Region touched(cairo_rectangle_int_t{minX, minY, maxX - minX + 1, maxY - minY + 1});
  touched.intersect(ps->clip);
  t.finish(touched);
}

// Turns a rectangle in the space's coordinates, right and top edges exclusive, into a device one.
// With height 100 and origin (10, 20), (0, 0) to (5, 8) becomes x 10 to 15 and y 72 to 80. The
// sums are 64-bit and clamped before they are narrowed to int.
cairo_rectangle_int_t deviceRect(const Target& t, int64_t xl, int64_t yb, int64_t xr, int64_t yt)
{
  return clampedDevice(t.origin.x + xl, t.height - (t.origin.y + yt), t.origin.x + xr, t.height - (t.origin.y + yb),
                       t.width, t.height);
}

}  // namespace

// --- 4. Colour, mix and line-type calls ----------------------------------------------

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG, LONG, PLONG)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  // LCOLF_RGB is tested first, so it wins even when LCOL_RESET is also given. Only the mode
  // changes: colours already set are kept and read in the new mode from then on.
  if (lFormat == LCOLF_RGB)
    l.ps->rgb = true;
  else if (lFormat == LCOLF_DEFAULT || (flOptions & LCOL_RESET) != 0)
    l.ps->rgb = false;
  else {
    // Colour tables of our own indexes are not provided.
    pm::setError(PMERR_INV_COLOR_ATTR);
    return FALSE;
  }
  return TRUE;
}

// The value is stored unchecked and resolved at each drawing call. A stored 2 draws as 0xFF0000 in
// index mode but as 0x000002 in RGB mode.
BOOL GpiSetColor(HPS hps, LONG lColor)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  l.ps->color = lColor;
  return TRUE;
}

LONG GpiQueryColor(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->color : CLR_ERROR;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  l.ps->backColor = lColor;
  return TRUE;
}

LONG GpiQueryBackColor(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->backColor : CLR_ERROR;
}

BOOL GpiSetMix(HPS hps, LONG lMixMode)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  if (lMixMode < FM_DEFAULT || lMixMode > FM_ONE || lMixMode == 3) {
    pm::setError(PMERR_INV_MIX_ATTR);
    return FALSE;
  }
  // The default is replaced by the mix it stands for, so GpiQueryMix reports FM_OVERPAINT after
  // FM_DEFAULT was set.
  l.ps->mix = lMixMode == FM_DEFAULT ? FM_OVERPAINT : lMixMode;
  return TRUE;
}

LONG GpiQueryMix(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->mix : FM_ERROR;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  if (lMixMode != BM_DEFAULT && lMixMode != BM_OVERPAINT && lMixMode != BM_LEAVEALONE) {
    pm::setError(PMERR_INV_MIX_ATTR);
    return FALSE;
  }
  // As with the foreground mix, the default is stored as its concrete value, here BM_LEAVEALONE.
  l.ps->backMix = lMixMode == BM_DEFAULT ? BM_LEAVEALONE : lMixMode;
  return TRUE;
}

LONG GpiQueryBackMix(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->backMix : BM_ERROR;
}

BOOL GpiSetLineType(HPS hps, LONG lLineType)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  // Depends on the line-type constants being consecutive. An invalid type leaves the previous one
  // in force.
  if (lLineType < LINETYPE_DEFAULT || lLineType > LINETYPE_ALTERNATE) {
    pm::setError(PMERR_INV_LINE_TYPE_ATTR);
    return FALSE;
  }
  l.ps->lineType = lLineType == LINETYPE_DEFAULT ? LINETYPE_SOLID : lLineType;
  return TRUE;
}

LONG GpiQueryLineType(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->lineType : LINETYPE_ERROR;
}

LONG GpiQueryRGBColor(HPS hps, ULONG, LONG lColorIndex)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return CLR_ERROR;
  // Resolved as a foreground colour, so CLR_DEFAULT answers with the space's default text and line
  // colour, not its background.
  LONG c = resolveColor(l.ps, lColorIndex, true);
  return c < 0 ? CLR_ERROR : c;
}

// --- 5. Current position, lines, boxes and pels --------------------------------------

BOOL GpiMove(HPS hps, const POINTL* pptlPoint)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlPoint == nullptr)
    return FALSE;
  l.ps->position = *pptlPoint;
  return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlPoint == nullptr)
    return FALSE;
  *pptlPoint = l.ps->position;
  return TRUE;
}

LONG GpiLine(HPS hps, const POINTL* pptlEndPoint)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlEndPoint == nullptr)
    return GPI_ERROR;
  // The line starts at the old position, so the position may only be moved after drawing. It moves
  // even if nothing was visible, and the next line then continues from the right point.
  drawLine(l.ps, l.ps->position, *pptlEndPoint);
  l.ps->position = *pptlEndPoint;
  return GPI_OK;
}

LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptlPoints)
{
  Locked l(hps);
  if (l.ps == nullptr || lCount < 0 || (lCount > 0 && aptlPoints == nullptr))
    return GPI_ERROR;
  // The position advances with each segment, so the first one starts at the current position and
  // the last point becomes the new one. A count of 0 draws nothing and succeeds.
  for (LONG i = 0; i < lCount; i++) {
    drawLine(l.ps, l.ps->position, aptlPoints[i]);
    l.ps->position = aptlPoints[i];
  }
  return GPI_OK;
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG, LONG)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlPoint == nullptr || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL)
    return GPI_ERROR;
  PresentationSpace* ps = l.ps;
  Target t;
  if (!targetOf(ps, t))
    return GPI_OK;
  LONG color = resolveColor(ps, ps->color, true);
  if (color < 0)
    return GPI_ERROR;
  // Both corners are inside the box.
  int64_t xl = std::min(ps->position.x, pptlPoint->x), xr = int64_t(std::max(ps->position.x, pptlPoint->x)) + 1;
  int64_t yb = std::min(ps->position.y, pptlPoint->y), yt = int64_t(std::max(ps->position.y, pptlPoint->y)) + 1;
  if (lControl != DRO_OUTLINE) {
    // A filled box is an area: its outline is filled with the pattern too.
    fillArea(t, ps, deviceRect(t, xl, yb, xr, yt), uint32_t(color));
    return GPI_OK;
  }
  // The outline sets every border pel once, so an XOR box undoes itself.
  fillDevice(t, ps->clip, deviceRect(t, xl, yt - 1, xr, yt), ps->mix, uint32_t(color));
  // The top and bottom rows take the corners, and the sides fill only the rows between them. From
  // (2, 3) to (5, 7) that is 4 + 4 + 3 + 3 = 14 pels. The tests skip the bottom row of a box one
  // pel high, the sides of one with no rows between, and the right side of one a single pel wide.
  if (yt - 1 > yb)
    fillDevice(t, ps->clip, deviceRect(t, xl, yb, xr, yb + 1), ps->mix, uint32_t(color));
  if (yt - yb > 2) {
    fillDevice(t, ps->clip, deviceRect(t, xl, yb + 1, xl + 1, yt - 1), ps->mix, uint32_t(color));
    if (xr - 1 > xl)
      fillDevice(t, ps->clip, deviceRect(t, xr - 1, yb + 1, xr, yt - 1), ps->mix, uint32_t(color));
  }
  return GPI_OK;
}

LONG GpiSetPel(HPS hps, const POINTL* pptlPoint)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlPoint == nullptr)
    return GPI_ERROR;
  Target t;
  if (!targetOf(l.ps, t))
    return GPI_OK;
  LONG color = resolveColor(l.ps, l.ps->color, true);
  // A pel is a rectangle of one by one, so fillDevice does the clipping and a point outside the
  // target sets nothing.
  fillDevice(t, l.ps->clip,
             deviceRect(t, pptlPoint->x, pptlPoint->y, int64_t(pptlPoint->x) + 1, int64_t(pptlPoint->y) + 1), l.ps->mix,
             uint32_t(color));
  return GPI_OK;
}

LONG GpiQueryPel(HPS hps, const POINTL* pptlPoint)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlPoint == nullptr)
    return CLR_ERROR;
  Target t;
  if (!targetOf(l.ps, t))
    return CLR_ERROR;
  int px = t.origin.x + pptlPoint->x, py = t.height - 1 - (t.origin.y + pptlPoint->y);
  // data is read directly here, without fillDevice's clipping, so this test is what keeps the
  // index inside the buffer.
  if (px < 0 || py < 0 || px >= t.width || py >= t.height)
    return CLR_ERROR;
  return LONG(t.data[size_t(py) * t.stride + px] & 0xFFFFFF);
}

// --- 6. Erasing and clipping ---------------------------------------------------------

BOOL GpiErase(HPS hps)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  Target t;
  if (!targetOf(l.ps, t))
    return TRUE;
  // The rectangle spans the whole target, which for a window is its top-level window; the clip
  // alone confines the erasing. The space's mix and its GpiSetBackColor colour play no part.
  fillDevice(t, l.ps->clip, cairo_rectangle_int_t{0, 0, t.width, t.height}, FM_OVERPAINT,
             uint32_t(l.ps->defaultBackColor));
  return TRUE;
}

namespace {

LONG regionKind(const pm::Region& r)
{
  // Empty has to be tested first: a region without rectangles would otherwise be reported as
  // RGN_COMPLEX.
  if (r.empty())
    return RGN_NULL;
  return r.count() == 1 ? RGN_RECT : RGN_COMPLEX;
}

}  // namespace

LONG GpiExcludeClipRectangle(HPS hps, const RECTL* prcl)
{
  Locked l(hps);
  if (l.ps == nullptr || prcl == nullptr)
    return RGN_ERROR;
  cairo_rectangle_int_t d;
  if (!deviceRectOf(l.ps, *prcl, d))
    return RGN_ERROR;
  // The clip is changed in place, so successive calls add up and later drawing obeys the result. A
  // rectangle that cannot be converted leaves it as it was.
  l.ps->clip.subtract(d);
  return regionKind(l.ps->clip);
}

LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prcl)
{
  Locked l(hps);
  if (l.ps == nullptr || prcl == nullptr)
    return RGN_ERROR;
  cairo_rectangle_int_t d;
  if (!deviceRectOf(l.ps, *prcl, d))
    return RGN_ERROR;
  // Can only shrink the clip. A rectangle that misses it entirely leaves it empty, reported as
  // RGN_NULL, and later drawing then sets no pels.
  l.ps->clip.intersect(d);
  return regionKind(l.ps->clip);
}

// --- 7. WinFillRect ------------------------------------------------------------------

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor)
{
  Locked l(hps);
  if (l.ps == nullptr || prcl == nullptr)
    return FALSE;
  // Resolved as a background colour, so CLR_DEFAULT fills with the window's background. The
  // space's own colour and mix are not used.
  LONG color = resolveColor(l.ps, lColor, false);
  if (color < 0) {
    pm::setError(PMERR_INV_COLOR_ATTR);
    return FALSE;
  }
  Target t;
  if (!targetOf(l.ps, t))
    return TRUE;
  // Unlike GpiBox, the right and top edges are outside the area: xLeft 0 and xRight 10 fill
  // columns 0 to 9.
  fillDevice(t, l.ps->clip, deviceRect(t, prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop), FM_OVERPAINT,
             uint32_t(color));
  return TRUE;
}
