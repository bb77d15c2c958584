#include "quor/sys/GSystem.h"

#include <atomic>

#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

namespace {

// 0xFFFF until the first query. Every thread that computes it writes the
// same value, so a relaxed atomic is enough.
std::atomic<unsigned short> CachedPlatformID{0xFFFF};

[[nodiscard]] ULONG QueryVersionPart(ULONG index, const char* errorFormat)
{
  ULONG value = 0;
  APIRET rc = DosQuerySysInfo(index, index, &value, sizeof(value));
  if (rc != NO_ERROR) {
    if (GLog::Filter(3))
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "GSystem::GetPlatformID()",
                GString(errorFormat, GVArgs(GSystem::GetApiRetString(rc))));
    return 0;
  }
  return value;
}

}  // namespace

unsigned long long GSystem::MillisClock::advance(ULONG reading)
{
  // Unsigned arithmetic makes the difference right across one wrap of the
  // counter, so no time is lost when the counter passes zero.
  total += static_cast<ULONG>(reading - lastReading);
  lastReading = reading;
  return total;
}

unsigned short GSystem::GetPlatformIDForVersion(ULONG major, ULONG minor)
{
  if (major != 20)
    return PLATFORM_OS2_WARP3;
  if (minor < 10)
    return PLATFORM_OS2_20;
  if (minor == 10)
    return PLATFORM_OS2_21;
  if (minor < 30)
    return PLATFORM_OS2_211;
  if (minor < 40)
    return PLATFORM_OS2_WARP3;
  if (minor < 45)
    return PLATFORM_OS2_WARP4;
  return PLATFORM_OS2_WARP45;
}

GString GSystem::GetPlatformNameForID(unsigned short id)
{
  switch (id) {
    case PLATFORM_OS2_20: return "OS/2 2.0";
    case PLATFORM_OS2_21: return "OS/2 2.1";
    case PLATFORM_OS2_211: return "OS/2 2.11";
    case PLATFORM_OS2_WARP3: return "OS/2 Warp 3.0";
    case PLATFORM_OS2_WARP4: return "OS/2 Warp 4.0";
    case PLATFORM_OS2_WARP45: return "OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)";
    default: return "Unknown";
  }
}

unsigned short GSystem::GetPlatformID()
{
  GSTATIC_TRACE_(1, nullptr);
  unsigned short id = CachedPlatformID.load(std::memory_order_relaxed);
  if (id == 0xFFFF) {
    ULONG major = QueryVersionPart(QSV_VERSION_MAJOR, "Error getting major OS/2 version. Error message is: %s");
    ULONG minor = QueryVersionPart(QSV_VERSION_MINOR, "Error getting minor OS/2 version. Error message is: %s");
    id = GetPlatformIDForVersion(major, minor);
    CachedPlatformID.store(id, std::memory_order_relaxed);
  }
  return id;
}

GString GSystem::GetPlatformName()
{
  GSTATIC_TRACE_(1, nullptr);
  return GetPlatformNameForID(GetPlatformID());
}

GString GSystem::GetApiRetString(APIRET rc)
{
  GSTATIC_TRACE_(1, nullptr);
  if (rc == NO_ERROR)
    return GString::Empty;
  char buffer[511];
  ULONG length = 0;
  char fileName[] = "OSO001.MSG";
  APIRET msgRc = DosGetMessage(nullptr, 0, buffer, sizeof(buffer), rc, fileName, &length);
  if (msgRc == NO_ERROR && length <= sizeof(buffer)) {
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
      --length;
    GString text(static_cast<int>(length) + 1);
    text.append(buffer, static_cast<int>(length));
    return text;
  }
  // The localised text of "%ERROR_Unknown_Error" replaces this once the
  // program object and its resources exist.
  return GString("Unknown error code: %d", GVArgs(static_cast<int>(rc)));
}

unsigned long long GSystem::CurrentTimeMillis()
{
  GSTATIC_TRACE_(1, nullptr);
  // Created on the first call and never destroyed, so that callers during
  // the end of the process still find it.
  static GObject* lock = new GObject();
  static MillisClock clock;
  GSynchronizer sync(lock);
  ULONG reading = 0;
  if (DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &reading, sizeof(reading)) != NO_ERROR)
    return clock.current();
  return clock.advance(reading);
}
