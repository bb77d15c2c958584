// Anchor blocks, message queues, posted and sent messages, and timers.
//
// Index:
//   1. Sending
//   2. Anchor blocks and queues
//   3. Posting
//   4. Retrieving
//   5. Timers
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "../gpi/ps.h"
#include "os2/lxtest.h"
#include "pm.h"

namespace os2::pm {

// Carries messages between threads and from the display to window procedures. A post or an input
// event is appended to the queue of the window's thread and wakes it if it sleeps; WinGetMsg
// alternates between nextMessage, which looks for work, and waitForWork, which sleeps, and
// WinDispatchMsg hands the result to callProc. A send to another thread leaves a shared
// SentMessage there, and the sender waits until dispatchSent has stored the answer. The state lock
// guards the queues but is released before a window procedure runs. A thread must call
// WinInitialize before WinCreateMsgQueue, which demands that thread's anchor block.
State& state()
{
  // Never destroyed, so that static objects may still call the layer at exit.
  static State* s = new State();
  return *s;
}

// Each thread reaches only its own record, so its fields need no lock; the Queue it points to is
// shared, and its lists do.
ThreadState& thread()
{
  thread_local ThreadState t;
  return t;
}

void setError(ULONG code, ULONG severity)
{
  // Code 0 clears the whole word, severity included, so that no error reads as 0. Otherwise the
  // code is the low half and the severity the high half.
  thread().lastError = code == 0 ? 0 : MAKEULONG(code, severity);
}

uint64_t nowMillis()
{
  timespec ts;
  (void)clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 5 s and 250000000 ns give 5250.
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void Waiter::wake() const
{
  // An eventfd takes writes of 8 bytes. Each adds to its counter, so several wakes before a drain
  // merge into one.
  uint64_t one = 1;
  // EAGAIN means the counter is already far above zero: the thread wakes anyway.
  if (::write(fd.get(), &one, sizeof one) < 0 && errno != EAGAIN)
    std::fprintf(stderr, "os2 pm: cannot wake a thread: %s\n", std::strerror(errno));
}

void wakeQueue(Queue* q, Wake when)
{
  // A thread that is awake needs no write for a post: it checks its lists under the lock before it
  // sets sleeping.
  if (q == nullptr || (when == Wake::IfSleeping && !q->sleeping))
    return;
  // Cleared here already, so that further posts before the thread runs do not write again.
  q->sleeping = false;
  q->waiter->wake();
}

void Waiter::drain() const
{
  uint64_t value;
  // A read returns the counter and sets it to zero. The next one fails because the descriptor is
  // non-blocking, and that ends the loop.
  while (::read(fd.get(), &value, sizeof value) == sizeof value)
    ;
}

namespace {

[[nodiscard]] std::shared_ptr<Waiter> makeWaiter()
{
  auto w = std::make_shared<Waiter>();
  // EFD_NONBLOCK is required by drain, which would otherwise hang on its last read.
  w->fd = UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!w->fd.valid())
    return nullptr;
  return w;
}

std::shared_ptr<Waiter> threadWaiter()
{
  ThreadState& t = thread();
  // Made on first need and then kept for the thread's queue and its sends alike. After a failure
  // the next call tries again.
  if (!t.waiter)
    t.waiter = makeWaiter();
  return t.waiter;
}

ULONG nextHab = 1;
constexpr size_t DefaultQueueSize = 64;
constexpr size_t MaxQueueSize = 65536;

bool matchesFilter(const State& s, HWND hwnd, ULONG msg, HWND hwndFilter, ULONG first, ULONG last)
{
  if (hwndFilter != 0) {
    // The filter takes the window and its descendants.
    HWND h = hwnd;
    bool found = false;
    // Climbs from the window to its parents. A message without a window, or one whose window is
    // gone, does not match a window filter. The walk uses find, so the lock must be held.
    while (h != 0 && h != HWND_DESKTOP) {
      if (h == hwndFilter) {
        found = true;
        break;
      }
      Window* w = find(h);
      h = w != nullptr ? w->parent : 0;
    }
    if (!found)
      return false;
  }
  (void)s;
  if (first == 0 && last == 0)
    return true;
  // With bounds 5 and 10, messages 5 to 10 pass; with 10 and 5, only 6 to 9 are refused.
  if (first <= last)
    return msg >= first && msg <= last;
  // A reversed range takes everything outside the gap between the bounds.
  return msg <= last || msg >= first;
}

void reportDiscarded(const std::vector<QMSG>& discarded)
{
  auto hook = state().discardHook;
  if (hook == nullptr)
    return;
  // The hook is foreign code, so it runs without the lock and may call the layer itself.
  for (const QMSG& m : discarded)
    hook(&m);
}

}  // namespace

std::vector<QMSG> purgeWindow(HWND hwnd)
{
  State& s = state();
  std::vector<QMSG> discarded;
  // Visits the queues of the other threads too, not only that of the window's own thread. The
  // caller reports the returned messages once it has released the lock.
  for (auto& [hmq, q] : s.queues) {
    (void)hmq;
    for (auto it = q->posted.begin(); it != q->posted.end();) {
      if (it->hwnd == hwnd) {
        // Only entries with reserved 0 were counted when queued; input carries 1 and must not
        // lower the count.
        if (it->reserved == 0 && q->postedCount > 0 && --q->postedCount == 0)
          q->reportedFull = false;
        discarded.push_back(*it);
        it = q->posted.erase(it);
      } else
        ++it;
    }
    for (auto it = q->sent.begin(); it != q->sent.end();) {
      // Answers a waiting sender with 0; it would otherwise wait without end, since it polls with
      // no timeout.
      if ((*it)->hwnd == hwnd) {
        (*it)->result = 0;
        (*it)->done = true;
        (*it)->sender->wake();
        it = q->sent.erase(it);
      } else
        ++it;
    }
    std::erase_if(q->timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  }
  return discarded;
}

// --- 1. Sending ----------------------------------------------------------------------

MRESULT callProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  PFNWP proc;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr)
      return 0;
    // Only the procedure's address is taken under the lock; the call itself comes after the lock
    // is released, as the procedure may call back into the layer.
    proc = w->proc;
  }
  if (proc == nullptr)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  return proc(hwnd, msg, mp1, mp2);
}

