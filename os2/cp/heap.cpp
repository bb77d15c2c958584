#include "os2/heap.h"

#include <malloc.h>

#include <mutex>

#include "heap.h"

int _heapmin(void)
{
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
