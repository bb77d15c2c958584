#ifndef HEAPMANAGER_H
#define HEAPMANAGER_H

#include <cstddef>

// The provider of all collectable memory. The collector never calls the
// run-time heap itself, so that another provider can stand in (tests count
// and order the collector's requests through one).
class HeapManager
{
public:
  // The address of byteCount new bytes, or null when the heap is exhausted.
  virtual void* allocate(size_t byteCount) = 0;
  virtual void free(void* address) = 0;
  // Gives idle heap memory back to the operating system.
  virtual void returnMemoryToSystem() = 0;
  virtual ~HeapManager() = default;
};

#endif
