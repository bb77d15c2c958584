// Modules: the executable, which is module 1.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "errors.h"
#include "os2/dosmodule.h"
#include "os2/dossem.h"
#include "paths.h"

namespace os2 {
namespace {

// The kernel's link to the executable; the name can be longer than PATH_MAX
// in theory, so the buffer grows until the whole name fits.
[[nodiscard]] APIRET ExecutablePath(std::string* native)
{
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0)
      return ApiretFromErrno(errno);
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      *native = buffer;
      return NO_ERROR;
    }
    if (buffer.size() >= 65536)
      return ERROR_FILENAME_EXCED_RANGE;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace
}  // namespace os2

APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch)
{
  PPIB pib = nullptr;
  if (DosGetInfoBlocks(nullptr, &pib) != NO_ERROR || pib == nullptr || hmod != pib->pib_hmte)
    return ERROR_INVALID_HANDLE;
  if (pch == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::string native;
  APIRET rc = os2::ExecutablePath(&native);
  if (rc != NO_ERROR)
    return rc;
  std::string os2Path;
  rc = os2::NativeToOs2(native, &os2Path);
  if (rc != NO_ERROR)
    return rc;
  if (os2Path.size() + 1 > cbName)
    return ERROR_BAD_LENGTH;
  std::memcpy(pch, os2Path.c_str(), os2Path.size() + 1);
  return NO_ERROR;
}
