/*
 * Drives the garbage collector through real objects: tests allocate with NewInstance, hold or drop
 * the objects through GCPointer, and then call Collect to see what survives. Nodes and the
 * recording heap write to one EventLog, so both the number and the order of finalisations and
 * frees can be checked. The fixture starts the collector state before a test and shuts it down
 * afterwards, so a test that calls Shutdown itself has to call Startup again. The GGlue tests at
 * the end let a GGlue object start and stop the collector with its thread.
 */
#include "quor/gc/GCImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "quor/TestLogFile.h"
#include "quor/exceptions/GNullPointerException.h"
#include "quor/gc/DefaultHeapManager.h"
#include "quor/gc/GCPointer.h"
#include "quor/gc/GGlue.h"
#include "quor/util/GEventSemaphore.h"

namespace {

// What happened, in order: finalisations and frees of collectable storage.
class EventLog
{
private:
  std::mutex mutex;
  std::vector<std::string> events;

public:
  void add(const std::string& event)
  {
    // Finalisers log from whichever thread collects, while the test thread reads, so access to the
    // vector takes the lock.
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(event);
  }
  std::vector<std::string> get()
  {
    // The copy is made under the lock, so a caller can walk it while other threads go on adding.
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
  int count(const std::string& prefix)
  {
    int n = 0;
    // Works on the copy from get(), which takes the lock itself; holding the mutex here as well
    // would lock a non-recursive mutex twice. The prefix "finalize" counts all finalisations,
    // "finalize D" just those of names starting with D.
    for (const std::string& e : get())
      n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

class RecordingHeapManager : public HeapManager
{
public:
  EventLog& log;
  // Once set, allocate answers nullptr, which the collector has to turn into std::bad_alloc.
  std::atomic<bool> exhausted{false};
  explicit RecordingHeapManager(EventLog& log) : log(log) {}
  virtual void* allocate(size_t byteCount) override { return exhausted ? nullptr : std::malloc(byteCount); }
  virtual void free(void* address) override
  {
    log.add("free");
    std::free(address);
  }
  virtual void returnMemoryToSystem() override {}
};

// A collectable object with one member pointer, enough to build chains and cycles. Its destructor
// writes to the log, so the EventLog must outlive the last collection.
class Node : public GObject
{
public:
  EventLog& log;
  std::string name;
  GCPointer<Node> other;
  Node(EventLog& log, const std::string& name) : log(log), name(name) {}
  virtual ~Node() override { log.add("finalize " + name); }
};

// The member pointer is already constructed when the body throws, so unwinding destroys it, but
// the destructor of Throwing never runs.
class Throwing : public GObject
{
public:
  GCPointer<Node> member;
  explicit Throwing(int) { throw std::runtime_error("constructor fails"); }
};

GCImpl::Header& HeaderOf(const void* object)
{
  // The header lies directly in front of the object, so one step back from the object's address
  // reaches it. The address must be the start of the object's storage, not that of a part inside
  // it.
  return *(static_cast<GCImpl::Header*>(const_cast<void*>(object)) - 1);
}

class LambdaThread : public GThread
{
public:
  std::function<void()> body;
  LambdaThread(const char* name, std::function<void()> body) : GThread(name, 262144), body(std::move(body)) {}
  // run() uses body, and members are destroyed after this destructor's body, so waiting here keeps
  // the function alive until the thread is done. Locals captured by reference must be declared
  // before the thread for the same reason.
  virtual ~LambdaThread() override { waitUntilTheThreadHasExited(); }
  virtual void run() override { body(); }
};

// The collector without its thread, so that each test decides when to collect.
class GCImplTest : public ::testing::Test
{
protected:
  EventLog log;
  RecordingHeapManager heap{log};

  void SetUp() override
  {
    GCImpl::Startup(heap);
    // Taken after Startup, so that GetObjectCount speaks of the test's own objects: two
    // allocations later the tests expect exactly 2.
    GCImpl::SetBaselineCount();
  }
  void TearDown() override { GCImpl::Shutdown(); }

  Node* newNode(const std::string& name) { return GCImpl::NewInstance<Node>(log, name); }

  // True when every finalisation precedes every free.
  bool finalizedBeforeFreed()
  {
    // One pass with a flag: "finalize D, finalize E, free, free" passes, while "finalize D, free,
    // finalize E" fails at the last entry. An empty log passes too.
    bool freeSeen = false;
    for (const std::string& e : log.get()) {
      if (e == "free")
        freeSeen = true;
      else if (freeSeen)
        return false;
    }
    return true;
  }
};

}  // namespace

TEST_F(GCImplTest, CycleWithoutRootIsCollectedInOneCollection)
{
  {
    // Both roots end with the block, after which each node is referenced only by the other's
    // member. Reference counts alone would keep such a pair forever.
    GCPointer<Node> d(newNode("D"));
    GCPointer<Node> e(newNode("E"));
    d->other = e.get();
    e->other = d.get();
    EXPECT_EQ(2, GCImpl::GetObjectCount());
  }
  GCImpl::Collect(false);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("finalize D"));
  EXPECT_EQ(1, log.count("finalize E"));
  EXPECT_EQ(2, log.count("free"));
  // A finaliser may still follow a member pointer into another dead object, so no storage may go
  // back before all of them have run.
  EXPECT_TRUE(finalizedBeforeFreed());
}

TEST_F(GCImplTest, ObjectReachableOnlyFromAnUnreachableContainerGoesWithItInOneCollection)
{
  {
    GCPointer<Node> container(newNode("container"));
    // The fresh node starts with a root count of 1 and drops to 0 when a member pointer takes it
    // over, so from here only the container keeps it alive.
    container->other = newNode("inner");
  }
  GCImpl::Collect(false);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("finalize container"));
  EXPECT_EQ(1, log.count("finalize inner"));
  EXPECT_TRUE(finalizedBeforeFreed());
}

TEST_F(GCImplTest, EverythingReachableFromARootSurvives)
{
  GCPointer<Node> root(newNode("root"));
  root->other = newNode("child");
  root->other->other = newNode("grandchild");
  GCImpl::Collect(false);
  // A second run checks that objects which survived one collection are found reachable again in
  // the next.
  GCImpl::Collect(false);
  EXPECT_EQ(3, GCImpl::GetObjectCount());
  EXPECT_EQ(0, log.count("finalize"));
  EXPECT_EQ("grandchild", root->other->other->name);

  // Cuts the end off the chain: root and child stay, so the count goes from 3 to 2.
  root->other->other = nullptr;
  GCImpl::Collect(false);
  EXPECT_EQ(2, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("finalize grandchild"));

  root = nullptr;
  GCImpl::Collect(false);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
}

TEST_F(GCImplTest, PointersInCollectableObjectsAreMembersAndAllOthersRoots)
{
  GCPointer<Node> onStack(newNode("a"));
  // What counts is where the pointer itself lies: on the stack or in ordinary heap memory it is a
  // root, inside a collectable object it is a member.
  auto onHeap = std::make_unique<GCPointer<Node>>(onStack.get());
  EXPECT_TRUE(onStack.isRoot());
  EXPECT_TRUE(onHeap->isRoot());
  EXPECT_FALSE(onStack->other.isRoot());
  EXPECT_TRUE(onStack->other.isNull());
  onStack->other = newNode("b");
  EXPECT_FALSE(onStack->other.isRoot());
  // The stack pointer and the one in ordinary memory both count for "a", which gives 2; "b" is
  // held by a member alone and has 0.
  EXPECT_EQ(2u, HeaderOf(onStack.get()).rootCount);
  EXPECT_EQ(0u, HeaderOf(onStack->other.get()).rootCount);
}

TEST_F(GCImplTest, StackPointerInMemoryThatHoldsTheFillPatternIsARoot)
{
  GCPointer<Node> keep(newNode("a"));
  alignas(GCPointer<Node>) unsigned char storage[sizeof(GCPointer<Node>)];
  // Fills the stack storage before the pointer is built there: bytes left in memory must not by
  // themselves turn a pointer outside collectable storage into a member.
  std::memset(storage, GCImpl::FillByte, sizeof storage);
  auto* p = new (storage) GCPointer<Node>(keep.get());
  EXPECT_TRUE(p->isRoot());
  EXPECT_EQ(2u, HeaderOf(keep.get()).rootCount);
  // Placement new leaves the destructor call to the caller; without it the count would stay at 2.
  p->~GCPointer<Node>();
  EXPECT_EQ(1u, HeaderOf(keep.get()).rootCount);
}

TEST_F(GCImplTest, AssigningTheCurrentTargetChangesNoCount)
{
  GCPointer<Node> root(newNode("a"));
  GCPointer<Node> second(root);
  EXPECT_EQ(2u, HeaderOf(root.get()).rootCount);
  // Three ways to assign the same target: from a raw address, from another pointer, and from the
  // pointer itself through a reference. None may change the count of 2.
  root = root.get();
  root = second;
  GCPointer<Node>& alias = second;
  second = alias;
  EXPECT_EQ(2u, HeaderOf(root.get()).rootCount);
  second = nullptr;
  EXPECT_EQ(1u, HeaderOf(root.get()).rootCount);
  // Being a root belongs to the pointer's place, not to its target, so it holds for a null pointer
  // too.
  EXPECT_TRUE(second.isRoot());
}

TEST_F(GCImplTest, ReassignedRootReleasesItsOldTarget)
{
  GCPointer<Node> root(newNode("old"));
  root = newNode("new");
  GCImpl::Collect(false);
  EXPECT_EQ(1, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("finalize old"));
  EXPECT_EQ("new", root->name);
}

TEST_F(GCImplTest, UnboundObjectStaysAliveUntilItIsAbandoned)
{
  Node* unbound = newNode("unbound");
  // A new object starts with one root count though no GCPointer holds it yet, so a collection
  // between allocation and binding cannot take it.
  EXPECT_EQ(1u, HeaderOf(unbound).rootCount);
  GCImpl::Collect(false);
  EXPECT_EQ(1, GCImpl::GetObjectCount());
  // Its destructor never ran, as for storage whose constructor threw.
  GCImpl::AbandonObject(unbound);
  GCImpl::Collect(false);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(0, log.count("finalize"));
  EXPECT_EQ(1, log.count("free"));
}

TEST_F(GCImplTest, ConstructorThatThrowsLeavesOnlyGarbage)
{
  EXPECT_THROW(GCImpl::NewInstance<Throwing>(1), std::runtime_error);
  // The storage still counts as an object after the exception and goes with the next collection.
  EXPECT_EQ(1, GCImpl::GetObjectCount());
  GCImpl::Collect(false);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("free"));
}

