/*
 * Checks event and mutex semaphores for their counts, ownership, timeouts and errors. The two
 * fixtures create a fresh semaphore for each test and expect its close to succeed, so a test has
 * to end with no waiter and no owner left. Second threads are used wherever waiting or ownership
 * matters, because a mutex belongs to a thread. Short sleeps give such a thread time to enter its
 * wait before the main thread posts, closes or releases, and the joins come before the results are
 * read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "os2.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is not moved by changes of the system time. Part milliseconds are cut off, so
// 99.9 counts as 99 and a result of 100 means the full time has passed.
long long MillisSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class EventSem : public ::testing::Test
{
protected:
  HEV hev = 0;
  void SetUp() override { ASSERT_EQ(NO_ERROR, DosCreateEventSem(nullptr, &hev, 0, FALSE)); }
  // Closing fails while a thread waits, so each test must wake and join its waiters first.
  void TearDown() override { EXPECT_EQ(NO_ERROR, DosCloseEventSem(hev)); }
};

class MutexSem : public ::testing::Test
{
protected:
  HMTX hmtx = 0;
  void SetUp() override { ASSERT_EQ(NO_ERROR, DosCreateMutexSem(nullptr, &hmtx, 0, FALSE)); }
  // An owned mutex refuses to close, so this also catches a test that released too few times.
  void TearDown() override { EXPECT_EQ(NO_ERROR, DosCloseMutexSem(hmtx)); }
};

TEST_F(EventSem, StaysPostedUntilReset)
{
  // The odd starting value shows that the query really writes its result.
  ULONG count = 99;
  EXPECT_EQ(NO_ERROR, DosQueryEventSem(hev, &count));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(NO_ERROR, DosPostEventSem(hev));
  EXPECT_EQ(NO_ERROR, DosWaitEventSem(hev, SEM_INDEFINITE_WAIT));
  // A wait does not use up the post: three waits in a row succeed, and only the reset closes the
  // event again.
  EXPECT_EQ(NO_ERROR, DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN));
  EXPECT_EQ(NO_ERROR, DosWaitEventSem(hev, 10));
  EXPECT_EQ(NO_ERROR, DosResetEventSem(hev, &count));
  EXPECT_EQ(1u, count);
  EXPECT_EQ(ERROR_TIMEOUT, DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN));
}

TEST_F(EventSem, PostAndResetReportTheirState)
{
  ULONG count = 99;
  EXPECT_EQ(ERROR_ALREADY_RESET, DosResetEventSem(hev, &count));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(NO_ERROR, DosPostEventSem(hev));
  // A repeated post reports an error code but still counts, which is why the count reaches 3. The
  // reset hands that count back and starts again from 0.
  EXPECT_EQ(ERROR_ALREADY_POSTED, DosPostEventSem(hev));
  EXPECT_EQ(ERROR_ALREADY_POSTED, DosPostEventSem(hev));
  EXPECT_EQ(NO_ERROR, DosQueryEventSem(hev, &count));
  EXPECT_EQ(3u, count);
  EXPECT_EQ(NO_ERROR, DosResetEventSem(hev, &count));
  EXPECT_EQ(3u, count);
  EXPECT_EQ(ERROR_ALREADY_RESET, DosResetEventSem(hev, &count));
}

TEST(EventSemCreate, InitiallyPostedCountsOnePost)
{
  HEV hev = 0;
  // No name is given, so the shared flag has to be accepted for an unnamed semaphore as well.
  ASSERT_EQ(NO_ERROR, DosCreateEventSem(nullptr, &hev, DC_SEM_SHARED, TRUE));
  ULONG count = 0;
  EXPECT_EQ(NO_ERROR, DosQueryEventSem(hev, &count));
  EXPECT_EQ(1u, count);
  EXPECT_EQ(NO_ERROR, DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN));
  EXPECT_EQ(NO_ERROR, DosCloseEventSem(hev));
}

TEST_F(EventSem, PostWakesEveryWaiter)
{
  constexpr int Waiters = 5;
  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < Waiters; ++i)
    threads.emplace_back([&] {
      if (DosWaitEventSem(hev, SEM_INDEFINITE_WAIT) == NO_ERROR)
        ++woken;
    });
  // The pause lets the threads reach their wait; the zero that follows shows that none passed
  // before the post.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, woken.load());
  ASSERT_EQ(NO_ERROR, DosPostEventSem(hev));
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(Waiters, woken.load());
}

TEST_F(EventSem, WaiterPresentAtPostWakesEvenIfResetAtOnce)
{
  std::atomic<bool> waiting{false};
  APIRET rc = 12345;
  std::thread waiter([&] {
    waiting = true;
    // The limit of 5 seconds turns a lost wake-up into a failed check instead of a test that
    // hangs.
    rc = DosWaitEventSem(hev, 5000);
  });
  while (!waiting)
    std::this_thread::yield();
  // The flag is set just before the call, so the extra pause lets the thread get into the wait
  // itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ULONG count = 0;
  ASSERT_EQ(NO_ERROR, DosPostEventSem(hev));
  // When the waiter runs again the event may already be reset. A waiter that looked only at the
  // present state would go back to sleep and time out.
  ASSERT_EQ(NO_ERROR, DosResetEventSem(hev, &count));
  waiter.join();
  EXPECT_EQ(NO_ERROR, rc);
}

TEST_F(EventSem, WaitTimesOutAfterAboutTheTime)
{
  auto start = Clock::now();
  EXPECT_EQ(ERROR_TIMEOUT, DosWaitEventSem(hev, 100));
  long long elapsed = MillisSince(start);
  // The lower limit is strict, as a wait must not end early; the upper one is wide for a busy
  // machine.
  EXPECT_GE(elapsed, 100);
  EXPECT_LT(elapsed, 2000);
}

TEST_F(EventSem, CloseWhileWaitedForIsRefused)
{
  std::atomic<bool> started{false};
  std::thread waiter([&] {
    started = true;
    (void)DosWaitEventSem(hev, SEM_INDEFINITE_WAIT);
  });
  while (!started)
    std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The refused close must leave the semaphore working: the post after it still wakes the waiter,
  // and the fixture then closes it.
  EXPECT_EQ(ERROR_SEM_BUSY, DosCloseEventSem(hev));
  ASSERT_EQ(NO_ERROR, DosPostEventSem(hev));
  waiter.join();
}

TEST(SemaphoreHandles, InvalidHandlesAreRefused)
{
  ULONG count = 0;
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosPostEventSem(0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosWaitEventSem(0x7FFFFF, 0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosResetEventSem(12345678, &count));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosQueryEventSem(0, &count));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosCloseEventSem(0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosRequestMutexSem(0, 0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosReleaseMutexSem(0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosCloseMutexSem(0));

  // A closed handle and a handle of the other kind are invalid too.
  HEV hev = 0;
  HMTX hmtx = 0;
  ASSERT_EQ(NO_ERROR, DosCreateEventSem(nullptr, &hev, 0, FALSE));
  ASSERT_EQ(NO_ERROR, DosCreateMutexSem(nullptr, &hmtx, 0, FALSE));
  // Handles carry their kind, so the number of an event is not accepted as a mutex, nor the other
  // way round.
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosRequestMutexSem(hev, 0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosPostEventSem(hmtx));
  EXPECT_EQ(NO_ERROR, DosCloseEventSem(hev));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosPostEventSem(hev));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosCloseEventSem(hev));
  EXPECT_EQ(NO_ERROR, DosCloseMutexSem(hmtx));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosRequestMutexSem(hmtx, 0));
}

TEST(SemaphoreCreate, BadArgumentsAreRefused)
{
  HEV hev = 0;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosCreateEventSem(nullptr, nullptr, 0, FALSE));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosCreateEventSem(nullptr, &hev, 0x100, FALSE));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosCreateMutexSem(nullptr, nullptr, 0, FALSE));
  // A name gets an error of its own, so a caller can tell a missing feature from a wrong argument.
  EXPECT_EQ(ERROR_NOT_SUPPORTED, DosCreateEventSem("\\SEM32\\NAMED", &hev, 0, FALSE));
}

TEST_F(MutexSem, IsRecursivePerThreadAndNeedsAsManyReleases)
{
  ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT));
  ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT));
  // The owner gets the mutex again at once, even with no time to wait.
  ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, 0));

  // The attempt needs a new thread, since this one would be let in as the owner. If it succeeds it
  // releases at once and leaves the mutex free.
  auto otherThreadGetsIt = [this] {
    APIRET rc = 0;
    std::thread t([&] {
      rc = DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN);
      if (rc == NO_ERROR)
        (void)DosReleaseMutexSem(hmtx);
    });
    t.join();
    return rc == NO_ERROR;
  };

  EXPECT_FALSE(otherThreadGetsIt());
  // Three requests need three releases: the count goes from 3 to 2 to 1, and the other thread is
  // let in only at 0.
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
  EXPECT_FALSE(otherThreadGetsIt());
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
  EXPECT_FALSE(otherThreadGetsIt());
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
  EXPECT_TRUE(otherThreadGetsIt());
  EXPECT_EQ(ERROR_NOT_OWNER, DosReleaseMutexSem(hmtx));
}

TEST_F(MutexSem, ReleaseByNonOwnerIsRefused)
{
  ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT));
  APIRET rc = 0;
  std::thread t([&] { rc = DosReleaseMutexSem(hmtx); });
  t.join();
  EXPECT_EQ(ERROR_NOT_OWNER, rc);
  // Even the owner cannot close a mutex that is still held, and the refused release by the other
  // thread has not freed it.
  EXPECT_EQ(ERROR_SEM_BUSY, DosCloseMutexSem(hmtx));
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
}

TEST_F(MutexSem, RequestTimesOutAfterAboutTheTime)
{
  ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT));
  APIRET rc = 0;
  long long elapsed = 0;
  // The request comes from another thread because the owner's own would succeed as a nested one.
  std::thread t([&] {
    auto start = Clock::now();
    rc = DosRequestMutexSem(hmtx, 100);
    elapsed = MillisSince(start);
  });
  t.join();
  EXPECT_EQ(ERROR_TIMEOUT, rc);
  EXPECT_GE(elapsed, 100);
  EXPECT_LT(elapsed, 2000);
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
}

TEST_F(MutexSem, WaiterGetsTheMutexWhenReleased)
{
  ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT));
  std::atomic<bool> got{false};
  std::thread t([&] {
    if (DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT) == NO_ERROR) {
      got = true;
      (void)DosReleaseMutexSem(hmtx);
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // While the main thread holds the mutex the flag must stay false; it turns true only through the
  // release below.
  EXPECT_FALSE(got.load());
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
  t.join();
  EXPECT_TRUE(got.load());
}

TEST_F(MutexSem, ProtectsACounterAcrossThreads)
{
  long counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int n = 0; n < 2000; ++n) {
        ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT));
        // Reading and writing back are separate steps, so two threads inside at once would lose
        // counts. With 4 threads of 2000 rounds each, only 8000 is right.
        long v = counter;
        counter = v + 1;
        ASSERT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
      }
    });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(8000, counter);
}

TEST_F(MutexSem, OwnerThatEndsLeavesTheMutexToTheNextRequester)
{
  std::thread t([&] { ASSERT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT)); });
  t.join();
  // The error is a warning that the protected data may be half changed; the mutex is granted all
  // the same, as the release after it proves. The next request is normal again.
  EXPECT_EQ(ERROR_SEM_OWNER_DIED, DosRequestMutexSem(hmtx, 1000));
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
  EXPECT_EQ(NO_ERROR, DosRequestMutexSem(hmtx, 0));
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
}

TEST(MutexSemCreate, InitiallyOwnedBelongsToTheCreator)
{
  HMTX hmtx = 0;
  ASSERT_EQ(NO_ERROR, DosCreateMutexSem(nullptr, &hmtx, 0, TRUE));
  APIRET rc = 0;
  // The creating thread already owns the mutex, so an attempt without waiting from another thread
  // times out.
  std::thread t([&] { rc = DosRequestMutexSem(hmtx, 0); });
  t.join();
  EXPECT_EQ(ERROR_TIMEOUT, rc);
  EXPECT_EQ(NO_ERROR, DosReleaseMutexSem(hmtx));
  EXPECT_EQ(NO_ERROR, DosCloseMutexSem(hmtx));
}

}  // namespace
