// Feeds arbitrary name patterns to the directory search on a drive holding a
// fixed set of files. Every entry found is one of them, each at most once,
// and every search handle is closed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzSupport.h"

namespace {

const char* const Names[] = {
    "a.txt",     "README", "x.y.z", "long name with spaces.doc", "\xC3\x84nderung.txt", ".hidden", "noext",
    "A.TXT.bak", "dir",    "[x]"};

struct Drive {
  Drive()
  {
    const std::string& root = fuzz::Scratch();
    for (const char* name : Names)
      if (std::string(name) != "dir" && !support::WriteFile(root + "/" + name, name))
        std::abort();
    if (mkdir((root + "/dir").c_str(), 0755) != 0 || LxMapDrive('T', root.c_str()) != NO_ERROR)
      std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Drive drive;
  if (size > CCHMAXPATH)
    return 0;
  std::string pattern(reinterpret_cast<const char*>(data), size);
  if (pattern.find('\0') != std::string::npos)
    return 0;
  // Within the drive's root only the fixed names can turn up.
  bool flat = pattern.find_first_of("\\/:") == std::string::npos;
  std::string spec = "T:\\" + pattern;

  std::set<std::string> known(std::begin(Names), std::end(Names));
  known.insert({".", ".."});
  std::set<std::string> seen;
  HDIR dir = HDIR_CREATE;
  FILEFINDBUF3 buffer[3];
  ULONG count = 3;
  APIRET rc = DosFindFirst(spec.c_str(), &dir, FILE_NORMAL | FILE_DIRECTORY | FILE_HIDDEN, buffer, sizeof buffer,
                           &count, FIL_STANDARD);
  for (int rounds = 0; rc == NO_ERROR; rounds++) {
    if (count == 0 || count > 3 || rounds > 16)
      std::abort();
    const char* at = reinterpret_cast<const char*>(buffer);
    for (ULONG i = 0; i < count; i++) {
      const FILEFINDBUF3* entry = reinterpret_cast<const FILEFINDBUF3*>(at);
      std::string name(entry->achName, entry->cchName);
      if (flat && (known.count(name) == 0 || !seen.insert(name).second))
        std::abort();
      if (i + 1 < count && entry->oNextEntryOffset == 0)
        std::abort();
      at += entry->oNextEntryOffset;
    }
    count = 3;
    rc = DosFindNext(dir, buffer, sizeof buffer, &count);
  }
  if (dir != HDIR_CREATE)
    (void)DosFindClose(dir);
  return 0;
}
