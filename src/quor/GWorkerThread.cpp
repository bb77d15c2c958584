#include "quor/GWorkerThread.h"

#include <algorithm>

#include "os2/lxtest.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GResourceTable.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

// Index:
//   1. Companion classes
//   2. Construction and the callbacks
//   3. Running a job (GUI thread)
//   4. The thread body and the worker's side
//   5. The dialog's side (GUI thread)
//   6. The quiet phase: the job before its dialog is made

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
      adapter(adapter), autoDeleteAdapter(autoDeleteAdapter), dlgID(dlgID)
{
  // The dialog itself is made only when a run needs it; a dialog that can
  // never be made fails here, where the caller can still do without.
  const GResourceTable* table = GProgram::GetProgram().findResourceTable();
  if (!dlgID.isEmpty() && (table == nullptr || table->getDialogResource(dlgID) == nullptr))
    gthrow_(GNoSuchResourceException(GString("No such dialog resource: \"%s\"", GVArgs(dlgID))));
}

GDialogFrame& GWorkerThread::getDialog()
{
  if (dlg.get() == nullptr) {
    dlg = GProgram::GetProgram().makeDialog(dlgID, &msgProc);
    if (dlg.get() == nullptr)
      gthrow_(GIllegalStateException(GString("The dialog toolkit made no frame for \"%s\".", GVArgs(dlgID))));
  }
  return *dlg;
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
  {
    std::lock_guard<std::mutex> g(routeLock);
    monitor = nullptr;
    quiet = false;
    heldEvents.clear();
  }
  msgBoxMillis = 0;
  startMillis = 0;
  this->stayInvisibleMillis = stayInvisibleMillis;
  finishedHandled = false;
  quietStarted = false;
  quietFinished = false;
  dialogWanted = false;
  if (stayInvisibleMillis > 0) {
    // An invisible modal dialog holds the input; the owner's title bar
    // keeps looking active meanwhile.
    ownerFrame = dynamic_cast<GFrameWindow*>(&owner.getTopLevelWindow());
    if (ownerFrame != nullptr)
      ownerFrame->setKeepTitleBarHilite(true);
  }
  GString dlgName = dlgID;
  try {
    // A quick job ends here, before its dialog is made.
    if (stayInvisibleMillis <= 0 || !runQuietly(owner)) {
      GDialogFrame& frame = getDialog();
      dlgName = frame.getName();
      GTRACE_(GLog::DEBUG, GString("GUI-THREAD: Calling; ownerProg.executeDialog(\"%s\");", GVArgs(dlgName)));
      (void)frame.execute(&owner);
      GTRACE_(GLog::DEBUG, GString("GUI-THREAD: Returned from; ownerProg.executeDialog(\"%s\");", GVArgs(dlgName)));
    }
  } catch (std::exception& e) {
    GTRACE_(GLog::PROD, GString("GUI-THREAD: Exception: %s", GVArgs(e.what())));
    endQuietPhase();
    executing = false;
    if (ownerFrame != nullptr)
      ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame = nullptr;
    // The worker may still wait for the dialog that is gone: it is told to
    // stop, and its messages fail instead of waiting.
    stopRequested = true;
    throw;
  } catch (...) {
    GTRACE_(GLog::PROD, "GUI-THREAD: Exception of some unknown (...) type!");
    endQuietPhase();
    executing = false;
    if (ownerFrame != nullptr)
      ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame = nullptr;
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
  endQuietPhase();
  executing = false;
  if (ownerFrame != nullptr) {
    ownerFrame->setKeepTitleBarHilite(false);
    ownerFrame->setActive();
    ownerFrame = nullptr;
  }
  // The dialog closes only after "WORKER_THREAD_HAS_FINISHED" was handled,
  // and an unseen run ends only then, so the thread is only finishing its
  // last statements here; waiting in steps would cost a quick job more than
  // its work.
  bckThread.waitUntilTheThreadHasExited();
  replayQuietKeys();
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
    (void)sendToGUI(MsgHasStarted, GString::Empty, nullptr);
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
    (void)sendToGUI(MsgHasFinished, GBoolean::ToString(success.load()), nullptr);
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
  try {
    (void)sendToGUI(MsgMessageBox, GString::Empty, &info);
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
  (void)sendToGUI(MsgUpdateMonitor, GString::Empty, nullptr);
}

void GWorkerThread::sendUserMessageToMonitor(const GString& msgID, GObject* userParam)
{
  if (!isWorkerThread())
    gthrow_(GIllegalStateException("GWorkerThread::sendMessageToGUI() must be called by the Worker Thread only!"));
  UserMsgData data(msgID, userParam);
  if (sendToGUI(MsgUserEvent, GString::Empty, &data))
    return;
  // The courier took it while the job ran unseen: the GUI makes the dialog
  // now, and the event goes to it once it is there.
  GDialogPanel* panel = nullptr;
  {
    std::unique_lock<std::mutex> l(routeLock);
    monitorReady.wait(l, [this] { return monitor != nullptr || !quiet; });
    panel = monitor;
  }
  if (panel == nullptr)
    return;
  GDialogMessage um(*panel, GDialogMessageHandler::GM_USER, MsgUserEvent, &data);
  sendMessageToGUI(um);
}

void GWorkerThread::postUserMessageToMonitor(const GString& msgID)
{
  if (!isWorkerThread())
    gthrow_(
        GIllegalStateException("GWorkerThread::postUserMessageToMonitor() must be called by the Worker Thread only!"));
  GDialogPanel* panel = nullptr;
  {
    std::lock_guard<std::mutex> g(routeLock);
    panel = monitor;
    // Without a dialog yet the event waits for it.
    if (panel == nullptr) {
      if (quiet)
        heldEvents.push_back(msgID);
      return;
    }
  }
  auto* um = new GDialogMessage(*panel, GDialogMessageHandler::GM_USER, MsgUserEvent, new UserMsgData(msgID, nullptr));
  um->setAutoDeleteParam2(true);
  panel->postUserMessage(um, true);
}

// --- 5. The dialog's side (GUI thread) -----------------------------------------------

bool GWorkerThread::handleMsgProcMessage(GDialogMessage& msg)
{
  GDialogPanel& panel = msg.getDialog();
  switch (msg.getID()) {
  case GDialogMessageHandler::GM_INITDIALOG: {
    onWorkerThreadInitDialog(*this, panel);
    bool adopted = false;
    std::vector<GString> held;
    {
      std::lock_guard<std::mutex> g(routeLock);
      monitor = &panel;
      adopted = quiet;
      quiet = false;
      held.swap(heldEvents);
    }
    monitorReady.notify_all();
    if (adopted)
      catchUpDialog(panel, held);
    else
      bckThread.start();
    if (monitorUpdateMillis > 0)
      panel.startTimer(ProgressTimer, monitorUpdateMillis);
    // Set each run: a run that ended unseen leaves the frame's flag set.
    panel.getDialogFrame().setStayInvisible(stayInvisibleMillis > 0);
    if (stayInvisibleMillis > 0) {
      // A dialog made early for the job's event waits for what is left of
      // the delay.
      long long wait = stayInvisibleMillis;
      if (adopted)
        wait = std::max(1LL, delayEndMillis - static_cast<long long>(GSystem::CurrentTimeMillis()));
      panel.startTimer(StayInvisibleTimer, static_cast<int>(wait));
    }
    return true;
  }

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

// --- 6. The quiet phase: the job before its dialog is made ---------------------------

GWorkerThread::Courier::Courier()
    : GWindow("{WorkerCourier}", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, 0, OPT_NATIVE_Y)
{}

GWorkerThread::Courier::~Courier() = default;

bool GWorkerThread::Courier::onUserMessage(GUserMessage& msg)
{
  auto* worker = dynamic_cast<GWorkerThread*>(msg.getUserData());
  return worker != nullptr && worker->handleQuietMessage(msg);
}

namespace {

// The system window dies with the message queue of its thread; a window
// system set up again gets a courier of its own, and the old object stays
// as the hidden dummy's does.
GWorkerThread::Courier& SharedCourier()
{
  static GWorkerThread::Courier* courier = nullptr;
  if (courier == nullptr || !WinIsWindow(GWindow::GetHAB(), courier->getHWND()) ||
      GWindow::GetWindowFromHWND(courier->getHWND()) != courier)
    courier = new GWorkerThread::Courier();
  return *courier;
}

}  // namespace

GDialogPanel* GWorkerThread::routeToMonitor() const
{
  std::lock_guard<std::mutex> g(routeLock);
  return monitor;
}

bool GWorkerThread::sendToGUI(const char* what, const GString& param2, GObject* data)
{
  if (GDialogPanel* panel = routeToMonitor()) {
    if (data != nullptr) {
      GDialogMessage msg(*panel, GDialogMessageHandler::GM_USER, what, data);
      sendMessageToGUI(msg);
    } else {
      GDialogMessage msg(*panel, GDialogMessageHandler::GM_USER, what, param2);
      sendMessageToGUI(msg);
    }
    return true;
  }
  if (!isWorkerThread())
    gthrow_(GIllegalStateException("GWorkerThread::sendMessageToGUI() must be called by the Worker Thread only!"));
  if (courier == nullptr)
    gthrow_(GIllegalStateException(GString("The worker thread has no dialog to report to (%s).", GVArgs(what))));
  GTRACE_(GLog::DEBUG, GString("WRK-THREAD: courier.sendGuiUserMessage(); // %s", GVArgs(what)));
  if (data != nullptr) {
    GUserMessage msg(what, data, this);
    bckThread.sendGuiUserMessage(*courier, msg, true);
  } else {
    GUserMessage msg(what, param2, this);
    bckThread.sendGuiUserMessage(*courier, msg, true);
  }
  GTRACE_(GLog::DEBUG, GString("WRK-THREAD: return; // %s", GVArgs(what)));
  return quietForwarded;
}

// Runs the job without its dialog until it ends (true) or until the dialog
// is due (false): its delay has passed, or the job sent an event. The owner
// is disabled meanwhile as under an unseen modal dialog, and the hidden
// courier holds the focus so that typed keys wait for the job.
bool GWorkerThread::runQuietly(GWindow& owner)
{
  const HAB hab = GWindow::GetHAB();
  courier = &SharedCourier();
  quietOwner = &owner;
  quietKeys.clear();
  ranUnseen = true;
  GWindow& top = owner.getTopLevelWindow();
  const bool ownerWasEnabled = top.isEnabled();
  const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
  struct Restore {
    GWindow& top;
    bool enable;
    HWND focus;
    ~Restore()
    {
      if (enable)
        top.setEnabled(true, false);
      if (focus != NULLHANDLE && WinIsWindow(GWindow::GetHAB(), focus))
        (void)WinSetFocus(HWND_DESKTOP, focus);
    }
  } restore{top, ownerWasEnabled, focusBefore};
  if (ownerWasEnabled)
    top.setEnabled(false, false);
  (void)WinSetFocus(HWND_DESKTOP, courier->getHWND());
  delayEndMillis = static_cast<long long>(GSystem::CurrentTimeMillis()) + stayInvisibleMillis;
  {
    std::lock_guard<std::mutex> g(routeLock);
    quiet = true;
  }
  bckThread.start();
  const ULONG timer = WinStartTimer(hab, NULLHANDLE, 0, static_cast<ULONG>(std::min(stayInvisibleMillis, 50)));
  bool quit = false;
  auto delayPassed = [this] { return static_cast<long long>(GSystem::CurrentTimeMillis()) >= delayEndMillis; };
  try {
    // A thread that could not report (its first message failed) has ended
    // too; the timer wakes the loop to see it.
    while (!quietFinished && !dialogWanted && !delayPassed() && bckThread.isRunning()) {
      QMSG qmsg;
      if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
        // The program is asked to quit: the job stops as its Cancel stops
        // it, and the quit goes on to the loop it was meant for afterwards.
        quit = true;
        if (!stopRequested)
          requestStop(false);
        continue;
      }
      if (qmsg.msg == WM_CHAR) {
        quietKeys.push_back(qmsg);
        continue;
      }
      (void)WinDispatchMsg(hab, &qmsg);
    }
  } catch (...) {
    if (timer != 0)
      (void)WinStopTimer(hab, NULLHANDLE, timer);
    throw;
  }
  if (timer != 0)
    (void)WinStopTimer(hab, NULLHANDLE, timer);
  if (quit)
    (void)WinPostMsg(NULLHANDLE, WM_QUIT, 0, 0);
  if (quietFinished || !bckThread.isRunning())
    return true;
  if (!dialogWanted || delayPassed()) {
    // Due now: the dialog shows as soon as it is made.
    stayInvisibleMillis = 0;
    if (ownerFrame != nullptr) {
      ownerFrame->setKeepTitleBarHilite(false);
      ownerFrame = nullptr;
    }
  }
  return false;
}

bool GWorkerThread::handleQuietMessage(GUserMessage& msg)
{
  quietForwarded = false;
  const GString what = msg.getParam1String();
  if (GDialogPanel* panel = routeToMonitor()) {
    // Sent before the dialog was there, handled after: the dialog's way.
    quietForwarded = true;
    if (what == MsgHasFinished) {
      GDialogMessage dm(*panel, GDialogMessageHandler::GM_USER, what, msg.getParam2String());
      return handleMsgProcMessage(dm);
    }
    GDialogMessage dm(*panel, GDialogMessageHandler::GM_USER, what, msg.getParam2());
    return handleMsgProcMessage(dm);
  }
  GTRACE_(GLog::DEBUG, GString("GUI-THREAD: unseen // %s", GVArgs(what)));
  if (what == MsgHasStarted) {
    quietStarted = true;
  } else if (what == MsgHasFinished) {
    quietFinished = true;
  } else if (what == MsgUserEvent) {
    dialogWanted = true;
  } else if (what == MsgMessageBox) {
    // Once the run is over there is no one left to ask: the box stays
    // unanswered.
    auto* info = dynamic_cast<MessageBoxInfo*>(msg.getParam2());
    if (info != nullptr && quietOwner != nullptr)
      handleQuietMessageBox(*info);
  } else if (what != MsgUpdateMonitor) {
    return false;
  }
  // An update has nothing to show yet; the dialog shows the progress when
  // it is made.
  return true;
}

// The box belongs to the owner frame, or to the owner, while no dialog is
// seen; the delay starts anew after the answer.
void GWorkerThread::handleQuietMessageBox(MessageBoxInfo& info)
{
  GFrameWindow* saved = ownerFrame;
  ownerFrame = nullptr;
  if (saved != nullptr)
    saved->setKeepTitleBarHilite(false);
  GWindow& boxOwner = saved != nullptr ? static_cast<GWindow&>(*saved) : *quietOwner;
  info.answer = showMessageBoxInGUI(boxOwner, info);
  quietOwner->getTopLevelWindow().setEnabled(false, false);
  if (courier != nullptr)
    (void)WinSetFocus(HWND_DESKTOP, courier->getHWND());
  delayEndMillis = static_cast<long long>(GSystem::CurrentTimeMillis()) + stayInvisibleMillis;
  ownerFrame = saved;
}

// The dialog made while the job runs catches up with what it missed.
void GWorkerThread::catchUpDialog(GDialogPanel& panel, const std::vector<GString>& held)
{
  if (quietStarted)
    onWorkerThreadHasStarted(*this, panel);
  for (const GString& id : held)
    onWorkerThreadUserEvent(*this, panel, id, nullptr);
  if (workerRunning && !msgBoxOpen)
    onWorkerThreadUpdateMonitor(*this, panel);
}

void GWorkerThread::endQuietPhase()
{
  {
    std::lock_guard<std::mutex> g(routeLock);
    monitor = nullptr;
    quiet = false;
    heldEvents.clear();
  }
  quietOwner = nullptr;
  monitorReady.notify_all();
}

// Keys typed while the job ran unseen go to the window that has the focus
// now, in their order.
void GWorkerThread::replayQuietKeys()
{
  if (!ranUnseen)
    return;
  ranUnseen = false;
  std::vector<QMSG> keys;
  keys.swap(quietKeys);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus == NULLHANDLE || (courier != nullptr && focus == courier->getHWND()))
    return;
  // Keys that came in after the unseen loop ended are still queued, for the
  // courier (which had the focus then) or behind the held ones: they follow
  // the held keys, else they would be lost or act first.
  const HAB hab = GProgram::GetProgram().getHAB();
  QMSG qmsg;
  while (WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_CHAR, WM_CHAR, PM_REMOVE))
    keys.push_back(qmsg);
  for (const QMSG& key : keys)
    (void)LxPostInput(focus, key.msg, key.mp1, key.mp2);
}
