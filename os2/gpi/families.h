// The font families installed, as fontconfig lists them; private to the
// layer (the font dialog lists them).
#ifndef OS2_GPI_FAMILIES_H
#define OS2_GPI_FAMILIES_H

#include <string>
#include <vector>

namespace os2::gpi {

// Family names sorted without regard to ASCII case, each once; with
// monospaceOnly, only families whose faces are all monospaced or
// character-cell.
std::vector<std::string> fontFamilies(bool monospaceOnly);

// The family of a face name as the font mapping reads it: the face without
// its trailing "Bold" and "Italic" words, which set the flags (and leave
// them as they are otherwise).
std::string familyOfFace(const std::string& face, bool& bold, bool& italic);

// The largest point size a font is made at; larger sizes are made at this.
constexpr int MaxFontPoints = 288;

// A PM font name taken apart: "size.face" with attribute suffixes (".Bold",
// ".Italic", ".Underscore", ".Strikeout", ".Outline", any case). The name
// comes from settings files and presentation parameters anybody can set,
// so the size is brought into 1 to MaxFontPoints; a name without a size
// is 10 points.
struct FontName {
  int points = 10;
  std::string face;
  bool bold = false, italic = false, underscore = false, strikeout = false, outline = false;
};
FontName parseFontName(const std::string& pmName);

}  // namespace os2::gpi

#endif