TEST_F(GCImplTest, FailedAllocationThrowsBadAlloc)
{
  // From here the heap gives nothing; the failures must surface as std::bad_alloc and leave the
  // object count at 0.
  heap.exhausted = true;
  EXPECT_THROW(GCImpl::NewObject(32), std::bad_alloc);
  EXPECT_THROW(GCImpl::NewInstance<Node>(log, "x"), std::bad_alloc);
  EXPECT_THROW(GCImpl::NewObject(SIZE_MAX - 8), std::bad_alloc);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
}

TEST_F(GCImplTest, DereferencingNullThrowsNullPointerExceptionWithEmptyMessage)
{
  GCPointer<Node> p;
  EXPECT_TRUE(p.isNull());
  EXPECT_EQ(nullptr, p.get());
  try {
    (void)p->name;
    FAIL() << "no exception";
  } catch (const GNullPointerException& e) {
    EXPECT_STREQ("", e.getMessage().cstring());
  }
  EXPECT_THROW((void)*p, GNullPointerException);
}

TEST_F(GCImplTest, CollectableObjectsWithoutGObjectBaseAreFreedWithoutFinalize)
{
  struct Plain {
    int value;
  };
  {
    // Plain has no virtual destructor from GObject that could be run, so a single free is all that
    // the log shows.
    GCPointer<Plain> p(GCImpl::NewInstance<Plain>());
    p->value = 5;
  }
  GCImpl::Collect(false);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("free"));
}

