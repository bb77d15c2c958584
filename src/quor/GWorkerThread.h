#ifndef GWORKERTHREAD_H
#define GWORKERTHREAD_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "quor/GProgram.h"
#include "quor/GThread.h"
#include "quor/GWorkerThreadAdapter.h"
#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GWindow.h"
#include "quor/util/aptr.h"

class GDialogFrame;
class GDialogMessage;
class GDialogPanel;
class GFrameWindow;
class GUserMessage;

// A job on a background thread while its progress (monitor) dialog runs
// modally on the GUI thread. The worker never touches a window: it talks to
// the dialog only through synchronous GM_USER messages, and the GUI learns of
// progress only through them and two timers. Stopping is cooperative.
//
// A job with a delay runs unseen at first, and its dialog is made only when
// the delay has passed or an event of the job needs it, so a quick job costs
// no dialog at all. Until then its messages go to a small hidden window
// instead (the quiet phase): the owner is disabled and typed keys wait as
// with an unseen dialog; progress updates have nothing to show; a posted
// event waits for the dialog; a sent event makes the dialog at once; a job
// that ends unseen calls none of the callbacks that take the dialog. Once
// made, the dialog is set up as if it had run from the start: its init,
// "has started" when the job runs, the posted events in order, and an
// update of the monitor.
//
// Index:
//   1. Callbacks, forwarded to the adapter when there is one
//   2. Running a job (GUI thread)
//   3. The worker's side (worker thread only)
//   4. The dialog's side (GUI thread)
class GWorkerThread : public GWorkerThreadAdapter
{
public:
  // Message-box types and answers as the dialog toolkit numbers them.
  typedef GProgram::MessageBoxType MessageBoxType;
  typedef GProgram::MessageBoxAnswer MessageBoxAnswer;
  // The answer while the GUI has not filled one in; also the answer of a
  // box closed by its timer.
  static constexpr MessageBoxAnswer NoAnswer = 11;

  // The thread that runs the job.
  class BckThread : public GThread
  {
  private:
    GWorkerThread& owner;

  public:
    BckThread(GWorkerThread& owner, const GString& name);
    virtual ~BckThread() override;
    virtual void run() override;
  };

  // Brings the monitor dialog's messages to the worker.
  class MsgProc : public GDialogMessageHandler
  {
  private:
    GWorkerThread& owner;

  public:
    explicit MsgProc(GWorkerThread& owner) : owner(owner) {}
    virtual bool handleDialogMessage(GDialogMessage& msg) override;
  };

  // Takes the workers' messages while their jobs run without a dialog;
  // one hidden window serves the process, each message names its worker.
  class Courier : public GWindow
  {
  public:
    Courier();
    virtual ~Courier() override;
    virtual bool onUserMessage(GUserMessage& msg) override;
  };

  // One request of the worker for a message box.
  class MessageBoxInfo : public GObject
  {
  public:
    GString msg;
    MessageBoxType type;
    GString title;
    GString flags;
    bool monoFont;
    GString userText1;
    GString userText2;
    GString userText3;
    MessageBoxAnswer answer = NoAnswer;

    MessageBoxInfo(const GString& msg, MessageBoxType type, const GString& title, const GString& flags, bool monoFont,
                   const GString& userText1, const GString& userText2, const GString& userText3);
    virtual ~MessageBoxInfo() override;
  };

  // The payload of "WORKER_THREAD_USER_EVENT"; the user data stays the
  // sender's.
  class UserMsgData : public GObject
  {
  public:
    GString msgID;
    GObject* userParam;

    UserMsgData(const GString& msgID, GObject* userParam) : msgID(msgID), userParam(userParam) {}
    virtual ~UserMsgData() override;
  };

private:
  std::atomic<long long> msgBoxMillis{0};
  std::atomic<long long> startMillis{0};
  int monitorUpdateMillis;
  std::atomic<bool> success{false};
  std::atomic<bool> stopRequested{false};
  bool executing = false;
  std::atomic<bool> workerRunning{false};
  std::atomic<bool> msgBoxOpen{false};
  BckThread bckThread;
  MsgProc msgProc;
  GWorkerThreadAdapter* adapter;
  bool autoDeleteAdapter;
  int stayInvisibleMillis = 0;
  GDialogPanel* monitor = nullptr;
  // Set when the GUI has handled the job's last message.
  bool finishedHandled = false;
  GFrameWindow* ownerFrame = nullptr;
  GString dlgID;
  aptr<GDialogFrame> dlg;
  // The quiet phase. The lock guards the monitor pointer and the held
  // events against the worker, which reads them to choose its route.
  Courier* courier = nullptr;
  mutable std::mutex routeLock;
  std::condition_variable monitorReady;
  std::vector<GString> heldEvents;
  bool quiet = false;
  bool quietStarted = false;
  bool quietFinished = false;
  bool dialogWanted = false;
  bool quietForwarded = false;
  long long delayEndMillis = 0;
  GWindow* quietOwner = nullptr;
  std::vector<QMSG> quietKeys;
  // Whether this run began unseen, with the courier holding the focus.
  bool ranUnseen = false;

public:
  // The monitor dialog is made when a run first needs it; a dialog ID that
  // the resources lack still fails here. The thread-name format takes one
  // integer, the process's count of worker threads ("WorkerThread%d" names
  // the first "WorkerThread1").
  GWorkerThread(const GString& dlgID, int monitorUpdateMillis, GWorkerThreadAdapter* adapter = nullptr,
                bool autoDeleteAdapter = false, const GString& threadName = "WorkerThread%d");
  virtual ~GWorkerThread() override;
  GWorkerThread(const GWorkerThread&) = delete;
  GWorkerThread& operator=(const GWorkerThread&) = delete;

