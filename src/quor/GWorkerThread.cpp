#include "quor/GWorkerThread.h"

#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

// Index:
//   1. Companion classes
//   2. Construction and the callbacks
//   3. Running a job (GUI thread)
//   4. The thread body and the worker's side
//   5. The dialog's side (GUI thread)

namespace {

const char* const ProgressTimer = "WorkerThreadProgressTimer";
const char* const StayInvisibleTimer = "WorkerThreadStayInvisibleTimer";
const char* const MsgHasStarted = "WORKER_THREAD_HAS_STARTED";
const char* const MsgHasFinished = "WORKER_THREAD_HAS_FINISHED";
const char* const MsgUserEvent = "WORKER_THREAD_USER_EVENT";
const char* const MsgUpdateMonitor = "WORKER_THREAD_UPDATEMONITOR";
const char* const MsgMessageBox = "WORKER_THREAD_MESSAGEBOX";

// Counts the worker threads of the process; only the GUI thread constructs
// workers, so a plain counter will do.
int WorkerThreadCounter = 0;

GString MakeThreadName(const GString& format)
{
  return GString(format, GVArgs(++WorkerThreadCounter));
}

}  // namespace

// --- 1. Companion classes ------------------------------------------------------------

// A job's walk recurses once per directory level (the copy goes 128 deep),
// and a sanitizer's frames are several times larger than plain ones.
GWorkerThread::BckThread::BckThread(GWorkerThread& owner, const GString& name) : GThread(name, 1048576), owner(owner) {}

GWorkerThread::BckThread::~BckThread() = default;

void GWorkerThread::BckThread::run()
{
  owner.runThreadBody();
}

bool GWorkerThread::MsgProc::handleDialogMessage(GDialogMessage& msg)
{
  return owner.handleMsgProcMessage(msg);
}

GWorkerThread::MessageBoxInfo::MessageBoxInfo(const GString& msg, MessageBoxType type, const GString& title,
                                              const GString& flags, bool monoFont, const GString& userText1,
                                              const GString& userText2, const GString& userText3)
    : msg(msg), type(type), title(title), flags(flags), monoFont(monoFont), userText1(userText1), userText2(userText2),
      userText3(userText3)
{}

GWorkerThread::MessageBoxInfo::~MessageBoxInfo() = default;

GWorkerThread::UserMsgData::~UserMsgData() = default;

// --- 2. Construction and the callbacks -----------------------------------------------

GWorkerThread::GWorkerThread(const GString& dlgID, int monitorUpdateMillis, GWorkerThreadAdapter* adapter,
                             bool autoDeleteAdapter, const GString& threadName)
    : monitorUpdateMillis(monitorUpdateMillis), bckThread(*this, MakeThreadName(threadName)), msgProc(*this),
      adapter(adapter), autoDeleteAdapter(autoDeleteAdapter)
{
  dlg = GProgram::GetProgram().makeDialog(dlgID, &msgProc);
  if (dlg.get() == nullptr)
    gthrow_(GIllegalStateException(GString("The dialog toolkit made no frame for \"%s\".", GVArgs(dlgID))));
}

GWorkerThread::~GWorkerThread()
{
  if (autoDeleteAdapter)
    delete adapter;
  delete dlg.release();
  // The thread's own destructor waits for a run that has not ended.
  bckThread.waitUntilTheThreadHasExited();
}

void GWorkerThread::onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadCommand(worker, monitor, cmdID);
}

void GWorkerThread::onWorkerThreadCtrlChanged(GWorkerThread& worker, GDialogPanel& monitor, const GString& compID,
                                              const GString& newValue)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadCtrlChanged(worker, monitor, compID, newValue);
}

void GWorkerThread::onWorkerThreadDismissDialog(GWorkerThread& worker, GDialogPanel& monitor)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadDismissDialog(worker, monitor);
}

void GWorkerThread::onWorkerThreadFocusLoss(GWorkerThread& worker, GDialogPanel& monitor, const GString& compID,
                                            const GString& param2)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadFocusLoss(worker, monitor, compID, param2);
}