TEST_F(GCImplTest, ShutdownCollectsWhatFinalizersRelease)
{
  // The holder's root pointer lives in ordinary memory owned by a
  // collectable object: only the holder's finalisation releases the target.
  class Holder : public GObject
  {
  public:
    std::unique_ptr<GCPointer<Node>> root;
  };
  {
    GCPointer<Holder> holder(GCImpl::NewInstance<Holder>());
    holder->root = std::make_unique<GCPointer<Node>>(newNode("held"));
    EXPECT_TRUE(holder->root->isRoot());
  }
  // Finalises the holder, whose unique_ptr then destroys the root pointer. "held" was still rooted
  // when this collection began, so it remains as the one object counted.
  GCImpl::Collect(false);
  EXPECT_EQ(1, GCImpl::GetObjectCount());
  // Shutdown has to collect again until what finalisers released is gone as well.
  GCImpl::Shutdown();
  EXPECT_EQ(0, GCImpl::GetTotalObjectCount());
  EXPECT_EQ(1, log.count("finalize held"));
  // TearDown calls Shutdown once more, so the collector must be running state again by then.
  GCImpl::Startup(heap);
}

TEST_F(GCImplTest, ShutdownEndsAndLogsWhatIsStillReferenced)
{
  REQUIRE_TEST_LOG_();
  auto leftover = std::make_unique<GCPointer<Node>>(newNode("leftover"));
  // Keeps the bare address, since the storage is still needed after the pointer has been reset.
  void* storage = leftover->get();
  auto started = std::chrono::steady_clock::now();
  GCImpl::Shutdown();
  // The pointer is not released during Shutdown, so Shutdown must give up after a few collections
  // instead of waiting for it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(0, GCImpl::GetTotalObjectCount());
  std::string text = TestLogFile::Text();
  // The first collection frees the collector's thread object, the second frees nothing.
  EXPECT_NE(std::string::npos, text.find("1 collectable objects are still referenced after 2 collections"));
  EXPECT_NE(std::string::npos, text.find("Left: (anonymous namespace)::Node"));
  // The leftover stays valid while its pointer exists; it is released here,
  // and its storage given back by hand.
  leftover.reset();
  static_cast<Node*>(storage)->~Node();
  // The allocated block begins at the header, so that address goes to std::free, not the object's.
  std::free(&HeaderOf(storage));
  GCImpl::Startup(heap);
}

