// Fonts from PM font names, text drawing, text boxes, font metrics and
// WinDrawText.
//
// Index:
//   1. The Pango context and its lock
//   2. Font families from PM font names
//   3. Making fonts
//   4. Shaping (glyphs mapped directly or by Pango), measuring and drawing
//   5. The fonts of a presentation space
//   6. Character strings, text boxes, font metrics and the code page
//   7. WinDrawText
//
// A PM font name ("9.WarpSans", "8.Helv", "10.System VIO.Bold") maps to a
// fontconfig family at its point size and 96 dots per inch. Text is itemized
// and shaped by Pango: characters the family lacks come from the installed
// fonts fontconfig ranks next, every script is shaped, and runs are ordered
// as they read. Text of alphabets that neither join, reorder nor stack marks
// is mapped to the family's glyphs directly when it has them all (without
// kerning): shaping it would cost a third of the panels' painting rate.
// Measuring and drawing use the same glyphs, so a text box is exactly as
// wide as the text drawn.
#include <fontconfig/fontconfig.h>

// Before drawing.h, whose forward declarations of Pango's types must name these.
#include "libraries.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "../cp/workers.h"
#include "os2/utf8.h"
#include "drawing.h"
#include "families.h"

namespace os2::gpi {

namespace {

// --- 1. The Pango context and its lock -----------------------------------------------

// Pango's objects may not be used by two threads at once: one lock guards
// the font map, its context and the shaped texts.
std::mutex& textLock()
{
  static auto* m = new std::mutex();
  return *m;
}

// One font map and one context for the process, with the lock held. (Pango's
// default font map is one per thread.)
PangoContext* context()
{
  static PangoContext* c = [] {
    const PangoLibrary& pg = pangoLibrary();
    PangoFontMap* map = pg.pango_cairo_font_map_new();
    pg.pango_cairo_font_map_set_resolution(reinterpret_cast<PangoCairoFontMap*>(map), 96);
    PangoContext* made = pg.pango_font_map_create_context(map);
    pg.g_object_unref(map);  // the context holds it
    pg.pango_cairo_context_set_resolution(made, 96);
    cairo_font_options_t* opt = cairo_font_options_create();
    // Whole-pel advances keep measured and drawn widths equal.
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    pg.pango_cairo_context_set_font_options(made, opt);
    cairo_font_options_destroy(opt);
    pg.pango_context_set_round_glyph_positions(made, TRUE);
    return made;
  }();
  return c;
}

// --- 2. Font families from PM font names ---------------------------------------------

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

// --- 3. Making fonts -----------------------------------------------------------------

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

// A family as genericFamily answers it.
struct Family {
  std::string name;
  bool mono = false;
};

// The set-up prepareFonts started, while it runs. A font made meanwhile
// waits for it: fontconfig would otherwise read its whole configuration a
// second time, on the thread that is in a hurry. The default font it made
// serves the first request for it only if the environment still names the
// same family then. The set-up thread is detached and may still run while
// the process exits, so what it touches is never destroyed.
std::mutex& preparingLock = *new std::mutex;
std::condition_variable& preparedSignal = *new std::condition_variable;
bool preparing = false;
Family& preparedFamily = *new Family;
std::shared_ptr<Font>& preparedFont = *new std::shared_ptr<Font>;

void awaitPreparedFonts()
{
  std::unique_lock<std::mutex> g(preparingLock);
  preparedSignal.wait(g, [] { return !preparing; });
}

// The font of a PM name; in the family given (by the set-up thread, which
// reads no environment), else in the one the environment names now.
std::shared_ptr<Font> makeFont(const std::string& pmName, const Family* given = nullptr)
{
  if (given == nullptr)
    awaitPreparedFonts();
  auto font = std::make_shared<Font>();
  const FontName name = parseFontName(pmName);
  font->points = name.points;
  font->bold = name.bold;
  font->italic = name.italic;
  font->underscore = name.underscore;
  font->strikeout = name.strikeout;
  font->outline = name.outline;
  const std::string& face = name.face;
  font->face = face;
  std::string base = familyOfFace(face, font->bold, font->italic);
  font->familyName = base;
  Family family;
  if (given != nullptr) {
    family = *given;
  } else {
    family.name = genericFamily(base, family.mono);
    if (pmName == DefaultFontName) {
      std::lock_guard<std::mutex> g(preparingLock);
      if (preparedFont && preparedFamily.name == family.name && preparedFamily.mono == family.mono)
        return std::move(preparedFont);
      preparedFont.reset();
    }
  }
  bool mono = family.mono;
  font->resolved = resolveFamily(family.name, font->bold, font->italic, mono);
  font->mono = mono;
  font->pixels = font->points * 96.0 / 72.0;

  const PangoLibrary& pg = pangoLibrary();
  font->description = pg.pango_font_description_new();
  pg.pango_font_description_set_family(font->description, font->resolved.c_str());
  pg.pango_font_description_set_absolute_size(font->description, font->pixels * PANGO_SCALE);
  pg.pango_font_description_set_weight(font->description, font->bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pg.pango_font_description_set_style(font->description, font->italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  {
    // The metrics are the primary face's, as Pango loads it for shaping.
    std::lock_guard<std::mutex> g(textLock());
    font->primary = pg.pango_font_map_load_font(pg.pango_context_get_font_map(context()), context(), font->description);
    if (font->primary == nullptr)
      return nullptr;
    cairo_scaled_font_t* scaled = pg.pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(font->primary));
    if (scaled != nullptr)
      font->scaled = cairo_scaled_font_reference(scaled);
    font->attributes = pg.pango_attr_list_new();
    pg.pango_attr_list_insert(font->attributes, pg.pango_attr_font_desc_new(font->description));
  }
  if (font->scaled == nullptr || cairo_scaled_font_status(font->scaled) != CAIRO_STATUS_SUCCESS)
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

}  // namespace

std::string familyOfFace(const std::string& face, bool& bold, bool& italic)
{
  std::string base = face;
  for (bool changed = true; changed;) {
    changed = false;
    if (endsWithWord(base, "Bold"))
      bold = changed = true;
    if (endsWithWord(base, "Italic"))
      italic = changed = true;
  }
  return base;
}

// --- 4. Shaping (glyphs mapped directly or by Pango), measuring and drawing ----------

// A text shaped in a font: runs of characters, each in the face that has
// them, in the order they show from left to right.
struct Shaped {
  struct Run {
    PangoItem* item;
    PangoGlyphString* glyphs;
    int x;  // where the run starts, in Pango units from the left end
  };
  std::string text;
  bool valid = false;
  GList* items = nullptr;  // logical order; owns the items
  std::vector<Run> runs;   // visual order
  // Or, for text that needs no shaping, one glyph of the primary face per
  // character, from the left end of the baseline.
  std::vector<cairo_glyph_t> direct;
  int width = 0;  // in Pango units

  Shaped() = default;
  Shaped(const Shaped&) = delete;
  Shaped& operator=(const Shaped&) = delete;
  ~Shaped() { clear(); }
  void clear()
  {
    if (!runs.empty() || items != nullptr) {
      const PangoLibrary& pg = pangoLibrary();
      for (Run& r : runs)
        pg.pango_glyph_string_free(r.glyphs);
      pg.g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pg.pango_item_free));
    }
    runs.clear();
    direct.clear();
    items = nullptr;
    width = 0;
    valid = false;
  }
};

namespace {

// Whether every character is of a script that neither joins, reorders nor
// stacks marks (Latin, Greek, Cyrillic, Armenian, without combining marks):
// such text shows as one glyph per character, and needs no shaper.
bool needsNoShaping(std::string_view text)
{
  for (size_t i = 0; i < text.size();) {
    char32_t c = utf8::Next(text, i);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x300 && c <= 0x36F) || (c >= 0x483 && c <= 0x489) ||
        c >= 0x590)
      return false;
  }
  return true;
}

