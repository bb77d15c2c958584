// Feeds arbitrary "Pos" entries to the frame's reader and brings what it
// takes onto screens of several sizes: the size is at most the screen's, a
// third of the width and the whole title bar are on it, and nothing
// overflows on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quor/gui/GFramePlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 4096)
    return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  GFramePlacement read;
  if (!GFramePlacement::Parse(GString(text.c_str()), read))
    return 0;
  if (read.width < 1 || read.height < 1)
    std::abort();
  const struct {
    int width, height, title;
  } screens[] = {{1024, 768, 20}, {1, 1, 20}, {3840, 2160, 0}, {0, 0, 20}};
  for (const auto& s : screens) {
    GFramePlacement p = read;
    if (!p.fitToScreen(s.width, s.height, s.title))
      continue;
    if (s.width <= 0) {
      if (p.width > 32767 || p.height > 32767)
        std::abort();
      continue;
    }
    const long long top = static_cast<long long>(p.y) + p.height;
    const int third = p.width / 3 > 0 ? p.width / 3 : 1;
    if (p.width > s.width || p.height > s.height || top > s.height || top < (s.title < p.height ? s.title : p.height) ||
        static_cast<long long>(p.x) + p.width < third || p.x > s.width - third)
      std::abort();
  }
  return 0;
}
