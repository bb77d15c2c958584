// GCImpl: the garbage collector behind the library's collected objects.
//
// Index:
//   1. The trace stack
//   2. Null cells, headers and lookups
//   3. Start-up and the collector thread
//   4. Collecting: mark, trace, finalize, sweep
//   5. Counts and shut-down
//   6. Allocating and abandoning objects
//   7. The collector thread's loop

#include "quor/gc/GCImpl.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "os2.h"
#include "quor/exceptions/GException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNullPointerException.h"
#include "quor/gc/GCPointer.h"
#include "quor/gc/HeapManager.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// --- 1. The trace stack --------------------------------------------------------------

// A stack of header pointers in blocks of TraceBlockEntries, so that a
// push rarely allocates.
class GCImpl::TraceStack
{
private:
  struct Block {
    Block* next;
    int count;
    Header* entries[TraceBlockEntries];
  };

  Block* top = nullptr;

public:
  TraceStack() = default;
  ~TraceStack() { clear(); }
  TraceStack(const TraceStack&) = delete;
  TraceStack& operator=(const TraceStack&) = delete;

  bool isEmpty() const { return top == nullptr; }

  void push(Header* header)
  {
    if (top == nullptr || top->count == TraceBlockEntries) {
      Block* block = new Block;
      block->next = top;
      block->count = 0;
      top = block;
    }
    top->entries[top->count++] = header;
  }

  Header* pop()
  {
    Header* header = top->entries[--top->count];
    if (top->count == 0) {
      Block* empty = top;
      top = top->next;
      delete empty;
    }
    return header;
  }

  void clear()
  {
    while (top != nullptr) {
      Block* block = top;
      top = top->next;
      delete block;
    }
  }
};

// --- 2. Null cells, headers and lookups ----------------------------------------------