// The glyphs of such text in the primary face, when it has them all.
bool mapDirectly(const Font& f, Shaped& s)
{
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(f.scaled, 0, 0, s.text.data(), int(s.text.size()), &glyphs, &count, nullptr,
                                       nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return false;
  bool all = true;
  for (int i = 0; i < count && all; i++)
    all = glyphs[i].index != 0;  // glyph 0 is the face's "missing" box
  if (all) {
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(f.scaled, glyphs, count, &e);
    s.direct.assign(glyphs, glyphs + count);
    s.width = int(std::lround(e.x_advance)) * PANGO_SCALE;
  }
  cairo_glyph_free(glyphs);
  return all;
}

// The text shaped in the font, with the text lock held. Characters the
// font lacks come from the faces fontconfig ranks next; the paragraph runs
// in the direction of its first strong character.
const Shaped& shapedOf(const Font& f, const std::string& text)
{
  if (!f.shaped)
    f.shaped = std::make_unique<Shaped>();
  Shaped& s = *f.shaped;
  if (s.valid && s.text == text)
    return s;
  s.clear();
  s.text = text;
  s.valid = true;
  if (text.empty() || (needsNoShaping(text) && mapDirectly(f, s)))
    return s;
  const int n = int(text.size());
  const PangoLibrary& pg = pangoLibrary();
  s.items =
      pg.pango_itemize_with_base_dir(context(), PANGO_DIRECTION_WEAK_LTR, text.data(), 0, n, f.attributes, nullptr);
  std::vector<std::pair<PangoItem*, PangoGlyphString*>> logical;
  for (GList* l = s.items; l != nullptr; l = l->next) {
    auto* item = static_cast<PangoItem*>(l->data);
    PangoGlyphString* glyphs = pg.pango_glyph_string_new();
    pg.pango_shape_with_flags(text.data() + item->offset, item->length, text.data(), n, &item->analysis, glyphs,
                              PANGO_SHAPE_ROUND_POSITIONS);
    logical.emplace_back(item, glyphs);
  }
  // The reordered list holds the same items.
  GList* visual = pg.pango_reorder_items(s.items);
  for (GList* l = visual; l != nullptr; l = l->next) {
    auto* item = static_cast<PangoItem*>(l->data);
    for (auto& [it, glyphs] : logical)
      if (it == item) {
        s.runs.push_back(Shaped::Run{item, glyphs, s.width});
        s.width += pg.pango_glyph_string_get_width(glyphs);
      }
  }
  pg.g_list_free(visual);
  return s;
}

LONG textWidth(const Font& f, const std::string& text)
{
  std::lock_guard<std::mutex> g(textLock());
  return LONG(PANGO_PIXELS(shapedOf(f, text).width));
}

// The columns of the character at a byte index of the text, from the line's
// left end: where it lies once shaped and ordered, not the width before it.
void columnsOf(const Font& f, const std::string& text, size_t index, LONG& from, LONG& to)
{
  std::lock_guard<std::mutex> g(textLock());
  from = to = 0;
  const Shaped& s = shapedOf(f, text);
  if (!s.direct.empty()) {
    size_t k = utf8::Count(std::string_view(text).substr(0, index));
    if (k < s.direct.size()) {
      from = LONG(std::lround(s.direct[k].x));
      to = k + 1 < s.direct.size() ? LONG(std::lround(s.direct[k + 1].x)) : LONG(PANGO_PIXELS(s.width));
    }
    return;
  }
  for (const Shaped::Run& r : s.runs) {
    PangoItem* item = r.item;
    if (int(index) < item->offset || int(index) >= item->offset + item->length)
      continue;
    int lead = 0, trail = 0;
    const char* at = text.data() + item->offset;
    const PangoLibrary& pg = pangoLibrary();
    pg.pango_glyph_string_index_to_x(r.glyphs, at, item->length, &item->analysis, int(index) - item->offset, FALSE,
                                     &lead);
    pg.pango_glyph_string_index_to_x(r.glyphs, at, item->length, &item->analysis, int(index) - item->offset, TRUE,
                                     &trail);
    from = LONG(PANGO_PIXELS(r.x + std::min(lead, trail)));
    to = LONG(PANGO_PIXELS(r.x + std::max(lead, trail)));
    return;
  }
}

// Draws text with its baseline's left end at (x, y) of the window; the clip
// is in device space. Answers the advance.
LONG drawText(PresentationSpace* ps, const Font& f, const std::string& text, LONG x, LONG y, uint32_t color,
              const pm::Region& clip, bool underscore, bool strikeout)
{
  std::lock_guard<std::mutex> g(textLock());
  const Shaped& s = shapedOf(f, text);
  LONG width = LONG(PANGO_PIXELS(s.width));
  Target t;
  if (!targetOf(ps, t))
    return width;
  int bx = int(t.origin.x + x), by = int(t.height - (t.origin.y + y));
  // The pels drawn: the font's line, and the ink, which a face that stands in
  // for missing characters may take beyond it.
  pm::Region touched(
      cairo_rectangle_int_t{bx - 2, by - int(f.ascent) - 1, int(width) + 4, int(f.ascent + f.descent) + 2});
  for (const Shaped::Run& r : s.runs) {
    if (r.item->analysis.font == f.primary || r.item->analysis.font == nullptr)
      continue;
    PangoRectangle ink;
    pangoLibrary().pango_glyph_string_extents(r.glyphs, r.item->analysis.font, &ink, nullptr);
    pangoLibrary().pango_extents_to_pixels(&ink, nullptr);
    if (ink.width > 0 && ink.height > 0)
      touched.unite(
          cairo_rectangle_int_t{bx + PANGO_PIXELS(r.x) + ink.x - 1, by + ink.y - 1, ink.width + 2, ink.height + 2});
  }
  touched.intersect(clip);
  if (touched.empty())
    return width;
  cairo_t* cr = cairo_create(t.surface);
  for (int i = 0; i < clip.count(); i++) {
    cairo_rectangle_int_t r = clip.rect(i);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
  cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
  if (!s.direct.empty()) {
    std::vector<cairo_glyph_t> placed(s.direct);
    for (cairo_glyph_t& glyph : placed) {
      glyph.x += bx;
      glyph.y += by;
    }
    cairo_set_scaled_font(cr, f.scaled);
    cairo_show_glyphs(cr, placed.data(), int(placed.size()));
  }
  for (const Shaped::Run& r : s.runs) {
    if (r.item->analysis.font == nullptr)
      continue;  // no font at all: nothing to draw, as measured
    cairo_move_to(cr, bx + r.x / double(PANGO_SCALE), by);
    pangoLibrary().pango_cairo_show_glyph_string(cr, r.item->analysis.font, r.glyphs);
  }
  cairo_destroy(cr);
  cairo_surface_mark_dirty(t.surface);
  t.finish(touched);
  if (underscore || strikeout) {
    Target u;
    if (targetOf(ps, u)) {
      LONG size = f.metrics.lUnderscoreSize;
      if (underscore)
        fillDevice(u, clip, cairo_rectangle_int_t{bx, by + int(f.metrics.lUnderscorePosition), int(width), int(size)},
                   FM_OVERPAINT, color);
      if (strikeout)
        fillDevice(u, clip, cairo_rectangle_int_t{bx, by - int(f.metrics.lStrikeoutPosition), int(width), int(size)},
                   FM_OVERPAINT, color);
    }
  }
  return width;
}

// --- 5. The fonts of a presentation space --------------------------------------------

const Font& fontOf(PresentationSpace* ps)
{
  if (!ps->font)
    ps->font = fontFor(DefaultFontName);
  return *ps->font;
}

}  // namespace

Font::~Font()
{
  shaped.reset();
  if (attributes != nullptr)
    pangoLibrary().pango_attr_list_unref(attributes);
  if (primary != nullptr)
    pangoLibrary().g_object_unref(primary);
  if (description != nullptr)
    pangoLibrary().pango_font_description_free(description);
  if (scaled != nullptr)
    cairo_scaled_font_destroy(scaled);
}

std::shared_ptr<const Font> fontFor(const std::string& pmName)
{
  static std::mutex lock;
  static auto* cache = new std::map<std::string, std::shared_ptr<const Font>>();
  {
    std::lock_guard<std::mutex> g(lock);
    auto it = cache->find(pmName);
    if (it != cache->end())
      return it->second;
    std::shared_ptr<const Font> f = makeFont(pmName);
    if (f || pmName == DefaultFontName) {
      (*cache)[pmName] = f;
      return f;
    }
  }
  // A name that makes no font draws in the default one; it is looked up with
  // the cache unlocked.
  std::shared_ptr<const Font> f = fontFor(DefaultFontName);
  std::lock_guard<std::mutex> g(lock);
  return (*cache)[pmName] = f;
}

void prepareFonts()
{
  static std::once_flag once;
  std::call_once(once, [] {
    // Pango loads while fontconfig reads its configuration, below.
    preloadPango();
    // The default name has no attribute suffixes: its face is its family's.
    const std::string name = DefaultFontName;
    Family family;
    family.name = genericFamily(name.substr(name.find('.') + 1), family.mono);
    {
      std::lock_guard<std::mutex> g(preparingLock);
      preparing = true;
    }
    const auto done = [](Family made, std::shared_ptr<Font> font) {
      {
        std::lock_guard<std::mutex> g(preparingLock);
        preparedFamily = std::move(made);
        preparedFont = std::move(font);
        preparing = false;
      }
      preparedSignal.notify_all();
    };
    const bool started = StartDetached([family, done] {
      std::shared_ptr<Font> font = makeFont(DefaultFontName, &family);
      if (font) {
        // The glyphs of a first text, rendered once.
        std::lock_guard<std::mutex> g(textLock());
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        const char sample[] = "Aa0 Tarvo";
        if (cairo_scaled_font_text_to_glyphs(font->scaled, 0, 0, sample, int(sizeof sample - 1), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
          cairo_text_extents_t e;
          cairo_scaled_font_glyph_extents(font->scaled, glyphs, count, &e);
          cairo_glyph_free(glyphs);
        }
      }
      done(family, std::move(font));
    });
    if (!started)
      done(Family{}, nullptr);
  });
}

}  // namespace os2::gpi

using namespace os2;
using namespace os2::gpi;

namespace {

// --- 6. Character strings, text boxes, font metrics and the code page ----------------

// The characters that reorder the text around them (embeddings, overrides,
// isolates, direction marks): a name holding U+202E reads backwards from it,
// so "\u202Egpj.exe" would show as a picture's name. They are shown as
// U+FFFD instead of being obeyed. s is valid UTF-8.
void markDirectionControls(std::string& s)
{
  static const std::string mark = [] {
    std::string m;
    utf8::Append(m, utf8::Replacement);
    return m;
  }();
  for (size_t i = 0; i + 1 < s.size(); i++) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xD8 && b1 == 0x9C) {  // U+061C
      s.replace(i, 2, mark);
      continue;
    }
    if (b0 != 0xE2 || i + 2 >= s.size())
      continue;
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    const bool control =
        (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) ||  // U+200E..F, U+202A..E
        (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9);                                    // U+2066..9
    if (control)
      s.replace(i, 3, mark);
  }
}

