#ifndef GCIMPL_H
#define GCIMPL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "quor/GThread.h"
#include "quor/primitives/GObject.h"

class HeapManager;
class GCPointerImpl;
template <class T>
class GCPointer;

// The tracing collector of the objects that are shared through GCPointer
// instead of having one owner. Its state is one process-wide instance whose
// monitor is the collector's lock.
//
// Every collectable object sits behind a header of eight pointer-sized words
// and is followed by a bitmap with one bit per byte offset of the object: a
// set bit marks a member GCPointer at that offset. A GCPointer is one word
// that refers to a cell of its target's header (the root cell or the member
// cell), never to the object itself.
//
// All binding, re-assignment and release of pointers, and the whole mark
// phase of a collection (roots and trace), hold the lock. So a collection
// always sees a consistent picture of the pointers: an object cannot move
// from a member pointer to a fresh root behind the trace's back and be freed
// while still referenced.
class GCImpl : public GObject
{
  friend class GCPointerImpl;

public:
  struct Header {
    uintptr_t flags;
    Header* next;
    GObject* finalizable;
    uintptr_t size;
    uintptr_t rootCount;
    uintptr_t rootCell;
    uintptr_t memberCell;
    uintptr_t tag;
  };

  // The collector's own thread: one collection a second until it is stopped.
  class GCThread : public GThread
  {
    friend class GCImpl;

  private:
    std::atomic<bool> stop{false};
    // The second between collections is waited on here rather than in
    // GThread::Sleep, which forgets an interrupt that comes before it sleeps:
    // a stop posted an instant before the wait would cost the whole second.
    GEventSemaphore wake;

  public:
    GCThread();
    virtual ~GCThread() override;
    virtual void run() override;
  };

  // Odd, and therefore never the address of an object; on 64-bit machines
  // also outside every canonical address.
  static constexpr uintptr_t Tag = static_cast<uintptr_t>(0xC0DEC0DE47435441ULL);
  static constexpr uintptr_t FlagHasBitmap = 1;
  static constexpr uintptr_t FlagUnreached = 2;
  // The byte that fills fresh collectable memory before its object is built.
  static constexpr unsigned char FillByte = 0x55;
  // Shutdown gives up after this many collections; what is left then is
  // still referenced and is logged, not freed.
  static constexpr int MaxShutdownCollections = 32;
  static constexpr int TraceBlockEntries = 1000;

private:
  class TraceStack;

  HeapManager* heapManager = nullptr;
  Header* firstHeader = nullptr;
  int objectCount = 0;
  int baselineCount = 0;
  bool busy = false;
  TraceStack* traceStack = nullptr;
  GCPointer<GCThread>* collectorThread = nullptr;

  GCImpl() = default;
  static GCImpl& Instance();

  GCThread& getCollectorThread();
  void collect();
  void markAndTrace();
  void scanObject(Header& header);
  void finalizeUnreached();
  void sweep();
  void logLeftovers(int collections);

  // Called by GCPointerImpl with the lock held.
  Header* findContainer(const void* address);
  static Header* FindHeader(const void* target);
  static Header* HeaderOfCell(uintptr_t* cell);
  static bool IsMemberCell(const uintptr_t* cell);
  static uintptr_t* NullRootCell();
  static uintptr_t* NullMemberCell();
  // True when the pointer-sized word at address still holds the fill pattern.
  static bool IsFreshMemory(const void* address);

public:
  virtual ~GCImpl() override;
  GCImpl(const GCImpl&) = delete;
  GCImpl& operator=(const GCImpl&) = delete;

  static void Startup(HeapManager& heapManager);
  static void StartCollectorThread();
  static void StopCollectorThread();
  // Runs one collection. When one is already running it returns at once, or
  // with wait true waits until it can run one of its own.
  static void Collect(bool wait);
  // The collectable objects made since start-up and still alive.
  static int GetObjectCount();
  // Every collectable object alive, those of start-up included.
  static int GetTotalObjectCount();
  static void SetBaselineCount();
  static void Shutdown();

  // Storage for one collectable object of size bytes, to construct it in.
  // The object is kept alive until a GCPointer binds it (or AbandonObject).
  // Throws std::bad_alloc when the heap manager has no memory, and
  // GIllegalStateException before Startup.
  static void* NewObject(size_t size);
  // For storage whose object never got bound, because its constructor threw.
  static void AbandonObject(void* object);

  // Builds a T in collectable storage, releasing the storage when the
  // constructor throws. Without arguments the object is default-initialised,
  // never value-initialised: zeroing its memory first would hide the fill
  // pattern from its member pointers and turn them into roots.
  template <class T, class... Args>
  static T* NewInstance(Args&&... args)
  {
    void* storage = NewObject(sizeof(T));
    try {
      if constexpr (sizeof...(Args) == 0)
        return new (storage) T;
      else
        return new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
      AbandonObject(storage);
      throw;
    }
  }
};

#endif
