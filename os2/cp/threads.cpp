// Threads on pthreads, the thread and process information blocks, and thread
// priorities on per-thread nice values.
//
// Thread IDs are small numbers of the layer's own, never reused within a run:
// 1 is always the process's initial thread, whichever thread used the layer
// first; every other thread gets the next number when it is started through
// _beginthread or, for a thread the layer did not start, when it first asks
// for its information block.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "altstack.h"
#include "environment.h"
#include "heap.h"
#include "os2/dossem.h"
#include "os2/dosthread.h"

namespace os2 {
namespace {

// OS/2 code was written for 32-bit frames and knew nothing of thread-local
// storage blocks or signal frames on the stack; this reserve keeps a thread
// that asked for a tight OS/2 stack from overflowing on a 64-bit system.
constexpr size_t StackReserve = 256 * 1024;

constexpr ULONG InitialThreadId = 1;
// Value of an empty exception handler chain, as OS/2 sets it.
PVOID const EndOfChain = reinterpret_cast<PVOID>(static_cast<intptr_t>(-1));

// Packs a class and a level into the priority word of the thread block.
[[nodiscard]] ULONG PackPriority(ULONG priorityClass, ULONG level)
{
  return (priorityClass << 8) | level;
}

struct ThreadRecord {
  TID tid;
  pid_t kernelTid;
  TIB2* tib2;
};

// Every live thread that has an information block, for DosSetPriority.
// Never destroyed: threads still running at exit may yet end and leave it.
// Built on first use, so that calls from static constructors find it.
std::mutex& RegistryLock()
{
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::vector<ThreadRecord>& Registry()
{
  static std::vector<ThreadRecord>* records = new std::vector<ThreadRecord>;
  return *records;
}
std::atomic<ULONG> nextThreadId{InitialThreadId + 1};

[[nodiscard]] pid_t KernelThreadId()
{
  return static_cast<pid_t>(syscall(SYS_gettid));
}

// One thread's information blocks; registered while the thread lives.
class ThreadState
{
public:
  TIB tib{};
  TIB2 tib2{};
  bool ready = false;

  ThreadState() = default;
  ThreadState(const ThreadState&) = delete;
  ThreadState& operator=(const ThreadState&) = delete;

  ~ThreadState()
  {
    if (!ready)
      return;
    std::lock_guard<std::mutex> guard(RegistryLock());
    std::vector<ThreadRecord>& records = Registry();
    records.erase(
        std::remove_if(records.begin(), records.end(), [this](const ThreadRecord& r) { return r.tib2 == &tib2; }),
        records.end());
  }

  // Fills the blocks for the calling thread; tid 0 picks the next free ID.
  void init(TID tid)
  {
    pid_t kernelTid = KernelThreadId();
    if (tid == 0)
      tid = kernelTid == getpid() ? InitialThreadId : nextThreadId.fetch_add(1);
    tib2.tib2_ultid = tid;
    tib2.tib2_ulpri = PackPriority(PRTYC_REGULAR, 0);
    tib.tib_pexchain = EndOfChain;
    tib.tib_ptib2 = &tib2;
    tib.tib_version = 20;
    tib.tib_ordinal = tid;

    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* base = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attr, &base, &size) == 0) {
        tib.tib_pstack = base;
        tib.tib_pstacklimit = static_cast<char*>(base) + size;
      }
      (void)pthread_attr_destroy(&attr);
    }

    {
      std::lock_guard<std::mutex> guard(RegistryLock());
      Registry().push_back(ThreadRecord{tid, kernelTid, &tib2});
    }
    ready = true;
  }
};

thread_local ThreadState currentThread;

[[nodiscard]] ThreadState& CurrentThread()
{
  if (!currentThread.ready)
    currentThread.init(0);
  return currentThread;
}

struct StartRecord {
  void (*start)(void*);
  void* arg;
  TID tid;
};

void* ThreadTrampoline(void* p)
{
  std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(p));
  currentThread.init(record->tid);
  EnsureAltSignalStack();
  void (*start)(void*) = record->start;
  void* arg = record->arg;
  record.reset();
  start(arg);
  return nullptr;
}

[[nodiscard]] size_t PageSize()
{
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<size_t>(size) : 4096;
}