  // --- 1. Callbacks, forwarded to the adapter when there is one ----------------------
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
  virtual void onWorkerThreadCtrlChanged(GWorkerThread& worker, GDialogPanel& monitor, const GString& compID,
                                         const GString& newValue) override;
  virtual void onWorkerThreadDismissDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadFocusLoss(GWorkerThread& worker, GDialogPanel& monitor, const GString& compID,
                                       const GString& param2) override;
  virtual void onWorkerThreadFocusSet(GWorkerThread& worker, GDialogPanel& monitor, const GString& compID,
                                      const GString& param2) override;
  virtual void onWorkerThreadHasFinished(GWorkerThread& worker, GDialogPanel& monitor, bool success) override;
  virtual void onWorkerThreadHasStarted(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadRequestStop(GWorkerThread& worker, GDialogPanel& monitor, bool success) override;
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                       GObject* userParam) override;
  virtual void runTheWorkerThread(GWorkerThread& worker) override;
  // Shows the box the worker asked for, owned by owner; a job may override.
  virtual MessageBoxAnswer showMessageBoxInGUI(GWindow& owner, MessageBoxInfo& info);

  // --- 2. Running a job (GUI thread) -------------------------------------------------

  // Runs the job with its dialog, modal over owner; the dialog stays
  // invisible for the first stayInvisibleMillis (0 or less: shown at once).
  // Returns the result flag.
  bool workModal(GWindow& owner, int stayInvisibleMillis);
  // Asks the job to stop; the run reports success only when the job
  // succeeds and the argument is true. Later calls change nothing.
  void requestStop(bool success = true);
  bool isStopRequested() const { return stopRequested.load(); }
  bool isExecuting() const { return executing; }
  bool isWorkerRunning() const { return workerRunning.load(); }
  // 0 before the job started; else the time since, without the time spent
  // in worker message boxes when asked.
  long long getTimeMillisSinceStart(bool excludeMessageBoxTime = true) const;
  GDialogPanel* getMonitorPanel() const { return monitor; }
  // The monitor dialog, made now when no run has needed it yet.
  GDialogFrame& getDialog();
  bool hasDialog() const { return dlg.get() != nullptr; }
  int getThreadID() const { return bckThread.getThreadID(); }
  const GString& getThreadName() const { return bckThread.getName(); }

  // --- 3. The worker's side (worker thread only) -------------------------------------

  MessageBoxAnswer showWorkerMessageBox(const GString& msg, MessageBoxType type = GProgram::MB_TYPE_ERROR,
                                        const GString& title = GString::Empty, const GString& flags = GString::Empty,
                                        bool monoFont = false, const GString& userText1 = GString::Empty,
                                        const GString& userText2 = GString::Empty,
                                        const GString& userText3 = GString::Empty);
  void updateMonitor();
  void sendUserMessageToMonitor(const GString& msgID, GObject* userParam = nullptr);
  // The same event without user data, posted: the worker goes on at once and
  // the GUI handles it later, or never once the job's dialog has gone. Sent
  // before the dialog is made, it waits for the dialog and is dropped when
  // the job ends unseen; a sent event makes the dialog instead. A job that
  // must know its events were handled ends with a sent one.
  void postUserMessageToMonitor(const GString& msgID);
  void sendMessageToGUI(GDialogMessage& msg);

  // --- 4. The dialog's side (GUI thread) ---------------------------------------------

  bool handleMsgProcMessage(GDialogMessage& msg);

private:
  void runThreadBody();
  bool isWorkerThread() const;
  GDialogPanel* routeToMonitor() const;
  // Sends one of the worker's messages to the dialog, or to the courier
  // while there is none; true when the dialog's side handled it.
  bool sendToGUI(const char* what, const GString& param2, GObject* data);
  bool runQuietly(GWindow& owner);
  bool handleQuietMessage(GUserMessage& msg);
  void handleQuietMessageBox(MessageBoxInfo& info);
  void catchUpDialog(GDialogPanel& panel, const std::vector<GString>& held);
  void endQuietPhase();
  void replayQuietKeys();
  void showDelayedDialog(GDialogPanel& panel);
  void handleWorkerMessageBox(GDialogPanel& panel, MessageBoxInfo& info);
};

#endif
