// Memory device contexts, their presentation spaces, bitmaps, bit blits,
// and the window calls that draw borders, bitmaps and pointers.
//
// Index:
//   1. Bitmaps, memory device contexts and the raster operations
//   2. Device contexts and their presentation spaces
//   3. Bitmaps: creating, deleting, selecting, querying
//   4. Bit blits
//   5. Drawing bitmaps, borders and pointers in windows
//
// A bitmap is a cairo image of 24-bit colour whatever bit count it was made
// with; rows are kept top-down, and every call here speaks bottom-up.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "../pm/pointer.h"
#include "drawing.h"

namespace os2::gpi {

namespace {

// --- 1. Bitmaps, memory device contexts and the raster operations --------------------

struct Bitmap {
  cairo_surface_t* surface = nullptr;
  ULONG cx = 0, cy = 0;
  USHORT planes = 1, bitCount = 24;
  HPS selectedIn = 0;
  Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap()
  {
    if (surface != nullptr)
      cairo_surface_destroy(surface);
  }
};

struct MemoryDC {
  HPS ps = 0;  // the space associated with it, if any
};

// Guarded by the state lock.
std::map<HBITMAP, std::unique_ptr<Bitmap>>& bitmaps()
{
  static auto* t = new std::map<HBITMAP, std::unique_ptr<Bitmap>>();
  return *t;
}
std::map<HDC, MemoryDC>& contexts()
{
  static auto* t = new std::map<HDC, MemoryDC>();
  return *t;
}
HBITMAP nextBitmap = 0x60000001;
HDC nextDC = 0x70000001;
// What GpiQueryDevice answers for a window's space: the screen.
constexpr HDC ScreenDC = 0x70000000;
// The largest side of a bitmap, as cairo images allow.
constexpr ULONG MaxSide = 32767;

Bitmap* findBitmap(HBITMAP h)
{
  auto it = bitmaps().find(h);
  return it != bitmaps().end() ? it->second.get() : nullptr;
}

// The layer's lock alone, for the calls that look up bitmaps and device contexts.
class LayerLock
{
public:
  LayerLock() : g(pm::state().lock) {}
  std::lock_guard<std::mutex> g;
};

// Combines pattern, source and destination bit by bit as the raster
// operation's truth table says.
uint32_t rop3(LONG rop, uint32_t p, uint32_t s, uint32_t d)
{
  switch (rop) {
  case ROP_SRCCOPY:
    return s;
  case ROP_SRCPAINT:
    return s | d;
  case ROP_SRCAND:
    return s & d;
  case ROP_SRCINVERT:
    return s ^ d;
  default:
    break;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; i++)
    if ((rop >> i) & 1)
      r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & 0xFFFFFF;
}

bool usesSource(LONG rop)
{
  return ((rop >> 2) & 0x33) != (rop & 0x33);
}

// Copies pels from a source surface (or none) to a target: the target
// rectangle is device-relative to the target space's window, given
// bottom-up with the upper-right excluded; the source rectangle likewise in
// its own bottom-up pels. A source of another size is stretched or
// compressed to the target by taking the nearest pel, which is what
// BBO_IGNORE does; pels outside the source read as white.
LONG blit(PresentationSpace* target, cairo_surface_t* source, int srcHeight, const RECTL& dst, const RECTL& src,
          LONG rop)
{
  Target t;
  if (!targetOf(target, t)) {
    pm::setError(PMERR_INV_HPS);
    return GPI_ERROR;
  }
  if (rop < 0 || rop > 0xFF) {
    pm::setError(PMERR_INVALID_FLAG);
    return GPI_ERROR;
  }
  LONG pattern = resolveColor(target, target->color, true);
  uint32_t p = uint32_t(pattern < 0 ? 0 : pattern);
  const int64_t w = int64_t(dst.xRight) - dst.xLeft, h = int64_t(dst.yTop) - dst.yBottom;
  if (w <= 0 || h <= 0)
    return GPI_OK;
  bool withSource = source != nullptr && usesSource(rop);
  const int64_t srcW = int64_t(src.xRight) - src.xLeft, srcH = int64_t(src.yTop) - src.yBottom;
  if (withSource && (srcW <= 0 || srcH <= 0)) {
    // Mirroring is not provided.
    pm::setError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  // Copy the part of the source that exists first, so that a blit within one
  // surface reads what was there before; it is never larger than the source.
  std::vector<uint32_t> pels;
  LONG cx0 = 0, cy0 = 0, cw = 0, ch = 0;
  if (withSource) {
    cairo_surface_flush(source);
    const uint32_t* sd = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(source));
    int ss = cairo_image_surface_get_stride(source) / 4;
    LONG sw = cairo_image_surface_get_width(source), sh = srcHeight;
    cx0 = std::max<LONG>(src.xLeft, 0);
    cy0 = std::max<LONG>(src.yBottom, 0);
    cw = std::max<LONG>(0, std::min<LONG>(src.xRight, sw) - cx0);
    ch = std::max<LONG>(0, std::min<LONG>(src.yTop, sh) - cy0);
    pels.assign(size_t(cw) * size_t(ch), 0);
    for (LONG y = 0; y < ch; y++)
      for (LONG x = 0; x < cw; x++)
        pels[size_t(y) * size_t(cw) + size_t(x)] = sd[size_t(sh - 1 - (cy0 + y)) * ss + size_t(cx0 + x)] & 0xFFFFFF;
  }
  // Only the pels the target shows are visited, however large the rectangle.
  const int64_t devX = int64_t(t.origin.x) + dst.xLeft, devY = int64_t(t.height) - (int64_t(t.origin.y) + dst.yTop);
  pm::Region area(clampedDevice(devX, devY, devX + w, devY + h, t.width, t.height));
  area.intersect(target->clip);
  area.intersect(cairo_rectangle_int_t{0, 0, t.width, t.height});
  for (int i = 0; i < area.count(); i++) {
    cairo_rectangle_int_t b = area.rect(i);
    for (int py = b.y; py < b.y + b.height; py++)
      for (int px = b.x; px < b.x + b.width; px++) {
        uint32_t s = 0;
        if (withSource) {
          // Row 0 of the target rectangle is its bottom row.
          using Wide = __int128;
          const int64_t lx = px - devX, ly = devY + h - 1 - py;
          const int64_t sx = int64_t(src.xLeft + Wide(lx) * srcW / w - cx0),
                        sy = int64_t(src.yBottom + Wide(ly) * srcH / h - cy0);
          s = sx >= 0 && sy >= 0 && sx < cw && sy < ch ? pels[size_t(sy) * size_t(cw) + size_t(sx)] : 0xFFFFFF;
        }
        uint32_t& d = t.data[size_t(py) * t.stride + px];
        d = rop3(rop, p, s, d & 0xFFFFFF);
      }
  }
  t.finish(area);
  return GPI_OK;
}

}  // namespace

cairo_surface_t* bitmapSurface(HBITMAP hbm)
{
  Bitmap* b = findBitmap(hbm);
  return b != nullptr ? b->surface : nullptr;
}

}  // namespace os2::gpi