void GWorkerThread::onWorkerThreadFocusSet(GWorkerThread& worker, GDialogPanel& monitor, const GString& compID,
                                           const GString& param2)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadFocusSet(worker, monitor, compID, param2);
}

void GWorkerThread::onWorkerThreadHasFinished(GWorkerThread& worker, GDialogPanel& monitor, bool success)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadHasFinished(worker, monitor, success);
}

void GWorkerThread::onWorkerThreadHasStarted(GWorkerThread& worker, GDialogPanel& monitor)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadHasStarted(worker, monitor);
}

void GWorkerThread::onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadInitDialog(worker, monitor);
}

void GWorkerThread::onWorkerThreadRequestStop(GWorkerThread& worker, GDialogPanel& monitor, bool success)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadRequestStop(worker, monitor, success);
}

void GWorkerThread::onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadUpdateMonitor(worker, monitor);
}

void GWorkerThread::onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                            GObject* userParam)
{
  if (adapter != nullptr)
    adapter->onWorkerThreadUserEvent(worker, monitor, msgID, userParam);
}

void GWorkerThread::runTheWorkerThread(GWorkerThread& worker)
{
  if (adapter != nullptr)
    adapter->runTheWorkerThread(worker);
}

GWorkerThread::MessageBoxAnswer GWorkerThread::showMessageBoxInGUI(GWindow& owner, MessageBoxInfo& info)
{
  return owner.showMessageBox(info.msg, static_cast<GMessageBox::Type>(info.type), info.flags, info.title,
                              info.monoFont, info.userText1, info.userText2, info.userText3);
}

// --- 3. Running a job (GUI thread) ---------------------------------------------------

bool GWorkerThread::isWorkerThread() const
{
  return GThread::GetCurrentThreadID(true) == bckThread.getThreadID() && bckThread.isRunning();
}

bool GWorkerThread::workModal(GWindow& owner, int stayInvisibleMillis)
{
  if (bckThread.isRunning())
    gthrow_(GIllegalStateException("The worker thread is already running!"));
  if (isWorkerThread())
    gthrow_(GIllegalStateException(""));
  executing = true;
  ownerFrame = nullptr;
  success = false;
  stopRequested = false;
  monitor = nullptr;
  msgBoxMillis = 0;
  startMillis = 0;
  this->stayInvisibleMillis = stayInvisibleMillis;
  finishedHandled = false;
  if (stayInvisibleMillis > 0) {
    // An invisible modal dialog holds the input; the owner's title bar
    // keeps looking active meanwhile.
    ownerFrame = dynamic_cast<GFrameWindow*>(&owner.getTopLevelWindow());
    if (ownerFrame != nullptr)
      ownerFrame->setKeepTitleBarHilite(true);
  }
  const GString dlgName = dlg->getName();
  try {
    GTRACE_(GLog::DEBUG, GString("GUI-THREAD: Calling; ownerProg.executeDialog(\"%s\");", GVArgs(dlgName)));
    (void)dlg->execute(&owner);
    GTRACE_(GLog::DEBUG, GString("GUI-THREAD: Returned from; ownerProg.executeDialog(\"%s\");", GVArgs(dlgName)));
  } catch (std::exception& e) {
    GTRACE_(GLog::PROD, GString("GUI-THREAD: Exception: %s", GVArgs(e.what())));
    executing = false;
    if (ownerFrame != nullptr)
      ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame = nullptr;
    monitor = nullptr;
    // The worker may still wait for the dialog that is gone: it is told to
    // stop, and its messages fail instead of waiting.
    stopRequested = true;
    throw;
  } catch (...) {
    GTRACE_(GLog::PROD, "GUI-THREAD: Exception of some unknown (...) type!");
    executing = false;
    if (ownerFrame != nullptr)
      ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame = nullptr;
    monitor = nullptr;
    stopRequested = true;
    throw;
  }
  if (!finishedHandled && monitor != nullptr && bckThread.isRunning()) {
    // The dialog ended while the job still runs (the program was asked to
    // quit, or someone else dismissed it): the job is stopped the way its
    // Cancel button stops it, and its last messages are still handled.
    onWorkerThreadCommand(*this, *monitor, "DLG_CANCEL");
    if (!stopRequested)
      requestStop(false);
    // The worker's messages may still come, or fail when the dialog's window
    // is gone; either way the thread ends, and a quit request seen meanwhile
    // is queued again for the loop it was meant for.
    const HAB hab = GProgram::GetProgram().getHAB();
    bool quit = false;
    while (bckThread.isRunning()) {
      QMSG qmsg;
      while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        if (qmsg.msg == WM_QUIT)
          quit = true;
        else
          (void)WinDispatchMsg(hab, &qmsg);
      }
      GThread::Sleep(10);
    }
    if (quit && GProgram::GetProgram().getHMQ() != 0)
      (void)WinPostQueueMsg(GProgram::GetProgram().getHMQ(), WM_QUIT, 0, 0);
  }
  monitor = nullptr;
  executing = false;
  if (ownerFrame != nullptr) {
    ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame->setActive();
    ownerFrame = nullptr;
  }
  // The dialog closes only after "WORKER_THREAD_HAS_FINISHED" was handled,
  // so the thread is only finishing its last statements here.
  while (bckThread.isRunning())
    GThread::Sleep(25);
  return success;
}

