// Tests 2 and 3 of the self-test: the garbage collector under load from
// several threads, and object monitors with wait and notify.

#include <atomic>
#include <memory>
#include <vector>

#include "quor/GThread.h"
#include "quor/gc/GCImpl.h"
#include "quor/gc/GCPointer.h"
#include "quor/primitives/GAtomicCounter.h"
#include "quor/sys/GSystem.h"
#include "vorn/app/Vorn.h"
#include "vorn/app/VornSelfTest.h"

namespace {

constexpr int TestThreadStack = 0x40000;

// The thread classes below are not VornSelfTest and cannot call its private print(), so they write
// through the same printF() from here.
void Print(const char* format, const GVArgs& args)
{
  Vorn::GetVorn().printF(format, args);
}

long long NowMillis()
{
  return static_cast<long long>(GSystem::CurrentTimeMillis());
}

// One thread that makes collectable garbage, cycles included, for a number
// of loops of a given length.
class VornSelfTestGC : public GThread
{
public:
  // Every object of this kind counts itself while it lives. The count is
  // shared, not owned by the thread: the collector may finalise an object
  // after a cancelled run has let the thread go.
  class A : public GObject
  {
  public:
    std::shared_ptr<std::atomic<int>> live;
    bool flag = true;
    explicit A(const std::shared_ptr<std::atomic<int>>& live) : live(live) { ++*live; }
    virtual ~A() override { --*live; }
  };
  class B : public A
  {
  public:
    GCPointer<GObject> member;
    // Each B, and so each C, D and E, brings a second collectable object that live does not count;
    // the count of the whole pool covers it.
    explicit B(const std::shared_ptr<std::atomic<int>>& live) : A(live), member(GCImpl::NewInstance<GObject>()) {}
  };
  class C : public B
  {
  public:
    using B::B;
  };
  class D : public C
  {
  public:
    GCPointer<GObject> other;
    using C::C;
  };
  class E : public C
  {
  public:
    GCPointer<GObject> other;
    using C::C;
  };

private:
  GWorkerThread& worker;
  int loops;
  int loopMillis;
  std::shared_ptr<std::atomic<int>> live = std::make_shared<std::atomic<int>>(0);

public:
  // All members, live included, are initialised before the body runs, so run() finds them ready
  // although the thread is started here. A class derived from this one would be started before its
  // own part is built.
  VornSelfTestGC(const GString& name, GWorkerThread& worker, int loops, int loopMillis)
      : GThread(name, TestThreadStack), worker(worker), loops(loops), loopMillis(loopMillis)
  {
    start();
  }
  // The wait belongs in this body: run() uses worker and live, and the members are destroyed as
  // soon as the body ends.
  virtual ~VornSelfTestGC() override { waitUntilTheThreadHasExited(); }

  int getLiveCount() const { return live->load(); }

  // A stop request ends the making of garbage but not the outer loop: the iterations left still
  // print their line and then pass at once.
  virtual void run() override
  {
    for (int loop = 1; loop <= loops; loop++) {
      Print("Thread '%s' starting iteration %d of %d", GVArgs(getName()).add(loop).add(loops));
      const long long begin = NowMillis();
      while (NowMillis() - begin < loopMillis && !worker.isStopRequested()) {
        B local(live);
        GCPointer<A> a(GCImpl::NewInstance<A>(live));
        GCPointer<B> b(GCImpl::NewInstance<B>(live));
        GCPointer<C> c(GCImpl::NewInstance<C>(live));
        GCPointer<D> d(GCImpl::NewInstance<D>(live));
        GCPointer<E> e(GCImpl::NewInstance<E>(live));
        // The two objects now hold each other. Once d and e are cleared below, nothing else leads
        // to the pair, so counting references alone would never free it.
        d->other = e.get();
        e->other = d.get();
        a = nullptr;
        b = nullptr;
        c = nullptr;
        d = nullptr;
        e = nullptr;
      }
    }
  }
};

// One of two threads that contend for a shared monitor and then wait to
// be notified.
class MyThread : public GThread
{
private:
  static GObject& SharedLock()
  {
    static GObject lock;
    return lock;
  }
  // Read and written with the monitor of SharedLock() held, hence a plain bool. Finding it true on
  // entry means that the other thread is inside as well.
  static bool& SharedBusy()
  {
    static bool busy = false;
    return busy;
  }

public:
  GAtomicCounter<int> violations{0};
  GObject waitObj;
  std::atomic<bool> phaseOneDone{false};
  std::atomic<bool> notified{false};
  std::atomic<bool> stop{false};

