#include "quor/gc/DefaultHeapManager.h"

#include <cstdlib>

#include "os2.h"

DefaultHeapManager::~DefaultHeapManager() {}

void* DefaultHeapManager::allocate(size_t byteCount)
{
  return std::malloc(byteCount);
}

void DefaultHeapManager::free(void* address)
{
  std::free(address);
}

void DefaultHeapManager::returnMemoryToSystem()
{
  // The heap stays valid whether or not pages went back; there is nothing
  // for the collector to do about a refusal.
  (void)_heapmin();
}
