#include "os2/heap.h"

#include <malloc.h>

int _heapmin(void)
{
  // malloc_trim only reports whether it released anything; both outcomes
  // leave the heap as valid as before, so there is no failure to map.
  (void)malloc_trim(0);
  return 0;
}
