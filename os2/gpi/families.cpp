// The installed font families, for the font dialog.
#include "families.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "../cp/ascii.h"

namespace os2::gpi {

// Asks fontconfig for the family and spacing of each installed face, folds the faces into one map
// entry per family, then filters and sorts the names.
std::vector<std::string> fontFamilies(bool monospaceOnly)
{
  // A family counts as monospaced only when every face of it is: a family
  // with one proportional face would show its text unevenly.
  std::map<std::string, bool> mono;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  // A pattern with no properties matches every font, and the null configuration means the current
  // one.
  FcFontSet* set = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
  for (int i = 0; set != nullptr && i < set->nfont; i++) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr)
      continue;
    // A face that states no spacing counts as proportional. FC_CHARCELL ranks above FC_MONO, so
    // the comparison below takes in character-cell faces too.
    int spacing = FC_PROPORTIONAL;
    bool fixed = FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
    // The string belongs to the font set; the map's key is a copy, which outlives the set
    // destroyed below.
    auto [it, fresh] = mono.emplace(reinterpret_cast<const char*>(family), fixed);
    if (!fresh)
      it->second = it->second && fixed;
  }
  if (set != nullptr)
    FcFontSetDestroy(set);
  if (objects != nullptr)
    FcObjectSetDestroy(objects);
  if (pattern != nullptr)
    FcPatternDestroy(pattern);
  std::vector<std::string> out;
  for (const auto& [name, fixed] : mono)
    if (!monospaceOnly || fixed)
      out.push_back(name);
  // The map orders by byte, which puts "Zapf" before "arial"; this puts "arial" first. Names equal
  // but for case keep their byte order.
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return os2::AsciiUpperCase(a) < os2::AsciiUpperCase(b);
  });
  return out;
}

FontName parseFontName(const std::string& pmName)
{
  FontName name;
  std::string rest = pmName;
  size_t dot = rest.find('.');
  // Without a leading digit the size stays 10 and the first part is the face: "Courier.Bold" is
  // Courier, bold.
  if (dot != std::string::npos && dot > 0 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
    // Digit by digit with a bound: a number of any length stays in range.
    long points = 0;
    // The bound applies at each step: "999.Helv" goes 9, 99, 288.
    for (size_t i = 0; i < dot && std::isdigit(static_cast<unsigned char>(rest[i])); i++)
      points = std::min<long>(points * 10 + (rest[i] - '0'), MaxFontPoints);
    // A size of 0 becomes 1.
    name.points = static_cast<int>(std::max<long>(1, points));
    rest = rest.substr(dot + 1);
  }
  name.face = rest;
  size_t at = rest.find('.');
  if (at != std::string::npos) {
    name.face = rest.substr(0, at);
    // The suffixes keep their leading dot, which the searches below include.
    std::string attrs = rest.substr(at);
    for (char& c : attrs)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    name.bold = attrs.find(".bold") != std::string::npos;
    name.italic = attrs.find(".italic") != std::string::npos;
    name.underscore = attrs.find(".underscore") != std::string::npos;
    name.strikeout = attrs.find(".strikeout") != std::string::npos;
    name.outline = attrs.find(".outline") != std::string::npos;
  }
  return name;
}

}  // namespace os2::gpi