namespace {

// Handles the messages other threads sent to this thread's windows.
void dispatchSent(Queue* q)
{
  State& s = state();
  for (;;) {
    // Shared ownership keeps the message alive here even if its sender has given up after a failed
    // poll.
    std::shared_ptr<SentMessage> m;
    {
      std::lock_guard<std::mutex> g(s.lock);
      if (q->sent.empty())
        return;
      m = q->sent.front();
      // Taken off before the call, because the procedure may itself send and so re-enter this
      // function, which must not find the message again.
      q->sent.pop_front();
    }
    // A counter rather than a flag, since such calls nest; WinInSendMsg reads it.
    q->sendDepth++;
    MRESULT r = callProc(m->hwnd, m->msg, m->mp1, m->mp2);
    q->sendDepth--;
    std::lock_guard<std::mutex> g(s.lock);
    // Result and done change under one lock, the same one the sender holds when it reads them.
    m->result = r;
    m->done = true;
    m->sender->wake();
  }
}

}  // namespace

MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  State& s = state();
  ThreadState& t = thread();
  std::shared_ptr<SentMessage> m;
  {
    std::unique_lock<std::mutex> g(s.lock);
    Window* w = find(hwnd);
    // A window being destroyed still takes messages from its own thread, but none from others.
    if (w == nullptr || w->queue == nullptr || (w->destroying && w->queue->thread != std::this_thread::get_id())) {
      setError(PMERR_INVALID_HWND);
      return 0;
    }
    if (w->queue->thread == std::this_thread::get_id()) {
      // callProc locks the same mutex, so it must be released first.
      g.unlock();
      return callProc(hwnd, msg, mp1, mp2);
    }
    // The queue's waiter is the one on which messages to this thread arrive, so a single poll
    // covers both the answer and requests from others.
    std::shared_ptr<Waiter> me = t.queue != nullptr ? t.queue->waiter : threadWaiter();
    if (!me) {
      setError(PMERR_NO_MSG_QUEUE);
      return 0;
    }
    m = std::make_shared<SentMessage>();
    m->hwnd = hwnd;
    m->msg = msg;
    m->mp1 = mp1;
    m->mp2 = mp2;
    m->sender = me;
    w->queue->sent.push_back(m);
    wakeQueue(w->queue, Wake::Always);
  }
  // While waiting, this thread keeps answering messages sent to it, so two
  // threads that send to each other both complete.
  for (;;) {
    if (t.queue != nullptr)
      dispatchSent(t.queue);
    {
      std::lock_guard<std::mutex> g(s.lock);
      if (m->done)
        return m->result;
      // A message may have come in after dispatchSent returned; handle it before sleeping, as its
      // sender may be what the answer depends on.
      if (t.queue != nullptr && !t.queue->sent.empty())
        continue;
    }
    // A wake between the unlock and this poll is not lost: the counter stays above zero and poll
    // returns at once.
    pollfd p{m->sender->fd.get(), POLLIN, 0};
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) {
      std::fprintf(stderr, "os2 pm: poll failed while sending: %s\n", std::strerror(errno));
      return 0;
    }
    // Drains before done is checked again, so a wake that comes after the drain ends the next
    // poll.
    m->sender->drain();
  }
}

}  // namespace os2::pm

