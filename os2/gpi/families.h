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

}  // namespace os2::gpi

#endif