namespace {

// The target of every null pointer: both cells hold 0, and the tag sits in
// its last word like in every other header, which tells member cells from
// root cells here too. Constant-initialised, so it is valid before any
// constructor runs.
GCImpl::Header nullHeader = {0, nullptr, nullptr, 0, 0, 0, 0, GCImpl::Tag};

// Resets the busy flag however a collection ends.
class BusyScope
{
private:
  GCImpl& gc;
  bool& busy;

public:
  BusyScope(GCImpl& gc, bool& busy) : gc(gc), busy(busy) {}
  ~BusyScope()
  {
    GSynchronizer lock(&gc);
    busy = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

GString ClassNameOf(const GObject& obj)
{
  const char* mangled = typeid(obj).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  GString name(status == 0 && demangled != nullptr ? demangled : mangled);
  std::free(demangled);
  return name;
}

}  // namespace

GCImpl& GCImpl::Instance()
{
  // Never destroyed: pointers in static objects of any unit may be released
  // after every other static object is gone, and they take the lock.
  static GCImpl* instance = new GCImpl();
  return *instance;
}

GCImpl::~GCImpl()
{
  delete traceStack;
}

uintptr_t* GCImpl::NullRootCell()
{
  return &nullHeader.rootCell;
}

uintptr_t* GCImpl::NullMemberCell()
{
  return &nullHeader.memberCell;
}

bool GCImpl::IsMemberCell(const uintptr_t* cell)
{
  // After the root cell comes the member cell (0 or an address), after the
  // member cell the tag.
  uintptr_t nextWord;
  std::memcpy(&nextWord, reinterpret_cast<const char*>(cell) + sizeof(uintptr_t), sizeof nextWord);
  return nextWord == Tag;
}

GCImpl::Header* GCImpl::HeaderOfCell(uintptr_t* cell)
{
  size_t offset = IsMemberCell(cell) ? offsetof(Header, memberCell) : offsetof(Header, rootCell);
  return reinterpret_cast<Header*>(reinterpret_cast<char*>(cell) - offset);
}

GCImpl::Header* GCImpl::FindHeader(const void* target)
{
  // The word in front of an object's start is its header's tag; a pointer to
  // a base part further inside steps back to it.
  uintptr_t address = reinterpret_cast<uintptr_t>(target) & ~static_cast<uintptr_t>(sizeof(uintptr_t) - 1);
  const uintptr_t* word = reinterpret_cast<const uintptr_t*>(address);
  while (word[-1] != Tag)
    word--;
  return const_cast<Header*>(reinterpret_cast<const Header*>(word) - 1);
}

bool GCImpl::IsFreshMemory(const void* address)
{
  unsigned char bytes[sizeof(uintptr_t)];
  std::memcpy(bytes, address, sizeof bytes);
  for (unsigned char b : bytes) {
    if (b != FillByte)
      return false;
  }
  return true;
}

GCImpl::Header* GCImpl::findContainer(const void* address)
{
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  for (Header* header = firstHeader; header != nullptr; header = header->next) {
    uintptr_t start = reinterpret_cast<uintptr_t>(header + 1);
    if (at >= start && at - start < header->size)
      return header;
  }
  return nullptr;
}

// --- 3. Start-up and the collector thread --------------------------------------------

void GCImpl::Startup(HeapManager& heapManager)
{
  GCImpl& gc = Instance();
  {
    GSynchronizer lock(&gc);
    gc.heapManager = &heapManager;
    gc.firstHeader = nullptr;
    gc.objectCount = 0;
    gc.baselineCount = 0;
    gc.busy = false;
    delete gc.traceStack;
    gc.traceStack = new TraceStack();
    delete gc.collectorThread;
    gc.collectorThread = nullptr;
    gc.collectorThread = new GCPointer<GCThread>();
  }
  GCThread* thread = NewInstance<GCThread>();
  *gc.collectorThread = thread;
}

GCImpl::GCThread& GCImpl::getCollectorThread()
{
  if (collectorThread == nullptr)
    gthrow_(GNullPointerException(""));
  return **collectorThread;
}

void GCImpl::StartCollectorThread()
{
  GCImpl& gc = Instance();
  GCThread& thread = gc.getCollectorThread();
  for (;;) {
    {
      GSynchronizer lock(&gc);
      if (!thread.isRunning()) {
        thread.stop = false;
        thread.wake.reset();
        thread.start();
        return;
      }
      if (!thread.stop)
        return;
    }
    // A stop is under way: the stopping thread is about to end and would
    // leave no collector behind. It ends first, outside the lock, which its
    // last collection may still need.
    thread.waitUntilTheThreadHasExited();
  }
}

void GCImpl::StopCollectorThread()
{
  GCImpl& gc = Instance();
  GCThread& thread = gc.getCollectorThread();
  if (!thread.isRunning())
    return;
  {
    GSynchronizer lock(&gc);
    thread.stop = true;
  }
  // Cuts the second's wait short, so that shutting down does not wait for it.
  thread.wake.notifyAll();
  thread.waitUntilTheThreadHasExited();
}

// --- 4. Collecting: mark, trace, finalize, sweep -------------------------------------

void GCImpl::Collect(bool wait)
{
  GCImpl& gc = Instance();
  for (;;) {
    {
      GSynchronizer lock(&gc);
      if (!gc.busy) {
        gc.busy = true;
        break;
      }
    }
    if (!wait)
      return;
    APIRET rc = DosSleep(25);
    if (rc != NO_ERROR)
      GSTATIC_TRACE_(GLog::TEST, GString("DosSleep() returned %d.", GVArgs(static_cast<int>(rc))));
  }
  BusyScope scope(gc, gc.busy);
  gc.collect();
}

void GCImpl::collect()
{
  // Before Startup and after Shutdown there is nothing to collect.
  if (heapManager == nullptr)
    return;
  markAndTrace();
  finalizeUnreached();
  sweep();
}

void GCImpl::markAndTrace()
{
  GSynchronizer lock(this);
  if (traceStack == nullptr)
    return;
  // What an earlier collection left behind when it failed half-way is stale.
  traceStack->clear();
  for (Header* header = firstHeader; header != nullptr; header = header->next) {
    header->flags |= FlagUnreached;
    if (header->rootCount != 0)
      traceStack->push(header);
  }
  while (!traceStack->isEmpty()) {
    Header* header = traceStack->pop();
    if ((header->flags & FlagUnreached) == 0)
      continue;
    header->flags &= ~FlagUnreached;
    if (header->flags & FlagHasBitmap)
      scanObject(*header);
  }
}

void GCImpl::scanObject(Header& header)
{
  const unsigned char* object = reinterpret_cast<const unsigned char*>(&header + 1);
  const unsigned char* bitmap = object + header.size;
  size_t size = header.size;
  size_t offset = 0;
  while (offset < size) {
    if (bitmap[offset / 8] == 0) {
      offset = (offset / 8 + 1) * 8;
      continue;
    }
    if ((bitmap[offset / 8] & (0x80u >> (offset % 8))) == 0 || offset + sizeof(uintptr_t) > size) {
      offset++;
      continue;
    }
    uintptr_t* cell;
    std::memcpy(&cell, object + offset, sizeof cell);
    uintptr_t target = cell != nullptr ? *cell : 0;
    if (target != 0) {
      Header* targetHeader = reinterpret_cast<Header*>(target) - 1;
      if (targetHeader->flags & FlagUnreached)
        traceStack->push(targetHeader);
    }
    offset += sizeof(uintptr_t);
  }
}

void GCImpl::finalizeUnreached()
{
  // Every unreached object is finalised before any storage is freed, so a
  // finaliser may still look at another unreached object's memory.
  TraceStack pending;
  {
    GSynchronizer lock(this);
    for (Header* header = firstHeader; header != nullptr; header = header->next) {
      if ((header->flags & FlagUnreached) && header->finalizable != nullptr)
        pending.push(header);
    }
  }
  while (!pending.isEmpty()) {
    Header* header = pending.pop();
    GObject* obj = header->finalizable;
    header->finalizable = nullptr;
    if (obj != nullptr)
      obj->finalize();
  }
}

void GCImpl::sweep()
{
  TraceStack garbage;
  {
    GSynchronizer lock(this);
    Header** link = &firstHeader;
    while (*link != nullptr) {
      Header* header = *link;
      if (header->flags & FlagUnreached) {
        *link = header->next;
        objectCount--;
        garbage.push(header);
      } else {
        link = &header->next;
      }
    }
    while (!garbage.isEmpty())
      heapManager->free(garbage.pop());
    heapManager->returnMemoryToSystem();
  }
}

// --- 5. Counts and shut-down ---------------------------------------------------------

int GCImpl::GetObjectCount()
{
  GCImpl& gc = Instance();
  GSynchronizer lock(&gc);
  return gc.objectCount - gc.baselineCount;
}

int GCImpl::GetTotalObjectCount()
{
  GCImpl& gc = Instance();
  GSynchronizer lock(&gc);
  return gc.objectCount;
}

void GCImpl::SetBaselineCount()
{
  GCImpl& gc = Instance();
  GSynchronizer lock(&gc);
  gc.baselineCount = gc.objectCount;
}

void GCImpl::Shutdown()
{
  GCImpl& gc = Instance();
  if (gc.collectorThread != nullptr)
    *gc.collectorThread = nullptr;
  // Each collection frees what the finalisers of the one before released.
  // When a collection frees nothing, the rest is still referenced: more
  // collections cannot free it, and the loop ends instead of spinning.
  int collections = 0;
  while (GetTotalObjectCount() != 0 && collections < MaxShutdownCollections) {
    int before = GetTotalObjectCount();
    Collect(true);
    collections++;
    if (GetTotalObjectCount() == before)
      break;
  }
  if (GetTotalObjectCount() != 0)
    gc.logLeftovers(collections);
  delete gc.collectorThread;
  GSynchronizer lock(&gc);
  gc.collectorThread = nullptr;
  delete gc.traceStack;
  gc.traceStack = nullptr;
  // Objects still referenced stay allocated: their pointers may yet be
  // released, and that touches their headers.
  gc.firstHeader = nullptr;
  gc.objectCount = 0;
  gc.baselineCount = 0;
  gc.busy = false;
  gc.heapManager = nullptr;
}

void GCImpl::logLeftovers(int collections)
{
  if (!GLog::Filter(GLog::PROD))
    return;
  GSynchronizer lock(this);
  GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GCImpl::Shutdown()",
            GString("%d collectable objects are still referenced after %d collections; they are not freed.",
                    GVArgs(objectCount).add(collections)));
  constexpr int MaxListed = 16;
  int listed = 0;
  for (Header* header = firstHeader; header != nullptr && listed < MaxListed; header = header->next, listed++) {
    GString kind =
        header->finalizable != nullptr ? ClassNameOf(*header->finalizable) : GString("(no finalizable object)");
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GCImpl::Shutdown()",
              GString("Left: %s, %d bytes, %d root pointers.",
                      GVArgs(kind).add(static_cast<int>(header->size)).add(static_cast<int>(header->rootCount))));
  }
}

