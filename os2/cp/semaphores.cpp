// Event and mutex semaphores with OS/2 semantics on pthreads.
//
// Index:
//   1. Locks, deadlines and the semaphore object
//   2. The handle table
//   3. Thread records and owned mutexes
//   4. Event semaphores
//   5. Mutex semaphores
//
// Handles are small integers of one process-wide table shared by both kinds,
// so a handle of one kind given to a call of the other answers
// ERROR_INVALID_HANDLE. The table is never destroyed: objects with static
// storage close their semaphores during exit, in no particular order.

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "os2/dossem.h"

namespace os2 {
namespace {

// --- 1. Locks, deadlines and the semaphore object ------------------------------------

// OS/2 keeps 16-bit counters for posts and nested requests.
constexpr ULONG MaxPosts = 0xFFFF;
constexpr ULONG MaxRequests = 0xFFFF;
// Handles stay below this bound so that they remain small positive numbers.
constexpr size_t MaxHandles = 0x00FFFFFF;

// A plain pthread mutex with RAII; failing to lock a correctly initialised
// default mutex cannot happen short of memory corruption.
class Lock
{
public:
  explicit Lock(pthread_mutex_t& m) : m(m) { (void)pthread_mutex_lock(&m); }
  ~Lock() { (void)pthread_mutex_unlock(&m); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

private:
  pthread_mutex_t& m;
};

// A thread's identity for mutex ownership. pthread_t values are reused after
// a thread ends, so each thread gets a serial number that is never reused.
uint64_t CurrentThreadSerial();

// Absolute CLOCK_MONOTONIC deadline, so that a change of the wall clock
// neither shortens nor stretches a time-out.
[[nodiscard]] timespec DeadlineAfter(ULONG millis)
{
  timespec ts{};
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
    ts = timespec{};
  ts.tv_sec += static_cast<time_t>(millis / 1000);
  ts.tv_nsec += static_cast<long>(millis % 1000) * 1000000L;
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

class Semaphore
{
public:
  enum class Kind { Event, Mutex };

  explicit Semaphore(Kind kind) : kind(kind) {}
  ~Semaphore()
  {
    if (condReady)
      (void)pthread_cond_destroy(&cond);
    if (mutexReady)
      (void)pthread_mutex_destroy(&mutex);
  }
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  [[nodiscard]] bool init()
  {
    if (pthread_mutex_init(&mutex, nullptr) != 0)
      return false;
    mutexReady = true;
    pthread_condattr_t attr;
    if (pthread_condattr_init(&attr) != 0)
      return false;
    condReady = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 && pthread_cond_init(&cond, &attr) == 0;
    (void)pthread_condattr_destroy(&attr);
    return condReady;
  }

  // Waits on the condition until pred() holds or the time-out passes.
  // Called with the semaphore's mutex held.
  template <class Pred>
  [[nodiscard]] APIRET waitFor(ULONG timeoutMillis, Pred pred)
  {
    if (pred())
      return NO_ERROR;
    if (timeoutMillis == SEM_IMMEDIATE_RETURN)
      return ERROR_TIMEOUT;
    ++waiters;
    APIRET rc = NO_ERROR;
    if (timeoutMillis == SEM_INDEFINITE_WAIT) {
      while (!closed && !pred())
        (void)pthread_cond_wait(&cond, &mutex);
    } else {
      timespec deadline = DeadlineAfter(timeoutMillis);
      while (!closed && !pred()) {
        int err = pthread_cond_timedwait(&cond, &mutex, &deadline);
        if (err == ETIMEDOUT) {
          if (!closed && !pred())
            rc = ERROR_TIMEOUT;
          break;
        }
      }
    }
    --waiters;
    if (closed)
      rc = ERROR_INVALID_HANDLE;
    return rc;
  }

  const Kind kind;
  pthread_mutex_t mutex{};
  pthread_cond_t cond{};
  bool mutexReady = false;
  bool condReady = false;
  bool closed = false;
  ULONG waiters = 0;

  // Event state: the post count since the last reset, and a generation that
  // every post advances, so that a waiter present at a post wakes even when
  // another thread resets the event before the waiter runs.
  ULONG postCount = 0;
  uint64_t postGeneration = 0;

  // Mutex state.
  uint64_t owner = 0;  // thread serial; 0 when not owned
  ULONG requestCount = 0;
  bool ownerDied = false;
};

using SemPtr = std::shared_ptr<Semaphore>;

// --- 2. The handle table -------------------------------------------------------------

// Lookups outnumber creations by far (every monitor enter looks a handle up),
// so the table is guarded by a reader-writer lock.
class Table
{
public:
  Table() { (void)pthread_rwlock_init(&rwlock, nullptr); }

  [[nodiscard]] APIRET add(const SemPtr& sem, ULONG* handle)
  {
    WriteLock lock(rwlock);
    size_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      if (slots.size() >= MaxHandles)
        return ERROR_TOO_MANY_SEMAPHORES;
      slots.emplace_back();
      index = slots.size() - 1;
    }
    slots[index] = sem;
    *handle = static_cast<ULONG>(index + 1);
    return NO_ERROR;
  }

  [[nodiscard]] SemPtr find(ULONG handle, Semaphore::Kind kind)
  {
    ReadLock lock(rwlock);
    if (handle == 0 || handle > slots.size())
      return nullptr;
    const SemPtr& sem = slots[handle - 1];
    if (!sem || sem->kind != kind)
      return nullptr;
    return sem;
  }

  void remove(ULONG handle)
  {
    WriteLock lock(rwlock);
    if (handle == 0 || handle > slots.size() || !slots[handle - 1])
      return;
    slots[handle - 1].reset();
    freeSlots.push_back(handle - 1);
  }

private:
  class ReadLock
  {
  public:
    explicit ReadLock(pthread_rwlock_t& l) : l(l) { (void)pthread_rwlock_rdlock(&l); }
    ~ReadLock() { (void)pthread_rwlock_unlock(&l); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

  private:
    pthread_rwlock_t& l;
  };

  class WriteLock
  {
  public:
    explicit WriteLock(pthread_rwlock_t& l) : l(l) { (void)pthread_rwlock_wrlock(&l); }
    ~WriteLock() { (void)pthread_rwlock_unlock(&l); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

  private:
    pthread_rwlock_t& l;
  };

  pthread_rwlock_t rwlock{};
  std::vector<SemPtr> slots;
  std::vector<size_t> freeSlots;
};

Table& Semaphores()
{
  static Table* table = new Table;
  return *table;
}

// The one lookup of every call on a handle: the open semaphore of that kind,
// locked. False when there is none, also when another thread closed it after
// the table found it; the call then answers ERROR_INVALID_HANDLE.
class OpenSem
{
public:
  OpenSem(ULONG handle, Semaphore::Kind kind) : sem(Semaphores().find(handle, kind))
  {
    if (!sem)
      return;
    (void)pthread_mutex_lock(&sem->mutex);
    locked = true;
    if (sem->closed)
      unlock();
  }
  ~OpenSem() { unlock(); }
  OpenSem(const OpenSem&) = delete;
  OpenSem& operator=(const OpenSem&) = delete;

  explicit operator bool() const { return locked; }
  Semaphore* operator->() const { return sem.get(); }
  const SemPtr& get() const { return sem; }

  // Ends the lock early, for the work that must not hold it.
  void unlock()
  {
    if (locked)
      (void)pthread_mutex_unlock(&sem->mutex);
    locked = false;
  }

private:
  SemPtr sem;
  bool locked = false;
};

// --- 3. Thread records and owned mutexes ---------------------------------------------

// The mutexes a thread owns, so that its end can mark them abandoned: the next
// requester then gets the mutex with ERROR_SEM_OWNER_DIED, as on OS/2, instead
// of waiting for ever.
class ThreadRecord
{
public:
  ThreadRecord()
  {
    static std::atomic<uint64_t> nextSerial{1};
    serial = nextSerial.fetch_add(1);
  }
  ~ThreadRecord()
  {
    for (const SemPtr& sem : owned) {
      Lock lock(sem->mutex);
      if (sem->owner == serial) {
        sem->owner = 0;
        sem->requestCount = 0;
        sem->ownerDied = true;
        (void)pthread_cond_broadcast(&sem->cond);
      }
    }
  }

  uint64_t serial = 0;
  std::vector<SemPtr> owned;
};

ThreadRecord& CurrentThread()
{
  thread_local ThreadRecord record;
  return record;
}

uint64_t CurrentThreadSerial()
{
  return CurrentThread().serial;
}

void ForgetOwned(const SemPtr& sem)
{
  std::vector<SemPtr>& owned = CurrentThread().owned;
  for (size_t i = owned.size(); i-- > 0;) {
    if (owned[i] == sem) {
      owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Builds a semaphore; the caller sets its initial state and then publishes
// it, so that no other thread can see it half made.
[[nodiscard]] APIRET Make(Semaphore::Kind kind, PCSZ name, ULONG attributes, SemPtr* created)
{
  // Named semaphores are not needed by the program and not offered.
  if (name != nullptr && name[0] != '\0')
    return ERROR_NOT_SUPPORTED;
  if ((attributes & ~static_cast<ULONG>(DC_SEM_SHARED)) != 0)
    return ERROR_INVALID_PARAMETER;
  SemPtr sem;
  try {
    sem = std::make_shared<Semaphore>(kind);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  if (!sem->init())
    return ERROR_NOT_ENOUGH_MEMORY;
  *created = sem;
  return NO_ERROR;
}

[[nodiscard]] APIRET Publish(const SemPtr& sem, ULONG* handle)
{
  try {
    return Semaphores().add(sem, handle);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace
}  // namespace os2

using os2::Lock;
using os2::OpenSem;
using os2::Semaphore;
using os2::SemPtr;

// --- 4. Event semaphores -------------------------------------------------------------

APIRET DosCreateEventSem(PCSZ name, PHEV phev, ULONG attributes, BOOL initiallyPosted)
{
  if (phev == nullptr)
    return ERROR_INVALID_PARAMETER;
  SemPtr sem;
  APIRET rc = os2::Make(Semaphore::Kind::Event, name, attributes, &sem);
  if (rc != NO_ERROR)
    return rc;
  if (initiallyPosted) {
    sem->postCount = 1;
    sem->postGeneration = 1;
  }
  HEV handle = 0;
  rc = os2::Publish(sem, &handle);
  if (rc == NO_ERROR)
    *phev = handle;
  return rc;
}

APIRET DosCloseEventSem(HEV hev)
{
  OpenSem sem(hev, Semaphore::Kind::Event);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  if (sem->waiters > 0)
    return ERROR_SEM_BUSY;
  sem->closed = true;
  sem.unlock();
  os2::Semaphores().remove(hev);
  return NO_ERROR;
}

APIRET DosPostEventSem(HEV hev)
{
  OpenSem sem(hev, Semaphore::Kind::Event);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  if (sem->postCount >= os2::MaxPosts)
    return ERROR_TOO_MANY_POSTS;
  ++sem->postCount;
  if (sem->postCount > 1)
    return ERROR_ALREADY_POSTED;
  ++sem->postGeneration;
  (void)pthread_cond_broadcast(&sem->cond);
  return NO_ERROR;
}

APIRET DosResetEventSem(HEV hev, PULONG postCount)
{
  OpenSem sem(hev, Semaphore::Kind::Event);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  ULONG count = sem->postCount;
  sem->postCount = 0;
  if (postCount != nullptr)
    *postCount = count;
  return count == 0 ? ERROR_ALREADY_RESET : NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG timeoutMillis)
{
  OpenSem sem(hev, Semaphore::Kind::Event);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  const uint64_t generation = sem->postGeneration;
  Semaphore* s = sem.get().get();
  return sem->waitFor(timeoutMillis, [s, generation] { return s->postCount > 0 || s->postGeneration != generation; });
}

APIRET DosQueryEventSem(HEV hev, PULONG postCount)
{
  if (postCount == nullptr)
    return ERROR_INVALID_PARAMETER;
  OpenSem sem(hev, Semaphore::Kind::Event);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  *postCount = sem->postCount;
  return NO_ERROR;
}

// --- 5. Mutex semaphores -------------------------------------------------------------

APIRET DosCreateMutexSem(PCSZ name, PHMTX phmtx, ULONG attributes, BOOL initiallyOwned)
{
  if (phmtx == nullptr)
    return ERROR_INVALID_PARAMETER;
  SemPtr sem;
  APIRET rc = os2::Make(Semaphore::Kind::Mutex, name, attributes, &sem);
  if (rc != NO_ERROR)
    return rc;
  HMTX handle = 0;
  rc = os2::Publish(sem, &handle);
  if (rc != NO_ERROR)
    return rc;
  if (initiallyOwned) {
    // Owned before the handle reaches the caller, so no other thread can
    // have requested it yet.
    os2::ThreadRecord& self = os2::CurrentThread();
    try {
      self.owned.push_back(sem);
    } catch (...) {
      os2::Semaphores().remove(handle);
      return ERROR_NOT_ENOUGH_MEMORY;
    }
    Lock lock(sem->mutex);
    sem->owner = self.serial;
    sem->requestCount = 1;
  }
  *phmtx = handle;
  return NO_ERROR;
}

APIRET DosCloseMutexSem(HMTX hmtx)
{
  OpenSem sem(hmtx, Semaphore::Kind::Mutex);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  // OS/2 refuses to close a mutex that is owned or waited for.
  if (sem->owner != 0 || sem->waiters > 0)
    return ERROR_SEM_BUSY;
  sem->closed = true;
  sem.unlock();
  os2::Semaphores().remove(hmtx);
  return NO_ERROR;
}

APIRET DosRequestMutexSem(HMTX hmtx, ULONG timeoutMillis)
{
  os2::ThreadRecord& self = os2::CurrentThread();
  OpenSem sem(hmtx, Semaphore::Kind::Mutex);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  if (sem->owner == self.serial) {
    if (sem->requestCount >= os2::MaxRequests)
      return ERROR_TOO_MANY_SEM_REQUESTS;
    ++sem->requestCount;
    return NO_ERROR;
  }
  Semaphore* s = sem.get().get();
  APIRET rc = sem->waitFor(timeoutMillis, [s] { return s->owner == 0; });
  if (rc != NO_ERROR)
    return rc;
  try {
    self.owned.push_back(sem.get());
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  sem->owner = self.serial;
  sem->requestCount = 1;
  if (sem->ownerDied) {
    sem->ownerDied = false;
    return ERROR_SEM_OWNER_DIED;
  }
  return NO_ERROR;
}

APIRET DosReleaseMutexSem(HMTX hmtx)
{
  OpenSem sem(hmtx, Semaphore::Kind::Mutex);
  if (!sem)
    return ERROR_INVALID_HANDLE;
  if (sem->owner != os2::CurrentThreadSerial())
    return ERROR_NOT_OWNER;
  if (--sem->requestCount != 0)
    return NO_ERROR;
  sem->owner = 0;
  // One waiter can take the mutex; waking them all would only make the
  // others sleep again.
  (void)pthread_cond_signal(&sem->cond);
  sem.unlock();
  os2::ForgetOwned(sem.get());
  return NO_ERROR;
}