void GWorkerThread::requestStop(bool successArg)
{
  if (isWorkerThread())
    gthrow_(GIllegalStateException("GWorkerThread.requestStop() must not be called by the Worker Thread!"));
  if (stopRequested)
    return;
  success = successArg;
  stopRequested = true;
  if (monitor != nullptr)
    onWorkerThreadRequestStop(*this, *monitor, successArg);
}

long long GWorkerThread::getTimeMillisSinceStart(bool excludeMessageBoxTime) const
{
  long long start = startMillis.load();
  if (start == 0)
    return 0;
  long long elapsed = static_cast<long long>(GSystem::CurrentTimeMillis()) - start;
  if (excludeMessageBoxTime)
    elapsed -= msgBoxMillis.load();
  return elapsed;
}

// --- 4. The thread body and the worker's side ----------------------------------------

void GWorkerThread::runThreadBody()
{
  // A dialog that ended before the worker could report is no reason to
  // wait: every send below fails then, and the thread just ends.
  try {
    GDialogMessage started(*monitor, GDialogMessageHandler::GM_USER, MsgHasStarted);
    sendMessageToGUI(started);
  } catch (std::exception& e) {
    GTRACE_(GLog::PROD, GString("WRK-THREAD: %s", GVArgs(e.what())));
    return;
  }
  bool ok = true;
  startMillis = static_cast<long long>(GSystem::CurrentTimeMillis());
  try {
    GTRACE_(GLog::DEBUG, "WRK-THREAD: Calling runTheWorkerThread();");
    workerRunning = true;
    runTheWorkerThread(*this);
    workerRunning = false;
    GTRACE_(GLog::DEBUG, "WRK-THREAD: Returned from runTheWorkerThread();");
  } catch (std::exception& e) {
    workerRunning = false;
    ok = false;
    GString text = GException::UserText(e, "Unhandled exception in worker thread: %s");
    try {
      (void)showWorkerMessageBox(text, GProgram::MB_TYPE_ERROR);
    } catch (std::exception&) {}
  } catch (...) {
    workerRunning = false;
    ok = false;
    try {
      (void)showWorkerMessageBox("Unhandled exception of unknown type in worker thread.", GProgram::MB_TYPE_ERROR);
    } catch (std::exception&) {}
  }
  if (stopRequested)
    success = ok && success;
  else
    success = ok;
  try {
    GDialogMessage finished(*monitor, GDialogMessageHandler::GM_USER, MsgHasFinished,
                            GBoolean::ToString(success.load()));
    sendMessageToGUI(finished);
  } catch (std::exception& e) {
    GTRACE_(GLog::PROD, GString("WRK-THREAD: %s", GVArgs(e.what())));
  }
}