TEST_F(GCImplTest, CollectWithWaitReturnsOnlyAfterItsOwnCollection)
{
  // A finaliser that blocks keeps the first collection running.
  class Blocker : public GObject
  {
  public:
    GEventSemaphore& entered;
    GEventSemaphore& release;
    Blocker(GEventSemaphore& entered, GEventSemaphore& release) : entered(entered), release(release) {}
    virtual ~Blocker() override
    {
      // Tells the test that the collection has reached its finalisers, then holds it there; the
      // wait is bounded, so a failing test cannot hang forever.
      entered.notifyAll();
      (void)release.wait(10000);
    }
  };
  GEventSemaphore entered;
  GEventSemaphore release;
  {
    GCPointer<Blocker> b(GCImpl::NewInstance<Blocker>(entered, release));
  }

  LambdaThread first("FirstCollection", [] { GCImpl::Collect(false); });
  first.start();
  // From here on the first collection is certain to be under way, which the rest of the test
  // depends on.
  ASSERT_EQ(NO_ERROR, entered.wait(10000));

  // Made while the first collection runs: that one must not take it.
  {
    GCPointer<Node> late(newNode("late"));
  }

  std::atomic<bool> secondDone{false};
  // Collect(true) may not be satisfied by the collection already running: it has to wait for that
  // one and then see its own through.
  LambdaThread second("SecondCollection", [&secondDone] {
    GCImpl::Collect(true);
    secondDone = true;
  });
  second.start();
  // Leaves the second thread time to enter Collect; the flag must still be false while the
  // finaliser blocks.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(secondDone);
  GCImpl::Collect(false);  // returns at once: a collection is running
  EXPECT_EQ(0, log.count("finalize late"));

  // Lets the first collection end, after which the second thread's own collection takes "late".
  // Both threads are awaited before the counts are read.
  release.notifyAll();
  second.waitUntilTheThreadHasExited();
  first.waitUntilTheThreadHasExited();
  EXPECT_TRUE(secondDone);
  EXPECT_EQ(1, log.count("finalize late"));
  EXPECT_EQ(0, GCImpl::GetObjectCount());
}