using namespace os2;
using namespace os2::gpi;

// --- 2. Device contexts and their presentation spaces --------------------------------

HDC DevOpenDC(HAB, LONG lType, PCSZ, LONG, PDEVOPENDATA, HDC)
{
  if (lType != OD_MEMORY) {
    // Printers and metafiles are no part of this layer.
    pm::setError(PMERR_INVALID_FLAG);
    return NULLHANDLE;
  }
  LayerLock l;
  HDC h = nextDC++;
  contexts()[h] = MemoryDC{};
  return h;
}

LHANDLE DevCloseDC(HDC hdc)
{
  LayerLock l;
  auto it = contexts().find(hdc);
  // A context still in use by a space would leave that space without a device.
  if (it == contexts().end() || it->second.ps != 0) {
    pm::setError(PMERR_INV_HDC);
    return DEV_ERROR;
  }
  contexts().erase(it);
  return DEV_OK;
}

HPS GpiCreatePS(HAB, HDC hdc, PSIZEL, ULONG flOptions)
{
  LayerLock l;
  auto it = contexts().find(hdc);
  if (it == contexts().end() || (flOptions & GPIA_ASSOC) == 0 || it->second.ps != 0) {
    pm::setError(PMERR_INV_HDC);
    return NULLHANDLE;
  }
  if ((flOptions & 0x000F) != PU_PELS) {
    // Only pels are units here; any other unit would scale every drawing.
    pm::setError(PMERR_INVALID_FLAG);
    return NULLHANDLE;
  }
  auto ps = std::make_unique<PresentationSpace>();
  ps->hdc = hdc;
  ps->font = fontFor(DefaultFontName);
  HPS h = registerPS(std::move(ps));
  it->second.ps = h;
  return h;
}