// Text as Pango gets it: every byte that is not UTF-8 shows as U+FFFD, and
// so do a NUL, which would end the text there, and the direction controls.
std::string showable(std::string_view raw)
{
  std::string s = utf8::Sanitize(raw);
  markDirectionControls(s);
  if (s.find('\0') == std::string::npos)
    return s;
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s)
    if (c == '\0')
      utf8::Append(out, utf8::Replacement);
    else
      out.push_back(c);
  return out;
}

std::string textOf(LONG n, PCSZ s)
{
  if (s == nullptr || n <= 0)
    return std::string();
  return showable(std::string_view(s, size_t(n)));
}

// A line of WinDrawText as shown: "~x" underlines x, "~~" is a tilde.
struct Shown {
  std::string text;
  long mnemonic = -1;  // byte index of the underlined character in text
};

Shown shownOf(std::string_view raw, bool mnemonics)
{
  Shown out;
  size_t from = 0;
  // A tilde is ASCII, so it ends any sequence before it: the runs between
  // tildes sanitize alone as they would in the whole text.
  for (size_t i = 0; mnemonics && i + 1 < raw.size(); i++) {
    if (raw[i] != '~')
      continue;
    out.text += showable(raw.substr(from, i - from));
    if (raw[i + 1] != '~' && out.mnemonic < 0)
      out.mnemonic = long(out.text.size());
    from = i + 1;
    i++;
  }
  out.text += showable(raw.substr(from));
  return out;
}

