#include "quor/util/GCriticalSection.h"

#include "quor/util/GLog.h"

thread_local int GSemaphoreTraceGuard::depth = 0;

GCriticalSection::GCriticalSection()
{
  GSEMAPHORE_TRACE_();
  // A failed creation leaves the handle 0; every later request on it then
  // fails with an invalid handle instead of blocking.
  (void)DosCreateMutexSem(nullptr, &handle, 0, FALSE);
}

GCriticalSection::~GCriticalSection()
{
  GSEMAPHORE_TRACE_();
  if (handle != 0)
    (void)DosCloseMutexSem(handle);
}

void GCriticalSection::enter()
{
  GSEMAPHORE_TRACE_();
  (void)DosRequestMutexSem(handle, SEM_INDEFINITE_WAIT);
}

void GCriticalSection::exit()
{
  (void)DosReleaseMutexSem(handle);
  // Traced after the release, so that the lock is never held while the log's
  // own lock is awaited.
  GSEMAPHORE_TRACE_();
}
