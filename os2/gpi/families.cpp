// The installed font families, for the font dialog.
#include "families.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

#include "../cp/ascii.h"

namespace os2::gpi {

std::vector<std::string> fontFamilies(bool monospaceOnly)
{
  // A family counts as monospaced only when every face of it is: a family
  // with one proportional face would show its text unevenly.
  std::map<std::string, bool> mono;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
  for (int i = 0; set != nullptr && i < set->nfont; i++) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr)
      continue;
    int spacing = FC_PROPORTIONAL;
    bool fixed = FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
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
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return os2::AsciiUpperCase(a) < os2::AsciiUpperCase(b);
  });
  return out;
}

}  // namespace os2::gpi