  explicit MyThread(const GString& name) : GThread(name, TestThreadStack)
  {
    Print("Constructing thread '%s'", GVArgs(name));
  }
  virtual ~MyThread() override
  {
    Print("Destructing thread '%s'", GVArgs(getName()));
    stop = true;
    waitObj.notifyAll();
    waitUntilTheThreadHasExited();
  }

  virtual void run() override
  {
    const long long begin = NowMillis();
    // The time is looked at between rounds, so a round begun before 1500 ms is finished. If the
    // threads take turns, one that passes the test at 1000 ms may get the monitor at 1500 and
    // leave it at 2000.
    while (!stop && NowMillis() - begin < 1500) {
      Print("Thread '%s' waiting for monitor", GVArgs(getName()));
      GObject& lock = SharedLock();
      lock.enterMonitor();
      Print("Thread '%s' entered monitor", GVArgs(getName()));
      if (SharedBusy()) {
        violations++;
        // Without this exit the other thread would wait for the monitor for good.
        lock.exitMonitor();
        break;
      }
      SharedBusy() = true;
      GThread::Sleep(500);
      SharedBusy() = false;
      lock.exitMonitor();
    }
    // Set after a violation too, so that the test stops polling and its check can report it.
    phaseOneDone = true;
    if (stop)
      return;
    Print("Thread '%s' waiting for notification", GVArgs(getName()));
    waitObj.wait();
    Print("Thread '%s' has been notified", GVArgs(getName()));
    notified = true;
  }
};

}  // namespace

void VornSelfTest::testGarbageCollector(GWorkerThread& w)
{
  // Garbage left by earlier work must not be in the count that the end is measured against.
  GCImpl::Collect(true);
  const int before = GCImpl::GetObjectCount();
  print("Number of objects in the GC-pool before GC-test starts: %d", GVArgs(before));

  std::vector<std::unique_ptr<VornSelfTestGC>> threads;
  // Lengths run from 1500 ms for THR1 to 1900 ms for THR5, so with 5 loops each they take about
  // 7.5 to 9.5 seconds and drift apart.
  for (int i = 1; i <= 5; i++)
    threads.push_back(std::make_unique<VornSelfTestGC>(GString("THR%d", GVArgs(i)), w, 5, 1500 + 100 * (i - 1)));
  for (;;) {
    GThread::Sleep(1000);
    print("Number of objects in the GC-pool is now %d.", GVArgs(GCImpl::GetObjectCount()));
    bool anyRunning = false;
    for (auto& t : threads)
      anyRunning = anyRunning || t->isRunning();
    if (!anyRunning)
      break;
  }
  GCImpl::Collect(true);
  const int after = GCImpl::GetObjectCount();
  if (w.isStopRequested())
    return;

  print("Number of objects in the GC-pool after collecting objects: %d", GVArgs(after));
  // This compares the whole pool, so an object that other code adds and keeps meanwhile fails it
  // too.
  VORN_SELFTEST_CHECK(after == before);
  print("The test appears to have succeeded.");
  // Every object a thread made is gone, the cycles included.
  for (auto& t : threads)
    VORN_SELFTEST_CHECK(t->getLiveCount() == 0);
}

void VornSelfTest::testObjectSynchronization()
{
  MyThread t1("MyThread1");
  MyThread t2("MyThread2");
  t1.start();
  t2.start();
  while (!t1.phaseOneDone || !t2.phaseOneDone)
    GThread::Sleep(50);
  VORN_SELFTEST_CHECK(t1.violations.get() == 0);
  VORN_SELFTEST_CHECK(t2.violations.get() == 0);
  // Gives both threads time to reach wait(). Nothing has notified them yet, so a flag set by now
  // means that wait() returned by itself.
  GThread::Sleep(1500);
  VORN_SELFTEST_CHECK(!t1.notified && !t2.notified);
  for (MyThread* t : {&t1, &t2}) {
    print("Notifying thread '%s'", GVArgs(t->getName()));
    t->waitObj.notifyAll();
  }
  while (t1.isRunning() || t2.isRunning())
    GThread::Sleep(50);
  VORN_SELFTEST_CHECK(t1.notified && t2.notified);
}