BOOL GpiDestroyPS(HPS hps)
{
  LayerLock l;
  PresentationSpace* ps = findPS(hps);
  if (ps == nullptr || ps->hwnd != NULLHANDLE) {
    pm::setError(PMERR_INV_HPS);
    return FALSE;
  }
  if (Bitmap* b = findBitmap(ps->bitmap))
    b->selectedIn = 0;
  auto it = contexts().find(ps->hdc);
  if (it != contexts().end())
    it->second.ps = 0;
  destroyPS(hps);
  return TRUE;
}

HDC GpiQueryDevice(HPS hps)
{
  LayerLock l;
  PresentationSpace* ps = findPS(hps);
  if (ps == nullptr) {
    pm::setError(PMERR_INV_HPS);
    return HDC(-1);
  }
  return ps->hwnd != NULLHANDLE ? ScreenDC : ps->hdc;
}

BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray)
{
  LayerLock l;
  if (findPS(hps) == nullptr) {
    pm::setError(PMERR_INV_HPS);
    return FALSE;
  }
  if (lCount < 0 || (lCount > 0 && alArray == nullptr)) {
    pm::setError(PMERR_INV_LENGTH_OR_COUNT);
    return FALSE;
  }
  // Planes and bits per pel, the device's own format first.
  static const LONG formats[] = {1, 24, 1, 1, 1, 4, 1, 8};
  for (LONG i = 0; i < lCount; i++)
    alArray[i] = i < LONG(sizeof formats / sizeof formats[0]) ? formats[i] : 0;
  return TRUE;
}

// --- 3. Bitmaps: creating, deleting, selecting, querying -----------------------------

HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO2* pbmiInfoTable)
{
  LayerLock l;
  if (findPS(hps) == nullptr) {
    pm::setError(PMERR_INV_HPS);
    return NULLHANDLE;
  }
  // The header may be cut short after the bit count.
  if (pbmpNew == nullptr || pbmpNew->cbFix < 16 || pbmpNew->cbFix > sizeof(BITMAPINFOHEADER2) || pbmpNew->cx == 0 ||
      pbmpNew->cy == 0 || pbmpNew->cx > MaxSide || pbmpNew->cy > MaxSide) {
    pm::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  auto b = std::make_unique<Bitmap>();
  b->cx = pbmpNew->cx;
  b->cy = pbmpNew->cy;
  b->planes = pbmpNew->cPlanes != 0 ? pbmpNew->cPlanes : 1;
  b->bitCount = pbmpNew->cBitCount != 0 ? pbmpNew->cBitCount : 24;
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(b->cx), int(b->cy));
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) {
    pm::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b->surface));
  int stride = cairo_image_surface_get_stride(b->surface) / 4;
  // A new bitmap is black, as the library expects of one it draws into.
  for (ULONG y = 0; y < b->cy; y++)
    std::fill(data + size_t(y) * stride, data + size_t(y) * stride + b->cx, 0u);
  if ((flOptions & CBM_INIT) != 0 && pbInitData != nullptr) {
    // Rows bottom-up, each padded to four bytes; 24 and 32 bits are blue,
    // green, red; 1, 4 and 8 bits index the colour table.
    USHORT bits = pbmiInfoTable != nullptr ? pbmiInfoTable->cBitCount : b->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
      pm::setError(PMERR_INVALID_FLAG);
      return NULLHANDLE;
    }
    if (bits <= 8 && (pbmiInfoTable == nullptr || pbmiInfoTable->cbFix < 16 || pbmiInfoTable->cbFix > 64)) {
      pm::setError(PMERR_INVALID_FLAG);
      return NULLHANDLE;
    }
    const RGB2* table =
        bits <= 8 ? reinterpret_cast<const RGB2*>(reinterpret_cast<const BYTE*>(pbmiInfoTable) + pbmiInfoTable->cbFix)
                  : nullptr;
    size_t rowBytes = ((size_t(b->cx) * bits + 31) / 32) * 4;
    for (ULONG r = 0; r < b->cy; r++) {
      const BYTE* row = pbInitData + size_t(r) * rowBytes;
      uint32_t* out = data + size_t(b->cy - 1 - r) * stride;
      for (ULONG x = 0; x < b->cx; x++) {
        if (bits >= 24) {
          const BYTE* p = row + size_t(x) * (bits / 8);
          out[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
          continue;
        }
        size_t bit = size_t(x) * bits;
        unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        const RGB2& c = table[index];
        out[x] = uint32_t(c.bRed) << 16 | uint32_t(c.bGreen) << 8 | c.bBlue;
      }
    }
  }
  cairo_surface_mark_dirty(b->surface);
  HBITMAP h = nextBitmap++;
  bitmaps()[h] = std::move(b);
  return h;
}