TEST_F(GCImplTest, PointersMovingBetweenThreadsAndObjectsNeverLoseALiveObject)
{
  // Mutators keep moving an object from a member pointer to a fresh root and
  // clearing the member, the pattern a concurrent trace could miss, while
  // another thread collects without pause. A lost object would be freed under
  // its root and show up as a wrong name (or as a sanitizer report).
  std::atomic<bool> stop{false};
  std::atomic<int> errors{0};
  LambdaThread collector("Collector", [&stop] {
    while (!stop)
      GCImpl::Collect(false);
  });
  collector.start();
  std::vector<std::unique_ptr<LambdaThread>> mutators;
  for (int t = 0; t < 3; t++) {
    mutators.push_back(std::make_unique<LambdaThread>("Mutator", [this, &stop, &errors] {
      GCPointer<Node> holder(newNode("holder"));
      while (!stop) {
        // Each round the new object hangs on the member alone, gains a root on the next line and
        // then loses the member. A trace that had passed the roots before and reads the member
        // afterwards would find neither.
        holder->other = newNode("moving");
        GCPointer<Node> root(holder->other);
        holder->other = nullptr;
        // Repeated reads lengthen the time in which a wrongly freed object would show.
        for (int i = 0; i < 50; i++) {
          if (root->name != "moving")
            errors++;
        }
      }
    }));
    mutators.back()->start();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  stop = true;
  // Destroying the threads waits for them, so stop must be set first. Afterwards the holders'
  // roots are gone too, and the last collection can bring the count to 0.
  mutators.clear();
  collector.waitUntilTheThreadHasExited();
  EXPECT_EQ(0, errors.load());
  GCImpl::Collect(true);
  EXPECT_EQ(0, GCImpl::GetObjectCount());
}

TEST(GGlue, ObjectCountIsZeroAfterStartUpAndTheThreadObjectGoesAtShutdown)
{
  EventLog log;
  RecordingHeapManager heap(log);
  {
    GGlue glue(heap);
    EXPECT_EQ(0, GCImpl::GetObjectCount());
    // The collector's thread object is itself collectable: the total includes it, while
    // GetObjectCount leaves it out.
    EXPECT_EQ(1, GCImpl::GetTotalObjectCount());
  }
  EXPECT_EQ(0, GCImpl::GetTotalObjectCount());
  EXPECT_EQ(1, log.count("free"));
}

TEST(GGlue, CollectorThreadCollectsGarbageOnItsOwn)
{
  EventLog log;
  DefaultHeapManager heap;
  GGlue glue(heap);
  {
    GCPointer<Node> garbage(GCImpl::NewInstance<Node>(log, "garbage"));
  }
  EXPECT_EQ(1, GCImpl::GetObjectCount());
  // Polls every 20 ms and leaves the loop as soon as the count is 0; the five seconds only bound a
  // failing run.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (GCImpl::GetObjectCount() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("finalize garbage"));
}

TEST(GGlue, StoppingTheCollectorDoesNotWaitForItsSleep)
{
  DefaultHeapManager heap;
  auto started = std::chrono::steady_clock::now();
  {
    GGlue glue(heap);
  }
  // Starting the collector, stopping it and destroying the glue must all fit into this time.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
}

TEST(GGlue, CollectorStoppedAndStartedAgainAtOnceStillCollects)
{
  EventLog log;
  DefaultHeapManager heap;
  GGlue glue(heap);
  // Each round stops the thread and starts a new one at once; a stop meant for the old thread must
  // not end the new one, or the garbage below would stay.
  for (int i = 0; i < 20; i++) {
    GCImpl::StopCollectorThread();
    GCImpl::StartCollectorThread();
  }
  {
    GCPointer<Node> garbage(GCImpl::NewInstance<Node>(log, "garbage"));
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (GCImpl::GetObjectCount() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(0, GCImpl::GetObjectCount());
  EXPECT_EQ(1, log.count("finalize garbage"));
}
