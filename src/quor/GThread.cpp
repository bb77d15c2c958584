/*
 * Runs a body of code on its own OS/2 thread and keeps the starter and the new thread in step
 * through event semaphores. start() creates the system thread, which opens its message queue,
 * waits to be accepted, publishes its state, reports back and then calls run(). However the body
 * ends, its state is cleared before the end is posted, and a restart or the destructor waits for
 * that post. A locked registry lets static calls find the object of the calling thread. A thread
 * can also hand a message to a window and block until it is answered.
 */
#include "quor/GThread.h"

#include "quor/GOS2Exception.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GThreadStartException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GArray.h"
#include "quor/util/GLog.h"

namespace {

// The registry of every thread object. Created on first use and never
// destroyed, since thread objects with static storage may leave it during
// exit in any order.
GArray<GThread>& Registry()
{
  static GArray<GThread>* registry = new GArray<GThread>(16, -3);
  return *registry;
}

GThread* programThread = nullptr;
GThread::GuiMessageDeliverer* guiMessageDeliverer = nullptr;
GThread::MessageQueueOpener messageQueueOpener = nullptr;
GThread::MessageQueueCloser messageQueueCloser = nullptr;

struct PriorityClassAndDelta {
  ULONG priorityClass;
  LONG delta;
};

// Priorities -7 to +7 as class and delta of DosSetPriority.
const PriorityClassAndDelta PriorityTable[15] = {
    {PRTYC_IDLETIME, -31},   {PRTYC_IDLETIME, -15},    {PRTYC_IDLETIME, 0},       {PRTYC_IDLETIME, 15},
    {PRTYC_IDLETIME, 31},    {PRTYC_REGULAR, -31},     {PRTYC_REGULAR, -15},      {PRTYC_REGULAR, 0},
    {PRTYC_REGULAR, 15},     {PRTYC_REGULAR, 31},      {PRTYC_TIMECRITICAL, -31}, {PRTYC_TIMECRITICAL, -15},
    {PRTYC_TIMECRITICAL, 0}, {PRTYC_TIMECRITICAL, 15}, {PRTYC_TIMECRITICAL, 31}};

// Closes the thread's anchor block and queue however the thread's body ends.
class MessageQueueScope
{
public:
  // The references lead to the thread object's own fields, so the opener's handles are at once
  // visible through getHAB() and getHMQ().
  MessageQueueScope(ULONG& hab, ULONG& hmq) : hab(hab), hmq(hmq)
  {
    if (messageQueueOpener != nullptr)
      messageQueueOpener(hab, hmq);
  }
  ~MessageQueueScope()
  {
    // One handle is enough to call the closer, so a half-opened pair is closed too.
    if (messageQueueCloser != nullptr && (hab != 0 || hmq != 0))
      messageQueueCloser(hab, hmq);
    hab = 0;
    hmq = 0;
  }
  // A copy would refer to the same handles, and its end would close the queue while the first
  // scope still needs it.
  MessageQueueScope(const MessageQueueScope&) = delete;
  MessageQueueScope& operator=(const MessageQueueScope&) = delete;

private:
  ULONG& hab;
  ULONG& hmq;
};

}  // namespace

// The handshake traces name the thread first, so that the records of one
// thread can be picked out of the log.
#define GTHREAD_TRACE_(text)                                                   \
  do {                                                                         \
    if (GLog::Filter(GLog::DEBUG))                                             \
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__, \
                GString("threadName=\"%s\": %s", GVArgs(name).add(text)));     \
  } while (0)

// Small stack sizes are raised: 4096 becomes 16384, while 32768 stays. The runnable is not deleted
// by this class and must outlive the run.
GThread::GThread(const GString& name, int stackSize, GRunnable* runnable)
    : name(name), stackSize(stackSize < MinimumStackSize ? MinimumStackSize : stackSize), running(false),
      runnable(runnable), threadID(-1), hab(0), hmq(0), priority(0), guiMessageLost(false)
{
  GTRACE_(GLog::DEBUG, GString("name=\"%s\", stackSize=%d", GVArgs(this->name).add(this->stackSize)));
  GArray<GThread>& registry = Registry();
  GSynchronizer lock(&registry);
  registry.add(this, false);
}

// The parts of a derived class are already gone here, so a class whose run() uses its own fields
// must wait for the end of the run before they are destroyed.
GThread::~GThread()
{
  if (isRunning()) {
    GTRACE_(GLog::TEST, GString("Waiting for thread \"%s\" to exit.", GVArgs(name)));
    interrupt();
  }
  // The thread may have cleared its flag but not yet posted its end; it
  // still uses this object until it has.
  waitUntilTheThreadHasExited();
  // The object leaves the registry only after the wait, so its thread can still find itself, as
  // Sleep() does, until the run is over.
  GArray<GThread>& registry = Registry();
  GSynchronizer lock(&registry);
  int index = registry.indexOf(this);
  if (index >= 0)
    registry.remove(index, 1, false);
  if (programThread == this)
    programThread = nullptr;
}

