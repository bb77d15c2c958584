// Fonts from PM font names, text drawing, text boxes, font metrics and
// WinDrawText.
//
// Index:
//   1. Font families from PM font names
//   2. Making fonts
//   3. Shaping, measuring and drawing text
//   4. The fonts of a presentation space
//   5. Character strings, text boxes, font metrics and the code page
//   6. WinDrawText
//
// A PM font name ("9.WarpSans", "8.Helv", "10.System VIO.Bold") maps to a
// fontconfig family at its point size and 96 dots per inch. Measuring and
// drawing use the same glyphs of the same scaled font, so a text box is
// exactly as wide as the text drawn.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "drawing.h"

namespace os2::gpi {

namespace {

std::string lower(std::string s)
{
  for (char& c : s)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool endsWithWord(std::string& face, const char* word)
{
  std::string w = std::string(" ") + word;
  if (face.size() > w.size() && lower(face.substr(face.size() - w.size())) == lower(w)) {
    face.resize(face.size() - w.size());
    return true;
  }
  return false;
}

const char* familyFromEnv(const char* var, const char* fallback)
{
  const char* v = std::getenv(var);
  return v != nullptr && *v != '\0' ? v : fallback;
}

// The generic family of a PM face; other faces go to fontconfig as they are.
std::string genericFamily(const std::string& face, bool& mono)
{
  std::string f = lower(face);
  mono = false;
  if (f == "system vio" || f == "courier" || f == "courier new" || f == "system monospaced" || f == "monospace") {
    mono = true;
    return familyFromEnv("OS2_FONT_MONOSPACE", "monospace");
  }
  if (f == "tms rmn" || f == "times new roman" || f == "times new roman mt 30" || f == "serif")
    return familyFromEnv("OS2_FONT_SERIF", "serif");
  if (f == "warpsans" || f == "helv" || f == "helvetica" || f == "system proportional" || f == "workplace sans" ||
      f == "sans" || f.empty())
    return familyFromEnv("OS2_FONT_SANS", "sans");
  return face;
}

// The family fontconfig picks for the pattern, so metrics name what draws.
std::string resolveFamily(const std::string& family, bool bold, bool italic, bool& mono)
{
  FcPattern* p = FcPatternCreate();
  if (p == nullptr)
    return family;
  (void)FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  (void)FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  (void)FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  (void)FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  std::string out = family;
  if (m != nullptr) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(m, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr)
      out = reinterpret_cast<const char*>(name);
    int spacing;
    if (FcPatternGetInteger(m, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO)
      mono = true;
    FcPatternDestroy(m);
  }
  return out;
}

void copyName(CHAR* dst, const std::string& src)
{
  std::memset(dst, 0, FACESIZE);
  std::memcpy(dst, src.data(), std::min<size_t>(src.size(), FACESIZE - 1));
}

double advanceOf(cairo_scaled_font_t* f, const char* utf8)
{
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(f, utf8, &e);
  return e.x_advance;
}

std::shared_ptr<Font> makeFont(const std::string& pmName)
{
  auto font = std::make_shared<Font>();
  std::string rest = pmName;
  size_t dot = rest.find('.');
  font->points = 10;
  if (dot != std::string::npos && dot > 0 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
    font->points = std::max(1, std::atoi(rest.substr(0, dot).c_str()));
    rest = rest.substr(dot + 1);
  }
  // Attribute suffixes follow the face: ".Bold", ".Italic" and so on.
  std::string face = rest;
  size_t at = rest.find('.');
  if (at != std::string::npos) {
    face = rest.substr(0, at);
    std::string attrs = lower(rest.substr(at));
    font->bold = attrs.find(".bold") != std::string::npos;
    font->italic = attrs.find(".italic") != std::string::npos;
    font->underscore = attrs.find(".underscore") != std::string::npos;
    font->strikeout = attrs.find(".strikeout") != std::string::npos;
    font->outline = attrs.find(".outline") != std::string::npos;
  }
  font->face = face;
  std::string base = face;
  for (bool changed = true; changed;) {
    changed = false;
    if (endsWithWord(base, "Bold"))
      font->bold = changed = true;
    if (endsWithWord(base, "Italic"))
      font->italic = changed = true;
  }
  font->familyName = base;
  bool mono = false;
  std::string family = genericFamily(base, mono);
  font->resolved = resolveFamily(family, font->bold, font->italic, mono);
  font->mono = mono;
  font->pixels = font->points * 96.0 / 72.0;

  cairo_font_face_t* ff = cairo_toy_font_face_create(font->resolved.c_str(),
                                                     font->italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                                     font->bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t fm, ctm;
  cairo_matrix_init_scale(&fm, font->pixels, font->pixels);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* opt = cairo_font_options_create();
  // Whole-pel advances keep measured and drawn widths equal.
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  font->scaled = cairo_scaled_font_create(ff, &fm, &ctm, opt);
  cairo_font_options_destroy(opt);
  cairo_font_face_destroy(ff);
  if (cairo_scaled_font_status(font->scaled) != CAIRO_STATUS_SUCCESS)
    return nullptr;

  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font->scaled, &fe);
  font->ascent = LONG(std::ceil(fe.ascent));
  font->descent = LONG(std::ceil(fe.descent));
  FONTMETRICS& m = font->metrics;
  copyName(m.szFamilyname, font->familyName);
  copyName(m.szFacename, font->face);
  m.usCodePage = 1208;
  m.lEmHeight = LONG(std::lround(font->pixels));
  cairo_text_extents_t x;
  cairo_scaled_font_text_extents(font->scaled, "x", &x);
  m.lXHeight = LONG(std::lround(-x.y_bearing));
  m.lMaxAscender = font->ascent;
  m.lMaxDescender = font->descent;
  m.lLowerCaseAscent = m.lXHeight;
  m.lLowerCaseDescent = font->descent;
  m.lMaxBaselineExt = font->ascent + font->descent;
  m.lInternalLeading = std::max<LONG>(0, m.lMaxBaselineExt - m.lEmHeight);
  m.lExternalLeading = std::max<LONG>(0, LONG(std::lround(fe.height)) - m.lMaxBaselineExt);
  double sum = 0;
  char one[2] = {0, 0};
  for (char c = 'a'; c <= 'z'; c++) {
    one[0] = c;
    sum += advanceOf(font->scaled, one);
  }
  m.lAveCharWidth = LONG(std::lround(sum / 26));
  m.lMaxCharInc = LONG(std::ceil(fe.max_x_advance));
  m.lEmInc = m.lEmHeight;
  m.sXDeviceRes = 96;
  m.sYDeviceRes = 96;
  m.sFirstChar = 32;
  m.sLastChar = 255;
  m.sDefaultChar = 0;
  m.sBreakChar = 0;
  m.sNominalPointSize = SHORT(font->points * 10);
  m.sMinimumPointSize = SHORT(font->points * 10);
  m.sMaximumPointSize = SHORT(font->points * 10);
  m.usWeightClass = font->bold ? 7 : 5;
  m.usWidthClass = 5;
  m.fsType = font->mono ? FM_TYPE_FIXED : 0;
  m.fsDefn = FM_DEFN_OUTLINE;
  m.fsSelection = USHORT((font->italic ? FATTR_SEL_ITALIC : 0) | (font->underscore ? FATTR_SEL_UNDERSCORE : 0) |
                         (font->strikeout ? FATTR_SEL_STRIKEOUT : 0) | (font->outline ? FATTR_SEL_OUTLINE : 0) |
                         (font->bold ? FATTR_SEL_BOLD : 0));
  m.lUnderscoreSize = std::max<LONG>(1, LONG(std::lround(font->pixels / 14)));
  m.lUnderscorePosition = std::max<LONG>(1, font->descent / 2);
  m.lStrikeoutSize = m.lUnderscoreSize;
  m.lStrikeoutPosition = std::max<LONG>(1, m.lXHeight / 2);
  m.lMatch = 1;
  return font;
}

// Bytes that are not UTF-8 show as U+FFFD rather than stopping the text.
std::string validUtf8(const char* s, size_t n)
{
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= n && c != 0;
    for (size_t k = 1; ok && k < len; k++)
      ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok && len == 2 && c < 0xC2)
      ok = false;
    if (ok) {
      out.append(s + i, len);
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      i++;
    }
  }
  return out;
}

struct Glyphs {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  LONG width = 0;
  Glyphs() = default;
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;
  ~Glyphs()
  {
    if (glyphs != nullptr)
      cairo_glyph_free(glyphs);
  }
};

// Glyphs of the text with the baseline's left end at (x, y) in device space.
void shape(const Font& f, const std::string& text, double x, double y, Glyphs& g)
{
  if (text.empty())
    return;
  if (cairo_scaled_font_text_to_glyphs(f.scaled, x, y, text.data(), int(text.size()), &g.glyphs, &g.count, nullptr,
                                       nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    g.glyphs = nullptr;
    g.count = 0;
    return;
  }
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(f.scaled, g.glyphs, g.count, &e);
  g.width = LONG(std::lround(e.x_advance));
}

LONG textWidth(const Font& f, const std::string& text)
{
  Glyphs g;
  shape(f, text, 0, 0, g);
  return g.width;
}

// Draws text with its baseline's left end at (x, y) of the window; the clip
// is in device space. Answers the advance.
LONG drawText(PresentationSpace* ps, const Font& f, const std::string& text, LONG x, LONG y, uint32_t color,
              const pm::Region& clip, bool underscore, bool strikeout)
{
  Target t;
  if (!targetOf(ps, t))
    return textWidth(f, text);
  double bx = t.origin.x + x, by = t.height - (t.origin.y + y);
  Glyphs g;
  shape(f, text, bx, by, g);
  pm::Region touched(
      cairo_rectangle_int_t{int(bx) - 2, int(by) - f.ascent - 1, int(g.width) + 4, f.ascent + f.descent + 2});
  touched.intersect(clip);
  if (touched.empty())
    return g.width;
  cairo_t* cr = cairo_create(t.surface);
  for (int i = 0; i < clip.count(); i++) {
    cairo_rectangle_int_t r = clip.rect(i);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
  cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
  cairo_set_scaled_font(cr, f.scaled);
  if (g.count > 0)
    cairo_show_glyphs(cr, g.glyphs, g.count);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(t.surface);
  t.finish(touched);
  if (underscore || strikeout) {
    Target u;
    if (targetOf(ps, u)) {
      LONG size = f.metrics.lUnderscoreSize;
      if (underscore)
        fillDevice(
            u, clip,
            cairo_rectangle_int_t{int(bx), int(by) + int(f.metrics.lUnderscorePosition), int(g.width), int(size)},
            FM_OVERPAINT, color);
      if (strikeout)
        fillDevice(u, clip,
                   cairo_rectangle_int_t{int(bx), int(by) - int(f.metrics.lStrikeoutPosition), int(g.width), int(size)},
                   FM_OVERPAINT, color);
    }
  }
  return g.width;
}

const Font& fontOf(PresentationSpace* ps)
{
  if (!ps->font)
    ps->font = fontFor(DefaultFontName);
  return *ps->font;
}

}  // namespace

std::shared_ptr<const Font> fontFor(const std::string& pmName)
{
  static std::mutex lock;
  static auto* cache = new std::map<std::string, std::shared_ptr<const Font>>();
  std::lock_guard<std::mutex> g(lock);
  auto it = cache->find(pmName);
  if (it != cache->end())
    return it->second;
  std::shared_ptr<const Font> f = makeFont(pmName);
  if (!f)
    f = pmName != DefaultFontName ? fontFor(DefaultFontName) : nullptr;
  (*cache)[pmName] = f;
  return f;
}

}  // namespace os2::gpi

using namespace os2;
using namespace os2::gpi;

namespace {

std::string textOf(LONG n, PCSZ s)
{
  if (s == nullptr || n <= 0)
    return std::string();
  return validUtf8(s, size_t(n));
}

LONG charString(PresentationSpace* ps, const std::string& text)
{
  const Font& f = fontOf(ps);
  LONG color = resolveColor(ps, ps->color, true);
  if (color < 0) {
    pm::setError(PMERR_INV_COLOR_ATTR);
    return GPI_ERROR;
  }
  LONG width = textWidth(f, text);
  if (ps->backMix == BM_OVERPAINT) {
    Target t;
    LONG back = resolveColor(ps, ps->backColor, false);
    if (back >= 0 && targetOf(ps, t)) {
      LONG x = ps->position.x, y = ps->position.y;
      fillDevice(t, ps->clip,
                 cairo_rectangle_int_t{int(t.origin.x + x), int(t.height - (t.origin.y + y + f.ascent)), int(width),
                                       int(f.ascent + f.descent)},
                 FM_OVERPAINT, uint32_t(back));
    }
  }
  (void)drawText(ps, f, text, ps->position.x, ps->position.y, uint32_t(color), ps->clip, f.underscore, f.strikeout);
  ps->position.x += width;
  return GPI_OK;
}

}  // namespace

LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCSZ pchString)
{
  Locked l(hps);
  if (l.ps == nullptr || pptlPoint == nullptr || lCount < 0) {
    if (l.ps != nullptr)
      pm::setError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  l.ps->position = *pptlPoint;
  return charString(l.ps, textOf(lCount, pchString));
}

LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString)
{
  Locked l(hps);
  if (l.ps == nullptr || lCount < 0)
    return GPI_ERROR;
  return charString(l.ps, textOf(lCount, pchString));
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints)
{
  Locked l(hps);
  if (l.ps == nullptr || lCount1 < 0 || lCount2 < 0 || (lCount2 > 0 && aptlPoints == nullptr))
    return FALSE;
  const Font& f = fontOf(l.ps);
  LONG w = textWidth(f, textOf(lCount1, pchString));
  const POINTL box[TXTBOX_COUNT] = {{0, f.ascent}, {0, -f.descent}, {w, f.ascent}, {w, -f.descent}, {w, 0}};
  for (LONG i = 0; i < std::min<LONG>(lCount2, TXTBOX_COUNT); i++)
    aptlPoints[i] = box[i];
  return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics)
{
  Locked l(hps);
  if (l.ps == nullptr || pfmMetrics == nullptr || lMetricsLength < 0)
    return FALSE;
  const Font& f = fontOf(l.ps);
  std::memcpy(pfmMetrics, &f.metrics, std::min<size_t>(size_t(lMetricsLength), sizeof(FONTMETRICS)));
  return TRUE;
}

