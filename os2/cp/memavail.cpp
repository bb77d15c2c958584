// DosMemAvail. Stateless on purpose: QSHIM16, a shared library of its own, links
// this one module of the layer.
#include "os2/dos16.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>

#include "os2/dosmisc.h"

namespace os2 {
namespace {

// MemAvailable of /proc/meminfo in bytes, or -1 when it cannot be read.
[[nodiscard]] long long ReadMemAvailable()
{
  FILE* f = std::fopen("/proc/meminfo", "re");
  if (f == nullptr)
    return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "MemAvailable:", 13) == 0) {
      if (std::sscanf(line + 13, "%lld", &kib) != 1)
        kib = -1;
      break;
    }
  }
  std::fclose(f);
  return kib < 0 ? -1 : kib * 1024;
}

}  // namespace
}  // namespace os2

USHORT DosMemAvail(PULONG pulAvailMem)
{
  if (pulAvailMem == nullptr)
    return ERROR_INVALID_PARAMETER;
  long long bytes = os2::ReadMemAvailable();
  if (bytes < 0)
    return ERROR_NOT_SUPPORTED;
  *pulAvailMem = bytes > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<ULONG>(bytes);
  return NO_ERROR;
}

APIRET LxQueryMemory(ULONGLONG* total, ULONGLONG* available)
{
  if (total == nullptr || available == nullptr)
    return ERROR_INVALID_PARAMETER;
  struct sysinfo info;
  const long long bytes = os2::ReadMemAvailable();
  if (sysinfo(&info) != 0 || bytes < 0)
    return ERROR_NOT_SUPPORTED;
  const ULONGLONG unit = info.mem_unit != 0 ? info.mem_unit : 1;
  *total = static_cast<ULONGLONG>(info.totalram) * unit;
  *available = static_cast<ULONGLONG>(bytes);
  return NO_ERROR;
}
