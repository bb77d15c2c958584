// Feeds arbitrary drop data to the reader of `text/uri-list`: every path it
// lets through is absolute, without "." or ".." steps or a zero byte, and
// names a file that exists. Percent-encoding a text and decoding it gives the
// text back.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../os2/cp/percent.h"
#include "../../os2/display/urilist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 64 * 1024)
    return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);

  for (const std::string& path : os2::display::parseUriList(text)) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
      std::abort();
    if (path.find("/./") != std::string::npos || path.find("/../") != std::string::npos ||
        path.find("//") != std::string::npos)
      std::abort();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
      std::abort();
  }

  std::string decoded;
  if (text.find('\0') == std::string::npos) {
    if (os2::PercentDecode(text, decoded) && decoded.find('\0') != std::string::npos)
      std::abort();
    std::string back;
    if (!os2::PercentDecode(os2::PercentEncode(text), back) || back != text)
      std::abort();
  }
  return 0;
}