void GWorkerThread::sendMessageToGUI(GDialogMessage& msg)
{
  if (!isWorkerThread())
    gthrow_(GIllegalStateException("GWorkerThread::sendMessageToGUI() must be called by the Worker Thread only!"));
  GString what = msg.getParam1String();
  GTRACE_(GLog::DEBUG, GString("WRK-THREAD: bckThread.sendGuiUserMessage(); // %s", GVArgs(what)));
  bckThread.sendGuiUserMessage(msg.getDialog(), msg, true);
  GTRACE_(GLog::DEBUG, GString("WRK-THREAD: return; // %s", GVArgs(what)));
}

GWorkerThread::MessageBoxAnswer GWorkerThread::showWorkerMessageBox(const GString& msg, MessageBoxType type,
                                                                    const GString& title, const GString& flags,
                                                                    bool monoFont, const GString& userText1,
                                                                    const GString& userText2, const GString& userText3)
{
  if (!isWorkerThread())
    gthrow_(GIllegalStateException("GWorkerThread.showMessageBox() must be called by the Worker Thread only!"));
  msgBoxOpen = true;
  long long begin = static_cast<long long>(GSystem::CurrentTimeMillis());
  MessageBoxInfo info(msg, type, title, flags, monoFont, userText1, userText2, userText3);
  GDialogMessage um(*monitor, GDialogMessageHandler::GM_USER, MsgMessageBox, &info);
  try {
    sendMessageToGUI(um);
  } catch (...) {
    msgBoxOpen = false;
    throw;
  }
  msgBoxMillis += static_cast<long long>(GSystem::CurrentTimeMillis()) - begin;
  msgBoxOpen = false;
  return info.answer;
}

void GWorkerThread::updateMonitor()
{
  if (!isWorkerThread())
    gthrow_(GIllegalStateException(""));
  GDialogMessage um(*monitor, GDialogMessageHandler::GM_USER, MsgUpdateMonitor);
  sendMessageToGUI(um);
}

void GWorkerThread::sendUserMessageToMonitor(const GString& msgID, GObject* userParam)
{
  if (!isWorkerThread())
    gthrow_(GIllegalStateException("GWorkerThread::sendMessageToGUI() must be called by the Worker Thread only!"));
  UserMsgData data(msgID, userParam);
  GDialogMessage um(*monitor, GDialogMessageHandler::GM_USER, MsgUserEvent, &data);
  sendMessageToGUI(um);
}

void GWorkerThread::postUserMessageToMonitor(const GString& msgID)
{
  if (!isWorkerThread())
    gthrow_(
        GIllegalStateException("GWorkerThread::postUserMessageToMonitor() must be called by the Worker Thread only!"));
  auto* um =
      new GDialogMessage(*monitor, GDialogMessageHandler::GM_USER, MsgUserEvent, new UserMsgData(msgID, nullptr));
  um->setAutoDeleteParam2(true);
  monitor->postUserMessage(um, true);
}

// --- 5. The dialog's side (GUI thread) -----------------------------------------------

