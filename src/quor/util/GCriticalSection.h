#ifndef GCRITICALSECTION_H
#define GCRITICALSECTION_H

#include "os2.h"
#include "quor/primitives/GObject.h"

// A lock over an OS/2 mutex semaphore: owned by the thread that entered it,
// re-entrant for that thread, and released after as many exits as enters.
class GCriticalSection : public GObject
{
private:
  HMTX handle = 0;

public:
  GCriticalSection();
  virtual ~GCriticalSection() override;
  GCriticalSection(const GCriticalSection&) = delete;
  GCriticalSection& operator=(const GCriticalSection&) = delete;

  void enter();
  void exit();
};

// Keeps the semaphore classes from tracing on this thread while it lives.
// The log synchronises on a monitor, so a trace made while entering a monitor
// would enter a monitor again without end; and the process-wide creation lock
// of monitors must never wait for the log's lock while it is held.
class GSemaphoreTraceGuard
{
private:
  static thread_local int depth;

public:
  GSemaphoreTraceGuard() { ++depth; }
  ~GSemaphoreTraceGuard() { --depth; }
  GSemaphoreTraceGuard(const GSemaphoreTraceGuard&) = delete;
  GSemaphoreTraceGuard& operator=(const GSemaphoreTraceGuard&) = delete;

  static bool IsActive() { return depth > 0; }
};

// The level-1 trace of a semaphore method, skipped while a guard is active.
#define GSEMAPHORE_TRACE_()                                                     \
  do {                                                                          \
    if (!GSemaphoreTraceGuard::IsActive() && GLog::Filter(GLog::DEBUG)) {       \
      GSemaphoreTraceGuard traceGuard_;                                         \
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__); \
    }                                                                           \
  } while (0)

#endif
