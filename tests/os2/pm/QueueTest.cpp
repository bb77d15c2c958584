/*
 * Exercises the message queue: sends between threads, posts that wake a waiting thread, the bound
 * on queued messages, the order in which kinds of message come out, and the release of a blocked
 * sender. Each thread that sends, or owns a window here, works with its own queue, apart from the
 * plain posting and sending threads of two tests. Worker supplies a second thread with a window
 * and a loop, and PingProc gives answers that can be worked out beforehand. Several tests rest on
 * short sleeps to bring about a state, so their timing limits matter.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "support/PmFixture.h"

using namespace support;

namespace {

class QueueTest : public PmTest
{};

constexpr ULONG WM_PING = WM_USER + 1;   // answers mp1 + 1
constexpr ULONG WM_RELAY = WM_USER + 2;  // sends WM_PING to the window in mp1 and answers its result

// WM_RELAY nests one send in the handling of another: its sender gets an answer only after the
// thread owning the target window has answered the ping. Other messages go to the default
// procedure.
MRESULT PingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_PING)
    return mp1 + 1;
  if (msg == WM_RELAY)
    return WinSendMsg(HWNDFROMMP(mp1), WM_PING, mp2, 0);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A thread with its own queue and window, running its message loop.
class Worker
{
public:
  // Comes back only when the new thread has made its window, because get() blocks until set_value
  // is called. The class "Ping" must be registered before a Worker is made.
  Worker()
  {
    // Started in the constructor body, when the promise already exists, because the lambda uses it
    // through this.
    thread = std::thread([this] {
      // Queue and window are made on this thread because a window's messages go to the thread that
      // created it, and the loop below must be the one to receive them.
      HAB hab = WinInitialize(0);
      HMQ hmq = WinCreateMsgQueue(hab, 0);
      HWND w = WinCreateWindow(HWND_OBJECT, "Ping", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
      window.set_value(w);
      QMSG q;
      while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
        (void)WinDispatchMsg(hab, &q);
      (void)WinDestroyWindow(w);
      (void)WinDestroyMsgQueue(hmq);
      (void)WinTerminate(hab);
    });
    hwnd = window.get_future().get();
  }
  ~Worker()
  {
    (void)WinPostMsg(hwnd, WM_QUIT, 0, 0);
    // WM_QUIT makes WinGetMsg answer FALSE, so the loop ends and the thread cleans up. The join
    // must follow, since destroying a std::thread that is still joinable terminates the program.
    thread.join();
  }
  HWND hwnd = 0;

private:
  std::promise<HWND> window;
  std::thread thread;
};

// Measures the processor time of the calling thread alone, so time spent blocked does not count.
// For example, 1 s and 500000000 ns give 1500.0.
double threadCpuMillis()
{
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

TEST_F(QueueTest, SendsBetweenTwoThreadsInBothDirectionsComplete)
{
  ASSERT_TRUE(WinRegisterClass(hab, "Ping", PingProc, 0, 0));
  HWND mine = WinCreateWindow(HWND_OBJECT, "Ping", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(mine, 0u);
  Worker worker;
  EXPECT_EQ(WinSendMsg(worker.hwnd, WM_PING, 41, 0), 42);
  // The worker sends back to us while we wait for its answer.
  EXPECT_EQ(WinSendMsg(worker.hwnd, WM_RELAY, MPFROMHWND(mine), 9), 10);
  // Two threads sending to each other at the same moment.
  std::atomic<bool> go{false};
  // The second sender needs a queue of its own, and it yields until go is set so that both loops
  // run at about the same time.
  auto other = std::async(std::launch::async, [&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    while (!go)
      std::this_thread::yield();
    MRESULT r = 0;
    for (int i = 0; i < 200; i++)
      r += WinSendMsg(worker.hwnd, WM_RELAY, MPFROMHWND(mine), i);
    (void)WinDestroyMsgQueue(q);
    (void)WinTerminate(h);
    return r;
  });
  go = true;
  MRESULT total = 0;
  for (int i = 0; i < 200; i++)
    total += WinSendMsg(worker.hwnd, WM_RELAY, MPFROMHWND(mine), i);
  // The other thread's relays need us to answer; keep the loop running.
  while (other.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    // Peeking does not block, so the loop gets back to the future's state. WinGetMsg could sleep
    // on after the last relay had been answered.
    QMSG q;
    if (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
      (void)WinDispatchMsg(hab, &q);
  }
  // Relay i answers i + 1, so i from 0 to 199 adds up to 1 + 2 + ... + 200 = 20100. A lost answer
  // would change the sum.
  EXPECT_EQ(total, 200 * 201 / 2);
  EXPECT_EQ(other.get(), 200 * 201 / 2);
  EXPECT_TRUE(WinDestroyWindow(mine));
}

TEST_F(QueueTest, PostFromAWorkerWakesGetMsgAtOnceAndAnIdleQueueCostsNoCpu)
{
  HWND w = make("W", HWND_OBJECT, 0, 0, 0, 0, 0);
  auto started = std::chrono::steady_clock::now();
  std::thread poster([w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (void)WinPostMsg(w, WM_USER + 5, 1, 2);
  });
  // Read after the poster is started, so the cost of creating that thread is left out.
  double cpuBefore = threadCpuMillis();
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  auto waited = std::chrono::steady_clock::now() - started;
  double cpu = threadCpuMillis() - cpuBefore;
  poster.join();
  EXPECT_EQ(q.msg, ULONG(WM_USER + 5));
  EXPECT_EQ(q.hwnd, w);
  // The post comes after 300 ms; 290 leaves some slack below, 400 leaves time to wake up. A wait
  // that spun all along would use close to 300 ms of processor time and break the 20 ms limit.
  EXPECT_GE(waited, std::chrono::milliseconds(290));
  EXPECT_LT(waited, std::chrono::milliseconds(400));
  EXPECT_LT(cpu, 20.0);
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(QueueTest, TheQueueHoldsItsBoundAndAFullQueueFailsVisibly)
{
  HWND w = make("W", HWND_OBJECT, 0, 0, 0, 0, 0);
  for (int i = 0; i < 64; i++)
    ASSERT_TRUE(WinPostMsg(w, WM_USER, i, 0)) << i;
  // Numbers 0 to 63 fill the 64 places, so number 64 is refused and does not turn up later.
  EXPECT_FALSE(WinPostMsg(w, WM_USER, 64, 0));
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.mp1, 0);
  EXPECT_TRUE(WinPostMsg(w, WM_USER, 65, 0));
  int n = 1;
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    n++;
  // One message came from WinGetMsg and 64 from the peeks: numbers 1 to 63 and then 65. The next
  // check reads q after a peek that found nothing, so it relies on that call leaving q as it was.
  EXPECT_EQ(n, 65);
  EXPECT_EQ(q.mp1, 65);  // in order, the late one last
  EXPECT_TRUE(WinDestroyWindow(w));
}

// A producer that keeps a queue full while a consumer takes one message at a
// time is told so once, not on every refused post; a queue that drained and
// fills again is told again.
TEST_F(QueueTest, AFullQueueIsLoggedOncePerSpell)
{
  HWND w = make("W", HWND_OBJECT, 0, 0, 0, 0, 0);
  // Posts until a post is refused, so each call ends with exactly one refusal.
  auto fill = [&] {
    while (WinPostMsg(w, WM_USER, 0, 0))
      ;
  };
  auto countReports = [](const std::string& log) {
    size_t n = 0;
    for (size_t at = log.find("is full"); at != std::string::npos; at = log.find("is full", at + 1))
      n++;
    return n;
  };
  QMSG q;
  testing::internal::CaptureStderr();
  fill();
  // Each round frees one place and fills it again. With the first fill that makes 101 refusals,
  // but the queue is never drained in between, so one report is due.
  for (int i = 0; i < 100; i++) {
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    fill();
  }
  std::string oneSpell = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countReports(oneSpell), 1u) << oneSpell;

  // A fresh capture keeps the first report out of the second count.
  testing::internal::CaptureStderr();
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    ;
  fill();
  std::string again = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countReports(again), 1u) << again;
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    ;
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(QueueTest, MessagesComeSentPostedTimerThenPaintAndQuitEndsTheLoop)
{
  HWND w = make("W", HWND_DESKTOP, WS_VISIBLE, 0, 0, 50, 50);
  // The timer is due by the end of the sleep below, so post, quit, timer and paint are all pending
  // before the first WinGetMsg and only their rank decides the order.
  ASSERT_TRUE(WinStartTimer(hab, w, 7, 0));
  ASSERT_TRUE(WinPostMsg(w, WM_USER + 3, 0, 0));
  ASSERT_TRUE(WinPostMsg(NULLHANDLE, WM_QUIT, 0, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_USER + 3));
  // WM_QUIT is handed out with the answer FALSE, but it does not close the queue: the timer and
  // the paint still follow.
  EXPECT_FALSE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_QUIT));
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_TIMER));
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 7);
  // The timer repeats and could come due again ahead of the paint, so it is stopped first.
  ASSERT_TRUE(WinStopTimer(hab, w, 7));
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_PAINT));
  (void)WinDispatchMsg(hab, &q);
  // Dispatching WM_PAINT settled the window's invalid area; otherwise the peek would find another
  // paint message.
  EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_FALSE(WinStopTimer(hab, w, 7));
  EXPECT_TRUE(WinDestroyWindow(w));
}

// This thread owns the window and does not look at its queue during the sleep, so the sent message
// stays unanswered until the window goes. The sender must then come back with 0.
TEST_F(QueueTest, ASenderWaitingForADestroyedWindowIsReleased)
{
  HWND w = make("W", HWND_OBJECT, 0, 0, 0, 0, 0);
  auto sender = std::async(std::launch::async, [w] { return WinSendMsg(w, WM_USER, 0, 0); });
  // Let the message arrive, then destroy the window before handling it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(WinDestroyWindow(w));
  // Waits with a limit first, because get() has none.
  ASSERT_EQ(sender.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(sender.get(), 0);
}

}  // namespace