ULONG GpiQueryCp(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? 1208 : 0;
}

LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd)
{
  Locked l(hps);
  if (l.ps == nullptr || prcl == nullptr || lpchText == nullptr)
    return 0;
  PresentationSpace* ps = l.ps;
  const Font& f = fontOf(ps);
  size_t n = cchText < 0 ? std::strlen(lpchText) : size_t(cchText);
  // One line: the text ends at its first line break.
  size_t end = 0;
  while (end < n && lpchText[end] != '\r' && lpchText[end] != '\n' && lpchText[end] != '\0')
    end++;
  std::string raw(lpchText, end);
  // "~x" underlines x; "~~" is a tilde.
  std::string text;
  long mnemonic = -1;
  for (size_t i = 0; i < raw.size(); i++) {
    if ((flCmd & DT_MNEMONIC) != 0 && raw[i] == '~' && i + 1 < raw.size()) {
      if (raw[i + 1] != '~' && mnemonic < 0)
        mnemonic = long(text.size());
      i++;
    }
    text.push_back(raw[i]);
  }
  size_t consumed = end;
  LONG rectWidth = prcl->xRight - prcl->xLeft;
  std::string shown = validUtf8(text.data(), text.size());
  LONG width = textWidth(f, shown);
  if ((flCmd & DT_WORDBREAK) != 0 && width > rectWidth) {
    // As many whole words as fit.
    size_t cut = 0;
    for (size_t i = 0; i <= text.size(); i++) {
      if (i == text.size() || text[i] == ' ') {
        if (textWidth(f, validUtf8(text.data(), i)) > rectWidth)
          break;
        cut = i;
      }
    }
    size_t next = cut;
    while (next < text.size() && text[next] == ' ')
      next++;
    consumed = std::min(end, next + (mnemonic >= 0 && size_t(mnemonic) < next ? 1 : 0));
    text.resize(cut);
    shown = validUtf8(text.data(), text.size());
    width = textWidth(f, shown);
  }
  LONG x = prcl->xLeft;
  if (flCmd & DT_CENTER)
    x = prcl->xLeft + (rectWidth - width) / 2;
  else if (flCmd & DT_RIGHT)
    x = prcl->xRight - width;
  LONG height = f.ascent + f.descent;
  LONG baseline;
  if (flCmd & DT_VCENTER)
    baseline = prcl->yBottom + (prcl->yTop - prcl->yBottom - height) / 2 + f.descent;
  else if (flCmd & DT_BOTTOM)
    baseline = prcl->yBottom + f.descent;
  else
    baseline = prcl->yTop - f.ascent - ((flCmd & DT_EXTERNALLEADING) ? f.metrics.lExternalLeading : 0);
  if (flCmd & DT_QUERYEXTENT) {
    *prcl = RECTL{x, baseline - f.descent, x + width, baseline + f.ascent};
    return LONG(consumed);
  }
  LONG fore = (flCmd & DT_TEXTATTRS) ? ps->color : clrFore;
  LONG back = (flCmd & DT_TEXTATTRS) ? ps->backColor : clrBack;
  LONG fg = resolveColor(ps, fore, true);
  if (fg < 0) {
    pm::setError(PMERR_INV_COLOR_ATTR);
    return 0;
  }
  cairo_rectangle_int_t area;
  if (!deviceRectOf(ps, *prcl, area))
    return 0;
  pm::Region clip = ps->clip;
  clip.intersect(area);
  if (flCmd & DT_ERASERECT) {
    LONG bg = resolveColor(ps, back, false);
    Target t;
    if (bg >= 0 && targetOf(ps, t))
      fillDevice(t, clip, area, FM_OVERPAINT, uint32_t(bg));
  }
  bool underscore = (flCmd & DT_UNDERSCORE) != 0 || f.underscore;
  bool strikeout = (flCmd & DT_STRIKEOUT) != 0 || f.strikeout;
  (void)drawText(ps, f, shown, x, baseline, uint32_t(fg), clip, underscore, strikeout);
  if (mnemonic >= 0 && size_t(mnemonic) < text.size()) {
    // Underline the mnemonic character, whole UTF-8 sequence included.
    size_t len = 1;
    while (size_t(mnemonic) + len < text.size() && (static_cast<unsigned char>(text[mnemonic + len]) & 0xC0) == 0x80)
      len++;
    LONG from = textWidth(f, validUtf8(text.data(), size_t(mnemonic)));
    LONG to = textWidth(f, validUtf8(text.data(), size_t(mnemonic) + len));
    Target t;
    if (targetOf(ps, t)) {
      pm::Region u;
      fillDevice(t, clip,
                 cairo_rectangle_int_t{int(t.origin.x + x + from),
                                       int(t.height - (t.origin.y + baseline) + f.metrics.lUnderscorePosition),
                                       int(to - from), int(f.metrics.lUnderscoreSize)},
                 FM_OVERPAINT, uint32_t(fg));
    }
  }
  return LONG(consumed);
}

// cairo and fontconfig keep caches of fonts and of their configuration for
// the life of the process; the leak checker is told they are not leaks.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
