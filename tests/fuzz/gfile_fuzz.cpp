// Feeds arbitrary paths and filters to the library's path strings: the four
// parts of a split path rebuild it, and the filter matcher ends on every
// pattern and matches a name against itself and against "*".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quor/vfs/GFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 4096)
    return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos)
    return 0;
  GString path(text.c_str());

  GString drive, dir, name, ext;
  GFile::SplitPath(path, &drive, &dir, &name, &ext);
  if (drive + dir + name + ext != path)
    std::abort();
  (void)GFile::ContainsDrive(path);
  (void)GFile::ContainsExtension(path);
  (void)GFile::GetFileName(path);
  (void)GFile::GetName(path);
  (void)GFile::GetDrive(path);
  (void)GFile::GetShortenedDirOrPath(path);
  GString cut = path;
  (void)GFile::CutFileName(cut);

  // The first line is a file name, the rest a filter list.
  size_t nl = text.find('\n');
  GString fileName(text.substr(0, nl).c_str());
  GString filters(nl == std::string::npos ? "" : text.substr(nl + 1).c_str());
  (void)GFile::IsFileNameInFilter(fileName, filters);
  (void)GFile::IsFileNameInFilterList(fileName, filters, ';');
  if (fileName.indexOfEither('*', '?') < 0 && fileName.indexOf('[') < 0 &&
      !GFile::IsFileNameInFilter(fileName, fileName))
    std::abort();
  if (!GFile::IsFileNameInFilter(fileName, "*"))
    std::abort();
  return 0;
}
