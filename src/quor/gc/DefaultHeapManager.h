#ifndef DEFAULTHEAPMANAGER_H
#define DEFAULTHEAPMANAGER_H

#include "quor/gc/HeapManager.h"

// Collectable memory from the run-time library's heap, unchanged: a failed
// request answers null, which the collector turns into std::bad_alloc.
class DefaultHeapManager : public HeapManager
{
public:
  DefaultHeapManager() = default;
  virtual ~DefaultHeapManager() override;

  virtual void* allocate(size_t byteCount) override;
  virtual void free(void* address) override;
  virtual void returnMemoryToSystem() override;
};

#endif
