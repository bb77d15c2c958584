/*
 * Starts threads through _beginthread and checks what DosGetInfoBlocks and DosSetPriority then say
 * about them. Several tests put a Probe on their own stack and pass it to ProbeEntry, which fills
 * it inside the new thread and ends with finish(). The plain fields rely on that hand-over: inputs
 * such as setClass are set before the thread starts, and results are read after wait() has
 * returned true. Where both sides must talk while the thread runs, atomics take the place of the
 * lock.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "os2.h"
#include "support/Sanitizers.h"

namespace {

// What a thread started by _beginthread saw of itself.
struct Probe {
  std::mutex lock;
  std::condition_variable cv;
  bool done = false;
  void* arg = nullptr;
  TID tid = 0;
  uintptr_t stackBase = 0;
  uintptr_t stackLimit = 0;
  uintptr_t local = 0;
  ULONG priority = 0;
  int nice = 0;
  APIRET rcSetPriority = 0xFFFF;
  ULONG setClass = PRTYC_NOCHANGE;
  LONG setDelta = 0;

  // Notifies while the lock is still held: the waiter cannot return from wait(), and so destroy
  // the Probe on its stack, before notify_all() is done with the condition variable.
  void finish()
  {
    std::lock_guard<std::mutex> guard(lock);
    done = true;
    cv.notify_all();
  }

  // The predicate covers a finish() that came before the wait as well as wakeups without cause.
  // After five seconds the answer is false, so a thread that hangs fails its test and does not
  // block the run.
  bool wait()
  {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(5), [this] { return done; });
  }
};

void ProbeEntry(void* arg)
{
  Probe* probe = static_cast<Probe*>(arg);
  int local = 0;
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  if (DosGetInfoBlocks(&tib, &pib) == NO_ERROR) {
    probe->arg = arg;
    probe->tid = tib->tib_ptib2->tib2_ultid;
    probe->stackBase = reinterpret_cast<uintptr_t>(tib->tib_pstack);
    probe->stackLimit = reinterpret_cast<uintptr_t>(tib->tib_pstacklimit);
    probe->local = reinterpret_cast<uintptr_t>(&local);
  }
  if (probe->setClass != PRTYC_NOCHANGE) {
    probe->rcSetPriority = DosSetPriority(PRTYS_THREAD, probe->setClass, probe->setDelta, 0);
    probe->priority = tib->tib_ptib2->tib2_ulpri;
    errno = 0;
    // Linux keeps the nice value per thread, so the kernel's own thread ID is asked for, not the
    // process ID.
    probe->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  }
  probe->finish();
}

}  // namespace

TEST(BeginThread, RunsTheEntryWithItsArgumentAndAnswersItsID)
{
  Probe probe;
  int tid = _beginthread(ProbeEntry, nullptr, 65536, &probe);
  ASSERT_NE(-1, tid);
  ASSERT_TRUE(probe.wait());
  EXPECT_EQ(&probe, probe.arg);
  EXPECT_EQ(static_cast<TID>(tid), probe.tid);
  EXPECT_GT(tid, 1);
}

TEST(BeginThread, StackHoldsAtLeastTheRequestedSize)
{
  for (unsigned size : {16384u, 262144u, 4u * 1024 * 1024}) {
    Probe probe;
    ASSERT_NE(-1, _beginthread(ProbeEntry, nullptr, size, &probe));
    ASSERT_TRUE(probe.wait());
    EXPECT_GE(probe.stackLimit - probe.stackBase, size);
    // The stack the block names is the one the thread runs on.
    EXPECT_GT(probe.local, probe.stackBase);
    EXPECT_LT(probe.local, probe.stackLimit);
  }
}

TEST(BeginThread, WithoutAnEntryIsRefused)
{
  EXPECT_EQ(-1, _beginthread(nullptr, nullptr, 65536, nullptr));
}

// After a large block was freed, a block of a megabyte made by a thread is
// still mapped on its own, so that freeing it gives it back to the system
// instead of leaving it in the thread's arena.
namespace {

struct LargeBlockProbe {
  Probe probe;
  size_t mappedBefore = 0;
  size_t mappedWith = 0;
  size_t mappedAfter = 0;
};

void LargeBlockEntry(void* arg)
{
  LargeBlockProbe* p = static_cast<LargeBlockProbe*>(arg);
  // glibc raises its threshold for mapping blocks on their own when a mapped block is freed.
  // Freeing 8 MiB would by default lift it above the 1 MiB asked for next, which would then come
  // out of the arena. The volatile pointers keep the compiler from dropping the malloc and free
  // pairs.
  char* volatile big = static_cast<char*>(std::malloc(8 << 20));
  if (big != nullptr)
    big[0] = 1;
  std::free(big);
  p->mappedBefore = mallinfo2().hblkhd;
  char* volatile block = static_cast<char*>(std::malloc(1 << 20));
  if (block != nullptr)
    block[0] = 1;
  p->mappedWith = mallinfo2().hblkhd;
  std::free(block);
  p->mappedAfter = mallinfo2().hblkhd;
  p->probe.finish();
}

}  // namespace

TEST(BeginThread, ALargeBlockOfAThreadGoesBackToTheSystemWhenFreed)
{
#if defined(SUPPORT_ADDRESS_SANITIZER) || defined(SUPPORT_THREAD_SANITIZER)
  GTEST_SKIP() << "a sanitizer's allocator keeps its own blocks";
#endif
  LargeBlockProbe p;
  ASSERT_GT(_beginthread(LargeBlockEntry, nullptr, 64 * 1024, &p), 0);
  ASSERT_TRUE(p.probe.wait());
  // hblkhd counts the bytes of blocks mapped on their own. With the block in place it must have
  // grown by at least 1048576; page rounding may add more, hence no exact match.
  EXPECT_GE(p.mappedWith, p.mappedBefore + (1 << 20));
  EXPECT_EQ(p.mappedBefore, p.mappedAfter);
}

TEST(ThreadIDs, InitialThreadIsOneAndIDsAreNeverReused)
{
  PTIB tib = nullptr;
  ASSERT_EQ(NO_ERROR, DosGetInfoBlocks(&tib, nullptr));
  EXPECT_EQ(1u, tib->tib_ptib2->tib2_ultid);

  std::set<TID> seen;
  for (int i = 0; i < 20; i++) {
    Probe probe;
    ASSERT_NE(-1, _beginthread(ProbeEntry, nullptr, 65536, &probe));
    ASSERT_TRUE(probe.wait());
    EXPECT_TRUE(seen.insert(probe.tid).second) << probe.tid;
  }
  // A thread the layer did not start gets a number of its own on first use.
  TID foreign = 0;
  std::thread t([&] {
    PTIB own = nullptr;
    if (DosGetInfoBlocks(&own, nullptr) == NO_ERROR)
      foreign = own->tib_ptib2->tib2_ultid;
  });
  t.join();
  EXPECT_GT(foreign, 1u);
  EXPECT_EQ(0u, seen.count(foreign));
}

TEST(InfoBlocks, ProcessBlockNamesThisProcess)
{
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  ASSERT_EQ(NO_ERROR, DosGetInfoBlocks(&tib, &pib));
  ASSERT_NE(nullptr, pib);
  EXPECT_EQ(static_cast<ULONG>(getpid()), pib->pib_ulpid);
  EXPECT_EQ(static_cast<ULONG>(getppid()), pib->pib_ulppid);
  ASSERT_NE(nullptr, pib->pib_pchcmd);
  EXPECT_NE(nullptr, std::strstr(pib->pib_pchcmd, "os2"));
  // Either block alone may be asked for.
  PPIB again = nullptr;
  EXPECT_EQ(NO_ERROR, DosGetInfoBlocks(nullptr, &again));
  EXPECT_EQ(pib, again);
}

TEST(SetPriority, RefusesBadArguments)
{
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_SCOPE), DosSetPriority(3, PRTYC_REGULAR, 0, 0));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PCLASS), DosSetPriority(PRTYS_THREAD, 5, 0, 0));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PDELTA), DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, 32, 0));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PDELTA), DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, -32, 0));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_THREADID), DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, 0, 999999));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PROCID), DosSetPriority(PRTYS_PROCESS, PRTYC_REGULAR, 0, 1));
}

TEST(SetPriority, IdleTimeLowersTheThreadAndShowsInItsBlock)
{
  Probe probe;
  probe.setClass = PRTYC_IDLETIME;
  probe.setDelta = -31;
  ASSERT_NE(-1, _beginthread(ProbeEntry, nullptr, 65536, &probe));
  ASSERT_TRUE(probe.wait());
  EXPECT_EQ(NO_ERROR, probe.rcSetPriority);
  // The class stands in the high byte and the level in the low one. A delta of -31 leaves the
  // level at 0, so only the class remains.
  EXPECT_EQ(static_cast<ULONG>(PRTYC_IDLETIME << 8), probe.priority);
  EXPECT_GE(probe.nice, 15);
}

// Linux may refuse an ordinary process a better nice value, yet the call must succeed and the
// block must show class and level as asked. The nice value is left unchecked because it depends on
// the privileges of the run.
TEST(SetPriority, RaisingWithoutPrivilegeStillSucceeds)
{
  Probe probe;
  probe.setClass = PRTYC_TIMECRITICAL;
  probe.setDelta = 31;
  ASSERT_NE(-1, _beginthread(ProbeEntry, nullptr, 65536, &probe));
  ASSERT_TRUE(probe.wait());
  EXPECT_EQ(NO_ERROR, probe.rcSetPriority);
  EXPECT_EQ(static_cast<ULONG>((PRTYC_TIMECRITICAL << 8) | 31), probe.priority);
}

TEST(SetPriority, AnotherThreadByItsID)
{
  // The thread waits until the test has changed its priority.
  struct Shared {
    // 0 stands for not yet known; the test polls this until the thread has stored the ID that
    // DosSetPriority needs.
    std::atomic<TID> tid{0};
    std::atomic<bool> go{false};
    std::atomic<ULONG> priority{0};
    std::atomic<bool> done{false};
  } shared;
  auto entry = [](void* arg) {
    Shared* s = static_cast<Shared*>(arg);
    PTIB tib = nullptr;
    if (DosGetInfoBlocks(&tib, nullptr) != NO_ERROR)
      return;
    s->tid = tib->tib_ptib2->tib2_ultid;
    while (!s->go)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s->priority = tib->tib_ptib2->tib2_ulpri;
    s->done = true;
  };
  ASSERT_NE(-1, _beginthread(entry, nullptr, 65536, &shared));
  while (shared.tid == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(NO_ERROR, DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 15, shared.tid));
  // No change of class: the delta moves the level.
  EXPECT_EQ(NO_ERROR, DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 5, shared.tid));
  shared.go = true;
  // shared lives on this stack, so the test stays until the thread has made its last access.
  while (!shared.done)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Setting the class with delta 15 gives level 15, and 5 more without a change of class gives 20.
  EXPECT_EQ(static_cast<ULONG>((PRTYC_IDLETIME << 8) | 20), shared.priority.load());
}