// The pthread attributes of a detached thread with the given stack size.
class ThreadAttributes
{
public:
  ThreadAttributes() { ok = pthread_attr_init(&attr) == 0; }
  ~ThreadAttributes()
  {
    if (ok)
      (void)pthread_attr_destroy(&attr);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;

  [[nodiscard]] bool setUp(unsigned requestedStack)
  {
    if (!ok)
      return false;
    size_t page = PageSize();
    size_t size = static_cast<size_t>(requestedStack) + StackReserve;
    size = (size + page - 1) / page * page;
    size = std::max<size_t>(size, PTHREAD_STACK_MIN);
    return pthread_attr_setstacksize(&attr, size) == 0 &&
           pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0;
  }

  pthread_attr_t* get() { return &attr; }

private:
  pthread_attr_t attr;
  bool ok = false;
};

// The nice value that stands for an OS/2 class and level (0 to 31). Time
// critical threads would need privilege on Linux; they get it where the
// process has it.
[[nodiscard]] int NiceValue(ULONG priorityClass, ULONG level)
{
  int l = static_cast<int>(level);
  switch (priorityClass) {
  case PRTYC_IDLETIME:
    return 19 - l * 4 / 31;
  case PRTYC_TIMECRITICAL:
    return -10 - l * 10 / 31;
  case PRTYC_FOREGROUNDSERVER:
    return -5 - l * 5 / 31;
  default:
    return -(l * 5 / 31);
  }
}

[[nodiscard]] APIRET ApplyPriority(const ThreadRecord& record, ULONG priorityClass, LONG delta)
{
  ULONG old = __atomic_load_n(&record.tib2->tib2_ulpri, __ATOMIC_RELAXED);
  ULONG newClass = priorityClass;
  LONG level = delta;
  if (priorityClass == PRTYC_NOCHANGE) {
    newClass = (old >> 8) & 0xFF;
    level = static_cast<LONG>(old & 0xFF) + delta;
  }
  level = std::clamp<LONG>(level, 0, PRTYD_MAXIMUM);
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(record.kernelTid), NiceValue(newClass, static_cast<ULONG>(level))) !=
      0) {
    if (errno == ESRCH)
      return ERROR_INVALID_THREADID;
    // EPERM and EACCES: raising a priority needs privilege on Linux. OS/2
    // programs do not expect that refusal, so the wish is recorded anyway.
    if (errno != EPERM && errno != EACCES)
      return ERROR_INVALID_PARAMETER;
  }
  __atomic_store_n(&record.tib2->tib2_ulpri, PackPriority(newClass, static_cast<ULONG>(level)), __ATOMIC_RELAXED);
  return NO_ERROR;
}

// The command line as OS/2 keeps it: the program name, a zero, the
// arguments separated by blanks, and two zeros.
[[nodiscard]] std::string ReadCommandLine()
{
  std::string raw;
  if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      raw.append(buffer, n);
    (void)std::fclose(f);
  }
  std::string cmd;
  size_t end = raw.find('\0');
  cmd = raw.substr(0, end);
  cmd.push_back('\0');
  bool first = true;
  while (end != std::string::npos && end + 1 < raw.size()) {
    size_t next = raw.find('\0', end + 1);
    if (!first)
      cmd.push_back(' ');
    cmd.append(raw, end + 1, (next == std::string::npos ? raw.size() : next) - end - 1);
    first = false;
    end = next;
  }
  cmd.push_back('\0');
  cmd.push_back('\0');
  return cmd;
}

// The process block is built once and lives until the process ends.
PIB* ProcessBlock()
{
  static PIB* pib = [] {
    static std::string commandLine = ReadCommandLine();
    static PIB block{};
    block.pib_ulpid = static_cast<ULONG>(getpid());
    block.pib_ulppid = static_cast<ULONG>(getppid());
    block.pib_hmte = 1;  // The executable is module 1.
    block.pib_pchcmd = commandLine.data();
    block.pib_pchenv = const_cast<PCHAR>(ProcessEnvironmentBlock());
    block.pib_flstatus = 0;
    block.pib_ultype = 3;  // A Presentation Manager program.
    return &block;
  }();
  return pib;
}

}  // namespace
}  // namespace os2

int _beginthread(void (*start)(void*), void* stack, unsigned stackSize, void* arg)
{
  (void)stack;
  if (start == nullptr)
    return -1;
  os2::cp::settleHeapPolicy();
  os2::ThreadAttributes attr;
  if (!attr.setUp(stackSize))
    return -1;
  auto record = std::unique_ptr<os2::StartRecord>(new (std::nothrow)
                                                      os2::StartRecord{start, arg, os2::nextThreadId.fetch_add(1)});
  if (!record)
    return -1;
  TID tid = record->tid;
  pthread_t thread;
  if (pthread_create(&thread, attr.get(), os2::ThreadTrampoline, record.get()) != 0)
    return -1;
  (void)record.release();  // The new thread owns it now.
  return static_cast<int>(tid);
}

APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib)
{
  if (pptib != nullptr)
    *pptib = &os2::CurrentThread().tib;
  if (pppib != nullptr)
    *pppib = os2::ProcessBlock();
  return NO_ERROR;
}

APIRET DosSetPriority(ULONG scope, ULONG priorityClass, LONG delta, ULONG id)
{
  if (scope > PRTYS_THREAD)
    return ERROR_INVALID_SCOPE;
  if (priorityClass > PRTYC_FOREGROUNDSERVER)
    return ERROR_INVALID_PCLASS;
  if (delta < PRTYD_MINIMUM || delta > PRTYD_MAXIMUM)
    return ERROR_INVALID_PDELTA;

  if (scope == PRTYS_THREAD) {
    os2::ThreadState& self = os2::CurrentThread();
    if (id == 0)
      id = self.tib2.tib2_ultid;
    std::lock_guard<std::mutex> guard(os2::RegistryLock());
    for (const os2::ThreadRecord& record : os2::Registry())
      if (record.tid == id)
        return os2::ApplyPriority(record, priorityClass, delta);
    return ERROR_INVALID_THREADID;
  }

  if (id != 0 && id != static_cast<ULONG>(getpid()))
    return ERROR_INVALID_PROCID;
  (void)os2::CurrentThread();
  std::lock_guard<std::mutex> guard(os2::RegistryLock());
  APIRET rc = NO_ERROR;
  for (const os2::ThreadRecord& record : os2::Registry()) {
    APIRET one = os2::ApplyPriority(record, priorityClass, delta);
    // A thread that ended a moment ago is no error of the process.
    if (one != NO_ERROR && one != ERROR_INVALID_THREADID)
      rc = one;
  }
  return rc;
}