bool GThread::isRunning() const
{
  // Read once, so that the trace and the result agree. False does not yet mean that the thread is
  // done with this object; semExited tells that.
  const bool now = running.load();
  GTRACE_(GLog::DEBUG, GString("threadName=\"%s\": running=%s", GVArgs(name).add(GString::ValueOf(now))));
  return now;
}

void GThread::start()
{
  GTHREAD_TRACE_("Start the thread.");
  if (isRunning())
    gthrow_(GIllegalStateException("Thread already running"));
  // The previous run clears its state before it posts its end; until then
  // its last writes could land in the new run.
  waitUntilTheThreadHasExited();
  // These resets must follow the wait above, which needs the old post, and precede _beginthread(),
  // after which the new thread may post.
  semExited.reset();
  semStarted.reset();
  // A thread started again must wait for its own acceptance, not find the
  // one of its previous run.
  semAccepted.reset();
  int tid = _beginthread(&GThread::OSThreadEntry, nullptr, static_cast<unsigned>(stackSize), this);
  if (tid == -1)
    gthrow_(GThreadStartException(GString("Failed to start thread: \"%s\"", GVArgs(name))));
  // Set before the acceptance is posted: run() begins only after that post, so whoever waits for a
  // running body finds this flag true.
  launched = true;
  GTHREAD_TRACE_("Notify the thread that hThread has now been set by the thread starter.");
  semAccepted.notifyAll();
  // The thread sets running and threadID before it posts semStarted. A very short run may already
  // be over when start() returns.
  GTHREAD_TRACE_("Wait until the thread has actually started.");
  (void)semStarted.wait();
  GTHREAD_TRACE_("The thread starter now returns.");
}

void GThread::run()
{
  GTHREAD_TRACE_("Default run().");
  if (runnable != nullptr)
    runnable->run();
}

// The thread must not call this on itself: it would wait for a post that it makes only after run()
// has returned.
void GThread::waitUntilTheThreadHasExited()
{
  if (launched)
    (void)semExited.wait();
}

// Ends a Sleep() in progress; run() is not told to finish and has to end by itself.
void GThread::interrupt()
{
  GTHREAD_TRACE_("Interrupt.");
  semSleep.notifyAll();
}

void GThread::OSThreadEntry(void* arg)
{
  // The cast must name the type that start() passed, since the class has two bases whose addresses
  // may differ.
  GThread* thread = static_cast<GThread*>(arg);
  GSTATIC_TRACE_(GLog::TEST, GString("Thread entry of \"%s\".", GVArgs(thread->name)));
  try {
    thread->threadEntry();
  } catch (const std::exception& e) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*thread), thread, __FILE__, __LINE__, __PRETTY_FUNCTION__,
                GString("Unhandled exception in thread '%s'. Message is: %s", GVArgs(thread->name).add(e.what())));
  } catch (...) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*thread), thread, __FILE__, __LINE__, __PRETTY_FUNCTION__,
                GString("Unhandled exception of unknown type in thread '%s'.", GVArgs(thread->name)));
  }
  // The system can reuse a thread number. With both fields cleared, GetCurrentThread() cannot take
  // this object for a later thread.
  thread->running = false;
  thread->threadID = -1;
  // After this post the object may be destroyed at any moment.
  thread->semExited.notifyAll();
}

void GThread::threadEntry()
{
  int tid = GetCurrentThreadID();
  GTRACE_(GLog::DEBUG, GString("threadName=\"%s\", threadID=%d", GVArgs(name).add(tid)));
  // A message queue belongs to the thread that creates it, so it is opened here and not in
  // start(). Leaving this method, even by an exception, closes it before semExited is posted.
  MessageQueueScope queue(hab, hmq);
  GTHREAD_TRACE_("Waiting for thread starter to accept thread execution.");
  (void)semAccepted.wait();
  GTHREAD_TRACE_("Ok, thread execution accepted by thread starter.");
  // activateCurrentPriority() does nothing until both fields are set; a priority chosen before
  // start() takes effect here.
  running = true;
  threadID = tid;
  activateCurrentPriority();
  GTHREAD_TRACE_("Notify thread starter that we have actually started now.");
  semStarted.notifyAll();

  GTHREAD_TRACE_("Call the user defined thread run().");
  bool trapped = GOS2Exception::RunProtected([this] { static_cast<GRunnable*>(this)->run(); }, __FILE__, __LINE__,
                                             __PRETTY_FUNCTION__);
  // The exception ends in the handlers of OSThreadEntry(), so a trap goes through the same cleanup
  // as a normal end.
  if (trapped)
    gthrow_(GException(GString("System trap in thread '%s'.", GVArgs(name))));
  GTHREAD_TRACE_("User defined thread run() returned normally.");
}

// Tells whether this object stands for the main thread, not whether the caller is running on it.
bool GThread::isMainThread() const
{
  return programThread != nullptr && programThread == this;
}

void GThread::SetProgramThread(GThread* program)
{
  programThread = program;
}