BOOL GpiDeleteBitmap(HBITMAP hbm)
{
  LayerLock l;
  Bitmap* b = findBitmap(hbm);
  // A selected bitmap stays until its space lets it go.
  if (b == nullptr || b->selectedIn != 0) {
    pm::setError(PMERR_INV_HBITMAP);
    return FALSE;
  }
  bitmaps().erase(hbm);
  return TRUE;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm)
{
  LayerLock l;
  PresentationSpace* ps = findPS(hps);
  if (ps == nullptr || ps->hwnd != NULLHANDLE) {
    pm::setError(PMERR_INV_HPS);
    return HBM_ERROR;
  }
  Bitmap* b = hbm != NULLHANDLE ? findBitmap(hbm) : nullptr;
  if (hbm != NULLHANDLE && (b == nullptr || (b->selectedIn != 0 && b->selectedIn != hps))) {
    pm::setError(PMERR_INV_HBITMAP);
    return HBM_ERROR;
  }
  HBITMAP old = ps->bitmap;
  if (Bitmap* o = findBitmap(old))
    o->selectedIn = 0;
  ps->bitmap = hbm;
  ps->clip.clear();
  if (b != nullptr) {
    b->selectedIn = hps;
    ps->clip.unite(cairo_rectangle_int_t{0, 0, int(b->cx), int(b->cy)});
  }
  return old;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData)
{
  LayerLock l;
  Bitmap* b = findBitmap(hbm);
  if (b == nullptr || pbmpData == nullptr || pbmpData->cbFix < 16 || pbmpData->cbFix > sizeof(BITMAPINFOHEADER2)) {
    pm::setError(b == nullptr ? PMERR_INV_HBITMAP : PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  BITMAPINFOHEADER2 h{};
  h.cbFix = pbmpData->cbFix;
  h.cx = b->cx;
  h.cy = b->cy;
  h.cPlanes = b->planes;
  h.cBitCount = b->bitCount;
  std::memcpy(pbmpData, &h, pbmpData->cbFix);
  return TRUE;
}

// --- 4. Bit blits --------------------------------------------------------------------

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop, ULONG flOptions)
{
  LayerLock l;
  PresentationSpace* t = findPS(hpsTarget);
  PresentationSpace* s = hpsSource != NULLHANDLE ? findPS(hpsSource) : nullptr;
  if (t == nullptr || (hpsSource != NULLHANDLE && s == nullptr)) {
    pm::setError(PMERR_INV_HPS);
    return GPI_ERROR;
  }
  if (aptlPoints == nullptr || lCount < 2 || lCount > 4 || (usesSource(lRop) && lCount < 3) || flOptions > BBO_IGNORE) {
    pm::setError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  RECTL dst{aptlPoints[0].x, aptlPoints[0].y, aptlPoints[1].x, aptlPoints[1].y};
  // Three points give a source as large as the target; four give its size.
  POINTL at = lCount >= 3 ? aptlPoints[2] : POINTL{0, 0};
  POINTL end = lCount == 4 ? aptlPoints[3] : POINTL{at.x + (dst.xRight - dst.xLeft), at.y + (dst.yTop - dst.yBottom)};
  RECTL src{at.x, at.y, end.x, end.y};
  cairo_surface_t* surface = nullptr;
  int height = 0;
  if (s != nullptr && usesSource(lRop)) {
    Target st;
    if (!targetOf(s, st)) {
      pm::setError(PMERR_INV_HPS);
      return GPI_ERROR;
    }
    surface = st.surface;
    height = st.height;
    // A window space's pels start at the window's corner.
    src.xLeft += st.origin.x;
    src.xRight += st.origin.x;
    src.yBottom += st.origin.y;
    src.yTop += st.origin.y;
  }
  return blit(t, surface, height, dst, src, lRop);
}

LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptlPoints, LONG lRop, ULONG flOptions)
{
  LayerLock l;
  PresentationSpace* t = findPS(hpsTarget);
  if (t == nullptr) {
    pm::setError(PMERR_INV_HPS);
    return GPI_ERROR;
  }
  Bitmap* b = findBitmap(hbmSource);
  if (b == nullptr) {
    pm::setError(PMERR_INV_HBITMAP);
    return GPI_ERROR;
  }
  if (aptlPoints == nullptr || lCount < 3 || lCount > 4 || flOptions > BBO_IGNORE) {
    pm::setError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  // The target's upper-right corner is included here.
  RECTL dst{aptlPoints[0].x, aptlPoints[0].y, aptlPoints[1].x + 1, aptlPoints[1].y + 1};
  // The source's upper-right corner is excluded, as in GpiBitBlt.
  POINTL at = aptlPoints[2];
  POINTL end = lCount == 4 ? aptlPoints[3] : POINTL{at.x + (dst.xRight - dst.xLeft), at.y + (dst.yTop - dst.yBottom)};
  return blit(t, b->surface, int(b->cy), dst, RECTL{at.x, at.y, end.x, end.y}, lRop);
}

// --- 5. Drawing bitmaps, borders and pointers in windows -----------------------------

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl)
{
  LayerLock l;
  PresentationSpace* t = findPS(hpsDst);
  Bitmap* b = findBitmap(hbm);
  if (t == nullptr || b == nullptr || pptlDst == nullptr) {
    pm::setError(t == nullptr ? PMERR_INV_HPS : b == nullptr ? PMERR_INV_HBITMAP : PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  (void)clrFore;
  (void)clrBack;
  RECTL src = pwrcSrc != nullptr ? *pwrcSrc : RECTL{0, 0, LONG(b->cx), LONG(b->cy)};
  // With DBM_STRETCH the destination is a rectangle that the picture fills,
  // handed in place of the point.
  RECTL dst{pptlDst->x, pptlDst->y, pptlDst->x + (src.xRight - src.xLeft), pptlDst->y + (src.yTop - src.yBottom)};
  if ((fl & DBM_STRETCH) != 0)
    std::memcpy(&dst, pptlDst, sizeof dst);
  LONG rop = (fl & DBM_INVERT) != 0 ? ROP_NOTSRCCOPY : ROP_SRCCOPY;
  return blit(t, b->surface, int(b->cy), dst, src, rop) == GPI_OK ? TRUE : FALSE;
}

BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd)
{
  LayerLock l;
  PresentationSpace* ps = findPS(hps);
  if (ps == nullptr) {
    pm::setError(PMERR_INV_HPS);
    return FALSE;
  }
  if (prcl == nullptr || cx < 0 || cy < 0) {
    pm::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  Target t;
  if (!targetOf(ps, t))
    return FALSE;
  LONG fore = resolveColor(ps, (flCmd & DB_AREAATTRS) != 0 ? ps->color : clrFore, true);
  LONG back = resolveColor(ps, (flCmd & DB_AREAATTRS) != 0 ? ps->backColor : clrBack, false);
  if (fore < 0 || back < 0) {
    pm::setError(PMERR_INV_COLOR_ATTR);
    return FALSE;
  }
  LONG mix = FM_OVERPAINT;
  switch (flCmd & DB_ROP) {
  case DB_PATINVERT:
    mix = FM_XOR;
    break;
  case DB_DESTINVERT:
    mix = FM_INVERT;
    break;
  case DB_AREAMIXMODE:
    mix = ps->mix;
    break;
  default:
    break;
  }
  auto device = [&](LONG xl, LONG yb, LONG xr, LONG yt) {
    return cairo_rectangle_int_t{int(t.origin.x + xl), int(t.height - (t.origin.y + yt)), int(xr - xl), int(yt - yb)};
  };
  const RECTL& r = *prcl;
  LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
  if (w <= 0 || h <= 0)
    return TRUE;
  // Borders wider than half the rectangle meet in the middle and never
  // cover a pel twice, so an inverting border drawn twice leaves no trace.
  LONG bx = std::min(cx, w / 2 + w % 2), by = std::min(cy, h / 2 + h % 2);
  pm::Region touched;
  auto fill = [&](const cairo_rectangle_int_t& d, LONG m, uint32_t c) {
    if (d.width <= 0 || d.height <= 0)
      return;
    fillDevice(t, ps->clip, d, m, c);
    touched.unite(d);
  };
  fill(device(r.xLeft, r.yTop - by, r.xRight, r.yTop), mix, uint32_t(fore));
  fill(device(r.xLeft, r.yBottom, r.xRight, r.yBottom + by), mix, uint32_t(fore));
  fill(device(r.xLeft, r.yBottom + by, r.xLeft + bx, r.yTop - by), mix, uint32_t(fore));
  fill(device(r.xRight - bx, r.yBottom + by, r.xRight, r.yTop - by), mix, uint32_t(fore));
  if ((flCmd & DB_INTERIOR) != 0)
    fill(device(r.xLeft + bx, r.yBottom + by, r.xRight - bx, r.yTop - by), mix, uint32_t(back));
  touched.intersect(ps->clip);
  t.finish(touched);
  return TRUE;
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs)
{
  LayerLock l;
  PresentationSpace* ps = findPS(hps);
  if (ps == nullptr) {
    pm::setError(PMERR_INV_HPS);
    return FALSE;
  }
  if (!pm::isPointer(hptr)) {
    pm::setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  int cx = 0, cy = 0;
  const std::vector<uint32_t>* argb = nullptr;
  // The system pointers have no picture here, so they draw nothing.
  if (!pm::pointerImage(hptr, cx, cy, argb, (fs & DP_MINI) != 0))
    return TRUE;
  Target t;
  if (!targetOf(ps, t))
    return FALSE;
  LONG size = pm::sysValueOf(SV_CXICON);
  if ((fs & DP_MINI) != 0)
    size /= 2;
  if (size <= 0)
    return TRUE;
  cairo_rectangle_int_t dev{int(t.origin.x + x), int(t.height - (t.origin.y + y + size)), int(size), int(size)};
  pm::Region area(dev);
  area.intersect(ps->clip);
  area.intersect(cairo_rectangle_int_t{0, 0, t.width, t.height});
  for (int i = 0; i < area.count(); i++) {
    cairo_rectangle_int_t b = area.rect(i);
    for (int py = b.y; py < b.y + b.height; py++)
      for (int px = b.x; px < b.x + b.width; px++) {
        // The nearest pel of the picture, which is scaled to the size asked.
        int sx = int((px - dev.x) * cx / size), sy = int((py - dev.y) * cy / size);
        uint32_t s = (*argb)[size_t(sy) * size_t(cx) + size_t(sx)];
        uint32_t a = s >> 24;
        if (a == 0)
          continue;
        uint32_t& d = t.data[size_t(py) * t.stride + px];
        if ((fs & DP_INVERTED) != 0)
          s = ~s;
        auto mixc = [&](int shift) {
          uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
          return ((sc * a + dc * (255 - a)) / 255) << shift;
        };
        d = mixc(16) | mixc(8) | mixc(0);
      }
  }
  t.finish(area);
  return TRUE;
}
