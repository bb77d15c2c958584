#ifndef GEVENTSEMAPHORE_H
#define GEVENTSEMAPHORE_H

#include "os2.h"

// An OS/2 event semaphore: a post wakes every waiter and the semaphore stays
// posted until it is reset, so later waits return at once. It has no owner.
class GEventSemaphore
{
private:
  HEV handle = 0;

public:
  // Created reset; throws GIllegalStateException when the system refuses.
  GEventSemaphore();
  virtual ~GEventSemaphore();
  GEventSemaphore(const GEventSemaphore&) = delete;
  GEventSemaphore& operator=(const GEventSemaphore&) = delete;

  // Waits without time-out; the system's return code.
  APIRET wait();
  // Waits at most millis milliseconds (not at all when millis is 0 or less):
  // 0 when posted, ERROR_TIMEOUT when the time ran out.
  APIRET wait(int millis);
  void reset();
  void notifyAll();
};

#endif