void GThread::setPriority(Priority pri)
{
  // The check comes before the narrowing to a byte, where 259 would turn into a valid 3. A refused
  // value leaves the old priority in place.
  if (pri < -7 || pri > 7)
    gthrow_(GIllegalArgumentException(GString("GThread::setPriority(): Invalid priority: %d", GVArgs(pri))));
  priority = static_cast<signed char>(pri);
  activateCurrentPriority();
}

void GThread::activateCurrentPriority()
{
  // Copied once, so that the check and the system call use the same number even if the thread ends
  // in between.
  const int tid = threadID;
  if (!running || tid == -1)
    return;
  // Each class has five rows: -3 gives index 4, the top of idle time; 0 gives 7, regular with
  // delta 0; 3 gives 10, the bottom of time critical.
  int index = priority + 7;
  PriorityClassAndDelta pd = index >= 0 && index < 15 ? PriorityTable[index] : PriorityClassAndDelta{PRTYC_REGULAR, 0};
  APIRET rc = DosSetPriority(PRTYS_THREAD, pd.priorityClass, pd.delta, static_cast<ULONG>(tid));
  // A priority is a wish: the thread runs on either way.
  if (rc != NO_ERROR)
    GTRACE_(GLog::TEST, GString("DosSetPriority() returned %d.", GVArgs(static_cast<int>(rc))));
}

// One semaphore and one flag serve each object, so only one message may be under way at a time.
void GThread::sendGuiUserMessage(GWindow& window, GUserMessage& um, bool autoFinish)
{
  GTHREAD_TRACE_("Send a user message to a window and wait until it has been handled.");
  // The parameters live on this stack frame, so the window's side must not touch them once it has
  // reported the end.
  UMParams params(*this, autoFinish);
  // Both are cleared before posting, as the window may answer before the wait below begins.
  semMessageHandled.reset();
  guiMessageLost = false;
  GuiMessageDeliverer* deliverer = guiMessageDeliverer;
  if (deliverer == nullptr || !deliverer->postUserMessage(window, um, params))
    gthrow_(GException(GString("Thread '%s' could not post its user message to the window.", GVArgs(name))));
  (void)semMessageHandled.wait();
  if (guiMessageLost)
    gthrow_(GException(GString("The user message of thread '%s' was discarded before it was handled.", GVArgs(name))));
}

// With autoFinish false the window does not report by itself, and the sender stays blocked until
// this is called.
void GThread::guiUserMessageHandlerHasFinished()
{
  GTHREAD_TRACE_("The GUI user message handler has finished.");
  semMessageHandled.notifyAll();
}

void GThread::guiUserMessageWasDiscarded()
{
  GTHREAD_TRACE_("The GUI user message was discarded undelivered.");
  // Set before the post, because the sender reads the flag as soon as it wakes.
  guiMessageLost = true;
  semMessageHandled.notifyAll();
}

void GThread::Sleep(int millis)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("millis=%d", GVArgs(millis)));
  GThread* thread = GetCurrentThread();
  if (thread == nullptr) {
    GSTATIC_TRACE_(GLog::PROD, "Current thread is unknown by Quor! Using non-interruptable system provided "
                               "sleep-method as an emergency solution.");
    APIRET rc = DosSleep(millis > 0 ? static_cast<ULONG>(millis) : 0);
    if (rc != NO_ERROR)
      GSTATIC_TRACE_(GLog::TEST, GString("DosSleep() returned %d.", GVArgs(static_cast<int>(rc))));
    return;
  }
  // Clears an earlier interrupt, so that only one arriving from here on cuts this sleep short.
  thread->semSleep.reset();
  (void)thread->semSleep.wait(millis);
}

GThread* GThread::GetCurrentThread()
{
  GArray<GThread>& registry = Registry();
  GSynchronizer lock(&registry);
  int tid = GetCurrentThreadID();
  for (int i = registry.getCount() - 1; i >= 0; i--) {
    GThread& thread = registry.get(i);
    // The number alone is not enough: a failed lookup gives -1, which is also the threadID of an
    // object that was not started.
    if (thread.threadID == tid && thread.isRunning())
      return &thread;
  }
  return nullptr;
}

int GThread::GetCurrentThreadID(bool noTrace)
{
  PTIB tib = nullptr;
  APIRET rc = DosGetInfoBlocks(&tib, nullptr);
  int tid =
      rc == NO_ERROR && tib != nullptr && tib->tib_ptib2 != nullptr ? static_cast<int>(tib->tib_ptib2->tib2_ultid) : -1;
  if (!noTrace)
    GSTATIC_TRACE_(GLog::DEBUG, GString("threadID=%d", GVArgs(tid)));
  return tid;
}

// The deliverer is not owned and must stay alive while installed; with null, sendGuiUserMessage()
// throws.
void GThread::SetGuiMessageDeliverer(GuiMessageDeliverer* deliverer)
{
  guiMessageDeliverer = deliverer;
}

// Install both before threads start: each thread reads the opener at its beginning and the closer
// at its end, so a change in between would mix two pairs.
void GThread::SetMessageQueueHooks(MessageQueueOpener opener, MessageQueueCloser closer)
{
  messageQueueOpener = opener;
  messageQueueCloser = closer;
}
