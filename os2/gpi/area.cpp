// Areas: the pattern of a presentation space, filled boxes, and polygons.
//
// Areas are set pel by pel through a mask, so that every pel is touched
// once whatever the mix, and a halftone keeps one phase across calls.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing.h"

namespace os2::gpi {

namespace {

// The halftone sets the pels whose coordinates in the space add up to an
// even number, so that two areas drawn side by side join seamlessly.
bool halftoneSets(const Target& t, int px, int py)
{
  long x = long(px) - t.origin.x, y = long(t.height - 1 - py) - t.origin.y;
  return ((x + y) & 1) == 0;
}

}  // namespace

void fillArea(Target& t, const PresentationSpace* ps, const cairo_rectangle_int_t& rect, uint32_t color)
{
  if (ps->pattern == PATSYM_SOLID) {
    fillDevice(t, ps->clip, rect, ps->mix, color);
    return;
  }
  if (ps->pattern != PATSYM_HALFTONE)
    return;
  pm::Region r(rect);
  r.intersect(ps->clip);
  r.intersect(cairo_rectangle_int_t{0, 0, t.width, t.height});
  for (int i = 0; i < r.count(); i++) {
    cairo_rectangle_int_t b = r.rect(i);
    for (int y = b.y; y < b.y + b.height; y++) {
      uint32_t* row = t.data + size_t(y) * t.stride;
      for (int x = b.x; x < b.x + b.width; x++)
        if (halftoneSets(t, x, y))
          row[x] = applyMix(ps->mix, row[x], color);
    }
  }
  t.finish(r);
}

}  // namespace os2::gpi

using namespace os2;
using namespace os2::gpi;

