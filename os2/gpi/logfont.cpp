// Logical fonts: FATTRS records made into fonts of the PM font name
// mapping, and selected by local identifier.
#include <cstring>

#include "drawing.h"
#include "families.h"

using namespace os2;
using namespace os2::gpi;

namespace {

// The local identifiers GpiCreateLogFont accepts; others fail with PMERR_INV_SETID.
constexpr LONG FirstLcid = 1, LastLcid = 254;

// The font of the space under LCID_DEFAULT.
std::shared_ptr<const Font> defaultFontOf(const PresentationSpace* ps)
{
  // While a logical font is selected, ps->font is that font and the default one waits in
  // defaultFont. Either may be empty if the space has not needed its font yet.
  std::shared_ptr<const Font> f = ps->charSet == LCID_DEFAULT ? ps->font : ps->defaultFont;
  return f ? f : fontFor(DefaultFontName);
}

// Puts together what parseFontName takes apart: 12, "Courier" and the bold and italic flags give
// "12.Courier.Bold.Italic". The fixed order of suffixes gives equal requests the same key in
// fontFor's cache.
std::string nameOf(int points, const std::string& face, USHORT fsSelection)
{
  std::string name = std::to_string(points) + "." + face;
  if (fsSelection & FATTR_SEL_BOLD)
    name += ".Bold";
  if (fsSelection & FATTR_SEL_ITALIC)
    name += ".Italic";
  if (fsSelection & FATTR_SEL_UNDERSCORE)
    name += ".Underscore";
  if (fsSelection & FATTR_SEL_STRIKEOUT)
    name += ".Strikeout";
  if (fsSelection & FATTR_SEL_OUTLINE)
    name += ".Outline";
  return name;
}

// The largest point size whose maximum baseline extent is within the one
// asked for; the extent grows with the size, so a binary search finds it.
int pointsFor(LONG baselineExt, const std::string& face, USHORT fsSelection)
{
  int lo = 1, hi = MaxFontPoints;
  while (lo < hi) {
    // Rounding up keeps the loop moving: with lo 1 and hi 2, mid is 2, while rounding down would
    // give 1 and set lo to itself forever. The first size tried is 145. If no size fits, the
    // answer is 1.
    int mid = (lo + hi + 1) / 2;
    std::shared_ptr<const Font> f = fontFor(nameOf(mid, face, fsSelection));
    if (f && f->metrics.lMaxBaselineExt <= baselineExt)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace

// Only stores the font; GpiSetCharSet selects it. Each check comes before the map is changed, so a
// failed call leaves the space's fonts as they were.
LONG GpiCreateLogFont(HPS hps, PSTR8, LONG lLcid, const FATTRS* pfatAttrs)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return GPI_ERROR;
  PresentationSpace* ps = l.ps;
  if (lLcid < FirstLcid || lLcid > LastLcid) {
    pm::setError(PMERR_INV_SETID);
    return GPI_ERROR;
  }
  if (ps->logFonts.count(lLcid) != 0) {
    pm::setError(PMERR_SETID_IN_USE);
    return GPI_ERROR;
  }
  if (pfatAttrs == nullptr || pfatAttrs->usRecordLength != sizeof(FATTRS)) {
    pm::setError(PMERR_INV_FONT_ATTRS);
    return GPI_ERROR;
  }
  // The face name need not be terminated within its field.
  std::string face(pfatAttrs->szFacename, strnlen(pfatAttrs->szFacename, FACESIZE));
  std::shared_ptr<const Font> base = defaultFontOf(ps);
  bool matched = !face.empty();
  // An empty face name takes the default font's face, and the call then answers FONT_DEFAULT.
  if (!matched)
    face = base ? base->face : std::string();
  int points = base ? base->points : 10;
  // Without a positive height, the default font's point size stands.
  if (pfatAttrs->lMaxBaselineExt > 0)
    points = pointsFor(pfatAttrs->lMaxBaselineExt, face, pfatAttrs->fsSelection);
  std::shared_ptr<const Font> f = fontFor(nameOf(points, face, pfatAttrs->fsSelection));
  if (!f) {
    pm::setError(PMERR_INV_FONT_ATTRS);
    return GPI_ERROR;
  }
  ps->logFonts[lLcid] = f;
  return matched ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG lLcid)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  PresentationSpace* ps = l.ps;
  if (lLcid == LCID_DEFAULT) {
    // With the default already selected, defaultFont holds nothing to restore, and copying it
    // would drop the current font.
    if (ps->charSet != LCID_DEFAULT)
      ps->font = ps->defaultFont;
    ps->defaultFont.reset();
    ps->charSet = LCID_DEFAULT;
    return TRUE;
  }
  auto it = ps->logFonts.find(lLcid);
  if (it == ps->logFonts.end()) {
    pm::setError(PMERR_INV_SETID);
    return FALSE;
  }
  // Saved only on leaving the default: going from identifier 1 to 2 must not store font 1 as the
  // default.
  if (ps->charSet == LCID_DEFAULT)
    ps->defaultFont = ps->font;
  ps->font = it->second;
  ps->charSet = lLcid;
  return TRUE;
}

LONG GpiQueryCharSet(HPS hps)
{
  Locked l(hps);
  return l.ps != nullptr ? l.ps->charSet : LCID_ERROR;
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid)
{
  Locked l(hps);
  if (l.ps == nullptr)
    return FALSE;
  PresentationSpace* ps = l.ps;
  // LCID_ALL succeeds even when the space has no logical fonts.
  bool all = lLcid == LCID_ALL;
  if (!all && ps->logFonts.count(lLcid) == 0) {
    pm::setError(PMERR_INV_SETID);
    return FALSE;
  }
  // Deleting the selected font selects the default one again.
  if (ps->charSet != LCID_DEFAULT && (all || ps->charSet == lLcid)) {
    // An empty default is fine here: the next call that needs a font makes it from
    // DefaultFontName.
    ps->font = ps->defaultFont;
    ps->defaultFont.reset();
    ps->charSet = LCID_DEFAULT;
  }
  if (all)
    ps->logFonts.clear();
  else
    ps->logFonts.erase(lLcid);
  return TRUE;
}
