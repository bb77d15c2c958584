// Feeds arbitrary font names, as settings files and presentation parameters
// hold them, to the layer's reader: the size is always one fonts are made
// at, and the face is a piece of the name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../os2/gpi/families.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 4096)
    return 0;
  const std::string name(reinterpret_cast<const char*>(data), size);
  const os2::gpi::FontName n = os2::gpi::parseFontName(name);
  if (n.points < 1 || n.points > os2::gpi::MaxFontPoints)
    std::abort();
  if (name.find(n.face) == std::string::npos || n.face.size() > name.size())
    std::abort();
  return 0;
}
