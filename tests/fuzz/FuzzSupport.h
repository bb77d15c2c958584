// What the fuzz targets share: one private scratch directory per process,
// removed when the process ends, and paths in the program's own form.
#ifndef TESTS_FUZZ_FUZZSUPPORT_H
#define TESTS_FUZZ_FUZZSUPPORT_H

#include <cstdlib>
#include <string>

#include "os2.h"
#include "support/TempDir.h"

namespace fuzz {

// libFuzzer ends a bounded run through exit(), so the directory goes with
// the static objects.
inline const std::string& Scratch()
{
  static support::TempDir dir("fuzz");
  if (!dir.valid())
    std::abort();
  return dir.path();
}

inline std::string Os2Path(const std::string& native)
{
  char buffer[CCHMAXPATH];
  if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR)
    std::abort();
  return buffer;
}

}  // namespace fuzz

#endif
