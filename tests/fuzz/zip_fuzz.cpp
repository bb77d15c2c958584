// Feeds arbitrary bytes to the ZIP reader as an archive: every directory is
// listed and every file extracted. Nothing may crash or hang, every
// temporary file must be gone once its object is, and nothing may be
// written anywhere but the temporary directory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "os2.h"
#include "FuzzSupport.h"
#include "quor/exceptions/GException.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GVfsZip.h"

namespace fs = std::filesystem;

namespace {

struct Workspace {
  fs::path dir;
  fs::path archive;
  fs::path tmp;
  GString archivePath;

  Workspace()
  {
    GLog::SetFilterLevel(GLog::LOGGING_MAX);
    dir = fuzz::Scratch();
    tmp = dir / "tmp";
    fs::create_directories(tmp);
    archive = dir / "input.zip";
    char os2[4096];
    if (LxFromNativePath(archive.c_str(), os2, sizeof os2) != NO_ERROR)
      std::abort();
    archivePath = os2;
    // Temporary files follow the program's environment, which the layer
    // builds once from the Linux one, converting TMP to OS/2 form; it must
    // not have been built before.
    if (LxFromNativePath(tmp.c_str(), os2, sizeof os2) != NO_ERROR)
      std::abort();
    setenv("TMP", tmp.c_str(), 1);
    PSZ value = nullptr;
    if (DosScanEnv("TMP", &value) != NO_ERROR || std::strcmp(value, os2) != 0)
      std::abort();
  }
};

Workspace& Space()
{
  static Workspace space;
  return space;
}

size_t CountEntries(const fs::path& p)
{
  size_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(p)) {
    (void)e;
    n++;
  }
  return n;
}

void Walk(GVfsZip& zip, const GString& dir, int depth)
{
  if (depth > 16)
    return;
  std::vector<GString> files;
  std::vector<GString> dirs;
  GFileItem item;
  const int handle = zip.findFirst(item, dir);
  if (handle == 0)
    return;
  int guard = 0;
  do {
    const GString name = item.getFileName();
    if (item.isDirectory()) {
      if (name != "..")
        dirs.push_back(dir + name + "/");
    } else {
      files.push_back(dir + name);
    }
  } while (zip.findNext(handle, item) && ++guard < 100000);
  zip.findClose(handle);

  for (const GString& f : files) {
    // A name without '/' is looked up in the current directory, the root.
    try {
      GVfs::WorkStatus status;
      std::unique_ptr<GVfs::File> file(zip.preparePhysicalFile(f, status, "fuzz"));
    } catch (GException&) {}
    if (CountEntries(Space().tmp) != 0)
      std::abort();  // a temporary file outlived its extraction
  }
  for (const GString& d : dirs)
    Walk(zip, d, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Workspace& space = Space();
  {
    std::ofstream out(space.archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    GVfsZip zip(space.archivePath);
    Walk(zip, GString::Empty, 0);
  } catch (GException&) {}
  // Only the archive and the (empty) temporary directory may exist.
  if (CountEntries(space.dir) != 2)
    std::abort();
  return 0;
}
