/*
 * Checks the monitor that a GObject creates on demand, its identity methods and its in-place
 * finalization, then the atomic counter. Threads share state through the captures of lambdas:
 * atomics signal across threads, while plain data is touched inside the monitor or after a join.
 * Blocking is shown by sleeping 50 ms and finding a flag still false. A test must therefore leave
 * the monitor or notify before it joins, or the join would hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quor/primitives/GAtomicCounter.h"
#include "quor/primitives/GObject.h"
#include "quor/primitives/GString.h"
#include "quor/util/GLog.h"

class GObjectTestOuter
{
public:
  class Inner : public GObject
  {};
};

// Counts destructor runs in an int owned by the test, which must outlive the probe because the
// destructor writes through the pointer.
class GObjectTestFinalizeProbe : public GObject
{
public:
  int* destroyed;
  explicit GObjectTestFinalizeProbe(int* destroyed) : destroyed(destroyed) {}
  ~GObjectTestFinalizeProbe() override { ++*destroyed; }
};

namespace {

// Gives upper-case digits without leading zeros, the form toString() is expected to use. The
// longest 64-bit result is 18 characters plus the terminator, so 32 bytes suffice.
std::string Hex(const void* p)
{
  char text[32];
  std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

void SleepMillis(int ms)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Notifies until the waiter has woken: a notify that comes before the waiter
// has created the event does nothing, by design.
void NotifyUntil(GObject& obj, const std::atomic<bool>& woke)
{
  while (!woke) {
    obj.notifyAll();
    SleepMillis(1);
  }
}

TEST(GObject, NewObjectsAndCopiesHaveNoMonitor)
{
  GObject obj;
  EXPECT_FALSE(obj.hasMonitorLock());
  EXPECT_FALSE(obj.hasMonitorEvent());
  obj.exitMonitor();  // nothing to leave
  EXPECT_FALSE(obj.hasMonitorLock());

  obj.enterMonitor();
  EXPECT_TRUE(obj.hasMonitorLock());
  EXPECT_FALSE(obj.hasMonitorEvent());
  // The copy is taken while the source is still held, so a copied monitor would show up here.
  GObject copy(obj);
  EXPECT_FALSE(copy.hasMonitorLock());
  GObject assigned;
  assigned = obj;
  EXPECT_FALSE(assigned.hasMonitorLock());
  obj.exitMonitor();
}

TEST(GObject, MonitorIsReentrantForItsThread)
{
  GObject obj;
  obj.enterMonitor();
  obj.enterMonitor();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    GSynchronizer lock(&obj);
    entered = true;
  });
  obj.exitMonitor();
  SleepMillis(50);
  EXPECT_FALSE(entered.load()) << "one exit must not release two enters";
  // This second exit must come before the join: the other thread cannot finish until the monitor
  // is fully released.
  obj.exitMonitor();
  other.join();
  EXPECT_TRUE(entered.load());
}

TEST(GObject, TwoThreadsAlternateInTheMonitor)
{
  GObject obj;
  std::atomic<int> inside{0};
  std::atomic<int> maxInside{0};
  std::vector<int> order;
  auto worker = [&](int id) {
    for (int i = 0; i < 200; ++i) {
      GSynchronizer lock(&obj);
      int now = ++inside;
      // This compare and store is not one atomic step; it relies on the monitor. Two threads
      // inside at once could raise the maximum to 2.
      if (now > maxInside)
        maxInside = now;
      order.push_back(id);
      // Yielding while the monitor is held gives the other thread a chance to break in.
      std::this_thread::yield();
      --inside;
    }
  };
  std::thread a(worker, 1);
  std::thread b(worker, 2);
  a.join();
  b.join();
  EXPECT_EQ(1, maxInside.load());
  EXPECT_EQ(400u, order.size());
}

TEST(GObject, SecondThreadWaitsUntilTheFirstLeaves)
{
  GObject obj;
  obj.enterMonitor();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    obj.enterMonitor();
    entered = true;
    obj.exitMonitor();
  });
  SleepMillis(50);
  EXPECT_FALSE(entered.load());
  obj.exitMonitor();
  other.join();
  EXPECT_TRUE(entered.load());
}

TEST(GObject, NotifyAllBeforeAnyWaitDoesNothing)
{
  GObject obj;
  obj.notifyAll();
  EXPECT_FALSE(obj.hasMonitorEvent());
  // The earlier notify left nothing posted: a waiter blocks until notified.
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    obj.wait();
    woke = true;
  });
  SleepMillis(50);
  EXPECT_FALSE(woke.load());
  NotifyUntil(obj, woke);
  waiter.join();
  // The event exists now because wait() created it; notifyAll() alone did not.
  EXPECT_TRUE(obj.hasMonitorEvent());
}

TEST(GObject, NotifiedObjectLetsEveryLaterWaitReturnAtOnce)
{
  GObject obj;
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    obj.wait();
    woke = true;
  });
  NotifyUntil(obj, woke);
  waiter.join();
  // No further notify follows, so these waits return because the event stays set. An event that
  // reset itself would block here forever.
  auto start = std::chrono::steady_clock::now();
  obj.wait();
  obj.wait();
  std::thread later([&] { obj.wait(); });
  later.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(GObject, ToStringNamesTheClassAndTheAddress)
{
  GObject obj;
  EXPECT_EQ("GObject#" + Hex(&obj), std::string(obj.toString().cstring()));
  EXPECT_EQ(std::string(obj.toString().cstring()), std::string(obj.getStringForm().cstring()));
  GObjectTestOuter::Inner inner;
  EXPECT_EQ("GObjectTestOuter::Inner#" + Hex(&inner), std::string(inner.toString().cstring()));
  // Through a base reference the dynamic class is named.
  const GObject& base = inner;
  EXPECT_EQ("GObjectTestOuter::Inner#" + Hex(&inner), std::string(base.toString().cstring()));
}

TEST(GObject, IdentityHashAndComparison)
{
  GObject a;
  GObject b;
  EXPECT_TRUE(a.equals(a));
  EXPECT_FALSE(a.equals(b));
  // The hash is the address cut to an int, so on 64-bit platforms distinct objects may share one.
  EXPECT_EQ(static_cast<int>(reinterpret_cast<uintptr_t>(&a)), a.hashCode());
  EXPECT_EQ(0, a.compareObj(a));
  int ab = a.compareObj(b);
  // The order follows the toString() texts, not the numeric addresses. The checks compare signs,
  // not the exact values.
  int expected = a.toString().compare(b.toString());
  EXPECT_EQ(ab < 0, expected < 0);
  EXPECT_EQ(ab > 0, expected > 0);
  EXPECT_EQ(ab<0, b.compareObj(a)> 0);
}

TEST(GObject, FinalizeRunsTheDestructorWithoutFreeing)
{
  int destroyed = 0;
  // The object lives in a stack buffer, so finalize() must run the derived destructor without
  // releasing memory. Entering the monitor first makes the destructor run on an object that has a
  // lock.
  alignas(GObjectTestFinalizeProbe) unsigned char storage[sizeof(GObjectTestFinalizeProbe)];
  GObject* obj = new (storage) GObjectTestFinalizeProbe(&destroyed);
  obj->enterMonitor();
  obj->exitMonitor();
  obj->finalize();
  EXPECT_EQ(1, destroyed);
}

TEST(GObject, MonitorTracesAtDebugLevelDoNotRecurse)
{
  // The semaphores trace every call, and the log synchronises on a monitor
  // of its own; entering a monitor must still end.
  int saved = GLog::GetFilterLevel();
  GLog::SetFilterLevel(GLog::DEBUG);
  {
    // The inner block ends both locks and the object while the level is still DEBUG, so leaving is
    // covered as well as entering.
    GObject obj;
    GSynchronizer outer(&obj);
    GSynchronizer inner(&obj);
    obj.notifyAll();
  }
  GLog::SetFilterLevel(saved);
  SUCCEED();
}

TEST(GAtomicCounter, TwoThreadsCountEveryIncrementOnce)
{
  GAtomicCounter<int> counter(5);
  std::vector<int> resultsA;
  std::vector<int> resultsB;
  auto worker = [&](std::vector<int>* results) {
    for (int i = 0; i < 1000; ++i)
      results->push_back(++counter);
  };
  std::thread a(worker, &resultsA);
  std::thread b(worker, &resultsB);
  a.join();
  b.join();
  // The start value 5 plus 2 x 1000 increments gives 2005. A lost update would show as a
  // duplicate, leaving fewer than 2000 distinct results between 6 and 2005.
  EXPECT_EQ(2005, counter.get());
  std::set<int> all(resultsA.begin(), resultsA.end());
  all.insert(resultsB.begin(), resultsB.end());
  EXPECT_EQ(2000u, all.size());
  EXPECT_EQ(6, *all.begin());
  EXPECT_EQ(2005, *all.rbegin());
}

TEST(GAtomicCounter, PostfixGivesThePreviousValue)
{
  // The start value is 2 to the power 32, which a counter cut to 32 bits would turn into 0.
  GAtomicCounter<long long> counter(0x100000000LL);
  EXPECT_EQ(0x100000000LL, counter++);
  EXPECT_EQ(0x100000002LL, ++counter);
  EXPECT_EQ(0x100000002LL, static_cast<long long>(counter));
}

}  // namespace
