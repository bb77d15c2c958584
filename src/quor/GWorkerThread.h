#ifndef GWORKERTHREAD_H
#define GWORKERTHREAD_H

#include <atomic>

#include "quor/GProgram.h"
#include "quor/GThread.h"
#include "quor/GWorkerThreadAdapter.h"
#include "quor/gui/GDialogMessageHandler.h"
#include "quor/util/aptr.h"

class GDialogFrame;
class GDialogMessage;
class GDialogPanel;
class GFrameWindow;
class GWindow;

// A job on a background thread while its progress (monitor) dialog runs
// modally on the GUI thread. The worker never touches a window: it talks to
// the dialog only through synchronous GM_USER messages, and the GUI learns of
// progress only through them and two timers. Stopping is cooperative.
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
  aptr<GDialogFrame> dlg;

public:
  // Makes the monitor dialog at once; its failure leaves the constructor.
  // The thread-name format takes one integer, the process's count of
  // worker threads ("WorkerThread%d" names the first "WorkerThread1").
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
  GDialogFrame& getDialog() const { return *dlg; }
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
  // the GUI handles it later, or never once the job's dialog has gone. A job
  // that must know its events were handled ends with a sent one.
  void postUserMessageToMonitor(const GString& msgID);
  void sendMessageToGUI(GDialogMessage& msg);

  // --- 4. The dialog's side (GUI thread) ---------------------------------------------

  bool handleMsgProcMessage(GDialogMessage& msg);

private:
  void runThreadBody();
  bool isWorkerThread() const;
  void showDelayedDialog(GDialogPanel& panel);
  void handleWorkerMessageBox(GDialogPanel& panel, MessageBoxInfo& info);
};

#endif
