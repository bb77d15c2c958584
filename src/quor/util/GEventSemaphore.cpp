#include "quor/util/GEventSemaphore.h"

#include "quor/exceptions/GIllegalStateException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GCriticalSection.h"
#include "quor/util/GLog.h"

GEventSemaphore::GEventSemaphore()
{
  GSEMAPHORE_TRACE_();
  APIRET rc = DosCreateEventSem(nullptr, &handle, 0, FALSE);
  if (rc != NO_ERROR) {
    handle = 0;
    GString msg("::DosCreateEventSem() returned %d. Message from the system: ", GVArgs(static_cast<int>(rc)));
    msg += GSystem::GetApiRetString(rc);
    gthrow_(GIllegalStateException(msg));
  }
}

GEventSemaphore::~GEventSemaphore()
{
  GSEMAPHORE_TRACE_();
  if (handle != 0)
    (void)DosCloseEventSem(handle);
}

APIRET GEventSemaphore::wait()
{
  GSEMAPHORE_TRACE_();
  return DosWaitEventSem(handle, SEM_INDEFINITE_WAIT);
}

APIRET GEventSemaphore::wait(int millis)
{
  GSEMAPHORE_TRACE_();
  ULONG timeout = millis > 0 ? static_cast<ULONG>(millis) : SEM_IMMEDIATE_RETURN;
  return DosWaitEventSem(handle, timeout);
}

void GEventSemaphore::reset()
{
  GSEMAPHORE_TRACE_();
  ULONG postCount = 0;
  // Resetting a semaphore that is already reset is no failure here.
  (void)DosResetEventSem(handle, &postCount);
}

void GEventSemaphore::notifyAll()
{
  GSEMAPHORE_TRACE_();
  // A second post of a posted semaphore only counts it; the state is the same.
  (void)DosPostEventSem(handle);
}
