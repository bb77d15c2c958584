/*
 * Checks that GEventSemaphore stays posted after notifyAll until reset is called, and that waits
 * report either the post or a timeout. Times come from a steady clock, so changes to the system
 * time do not disturb them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "quor/util/GEventSemaphore.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(GEventSemaphore, ZeroOrNegativeTimeoutReturnsAtOnce)
{
  GEventSemaphore sem;
  // Neither value may mean an endless wait: both only test the state.
  for (int millis : {0, -5}) {
    auto start = Clock::now();
    EXPECT_EQ(static_cast<APIRET>(ERROR_TIMEOUT), sem.wait(millis)) << millis;
    EXPECT_LT(MillisSince(start), 50) << millis;
  }
  sem.notifyAll();
  for (int millis : {0, -5})
    EXPECT_EQ(static_cast<APIRET>(NO_ERROR), sem.wait(millis)) << millis;
}

TEST(GEventSemaphore, StaysPostedUntilReset)
{
  GEventSemaphore sem;
  sem.notifyAll();
  sem.notifyAll();  // a second post changes nothing
  EXPECT_EQ(static_cast<APIRET>(NO_ERROR), sem.wait());
  EXPECT_EQ(static_cast<APIRET>(NO_ERROR), sem.wait());
  sem.reset();
  sem.reset();  // resetting twice is harmless
  auto start = Clock::now();
  EXPECT_EQ(static_cast<APIRET>(ERROR_TIMEOUT), sem.wait(100));
  long long elapsed = MillisSince(start);
  // A timed wait must not end early; the upper limit leaves room for a busy machine.
  EXPECT_GE(elapsed, 100);
  EXPECT_LT(elapsed, 2000);
}

TEST(GEventSemaphore, NotifyAllWakesEveryWaiter)
{
  GEventSemaphore sem;
  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      if (sem.wait() == NO_ERROR)
        ++woken;
    });
  // The pause lets the threads reach their wait. A late one still gets through, because the
  // semaphore stays posted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, woken.load());
  sem.notifyAll();
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(4, woken.load());
}

TEST(GEventSemaphore, TimedWaitEndsEarlyWhenPosted)
{
  GEventSemaphore sem;
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sem.notifyAll();
  });
  auto start = Clock::now();
  EXPECT_EQ(static_cast<APIRET>(NO_ERROR), sem.wait(10000));
  // Ending well below the 10 second limit shows that the post ended the wait.
  EXPECT_LT(MillisSince(start), 5000);
  poster.join();
}

}  // namespace
