// Local date and time, and sleeping, on the Linux clocks.

#include <sched.h>
#include <time.h>

#include <cerrno>

#include "os2/dossem.h"

APIRET DosGetDateTime(PDATETIME dt)
{
  if (dt == nullptr)
    return ERROR_INVALID_PARAMETER;
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0)
    return ERROR_INVALID_FUNCTION;
  struct tm local;
  if (localtime_r(&now.tv_sec, &local) == nullptr)
    return ERROR_INVALID_FUNCTION;
  dt->hours = static_cast<UCHAR>(local.tm_hour);
  dt->minutes = static_cast<UCHAR>(local.tm_min);
  // A leap second shows as the last second of its minute.
  dt->seconds = static_cast<UCHAR>(local.tm_sec > 59 ? 59 : local.tm_sec);
  dt->hundredths = static_cast<UCHAR>(now.tv_nsec / 10000000L);
  dt->day = static_cast<UCHAR>(local.tm_mday);
  dt->month = static_cast<UCHAR>(local.tm_mon + 1);
  dt->year = static_cast<USHORT>(local.tm_year + 1900);
  // OS/2 counts the zone in minutes west of Greenwich.
  dt->timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
  dt->weekday = static_cast<UCHAR>(local.tm_wday);
  return NO_ERROR;
}

APIRET DosSleep(ULONG millis)
{
  if (millis == 0) {
    // OS/2 gives up the rest of the time slice.
    (void)sched_yield();
    return NO_ERROR;
  }
  timespec deadline{};
  if (clock_gettime(CLOCK_MONOTONIC, &deadline) != 0)
    return ERROR_INVALID_FUNCTION;
  deadline.tv_sec += static_cast<time_t>(millis / 1000);
  deadline.tv_nsec += static_cast<long>(millis % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  // A signal does not shorten the sleep: OS/2's DosSleep is not interrupted.
  int err;
  do {
    err = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
  } while (err == EINTR);
  return err == 0 ? NO_ERROR : ERROR_INVALID_PARAMETER;
}