namespace {

// The pels of a polygon fill, over the part of the space that the target
// shows, in the space's coordinates.
class Mask
{
public:
  Mask(LONG x0, LONG y0, LONG x1, LONG y1) : x0(x0), y0(y0), w(x1 - x0), h(y1 - y0), bits(size_t(w) * size_t(h), 0) {}
  void set(LONG x, LONG y)
  {
    if (x >= x0 && y >= y0 && x < x0 + w && y < y0 + h)
      bits[size_t(y - y0) * size_t(w) + size_t(x - x0)] = 1;
  }
  bool at(LONG x, LONG y) const { return bits[size_t(y - y0) * size_t(w) + size_t(x - x0)] != 0; }
  LONG x0, y0, w, h;

private:
  std::vector<uint8_t> bits;
};

struct Edge {
  POINTL a, b;
};

// Pels inside the shape, row by row. A point of the space names a pel, so
// a pel is inside when its own point is; the left and bottom edges belong
// to the shape and the right and top ones do not.
void fillInterior(Mask& m, const std::vector<Edge>& edges, bool winding)
{
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (LONG y = m.y0; y < m.y0 + m.h; y++) {
    double yc = double(y);
    xs.clear();
    for (const Edge& e : edges) {
      if ((e.a.y > yc) == (e.b.y > yc))
        continue;
      double x = e.a.x + (yc - e.a.y) * (double(e.b.x) - e.a.x) / (double(e.b.y) - e.a.y);
      xs.push_back(Crossing{x, e.b.y > e.a.y ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int wind = 0;
    for (size_t i = 0; i + 1 < xs.size(); i++) {
      wind += xs[i].dir;
      bool inside = winding ? wind != 0 : (i % 2) == 0;
      if (!inside)
        continue;
      double from = std::max(std::ceil(xs[i].x), double(m.x0));
      double to = std::min(std::ceil(xs[i + 1].x), double(m.x0 + m.w));
      for (LONG x = LONG(from); x < LONG(to); x++)
        m.set(x, y);
    }
  }
}

// The pels of a line from a to b, both ends included, as GpiLine sets them;
// only those inside the mask are walked.
void markLine(Mask& m, POINTL a, POINTL b)
{
  walkLine(a, b, m.x0, m.y0, m.x0 + m.w - 1, m.y0 + m.h - 1, [&](int64_t, LONG x, LONG y) { m.set(x, y); });
}

}  // namespace

BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  switch (lPatternSymbol) {
  case PATSYM_DEFAULT:
  case PATSYM_SOLID:
    l.ps->pattern = PATSYM_SOLID;
    return TRUE;
  case PATSYM_HALFTONE:
  case PATSYM_NOSHADE:
  case PATSYM_BLANK:
    l.ps->pattern = lPatternSymbol;
    return TRUE;
  default:
    // The shaded and hatched patterns are not provided.
    pm::setError(PMERR_INV_PATTERN_ATTR);
    return FALSE;
  }
}

LONG GpiQueryPattern(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->pattern : PATSYM_ERROR;
}

LONG GpiPolygons(HPS hps, ULONG ulCount, const POLYGON* paplgn, ULONG flOptions, ULONG)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return GPI_ERROR;
  PresentationSpace* ps = l.ps;
  if ((flOptions & ~ULONG(POLYGON_BOUNDARY | POLYGON_WINDING | POLYGON_EXCL)) != 0) {
    pm::setError(PMERR_INV_POLYGON_OPTIONS);
    return GPI_ERROR;
  }
  if (ulCount > 0 && paplgn == nullptr) {
    pm::setError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  for (ULONG i = 0; i < ulCount; i++)
    if ((paplgn[i].ulPoints > 0 && paplgn[i].aPointl == nullptr) || (i > 0 && paplgn[i].ulPoints == 0)) {
      pm::setError(PMERR_INV_LENGTH_OR_COUNT);
      return GPI_ERROR;
    }
  LONG color = resolveColor(ps, ps->color, true);
  if (color < 0) {
    pm::setError(PMERR_INV_COLOR_ATTR);
    return GPI_ERROR;
  }
  // Each polygon is closed back to its first point.
  std::vector<Edge> edges;
  for (ULONG i = 0; i < ulCount; i++) {
    const POLYGON& p = paplgn[i];
    std::vector<POINTL> pts;
    if (i == 0)
      pts.push_back(ps->position);
    pts.insert(pts.end(), p.aPointl, p.aPointl + p.ulPoints);
    for (size_t k = 0; k < pts.size(); k++)
      edges.push_back(Edge{pts[k], pts[(k + 1) % pts.size()]});
  }
  Target t;
  if (edges.empty() || ps->pattern == PATSYM_NOSHADE || ps->pattern == PATSYM_BLANK || !targetOf(ps, t))
    return GPI_OK;
  // Only the part of the shape the target shows is rasterised.
  LONG x0 = edges[0].a.x, y0 = edges[0].a.y, x1 = x0, y1 = y0;
  for (const Edge& e : edges) {
    x0 = std::min(x0, e.a.x);
    y0 = std::min(y0, e.a.y);
    x1 = std::max(x1, e.a.x);
    y1 = std::max(y1, e.a.y);
  }
  x0 = std::max<LONG>(x0, -t.origin.x);
  y0 = std::max<LONG>(y0, -t.origin.y);
  x1 = LONG(std::min<int64_t>(int64_t(x1) + 1, t.width - t.origin.x));
  y1 = LONG(std::min<int64_t>(int64_t(y1) + 1, t.height - t.origin.y));
  if (x0 >= x1 || y0 >= y1)
    return GPI_OK;
  Mask m(x0, y0, x1, y1);
  fillInterior(m, edges, (flOptions & POLYGON_WINDING) != 0);
  // The inclusive form and a drawn boundary both cover the boundary pels.
  if ((flOptions & POLYGON_EXCL) == 0 || (flOptions & POLYGON_BOUNDARY) != 0)
    for (const Edge& e : edges)
      markLine(m, e.a, e.b);
  for (LONG y = y0; y < y1; y++) {
    int py = t.height - 1 - int(t.origin.y + y);
    for (LONG x = x0; x < x1; x++) {
      int px = int(t.origin.x + x);
      if (!m.at(x, y) || !cairo_region_contains_point(ps->clip.get(), px, py))
        continue;
      if (ps->pattern == PATSYM_HALFTONE && !halftoneSets(t, px, py))
        continue;
      uint32_t& d = t.data[size_t(py) * t.stride + px];
      d = applyMix(ps->mix, d, uint32_t(color));
    }
  }
  pm::Region touched(
      cairo_rectangle_int_t{int(t.origin.x + x0), int(t.height - (t.origin.y + y1)), int(x1 - x0), int(y1 - y0)});
  touched.intersect(ps->clip);
  t.finish(touched);
  return GPI_OK;
}
