// GThread: starting, identities, sleeping, exceptions, priorities, and
// messages handed to the GUI thread.
//
// Index:
//   1. Waiting helpers and test threads
//   2. Starting, restarting and destroying threads; identities
//   3. Sleeping and interrupts
//   4. Escaping exceptions and priorities
//   5. Anchor blocks and queues through the hooks
//   6. Messages to the GUI thread
#include "quor/GThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "quor/TestLogFile.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to five seconds for a condition that another thread makes true.
bool WaitFor(const std::function<bool()>& condition)
{
  // The steady clock does not jump when the system time is changed, so the limit holds. The
  // condition is tested before the deadline, so one that is already true returns without sleeping,
  // and it is tested at least once.
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (Clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A thread whose body is a function given by the test.
class LambdaThread : public GThread
{
public:
  std::function<void(LambdaThread&)> body;

  // In the initializer list the name outside the parentheses is the member and the one inside is
  // the parameter, which is moved from. The base class only gets the name and the stack size; the
  // body is run later through run().
  LambdaThread(const char* name, std::function<void(LambdaThread&)> body, int stackSize = 65536)
      : GThread(name, stackSize), body(std::move(body))
  {}
  // The body is a member of this class: the thread must end before it goes.
  virtual ~LambdaThread() override { waitUntilTheThreadHasExited(); }
  // Passing the object itself lets a lambda call getHAB(), interrupt() or sendGuiUserMessage() on
  // its own thread without capturing the variable that is just being declared.
  virtual void run() override { body(*this); }
};

// A thread that runs until the test lets it go.
class GatedThread : public GThread
{
public:
  // The test thread and the thread under test both use these fields, hence the atomics. The
  // defaults differ from what a started thread reports, so a value that was not stored shows up.
  std::atomic<bool> release{false};
  std::atomic<bool> ran{false};
  std::atomic<bool> runningInBody{false};
  std::atomic<int> idInBody{0};
  std::atomic<GThread*> currentInBody{nullptr};

  explicit GatedThread(const char* name) : GThread(name) {}
  virtual ~GatedThread() override
  {
    // The gate must open before the wait, because run() loops until release is set. A test that
    // leaves early through a failed ASSERT gets here with the gate still closed and would
    // otherwise hang.
    release = true;
    waitUntilTheThreadHasExited();
  }
  virtual void run() override
  {
    runningInBody = isRunning();
    idInBody = GetCurrentThreadID();
    currentInBody = GetCurrentThread();
    // Stored last: whoever sees ran as true may rely on the three values above being in place.
    ran = true;
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// Sleeps long unless interrupted.
class SleepingRunnable : public GRunnable
{
public:
  // Set just before the sleep, not within it. A test that wants to hit the sleep itself must allow
  // a little more time after seeing this flag.
  std::atomic<bool> aboutToSleep{false};
  std::atomic<bool> finished{false};
  virtual void run() override
  {
    aboutToSleep = true;
    GThread::Sleep(10000);
    // Reached only when Sleep() returns normally, so a true value shows that the body ran to its
    // end.
    finished = true;
  }
};

class CountingRunnable : public GRunnable
{
public:
  std::atomic<int> runs{0};
  virtual void run() override { runs++; }
};

}  // namespace

TEST(GThread, StackSizeBelowTheMinimumIsRaised)
{
  // The pairs surround the limit: 16383 is raised to 16384, 16384 stays, and 262144 is passed
  // through unchanged. Zero and negative requests get the minimum as well.
  const struct {
    int requested;
    int expected;
  } cases[] = {{0, 16384}, {-5, 16384}, {4096, 16384}, {16383, 16384}, {16384, 16384}, {262144, 262144}};
  for (const auto& c : cases) {
    GThread thread("sized", c.requested);
    EXPECT_EQ(c.expected, thread.getStackSize()) << c.requested;
  }
}

TEST(GThread, NewObjectIsNotRunningAndHasNoThreadID)
{
  GThread thread("idle");
  EXPECT_FALSE(thread.isRunning());
  // An ID of -1 means that no thread belongs to the object, both before the first start and after
  // a run has ended.
  EXPECT_EQ(-1, thread.getThreadID());
  EXPECT_EQ(GString("idle"), thread.getName());
  EXPECT_EQ(0, thread.getPriority());
  EXPECT_FALSE(thread.isMainThread());
}

TEST(GThread, StartReturnsOnlyAfterTheThreadRuns)
{
  GatedThread thread("gated");
  thread.start();
  // The body may not have reached its first line yet, but the handshake
  // guarantees the flag and the ID.
  EXPECT_TRUE(thread.isRunning());
  // ID 1 belongs to the initial thread, so a started thread must have a higher one.
  EXPECT_GT(thread.getThreadID(), 1);
  // The values recorded by the body may be read only after this wait; start() alone does not
  // promise that they have been stored.
  ASSERT_TRUE(WaitFor([&] { return thread.ran.load(); }));
  EXPECT_TRUE(thread.runningInBody);
  EXPECT_EQ(thread.getThreadID(), thread.idInBody);
  EXPECT_EQ(&thread, thread.currentInBody);
  thread.release = true;
  thread.waitUntilTheThreadHasExited();
  EXPECT_FALSE(thread.isRunning());
  EXPECT_EQ(-1, thread.getThreadID());
}

TEST(GThread, StartingARunningThreadThrows)
{
  GatedThread thread("twice");
  thread.start();
  // Caught by hand instead of with EXPECT_THROW, because the message is compared too. ADD_FAILURE
  // does not leave the test, so the thread is still released below.
  try {
    thread.start();
    ADD_FAILURE() << "no exception";
  } catch (const GIllegalStateException& e) {
    EXPECT_EQ(GString("Thread already running"), e.getMessage());
  }
  thread.release = true;
  thread.waitUntilTheThreadHasExited();
}

TEST(GThread, ThreadCanBeStartedAgainAndGetsANewID)
{
  // Declared before the thread so that it is destroyed after it: the thread calls into this object
  // until it has ended.
  CountingRunnable runnable;
  GThread thread("again", 0, &runnable);
  thread.start();
  thread.waitUntilTheThreadHasExited();
  // A start while the flag is still up throws, so the flag must be down before the second start.
  ASSERT_TRUE(WaitFor([&] { return !thread.isRunning(); }));
  thread.start();
  thread.waitUntilTheThreadHasExited();
  ASSERT_TRUE(WaitFor([&] { return !thread.isRunning(); }));
  EXPECT_EQ(2, runnable.runs);
}

// The restart comes the moment the flag drops, while the previous run is
// still ending: none of that run's last steps may reach the new run.
TEST(GThread, RestartAsSoonAsTheFlagDropsGetsAWholeNewRun)
{
  // Counts bodies that are between their first and last statement. A value other than 0 after the
  // wait means that the wait came back while the body was still at work.
  std::atomic<int> inRun{0};
  std::atomic<int> unknownToItself{0};
  std::atomic<int> waitedTooLittle{0};
  LambdaThread thread("restart", [&](LambdaThread& self) {
    inRun++;
    // Leftovers of the previous run could clear the new run's registration or its ID; either would
    // make one of these comparisons fail.
    if (GThread::GetCurrentThread() != &self || self.getThreadID() != GThread::GetCurrentThreadID(true))
      unknownToItself++;
    inRun--;
  });
  for (int i = 0; i < 300; i++) {
    // Spins without sleeping on purpose: a pause of even a millisecond would let the old run
    // finish unnoticed, and the narrow moment under test would be missed. On the first pass the
    // flag is down already.
    while (thread.isRunning()) {}
    thread.start();
    thread.waitUntilTheThreadHasExited();
    if (inRun != 0 || thread.isRunning())
      waitedTooLittle++;
  }
  EXPECT_EQ(0, unknownToItself.load());
  EXPECT_EQ(0, waitedTooLittle.load());
}

TEST(GThread, DestroyingAThreadObjectInterruptsAndWaitsForItsThread)
{
  SleepingRunnable runnable;
  auto begin = Clock::now();
  {
    GThread thread("outlived", 0, &runnable);
    thread.start();
    ASSERT_TRUE(WaitFor([&] { return runnable.aboutToSleep.load(); }));
    // The flag is set before Sleep() is entered, and an interrupt that comes too early is lost.
    // The pause gives the thread time to get into the sleep before the destructor interrupts it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(runnable.finished);
  // The full sleep would take 10 seconds, so staying below 5 shows that the destructor interrupted
  // it and did not just wait it out.
  EXPECT_LT(Clock::now() - begin, std::chrono::seconds(5));
}

TEST(GThread, GetCurrentThreadIsNullOnThreadsItDidNotStart)
{
  EXPECT_EQ(nullptr, GThread::GetCurrentThread());
  // Starts as a non-null value that is not dereferenced, so that a null afterwards must have been
  // written by the foreign thread.
  GThread* seen = reinterpret_cast<GThread*>(1);
  std::thread foreign([&] { seen = GThread::GetCurrentThread(); });
  foreign.join();
  EXPECT_EQ(nullptr, seen);
}

TEST(GThread, ThreadIDsAreSmallAndTheInitialThreadIsOne)
{
  EXPECT_EQ(1, GThread::GetCurrentThreadID());
  EXPECT_EQ(1, GThread::GetCurrentThreadID(true));
  int foreignID = 0;
  std::thread foreign([&] { foreignID = GThread::GetCurrentThreadID(true); });
  // The join comes before the read, so a plain int is enough here.
  foreign.join();
  EXPECT_GT(foreignID, 1);
  EXPECT_LT(foreignID, 100000);
}

// The program object stands for the main thread without being started.
class GThreadTestProgram : public GThread
{
public:
  // start() is not called for this object, so the constructor records the ID of the constructing
  // thread itself, and does so before the object is registered.
  GThreadTestProgram() : GThread("MainThread")
  {
    setThreadID(GetCurrentThreadID());
    SetProgramThread(this);
  }
  // The registration must end with the object: other tests expect GetCurrentThread() to be null on
  // this same thread.
  virtual ~GThreadTestProgram() override { SetProgramThread(nullptr); }
  virtual bool isRunning() const override { return true; }
};

TEST(GThread, ProgramObjectIsTheCurrentThreadOfTheMainThread)
{
  GThreadTestProgram program;
  EXPECT_EQ(&program, GThread::GetCurrentThread());
  EXPECT_TRUE(program.isMainThread());
  GatedThread other("other");
  EXPECT_FALSE(other.isMainThread());
}

TEST(GThread, SleepEndsAtOnceOnInterrupt)
{
  std::atomic<bool> aboutToSleep{false};
  // -1 stands for "still asleep"; a value of 0 or more tells the test that the sleeper has woken.
  std::atomic<long long> sleptMillis{-1};
  LambdaThread sleeper("sleeper", [&](LambdaThread&) {
    aboutToSleep = true;
    auto begin = Clock::now();
    GThread::Sleep(10000);
    sleptMillis = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  });
  sleeper.start();
  ASSERT_TRUE(WaitFor([&] { return aboutToSleep.load(); }));
  // An interrupt that comes before the sleep has begun is lost; keep
  // knocking until the sleeper has woken.
  ASSERT_TRUE(WaitFor([&] {
    // The condition has a side effect: about every millisecond it interrupts again, until one
    // interrupt falls into the sleep and the time is recorded.
    sleeper.interrupt();
    return sleptMillis >= 0;
  }));
  EXPECT_LT(sleptMillis, 5000);
  sleeper.waitUntilTheThreadHasExited();
}

TEST(GThread, InterruptBeforeTheSleepIsLost)
{
  std::atomic<long long> sleptMillis{-1};
  LambdaThread sleeper("late", [&](LambdaThread& self) {
    // The thread interrupts itself, so the interrupt surely comes before the sleep, without any
    // race between two threads.
    self.interrupt();
    auto begin = Clock::now();
    GThread::Sleep(50);
    sleptMillis = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  });
  sleeper.start();
  sleeper.waitUntilTheThreadHasExited();
  // A remembered interrupt would end the sleep near 0 ms. The limit is 40 and not 50 to leave room
  // for coarse timers.
  EXPECT_GE(sleptMillis, 40);
}

TEST(GThread, SleepOfZeroOrLessReturnsAtOnce)
{
  std::atomic<long long> sleptMillis{-1};
  LambdaThread sleeper("brief", [&](LambdaThread&) {
    auto begin = Clock::now();
    GThread::Sleep(0);
    // A negative time must not be taken as unsigned: in 32 bits, -100 would become 4294967196 ms,
    // a sleep of almost 50 days.
    GThread::Sleep(-100);
    sleptMillis = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  });
  sleeper.start();
  sleeper.waitUntilTheThreadHasExited();
  EXPECT_LT(sleptMillis, 1000);
}

TEST(GThread, SleepOnAForeignThreadLogsAndStillSleeps)
{
  REQUIRE_TEST_LOG_();
  // The log may already hold this line, so the test compares counts and not mere presence: with 2
  // before, exactly 3 are expected after.
  int before = TestLogFile::Count(TestLogFile::Text(), "Current thread is unknown by Quor!");
  long long sleptMillis = -1;
  std::thread foreign([&] {
    auto begin = Clock::now();
    GThread::Sleep(30);
    sleptMillis = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  });
  foreign.join();
  EXPECT_GE(sleptMillis, 25);
  EXPECT_EQ(before + 1, TestLogFile::Count(TestLogFile::Text(), "Current thread is unknown by Quor!"));
}

TEST(GThread, EscapingExceptionIsLoggedOnceAndEndsOnlyThatThread)
{
  REQUIRE_TEST_LOG_();
  // The record carries the thread's name, so the two tests with throwing threads use different
  // names and do not count each other's lines.
  const char* record = "Unhandled exception in thread 'thrower-1'. Message is: GException: broken on purpose";
  int before = TestLogFile::Count(TestLogFile::Text(), record);
  // Runs throughout the failure of the other thread; that it is still running afterwards shows
  // that the exception ended neither it nor the process.
  GatedThread bystander("bystander");
  bystander.start();
  {
    LambdaThread thrower("thrower-1", [](LambdaThread&) { throw GException("broken on purpose"); });
    thrower.start();
    thrower.waitUntilTheThreadHasExited();
    ASSERT_TRUE(WaitFor([&] { return !thrower.isRunning(); }));
  }  // Destroying the object of an ended thread does not block.
  EXPECT_EQ(before + 1, TestLogFile::Count(TestLogFile::Text(), record));
  EXPECT_TRUE(bystander.isRunning());
  bystander.release = true;
  bystander.waitUntilTheThreadHasExited();
}

TEST(GThread, ExceptionOfUnknownTypeIsLoggedToo)
{
  REQUIRE_TEST_LOG_();
  const char* record = "Unhandled exception of unknown type in thread 'thrower-2'.";
  int before = TestLogFile::Count(TestLogFile::Text(), record);
  // An int has no message and is not a GException, so this takes the path for unknown types, whose
  // record names only the thread.
  LambdaThread thrower("thrower-2", [](LambdaThread&) { throw 42; });
  thrower.start();
  thrower.waitUntilTheThreadHasExited();
  ASSERT_TRUE(WaitFor([&] { return !thrower.isRunning(); }));
  EXPECT_EQ(before + 1, TestLogFile::Count(TestLogFile::Text(), record));
}

TEST(GThread, InvalidPriorityThrowsWithTheValue)
{
  GThread thread("prio");
  // 8 and -8 lie just outside the accepted range; 7 and -7 are accepted in this and a later test.
  for (int bad : {8, -8, 100}) {
    try {
      thread.setPriority(bad);
      ADD_FAILURE() << bad;
    } catch (const GIllegalArgumentException& e) {
      EXPECT_EQ(GString("GThread::setPriority(): Invalid priority: ") + bad, e.getMessage());
    }
  }
  // A rejected value must leave the earlier priority in place, here still the initial 0.
  EXPECT_EQ(0, thread.getPriority());
  thread.setPriority(-7);
  EXPECT_EQ(-7, thread.getPriority());
}

TEST(GThread, PriorityReachesTheRunningThread)
{
  // The priority word of the thread block: class in the high byte.
  auto classOf = [] {
    // DosGetInfoBlocks describes the calling thread, so this must be called from within the
    // thread's body. The shift drops the low byte: a word of 0x021F gives class 2.
    PTIB tib = nullptr;
    EXPECT_EQ(NO_ERROR, DosGetInfoBlocks(&tib, nullptr));
    return static_cast<int>(tib->tib_ptib2->tib2_ulpri >> 8);
  };
  // Orders the two threads: the body sets 1 after its first reading, the test changes the priority
  // and sets 2, and only then does the body read again.
  std::atomic<int> step{0};
  std::atomic<int> classBefore{-1};
  std::atomic<int> classAfterIdle{-1};
  LambdaThread thread("prio-run", [&](LambdaThread&) {
    classBefore = classOf();
    step = 1;
    // The result is not used: if the test gives up before setting 2, the body still goes on after
    // five seconds, and the destructor's wait can end.
    WaitFor([&] { return step == 2; });
    classAfterIdle = classOf();
  });
  thread.start();
  ASSERT_TRUE(WaitFor([&] { return step == 1; }));
  thread.setPriority(-7);
  step = 2;
  thread.waitUntilTheThreadHasExited();
  EXPECT_EQ(PRTYC_REGULAR, classBefore);
  EXPECT_EQ(PRTYC_IDLETIME, classAfterIdle);
}

TEST(GThread, PriorityIsAppliedWhenTheThreadStarts)
{
  // Stays -1 if the query fails; shifted right by 8 that is still -1 and matches no priority
  // class.
  std::atomic<int> priorityWord{-1};
  LambdaThread thread("prio-start", [&](LambdaThread&) {
    PTIB tib = nullptr;
    if (DosGetInfoBlocks(&tib, nullptr) == NO_ERROR)
      priorityWord = static_cast<int>(tib->tib_ptib2->tib2_ulpri);
  });
  thread.setPriority(7);  // Time critical; recorded even without the privilege to get it.
  thread.start();
  thread.waitUntilTheThreadHasExited();
  EXPECT_EQ(PRTYC_TIMECRITICAL, priorityWord >> 8);
}

namespace {

// The hooks are plain functions and cannot capture a test's local variables, so their results are
// kept here.
std::atomic<int> queuesOpened{0};
std::atomic<int> queuesClosed{0};
std::atomic<ULONG> closedHab{0};

void OpenTestQueue(ULONG& hab, ULONG& hmq)
{
  queuesOpened++;
  hab = 7;
  hmq = 9;
}

void CloseTestQueue(ULONG hab, ULONG hmq)
{
  queuesClosed++;
  // Packs both handles into one number to catch swapped arguments: 7 and 9 give 709, the wrong
  // order would give 907.
  closedHab = hab * 100 + hmq;
}

}  // namespace

TEST(GThread, EachThreadGetsItsAnchorBlockAndQueueThroughTheHooks)
{
  // The counters outlive a single test, so they are reset in case the test is run repeatedly in
  // one process.
  queuesOpened = 0;
  queuesClosed = 0;
  GThread::SetMessageQueueHooks(OpenTestQueue, CloseTestQueue);
  std::atomic<ULONG> habInBody{0};
  std::atomic<ULONG> hmqInBody{0};
  {
    LambdaThread thread("queued", [&](LambdaThread& self) {
      habInBody = self.getHAB();
      hmqInBody = self.getHMQ();
    });
    thread.start();
    thread.waitUntilTheThreadHasExited();
    // The handles are valid only during a run; the object must not keep them once its thread has
    // ended.
    EXPECT_EQ(0u, thread.getHAB());
    EXPECT_EQ(0u, thread.getHMQ());
  }
  {
    // A body that fails still gives its queue back.
    LambdaThread thread("queued-throws", [&](LambdaThread&) { throw GException("x"); });
    thread.start();
    thread.waitUntilTheThreadHasExited();
    ASSERT_TRUE(WaitFor([&] { return !thread.isRunning(); }));
  }
  // The hooks apply to threads in general, so they are removed before later tests start theirs.
  GThread::SetMessageQueueHooks(nullptr, nullptr);
  EXPECT_EQ(7u, habInBody);
  EXPECT_EQ(9u, hmqInBody);
  // One opening and one closing for each of the two threads, the throwing one included.
  EXPECT_EQ(2, queuesOpened);
  EXPECT_EQ(2, queuesClosed);
  EXPECT_EQ(709u, closedHab);
}

namespace {

// Stands in for the window system: posted messages wait in a queue until
// the test, as the GUI thread, handles or discards them.
class TestDeliverer : public GThread::GuiMessageDeliverer
{
public:
  // Holds pointers and not references, because take() assigns to an existing object and a struct
  // with reference members cannot be assigned.
  struct Posted {
    GWindow* window;
    GUserMessage* um;
    GThread::UMParams* params;
  };

  // Guards the queue, which the sending side fills while the test thread polls it.
  std::mutex lock;
  std::deque<Posted> queue;
  bool refuse = false;

  virtual bool postUserMessage(GWindow& window, GUserMessage& um, GThread::UMParams& params) override
  {
    std::lock_guard<std::mutex> guard(lock);
    // Nothing is queued in this case, so no handler will ever finish the message; the false return
    // is the sender's only way out.
    if (refuse)
      return false;
    queue.push_back(Posted{&window, &um, &params});
    return true;
  }

  // Hands out the oldest message first. On an empty queue it returns false at once and leaves the
  // argument untouched, so it can serve as a condition for WaitFor().
  bool take(Posted& posted)
  {
    std::lock_guard<std::mutex> guard(lock);
    if (queue.empty())
      return false;
    posted = queue.front();
    queue.pop_front();
    return true;
  }
};

// The deliverer only passes the references on, so stand-ins of the right
// address serve for the window and the message of the window system.
alignas(16) char windowStandIn[64];
alignas(16) char messageStandIn[64];
// Only the address counts: the tests compare it and do not use the object behind it.
GWindow& TestWindow()
{
  return *reinterpret_cast<GWindow*>(windowStandIn);
}
GUserMessage& TestMessage()
{
  return *reinterpret_cast<GUserMessage*>(messageStandIn);
}

class GThreadGuiMessage : public ::testing::Test
{
protected:
  TestDeliverer deliverer;
  void SetUp() override { GThread::SetGuiMessageDeliverer(&deliverer); }
  // Unregisters before the deliverer, a member of the fixture, is destroyed. The senders are local
  // to the test bodies and have ended by then.
  void TearDown() override { GThread::SetGuiMessageDeliverer(nullptr); }
};

}  // namespace

TEST_F(GThreadGuiMessage, SenderWaitsUntilTheHandlerHasFinished)
{
  std::atomic<int> outcome{0};  // 1 returned, 2 threw
  LambdaThread sender("sender", [&](LambdaThread& self) {
    try {
      self.sendGuiUserMessage(TestWindow(), TestMessage(), true);
      outcome = 1;
    } catch (const GException&) {
      outcome = 2;
    }
  });
  sender.start();
  TestDeliverer::Posted posted{};
  ASSERT_TRUE(WaitFor([&] { return deliverer.take(posted); }));
  EXPECT_EQ(&TestWindow(), posted.window);
  EXPECT_EQ(&TestMessage(), posted.um);
  EXPECT_EQ(&sender, &posted.params->sender);
  EXPECT_TRUE(posted.params->autoFinish);
  // Gives a sender that wrongly does not wait the time to store its outcome; without the pause, 0
  // could just mean that it had not got that far.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(0, outcome) << "the sender must wait for the handler";
  posted.params->sender.guiUserMessageHandlerHasFinished();
  // The outcome is stored after sendGuiUserMessage() has returned, so it may be checked only once
  // the thread has ended.
  sender.waitUntilTheThreadHasExited();
  EXPECT_EQ(1, outcome);
}

TEST_F(GThreadGuiMessage, ReceiverMayFinishLaterWithoutAutoFinish)
{
  std::atomic<int> outcome{0};
  LambdaThread sender("sender-late", [&](LambdaThread& self) {
    self.sendGuiUserMessage(TestWindow(), TestMessage(), false);
    outcome = 1;
  });
  sender.start();
  TestDeliverer::Posted posted{};
  ASSERT_TRUE(WaitFor([&] { return deliverer.take(posted); }));
  EXPECT_FALSE(posted.params->autoFinish);
  // Keeps the sender itself and not the parameters, as a receiver would that answers after its
  // handler has returned.
  GThread& keptSender = posted.params->sender;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(0, outcome);
  keptSender.guiUserMessageHandlerHasFinished();
  sender.waitUntilTheThreadHasExited();
  EXPECT_EQ(1, outcome);
}

TEST_F(GThreadGuiMessage, MessageThatCannotBePostedReleasesTheSenderWithAnError)
{
  // Set before the sender starts, so that its very first attempt to post is refused.
  deliverer.refuse = true;
  std::atomic<int> outcome{0};
  LambdaThread sender("sender-refused", [&](LambdaThread& self) {
    try {
      self.sendGuiUserMessage(TestWindow(), TestMessage(), true);
      outcome = 1;
    } catch (const GException&) {
      outcome = 2;
    }
  });
  sender.start();
  sender.waitUntilTheThreadHasExited();
  // 2 means that the exception arrived. A 1 would be a failure reported as success, and a sender
  // left waiting would not have let the wait above return.
  EXPECT_EQ(2, outcome);
}

TEST_F(GThreadGuiMessage, DiscardedMessageReleasesTheSenderWithAnError)
{
  std::atomic<int> outcome{0};
  LambdaThread sender("sender-discarded", [&](LambdaThread& self) {
    try {
      self.sendGuiUserMessage(TestWindow(), TestMessage(), true);
      outcome = 1;
    } catch (const GException&) {
      outcome = 2;
    }
  });
  sender.start();
  TestDeliverer::Posted posted{};
  ASSERT_TRUE(WaitFor([&] { return deliverer.take(posted); }));
  // The window went away before the message was dispatched.
  posted.params->sender.guiUserMessageWasDiscarded();
  sender.waitUntilTheThreadHasExited();
  EXPECT_EQ(2, outcome);
}

// Has a suite name of its own because GoogleTest does not allow TEST and TEST_F in the same suite,
// and the fixture would install a deliverer.
TEST(GThreadGuiMessageWithoutWindowSystem, SenderIsReleasedWithAnError)
{
  GThread::SetGuiMessageDeliverer(nullptr);
  std::atomic<int> outcome{0};
  LambdaThread sender("sender-alone", [&](LambdaThread& self) {
    try {
      self.sendGuiUserMessage(TestWindow(), TestMessage(), true);
      outcome = 1;
    } catch (const GException&) {
      outcome = 2;
    }
  });
  sender.start();
  sender.waitUntilTheThreadHasExited();
  EXPECT_EQ(2, outcome);
}
