#include "os2/heap.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "heap.h"

namespace {

// The collector asks once a second. A trim each time cost more than it gave
// back: the next second's work faulted the same pages in again. Idle pages
// still go back, at most this long after they became idle.
constexpr auto TrimInterval = std::chrono::seconds(30);

std::atomic<long long> lastTrim{0};

long long NowTicks()
{
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace

int _heapmin(void)
{
  const long long now = NowTicks();
  const long long interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(TrimInterval).count();
  long long last = lastTrim.load();
  if (last != 0 && now - last < interval)
    return 0;
  if (!lastTrim.compare_exchange_strong(last, now))
    return 0;
  // malloc_trim only reports whether it released anything; both outcomes
  // leave the heap as valid as before, so there is no failure to map.
  (void)malloc_trim(0);
  return 0;
}

namespace os2::cp {

void settleHeapPolicy()
{
  static std::once_flag once;
  // A refused setting leaves the allocator's own policy, which works too.
  std::call_once(once, [] { (void)mallopt(M_MMAP_THRESHOLD, 256 * 1024); });
}

}  // namespace os2::cp
