#ifndef GTHREAD_H
#define GTHREAD_H

#include <atomic>

#include "os2.h"
#include "quor/primitives/GObject.h"
#include "quor/primitives/GString.h"
#include "quor/util/GEventSemaphore.h"

class GWindow;
class GUserMessage;

// Something that can be run on a thread.
class GRunnable
{
public:
  virtual ~GRunnable() {}
  virtual void run() = 0;
};

// The library's named thread. Every thread but the main one is a GThread
// started with start(); the program object stands for the main thread.
class GThread : public GObject, public GRunnable
{
public:
  // -7 (lowest, idle time) to +7 (highest, time critical); 0 is normal.
  // Kept in a byte; an int here lets an invalid value reach the error text.
  typedef int Priority;

  // The library's message that hands a user message from a thread to a window.
  static constexpr ULONG GM_USERMESSAGE_FROM_THREAD = 0x1003;

  // The second parameter of that message: who waits, and whether the window
  // reports the end of handling by itself as soon as its handler returns.
  class UMParams : public GObject
  {
  public:
    GThread& sender;
    bool autoFinish;
    UMParams(GThread& sender, bool autoFinish) : sender(sender), autoFinish(autoFinish) {}
  };

  // Hands the message to the window system. The window system installs one;
  // until then, and in tests, any implementation may stand in.
  class GuiMessageDeliverer
  {
  public:
    virtual ~GuiMessageDeliverer() {}
    // Posts GM_USERMESSAGE_FROM_THREAD to the window, with the user message as
    // first and the parameters as second message parameter. False when the
    // message cannot be queued (the window is gone, the queue refuses it).
    // A message that is queued but later discarded undispatched must be
    // answered with params.sender.guiUserMessageWasDiscarded().
    virtual bool postUserMessage(GWindow& window, GUserMessage& um, UMParams& params) = 0;
  };

  // Creation and destruction of each thread's anchor block and message
  // queue, installed by the window system; a thread has none until then.
  typedef void (*MessageQueueOpener)(ULONG& hab, ULONG& hmq);
  typedef void (*MessageQueueCloser)(ULONG hab, ULONG hmq);

private:
  GString name;
  int stackSize;
  // Written by the thread, read by every other; a run's end is complete only
  // once semExited is posted, after both are cleared.
  std::atomic<bool> running;
  GRunnable* runnable;
  std::atomic<int> threadID;
  ULONG hab;
  ULONG hmq;
  signed char priority;
  GEventSemaphore semMessageHandled;
  GEventSemaphore semStarted;
  GEventSemaphore semAccepted;
  GEventSemaphore semExited;
  GEventSemaphore semSleep;
  // Set when a message of sendGuiUserMessage was discarded undelivered.
  volatile bool guiMessageLost;
  // Set once a system thread has been started for this object.
  std::atomic<bool> launched{false};

  static void OSThreadEntry(void* arg);
  void threadEntry();

protected:
  // For the program object, which stands for the main thread without
  // being started.
  void setThreadID(int id) { threadID = id; }
  void setAnchorBlock(ULONG hab, ULONG hmq)
  {
    this->hab = hab;
    this->hmq = hmq;
  }
  static void SetProgramThread(GThread* program);

public:
  static constexpr int MinimumStackSize = 16384;

  explicit GThread(const GString& name, int stackSize = 32768, GRunnable* runnable = nullptr);
  virtual ~GThread() override;
  GThread(const GThread&) = delete;
  GThread& operator=(const GThread&) = delete;

  virtual bool isRunning() const;
  // Waits for the end of a previous run first, so that its last steps never
  // land in the new one.
  virtual void start();
  // Returns once the thread's run has ended entirely (at once when none was
  // started).
  virtual void waitUntilTheThreadHasExited();
  virtual void run() override;

  void interrupt();

  int getThreadID() const { return threadID; }
  const GString& getName() const { return name; }
  int getStackSize() const { return stackSize; }
  ULONG getHAB() const { return hab; }
  ULONG getHMQ() const { return hmq; }
  Priority getPriority() const { return priority; }
  bool isMainThread() const;

  // Throws GIllegalArgumentException outside -7 to +7.
  void setPriority(Priority pri);
  void activateCurrentPriority();

  // Posts the user message to the window and waits until it has been
  // handled. Throws GException when the message cannot be delivered, at once
  // or because it was discarded later, so that the thread never waits for a
  // window that is gone.
  void sendGuiUserMessage(GWindow& window, GUserMessage& um, bool autoFinish);
  void guiUserMessageHandlerHasFinished();
  void guiUserMessageWasDiscarded();

  static void Sleep(int millis);
  static GThread* GetCurrentThread();
  static int GetCurrentThreadID(bool noTrace = false);

  static void SetGuiMessageDeliverer(GuiMessageDeliverer* deliverer);
  static void SetMessageQueueHooks(MessageQueueOpener opener, MessageQueueCloser closer);
};

#endif
