/*
 * Checks that GCriticalSection can be entered repeatedly by its owner and keeps other threads out
 * until the last exit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "quor/util/GCriticalSection.h"

namespace {

TEST(GCriticalSection, OwnerMustExitAsOftenAsItEntered)
{
  GCriticalSection section;
  section.enter();
  section.enter();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    section.enter();
    entered = true;
    section.exit();
  });
  // One of two entries is still open, so the other thread must stay blocked.
  section.exit();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(entered.load());
  section.exit();
  other.join();
  EXPECT_TRUE(entered.load());
}

TEST(GCriticalSection, ExcludesOtherThreads)
{
  GCriticalSection section;
  long counter = 0;
  auto worker = [&] {
    for (int i = 0; i < 5000; ++i) {
      section.enter();
      // Reading and writing in separate steps makes lost updates likely if exclusion fails.
      long v = counter;
      counter = v + 1;
      section.exit();
    }
  };
  std::thread a(worker);
  std::thread b(worker);
  a.join();
  b.join();
  EXPECT_EQ(10000, counter);
}

}  // namespace