// A tab moves the text on to the next tab stop, every 8 average character
// widths from the start of the line; it is never drawn as a glyph. Spaces
// stand in for it, so that measuring, word breaks and the mnemonic
// underline see the line as drawn.
void expandTabs(const Font& f, Shown& s)
{
  if (s.text.find('\t') == std::string::npos)
    return;
  const LONG stop = std::max<LONG>(1, 8 * std::max<LONG>(1, f.metrics.lAveCharWidth));
  std::string out;
  out.reserve(s.text.size() + 16);
  long mnemonic = s.mnemonic;
  for (size_t i = 0; i < s.text.size(); i++) {
    if (s.text[i] != '\t') {
      out.push_back(s.text[i]);
      continue;
    }
    const size_t before = out.size();
    const LONG next = (textWidth(f, out) / stop + 1) * stop;
    do
      out.push_back(' ');
    while (textWidth(f, out) < next);
    if (s.mnemonic > long(i))
      mnemonic += long(out.size() - before) - 1;
  }
  s.text = std::move(out);
  s.mnemonic = mnemonic;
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

// --- 7. WinDrawText ------------------------------------------------------------------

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
  std::string_view raw(lpchText, end);
  bool mnemonics = (flCmd & DT_MNEMONIC) != 0;
  auto lineOf = [&](std::string_view part) {
    Shown line = shownOf(part, mnemonics);
    expandTabs(f, line);
    return line;
  };
  Shown shown = lineOf(raw);
  size_t consumed = end;
  LONG rectWidth = prcl->xRight - prcl->xLeft;
  LONG width = textWidth(f, shown.text);
  if ((flCmd & DT_WORDBREAK) != 0 && width > rectWidth) {
    // As many whole words as fit; the count answered is in the caller's bytes.
    size_t cut = 0;
    for (size_t i = 0; i <= raw.size(); i++) {
      if (i == raw.size() || raw[i] == ' ') {
        if (textWidth(f, lineOf(raw.substr(0, i)).text) > rectWidth)
          break;
        cut = i;
      }
    }
    size_t next = cut;
    while (next < raw.size() && raw[next] == ' ')
      next++;
    consumed = next;
    shown = lineOf(raw.substr(0, cut));
    width = textWidth(f, shown.text);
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
  (void)drawText(ps, f, shown.text, x, baseline, uint32_t(fg), clip, underscore, strikeout);
  if (shown.mnemonic >= 0 && size_t(shown.mnemonic) < shown.text.size()) {
    // The underline lies under the character where shaping put it.
    LONG from = 0, to = 0;
    columnsOf(f, shown.text, size_t(shown.mnemonic), from, to);
    Target t;
    if (targetOf(ps, t) && to > from)
      fillDevice(t, clip,
                 cairo_rectangle_int_t{int(t.origin.x + x + from),
                                       int(t.height - (t.origin.y + baseline) + f.metrics.lUnderscorePosition),
                                       int(to - from), int(f.metrics.lUnderscoreSize)},
                 FM_OVERPAINT, uint32_t(fg));
  }
  return LONG(consumed);
}

// cairo, fontconfig, Pango, HarfBuzz and GLib's type system keep caches of
// fonts, shapers and types for the life of the process; the leak checker is
// told they are not leaks.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libcairo.so\nleak:libpango\nleak:libharfbuzz.so\nleak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n";
}
