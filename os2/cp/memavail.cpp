// DosMemAvail. Stateless on purpose: QSHIM16, a shared library of its own, links
// this one module of the layer.
#include "os2/dos16.h"

#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os2/dosmisc.h"

namespace os2 {
namespace {

// MemAvailable of /proc/meminfo in bytes, or -1 when it cannot be read.
[[nodiscard]] long long ReadMemAvailable()
{
  // The status cells ask every second: one read of the file's head, no
  // stdio. MemAvailable is its third line.
  const int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  char text[512];
  ssize_t n;
  do
    n = read(fd, text, sizeof text - 1);
  while (n < 0 && errno == EINTR);
  (void)close(fd);
  if (n <= 0)
    return -1;
  text[n] = '\0';
  long long kib = -1;
  for (const char* line = text; line != nullptr && *line != '\0';) {
    if (std::strncmp(line, "MemAvailable:", 13) == 0) {
      if (std::sscanf(line + 13, "%lld", &kib) != 1)
        kib = -1;
      break;
    }
    line = std::strchr(line, '\n');
    if (line != nullptr)
      line++;
  }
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