using namespace os2::pm;

// --- 2. Anchor blocks and queues -----------------------------------------------------

HAB WinInitialize(ULONG)
{
  ThreadState& t = thread();
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // A repeated call in the same thread returns the anchor block it already has.
  if (t.hab != 0)
    return t.hab;
  if (!s.display) {
    // On a screen the first paint would wait 10 ms for fontconfig and the
    // first face; they get ready while the display opens and the program
    // makes its windows. (The headless display serves tests and programs
    // that may never draw text.)
    if (os2::display::x11Wanted())
      os2::gpi::prepareFonts();
    s.display = os2::display::openDisplay();
    shareDoubleClick(true);
  }
  s.desktop.hwnd = HWND_DESKTOP;
  s.desktop.style = WS_VISIBLE;
  // Without a display the desktop measures 1280 x 1024.
  s.desktop.cx = s.display ? s.display->screenWidth() : 1280;
  s.desktop.cy = s.display ? s.display->screenHeight() : 1024;
  s.object.hwnd = HWND_OBJECT;
  if (s.predefined.empty())
    registerBuiltInControls();
  t.hab = nextHab++;
  t.lastError = 0;
  return t.hab;
}

BOOL WinTerminate(HAB hab)
{
  ThreadState& t = thread();
  if (hab == 0 || hab != t.hab) {
    setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  // Gives up only the anchor block; the thread's queue and windows are released by
  // WinDestroyMsgQueue.
  t.hab = 0;
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg)
{
  ThreadState& t = thread();
  if (hab == 0 || hab != t.hab || cmsg < 0 || size_t(cmsg) > MaxQueueSize) {
    // A bad anchor block is reported ahead of a bad size when both are wrong.
    setError(hab == 0 || hab != t.hab ? PMERR_INVALID_HMQ : PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  if (t.queue != nullptr) {
    // One queue per thread.
    setError(PMERR_INVALID_HMQ);
    return NULLHANDLE;
  }
  std::shared_ptr<Waiter> waiter = threadWaiter();
  if (!waiter) {
    setError(PMERR_NO_MSG_QUEUE);
    return NULLHANDLE;
  }
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  auto* q = new Queue();
  q->hmq = s.nextQueue++;
  q->hab = hab;
  q->thread = std::this_thread::get_id();
  q->waiter = waiter;
  // A request of 0 gives 64 places; the largest size accepted above is 65536.
  q->capacity = cmsg == 0 ? DefaultQueueSize : size_t(cmsg);
  bool displayTaken = false;
  for (auto& [h, other] : s.queues) {
    (void)h;
    // Keeps the display with one queue at a time, so two threads do not poll it together.
    displayTaken = displayTaken || other->ownsDisplay;
  }
  // The first queue polls the display; windows of other threads get their
  // input through it.
  q->ownsDisplay = !displayTaken;
  s.queues[q->hmq] = q;
  t.queue = q;
  return q->hmq;
}

namespace os2::pm {
void destroyWindowsOf(Queue* q);
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
  ThreadState& t = thread();
  State& s = state();
  // Only the owning thread may destroy its queue.
  if (t.queue == nullptr || t.queue->hmq != hmq) {
    setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  // Comes first, while the queue is still registered and the lock is free, because destroying
  // windows needs both.
  destroyWindowsOf(t.queue);
  std::vector<QMSG> discarded;
  Queue* q = t.queue;
  {
    std::lock_guard<std::mutex> g(s.lock);
    discarded.assign(q->posted.begin(), q->posted.end());
    // Releases senders still waiting, with 0 as their answer.
    for (auto& m : q->sent) {
      m->result = 0;
      m->done = true;
      m->sender->wake();
    }
    // Once the entry is gone under the lock, WinPostQueueMsg can no longer find the queue, so it
    // may be deleted below.
    s.queues.erase(hmq);
    t.queue = nullptr;
  }
  reportDiscarded(discarded);
  delete q;
  return TRUE;
}

BOOL WinCancelShutdown(HMQ hmq, BOOL)
{
  // There is no system shut-down message on this platform.
  if (thread().queue == nullptr || thread().queue->hmq != hmq) {
    setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  if (w == nullptr)
    return NULLHANDLE;
  // A window without a queue answers with the caller's own anchor block.
  return w->queue != nullptr ? w->queue->hab : thread().hab;
}

ERRORID WinGetLastError(HAB)
{
  ERRORID e = thread().lastError;
  // Reading clears the error, so a second call returns 0.
  thread().lastError = 0;
  return e;
}

// --- 3. Posting ----------------------------------------------------------------------

namespace os2::pm {

bool postMessage(Queue* q, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  State& s = state();
  // With the default capacity of 64 the 65th uncollected post is refused. Input in the same list
  // does not count.
  if (q->postedCount >= q->capacity) {
    // Every refused post answers FALSE; the log says so once a spell, from
    // the post that finds the queue full to the moment it drains.
    if (!q->reportedFull)
      std::fprintf(stderr, "os2 pm: queue %u is full; message 0x%X to window 0x%X and others are not posted\n",
                   unsigned(q->hmq), unsigned(msg), unsigned(hwnd));
    q->reportedFull = true;
    return false;
  }
  // The last field, reserved, is 0 for a posted message; postInput sets it to 1, and that mark
  // alone tells the two apart in the list. The time is cut to 32 bits.
  QMSG m{hwnd, msg, mp1, mp2, ULONG(nowMillis()), s.pointer, 0};
  q->posted.push_back(m);
  q->postedCount++;
  wakeQueue(q);
  return true;
}

// Input is queued in order with posted messages but never counts against the
// bound, so a full queue cannot lose key strokes.
void postInput(Queue* q, const QMSG& m)
{
  QMSG copy = m;
  copy.reserved = 1;
  q->posted.push_back(copy);
  wakeQueue(q);
}

}  // namespace os2::pm

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Without a window the message goes to the caller's own queue. WinDispatchMsg ignores such a
  // message, so the program's loop has to act on it.
  if (hwnd == NULLHANDLE) {
    Queue* q = thread().queue;
    if (q == nullptr) {
      setError(PMERR_NO_MSG_QUEUE);
      return FALSE;
    }
    return postMessage(q, 0, msg, mp1, mp2);
  }
  Window* w = find(hwnd);
  if (w == nullptr || w->queue == nullptr || w->destroying) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  return postMessage(w->queue, hwnd, msg, mp1, mp2);
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.queues.find(hmq);
  if (it == s.queues.end()) {
    setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  return postMessage(it->second, 0, msg, mp1, mp2);
}

BOOL LxPostInput(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  Window* w = find(hwnd);
  if (w == nullptr || w->queue == nullptr || w->destroying) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  // postInput marks its copy as input, so this succeeds even when the queue is full.
  postInput(w->queue, QMSG{hwnd, msg, mp1, mp2, ULONG(nowMillis()), s.pointer, 0});
  return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  return send(hwnd, msg, mp1, mp2);
}

BOOL WinInSendMsg(HAB)
{
  Queue* q = thread().queue;
  // True only inside a message from another thread, because a send within the thread goes straight
  // to callProc and does not raise the depth.
  return q != nullptr && q->sendDepth > 0;
}

// --- 4. Retrieving -------------------------------------------------------------------

namespace {

enum class Take { Found, Nothing };

// Takes the next message by PM's order: sent ones are handled on the spot,
// then posted messages, then input, then WM_TIMER, then WM_PAINT.
bool takePosted(State& s, Queue* q, PQMSG out, HWND hwndFilter, ULONG first, ULONG last, bool remove)
{
  // Posted messages come before input, as on PM: a message that a key's
  // handler posts (a command) is handled before the next key.
  auto it = q->posted.end();
  // The first matching posted message ends the search; the first matching input is only
  // remembered. From key A, a command and key B, unfiltered calls take the command, then A, then
  // B.
  for (auto p = q->posted.begin(); p != q->posted.end(); ++p) {
    if (!matchesFilter(s, p->hwnd, p->msg, hwndFilter, first, last))
      continue;
    if (p->reserved == 0) {
      it = p;
      break;
    }
    if (it == q->posted.end())
      it = p;
  }
  if (it != q->posted.end()) {
    *out = *it;
    // The mark is internal and hidden from the caller. The test below therefore reads the queue's
    // own entry, which still has it.
    out->reserved = 0;
    if (remove) {
      if (it->reserved == 0 && q->postedCount > 0)
        q->postedCount--;
      q->posted.erase(it);
      // Once the queue has drained, a new overflow is logged again.
      if (q->postedCount == 0)
        q->reportedFull = false;
    }
    // Set for a peeked message as well as for a removed one.
    q->lastTime = out->time;
    q->lastPos = out->ptl;
    return true;
  }
  return false;
}

void pumpDisplay();

Take nextMessage(Queue* q, PQMSG out, HWND hwndFilter, ULONG first, ULONG last, bool remove)
{
  State& s = state();
  // Sent messages are handled whatever the filter says, and before the lock is taken, since their
  // procedures run here.
  dispatchSent(q);
  std::unique_lock<std::mutex> g(s.lock);
  if (takePosted(s, q, out, hwndFilter, first, last, remove))
    return Take::Found;
  // Input the display holds already comes before WM_TIMER and WM_PAINT: a
  // timer must not tick between a key and the messages it causes.
  if (q->ownsDisplay && s.display) {
    // Released because delivering events takes the lock again; the queue is searched afresh
    // afterwards.
    g.unlock();
    pumpDisplay();
    dispatchSent(q);
    g.lock();
    if (takePosted(s, q, out, hwndFilter, first, last, remove))
      return Take::Found;
  }
  uint64_t now = nowMillis();
  // Takes the first due timer in the order of the list, not the one that has been due longest.
  for (Timer& t : q->timers) {
    if (t.deadline > now || !matchesFilter(s, t.hwnd, WM_TIMER, hwndFilter, first, last))
      continue;
    *out = QMSG{t.hwnd, WM_TIMER, MPFROMSHORT(t.id), 0, ULONG(now), s.pointer, 0};
    // One WM_TIMER at a time: a slow handler never meets a backlog.
    if (remove)
      t.deadline = now + t.interval;
    q->lastTime = out->time;
    q->lastPos = out->ptl;
    return Take::Found;
  }
  // Tests the message range alone first, so that a filter without WM_PAINT saves the search for a
  // window.
  if (matchesFilter(s, 0, WM_PAINT, 0, first, last)) {
    Window* w = findPaintable(q);
    if (w != nullptr && (hwndFilter == 0 || matchesFilter(s, w->hwnd, WM_PAINT, hwndFilter, first, last))) {
      *out = QMSG{w->hwnd, WM_PAINT, 0, 0, ULONG(now), s.pointer, 0};
      q->lastTime = out->time;
      q->lastPos = out->ptl;
      return Take::Found;
    }
  }
  return Take::Nothing;
}

class Sink : public os2::display::InputSink
{
public:
  void deliver(const os2::display::InputEvent& event) override { deliverInput(event); }
};

// Hands pending display events to the layer; a call without the lock.
void pumpDisplay()
{
  os2::display::Display* d = displayOf();
  if (d == nullptr)
    return;
  Sink sink;
  d->dispatchEvents(sink);
}

// Sleeps until a post, a send, display input or the next timer.
void waitForWork(Queue* q)
{
  State& s = state();
  int timeout = -1;
  int displayFd = -1;
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Presents what was drawn before the thread goes to sleep.
    flush(q);
    // Checked under the same lock hold that sets sleeping below, so a post lands either before
    // this test or after the flag is set, and then wakes the thread.
    if (!q->posted.empty() || !q->sent.empty())
      return;
    uint64_t now = nowMillis();
    for (const Timer& t : q->timers) {
      // The cap of 1 << 30 milliseconds, about 12 days, keeps the value within an int; a longer
      // wait simply goes round again.
      int left = t.deadline <= now ? 0 : int(std::min<uint64_t>(t.deadline - now, 1u << 30));
      // Keeps the shortest wait: with 500 and 200 ms left poll gets 200, and with no timer it
      // keeps -1 and waits without limit.
      if (timeout < 0 || left < timeout)
        timeout = left;
    }
    if (timeout == 0)
      return;
    if (q->ownsDisplay && s.display)
      displayFd = s.display->fileDescriptor();
    q->sleeping = true;
  }
  pollfd fds[2] = {{q->waiter->fd.get(), POLLIN, 0}, {displayFd, POLLIN, 0}};
  // The display's descriptor is polled only by the queue that owns the display.
  int n = ::poll(fds, displayFd >= 0 ? 2 : 1, timeout);
  if (n < 0 && errno != EINTR)
    std::fprintf(stderr, "os2 pm: poll failed: %s\n", std::strerror(errno));
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Still set when a timeout or display input ended the poll, since only wakeQueue clears it
    // otherwise.
    q->sleeping = false;
  }
  q->waiter->drain();
  if (displayFd >= 0 && n > 0 && (fds[1].revents & POLLIN) != 0)
    pumpDisplay();
}

Queue* callerQueue()
{
  Queue* q = thread().queue;
  if (q == nullptr)
    setError(PMERR_NO_MSG_QUEUE);
  return q;
}

}  // namespace

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast)
{
  Queue* q = callerQueue();
  if (q == nullptr || pqmsg == nullptr)
    return FALSE;
  for (;;) {
    // WM_QUIT gives FALSE but is still copied to the caller. The loop is needed because a wake may
    // bring nothing that the filter lets through.
    if (nextMessage(q, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true) == Take::Found)
      return pqmsg->msg != WM_QUIT;
    waitForWork(q);
  }
}

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl)
{
  Queue* q = callerQueue();
  if (q == nullptr || pqmsg == nullptr)
    return FALSE;
  bool remove = (fl & PM_REMOVE) != 0;
  if (nextMessage(q, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, remove) == Take::Found)
    return TRUE;
  if (q->ownsDisplay) {
    pumpDisplay();
    if (nextMessage(q, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, remove) == Take::Found)
      return TRUE;
  }
  std::lock_guard<std::mutex> g(state().lock);
  // A program that only peeks does not reach waitForWork, so its drawing is presented here when
  // there is nothing to do.
  flush(q);
  return FALSE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
  if (pqmsg == nullptr || pqmsg->hwnd == NULLHANDLE)
    return 0;
  return callProc(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

ULONG WinQueryMsgTime(HAB)
{
  Queue* q = thread().queue;
  return q != nullptr ? q->lastTime : 0;
}

BOOL WinQueryMsgPos(HAB, PPOINTL pptl)
{
  Queue* q = thread().queue;
  if (q == nullptr || pptl == nullptr) {
    setError(PMERR_NO_MSG_QUEUE);
    return FALSE;
  }
  *pptl = q->lastPos;
  return TRUE;
}

ULONG WinQueryQueueStatus(HWND)
{
  Queue* q = thread().queue;
  if (q == nullptr)
    return 0;
  std::lock_guard<std::mutex> g(state().lock);
  // 0x0002 stands for posted messages or input, 0x0040 for sent messages and 0x0004 for running
  // timers, whether due or not.
  return (q->posted.empty() ? 0 : 0x0002) | (q->sent.empty() ? 0 : 0x0040) | (q->timers.empty() ? 0 : 0x0004);
}

// --- 5. Timers -----------------------------------------------------------------------

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  Queue* q;
  if (hwnd != NULLHANDLE) {
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr || w->destroying) {
      setError(PMERR_INVALID_HWND);
      return 0;
    }
    // The timer belongs to the window's thread, which may not be the caller's.
    q = w->queue;
    // WM_TIMER carries the identifier as a short, so it has to fit in 16 bits.
    if (idTimer > 0xFFFF) {
      setError(PMERR_PARAMETER_OUT_OF_RANGE);
      return 0;
    }
  } else {
    q = thread().queue;
    if (q == nullptr) {
      setError(PMERR_NO_MSG_QUEUE);
      return 0;
    }
    // A timer without a window gets an identifier of its own.
    ULONG id = TID_USERMAX + 1;
    // Takes the lowest free number: if TID_USERMAX + 1 is in use in this queue, the next timer
    // gets TID_USERMAX + 2.
    while (std::any_of(q->timers.begin(), q->timers.end(), [id](const Timer& t) { return t.hwnd == 0 && t.id == id; }))
      id++;
    idTimer = id;
  }
  uint64_t deadline = nowMillis() + dtTimeout;
  for (Timer& t : q->timers) {
    // Starting a timer again under the same window and identifier resets it instead of adding a
    // second one.
    if (t.hwnd == hwnd && t.id == idTimer) {
      t.interval = dtTimeout;
      t.deadline = deadline;
      return hwnd != NULLHANDLE ? TRUE : idTimer;
    }
  }
  q->timers.push_back(Timer{hwnd, idTimer, dtTimeout, deadline});
  // A sleeping thread chose its poll timeout before this timer existed, so it must wake and work
  // it out again.
  wakeQueue(q);
  return hwnd != NULLHANDLE ? TRUE : idTimer;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer)
{
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  Queue* q = thread().queue;
  if (hwnd != NULLHANDLE) {
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    q = w->queue;
  }
  if (q == nullptr) {
    setError(PMERR_NO_MSG_QUEUE);
    return FALSE;
  }
  auto n = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
  // Stopping a timer that does not run answers FALSE without setting an error.
  return n > 0 ? TRUE : FALSE;
}

BOOL LxSetDiscardHook(void (*hook)(const QMSG*))
{
  std::lock_guard<std::mutex> g(state().lock);
  // One hook serves the whole process: a new one replaces the last, and a null pointer turns
  // reporting off.
  state().discardHook = hook;
  return TRUE;
}

namespace os2::pm {
void reportDiscardedMessages(const std::vector<QMSG>& discarded)
{
  reportDiscarded(discarded);
}
}  // namespace os2::pm
