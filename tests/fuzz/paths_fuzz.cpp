// Feeds arbitrary OS/2 paths to the layer's path mapping. A path that maps to
// a Linux path maps back to an OS/2 path that maps to the same Linux path,
// and no answer ever overruns the buffer it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"

namespace {

struct Drive {
  Drive()
  {
    if (LxMapDrive('T', fuzz::Scratch().c_str()) != NO_ERROR)
      std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Drive drive;
  if (size > 4 * CCHMAXPATH)
    return 0;
  std::string path(reinterpret_cast<const char*>(data), size);
  if (path.find('\0') != std::string::npos)
    return 0;

  char native[CCHMAXPATH];
  if (LxToNativePath(path.c_str(), native, sizeof native) != NO_ERROR)
    return 0;
  if (std::memchr(native, '\0', sizeof native) == nullptr)
    std::abort();
  char os2[CCHMAXPATH];
  if (LxFromNativePath(native, os2, sizeof os2) != NO_ERROR)
    return 0;
  char again[CCHMAXPATH];
  if (LxToNativePath(os2, again, sizeof again) != NO_ERROR || std::strcmp(native, again) != 0)
    std::abort();

  // Short buffers are refused or filled within their bounds.
  for (ULONG room : {1u, 2u, 8u, 32u}) {
    char* small = static_cast<char*>(std::malloc(room));
    (void)LxToNativePath(path.c_str(), small, room);
    (void)LxFromNativePath(native, small, room);
    std::free(small);
  }
  return 0;
}