bool GWorkerThread::handleMsgProcMessage(GDialogMessage& msg)
{
  GDialogPanel& panel = msg.getDialog();
  switch (msg.getID()) {
  case GDialogMessageHandler::GM_INITDIALOG:
    onWorkerThreadInitDialog(*this, panel);
    monitor = &panel;
    bckThread.start();
    if (monitorUpdateMillis > 0)
      panel.startTimer(ProgressTimer, monitorUpdateMillis);
    if (stayInvisibleMillis > 0) {
      panel.getDialogFrame().setStayInvisible(true);
      panel.startTimer(StayInvisibleTimer, stayInvisibleMillis);
    }
    return true;

  case GDialogMessageHandler::GM_DISMISSDIALOG:
    if (monitorUpdateMillis > 0)
      panel.stopTimer(ProgressTimer);
    if (stayInvisibleMillis > 0)
      panel.stopTimer(StayInvisibleTimer);
    onWorkerThreadDismissDialog(*this, panel);
    return true;

  case GDialogMessageHandler::GM_TIMER: {
    GString timer = msg.getParam1String();
    if (timer == StayInvisibleTimer) {
      panel.stopTimer(StayInvisibleTimer);
      stayInvisibleMillis = 0;
      showDelayedDialog(panel);
    } else if (timer == ProgressTimer) {
      if (monitorUpdateMillis > 0 && workerRunning && !msgBoxOpen)
        onWorkerThreadUpdateMonitor(*this, panel);
    }
    return true;
  }

  case GDialogMessageHandler::GM_CTRLCHANGED:
    onWorkerThreadCtrlChanged(*this, panel, msg.getParam1String(), msg.getParam2String());
    return true;

  case GDialogMessageHandler::GM_FOCUSSET:
    onWorkerThreadFocusSet(*this, panel, msg.getParam1String(), msg.getParam2String());
    return true;

  case GDialogMessageHandler::GM_FOCUSLOSS:
    onWorkerThreadFocusLoss(*this, panel, msg.getParam1String(), msg.getParam2String());
    return true;

  case GDialogMessageHandler::GM_COMMAND:
    onWorkerThreadCommand(*this, panel, msg.getParam1String());
    return true;

  case GDialogMessageHandler::GM_CLOSEWIN:
    // The window manager's close box and Escape never end the dialog by
    // themselves: they ask the job to stop as its Cancel button does, and
    // do nothing while the job has disabled that button.
    if (panel.getComponentIndex("DLG_CANCEL") < 0 || panel.isComponentEnabled("DLG_CANCEL"))
      onWorkerThreadCommand(*this, panel, "DLG_CANCEL");
    return true;

  case GDialogMessageHandler::GM_USER: {
    GString what = msg.getParam1String();
    GTRACE_(GLog::DEBUG, GString("GUI-THREAD: GM_USER // %s", GVArgs(what)));
    if (what == MsgHasStarted) {
      onWorkerThreadHasStarted(*this, panel);
    } else if (what == MsgHasFinished) {
      finishedHandled = true;
      if (monitorUpdateMillis > 0)
        onWorkerThreadUpdateMonitor(*this, panel);
      onWorkerThreadHasFinished(*this, panel, msg.getParam2Bool(false));
      panel.dismiss(GString::Empty);
    } else if (what == MsgUserEvent) {
      UserMsgData* data = dynamic_cast<UserMsgData*>(msg.getParam2());
      if (data != nullptr)
        onWorkerThreadUserEvent(*this, panel, data->msgID, data->userParam);
    } else if (what == MsgUpdateMonitor) {
      onWorkerThreadUpdateMonitor(*this, panel);
    } else if (what == MsgMessageBox) {
      MessageBoxInfo* info = dynamic_cast<MessageBoxInfo*>(msg.getParam2());
      if (info != nullptr)
        handleWorkerMessageBox(panel, *info);
    } else {
      return false;
    }
    return true;
  }

  default:
    return false;
  }
}

void GWorkerThread::showDelayedDialog(GDialogPanel& panel)
{
  if (ownerFrame != nullptr) {
    ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame = nullptr;
  }
  GDialogFrame& frame = panel.getDialogFrame();
  frame.setStayInvisible(false);
  frame.setVisible(true);
  frame.setActive();
}

void GWorkerThread::handleWorkerMessageBox(GDialogPanel& panel, MessageBoxInfo& info)
{
  GFrameWindow* saved = ownerFrame;
  ownerFrame = nullptr;
  if (saved != nullptr)
    saved->setKeepTitleBarHilite(false);
  GDialogFrame& frame = panel.getDialogFrame();
  if (!frame.isVisible() && stayInvisibleMillis > 0)
    panel.stopTimer(StayInvisibleTimer);
  // While the dialog is still invisible the box belongs to the owner frame.
  bool ownedBySaved = saved != nullptr && !frame.isVisible();
  GWindow& boxOwner = ownedBySaved ? static_cast<GWindow&>(*saved) : static_cast<GWindow&>(panel);
  info.answer = showMessageBoxInGUI(boxOwner, info);
  if (ownedBySaved) {
    // Closing the box enabled the owner although the invisible dialog is
    // still modal over it.
    saved->setEnabled(false, false);
    GWindow::GetHiddenDummy().setActive();
  }
  if (!frame.isVisible() && stayInvisibleMillis > 0)
    panel.startTimer(StayInvisibleTimer, stayInvisibleMillis);
  ownerFrame = saved;
}
