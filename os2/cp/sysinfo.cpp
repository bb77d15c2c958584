// DosQuerySysInfo from Linux facilities. The version is fixed at 20.45, the
// platform level with 64-bit file sizes; the boot drive is C:, which is "/".

#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "os2/dosmisc.h"

namespace os2 {
namespace {

// Saturates instead of truncating: 8 GB is 0x200000000, which a plain cast would turn into 0,
// while this gives 0xFFFFFFFF.
[[nodiscard]] ULONG Clamp32(uint64_t value)
{
  return value > 0xFFFFFFFFULL ? 0xFFFFFFFFUL : static_cast<ULONG>(value);
}

// Both figures are in bytes and stay 0 when sysinfo fails, so a failed query reads as no memory
// rather than as an error.
struct MemoryFigures {
  uint64_t total = 0;
  uint64_t available = 0;  // free physical memory and free swap
};

[[nodiscard]] MemoryFigures QueryMemory()
{
  MemoryFigures m;
  struct sysinfo info;
  if (sysinfo(&info) == 0) {
    // The kernel counts in blocks of mem_unit bytes; a unit of 0 is taken as 1, since multiplying
    // by it would wipe out the figures.
    uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    m.total = static_cast<uint64_t>(info.totalram) * unit;
    m.available = (static_cast<uint64_t>(info.freeram) + info.bufferram + info.freeswap) * unit;
  }
  return m;
}

[[nodiscard]] uint64_t MillisSinceBoot()
{
  timespec ts{};
  // CLOCK_BOOTTIME also counts time spent suspended; CLOCK_MONOTONIC, which does not, stands in
  // only where the first fails. A result of 0 means both failed, and LxQueryUptime relies on that.
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0 && clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
    return 0;
  // 12 s and 345678901 ns give 12000 + 345 = 12345.
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

[[nodiscard]] uint64_t SecondsSince1970()
{
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0)
    return 0;
  return static_cast<uint64_t>(ts.tv_sec);
}

// An index without a case gives 0, not an error, so DosQuerySysInfo must check the range itself.
[[nodiscard]] ULONG Value(ULONG index)
{
  switch (index) {
  case QSV_MAX_PATH_LENGTH:
    return 260;
  case QSV_MAX_TEXT_SESSIONS:
    return 16;
  case QSV_MAX_PM_SESSIONS:
    return 16;
  case QSV_MAX_VDM_SESSIONS:
    return 0;
  case QSV_BOOT_DRIVE:
    // Drives count from 1 for A:.
    return 3;
  case QSV_DYN_PRI_VARIATION:
    return 1;
  case QSV_MAX_WAIT:
    return 3;
  case QSV_MIN_SLICE:
    return 32;
  case QSV_MAX_SLICE:
    return 248;
  case QSV_PAGE_SIZE: {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<ULONG>(size) : 4096;
  }
  case QSV_VERSION_MAJOR:
    return 20;
  case QSV_VERSION_MINOR:
    return 45;
  case QSV_VERSION_REVISION:
    return 0;
  // The low 32 bits run out after about 49.7 days.
  case QSV_MS_COUNT:
    return static_cast<ULONG>(MillisSinceBoot());  // wraps as OS/2's counter does
  case QSV_TIME_LOW:
    return static_cast<ULONG>(SecondsSince1970());
  case QSV_TIME_HIGH:
    return static_cast<ULONG>(SecondsSince1970() >> 32);
  case QSV_TOTPHYSMEM:
    return Clamp32(QueryMemory().total);
  case QSV_TOTRESMEM:
    return 0;
  case QSV_TOTAVAILMEM:
  case QSV_MAXPRMEM:
  case QSV_MAXSHMEM:
    return Clamp32(QueryMemory().available);
  case QSV_TIMER_INTERVAL:
    return 10;
  case QSV_MAX_COMP_LENGTH:
    return 255;
  case QSV_FOREGROUND_FS_SESSION:
    return 1;
  case QSV_FOREGROUND_PROCESS:
    return static_cast<ULONG>(getpid());
  default:
    return 0;
  }
}

}  // namespace
}  // namespace os2

APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID buf, ULONG cb)
{
  if (buf == nullptr || iStart < 1 || iStart > iLast || iLast > QSV_MAX)
    return ERROR_INVALID_PARAMETER;
  // Both ends are included: 5 to 7 gives 3 values. The check above keeps the subtraction from
  // wrapping.
  const ULONG count = iLast - iStart + 1;
  if (cb < count * sizeof(ULONG))
    return ERROR_BUFFER_OVERFLOW;
  for (ULONG i = 0; i < count; ++i) {
    ULONG value = os2::Value(iStart + i);
    // Copied bytewise because buf comes as an untyped pointer that may not be aligned for a ULONG.
    std::memcpy(static_cast<char*>(buf) + i * sizeof(ULONG), &value, sizeof(ULONG));
  }
  return NO_ERROR;
}

// Both results are zeroed before the query, so a caller that ignores the error reads no swap.
APIRET LxQuerySwap(ULONGLONG* total, ULONGLONG* free)
{
  if (total == nullptr || free == nullptr)
    return ERROR_INVALID_PARAMETER;
  *total = 0;
  *free = 0;
  struct sysinfo info;
  if (sysinfo(&info) != 0)
    return ERROR_INVALID_PARAMETER;
  const ULONGLONG unit = info.mem_unit != 0 ? info.mem_unit : 1;
  *total = static_cast<ULONGLONG>(info.totalswap) * unit;
  *free = static_cast<ULONGLONG>(info.freeswap) * unit;
  return NO_ERROR;
}

APIRET LxQueryUptime(ULONGLONG* millis)
{
  if (millis == nullptr)
    return ERROR_INVALID_PARAMETER;
  *millis = os2::MillisSinceBoot();
  return *millis != 0 ? NO_ERROR : ERROR_NOT_SUPPORTED;
}