// --- 6. Allocating and abandoning objects --------------------------------------------

void* GCImpl::NewObject(size_t size)
{
  GCImpl& gc = Instance();
  size_t bitmapBytes = size / 8 + (size % 8 != 0 ? 1 : 0);
  if (size > SIZE_MAX - sizeof(Header) - bitmapBytes)
    throw std::bad_alloc();
  size_t total = sizeof(Header) + size + bitmapBytes;
  void* memory;
  {
    GSynchronizer lock(&gc);
    if (gc.heapManager == nullptr)
      gthrow_(GIllegalStateException("The garbage collector has not been started."));
    memory = gc.heapManager->allocate(total);
  }
  if (memory == nullptr)
    throw std::bad_alloc();
  Header* header = new (memory) Header{0, nullptr, nullptr, size, 1, 0, 0, Tag};
  unsigned char* object = reinterpret_cast<unsigned char*>(header + 1);
  std::memset(object, FillByte, size);
  header->flags |= FlagHasBitmap;
  std::memset(object + size, 0, bitmapBytes);
  {
    GSynchronizer lock(&gc);
    header->next = gc.firstHeader;
    gc.firstHeader = header;
    gc.objectCount++;
  }
  return object;
}

void GCImpl::AbandonObject(void* object)
{
  if (object == nullptr)
    return;
  GCImpl& gc = Instance();
  GSynchronizer lock(&gc);
  Header* header = static_cast<Header*>(object) - 1;
  if (header->memberCell != 0)
    return;
  header->finalizable = nullptr;
  header->rootCell = reinterpret_cast<uintptr_t>(object);
  header->memberCell = header->rootCell;
  if (header->rootCount > 0)
    header->rootCount--;
}

// --- 7. The collector thread's loop --------------------------------------------------

GCImpl::GCThread::GCThread() : GThread("GarbageCollector", 262144) {}

GCImpl::GCThread::~GCThread()
{
  stop = true;
}

void GCImpl::GCThread::run()
{
  while (!stop) {
    (void)wake.wait(1000);
    if (stop)
      break;
    try {
      GCImpl::Collect(false);
    } catch (const std::exception& e) {
      const GException* ge = dynamic_cast<const GException*>(&e);
      GString message = ge != nullptr ? ge->getMessage() : GString(e.what());
      if (GLog::Filter(GLog::PROD))
        GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GCImpl::GCThread::run()",
                  GString("Unhandled exception in GC-thread. Message is: %s", GVArgs(message)));
    } catch (...) {
      if (GLog::Filter(GLog::PROD))
        GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GCImpl::GCThread::run()",
                  "Unhandled exception of unknown type in GC-thread.");
    }
  }
}
