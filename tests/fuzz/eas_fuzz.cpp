// Feeds arbitrary bytes to the extended-attribute calls of a file, as the
// attribute list to write and as the name list to read back, and enumerates
// what the file then holds. Whatever the lists claim, nothing is read or
// written outside the buffers given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string native = fuzz::Scratch() + "/file";
  static const std::string path = [] {
    if (!support::WriteFile(native, "content"))
      std::abort();
    return fuzz::Os2Path(native);
  }();
  if (size > 64 * 1024)
    return 0;

  // The list's own length field tells the truth about the buffer: a caller
  // that lies about it is out of any layer's reach.
  std::vector<unsigned char> list(std::max<size_t>(size, sizeof(ULONG)) + sizeof(ULONG));
  std::memcpy(list.data(), data, size);
  ULONG cbList = static_cast<ULONG>(list.size());
  std::memcpy(list.data(), &cbList, sizeof cbList);

  EAOP2 set{};
  set.fpFEA2List = reinterpret_cast<PFEA2LIST>(list.data());
  (void)DosSetPathInfo(path.c_str(), FIL_QUERYEASIZE, &set, sizeof set, 0);

  std::vector<unsigned char> out(4096);
  ULONG cbOut = static_cast<ULONG>(out.size());
  std::memcpy(out.data(), &cbOut, sizeof cbOut);
  EAOP2 get{};
  get.fpGEA2List = reinterpret_cast<PGEA2LIST>(list.data());
  get.fpFEA2List = reinterpret_cast<PFEA2LIST>(out.data());
  if (DosQueryPathInfo(path.c_str(), FIL_QUERYEASFROMLIST, &get, sizeof get) == NO_ERROR) {
    ULONG written = 0;
    std::memcpy(&written, out.data(), sizeof written);
    if (written > out.size())
      std::abort();
  }

  std::vector<unsigned char> names(512);
  ULONG count = static_cast<ULONG>(-1);
  if (DosEnumAttribute(ENUMEA_REFTYPE_PATH, path.c_str(), 1, names.data(), static_cast<ULONG>(names.size()), &count,
                       ENUMEA_LEVEL_NO_VALUE) == NO_ERROR &&
      count > names.size() / sizeof(FEA2))
    std::abort();

  // The next input starts from a file without attributes.
  (void)unlink(native.c_str());
  if (!support::WriteFile(native, "content"))
    std::abort();
  return 0;
}
