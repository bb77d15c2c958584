// GWindow: message dispatch, in the order a message passes through it.
//
// Index:
//   1. GenericWindowProc: the one window procedure
//   2. WinEntry::dispatchMessage: the border no exception crosses
//   3. handleWindowMessage: the message table
//   4. The cases with more than one step: activation, paint, timers, keys, mouse,
//      messages from threads
//   5. The default handlers

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "quor/GProgram.h"
#include "quor/GThread.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GMenuPopup.h"
#include "quor/gui/GTooltip.h"
#include "quor/gui/GWindow-private.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GMouseEvent.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GIsHereTracker.h"
#include "quor/util/GLog.h"

namespace {

// True exactly while a WM_CHAR is being handled; it lets the system's
// accelerator translation act only on keys the library passes on.
bool keyMessageActive = false;

// True while an error box of this thread is showing. Its modal loop
// dispatches messages, and a handler that throws again must not open a box
// over the box.
thread_local bool reportingException = false;

const int MaxPaintFailures = 3;

// Ends the paint also when a handler throws, so that the region is
// validated and the window is not sent the same WM_PAINT for ever.
class PaintScope
{
public:
  explicit PaintScope(HPS hps) : hps(hps) {}
  ~PaintScope()
  {
    if (hps != NULLHANDLE)
      (void)WinEndPaint(hps);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

private:
  HPS hps;
};

GString LocalText(const char* key, const char* fallback)
{
  try {
    GString text = GStringl::LoadText(key, 1, 0);
    return text == key ? GString(fallback) : text;
  } catch (...) {
    return fallback;
  }
}

// Logs the exception and shows it; false when the user chose Abort.
void ReportUnhandledException(const GString& explanation, const GWindowMessage& msg)
{
  const GString format = LocalText("%TxtUnhandledException", "Unhandled exception: %s\n\nWindow message: %s");
  const GString text(format, GVArgs(explanation).add(msg.toString()));
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, __PRETTY_FUNCTION__, text);
  if (reportingException)
    return;
  GIsHereTracker reporting(reportingException, true);
  int answer = 0;
  try {
    answer = GProgram::GetProgram().showMessageBox(text, GProgram::MB_TYPE_ERROR, "aI");
  } catch (...) {
    // Without a program object there is nobody to show the box; the log
    // and the standard error stream keep the report.
    std::fprintf(stderr, "%s\n", text.cstring());
    return;
  }
  if (answer == GProgram::MB_ANSWER_ABORT) {
    // The user's way out of a loop of errors: end at once, writing nothing
    // more, since the program's state is no longer trusted.
    std::fflush(nullptr);
    std::_Exit(3);
  }
}

}  // namespace

// --- 1. GenericWindowProc ------------------------------------------------------------

MRESULT GWindow::GenericWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  const bool testLevel = GLog::Filter(GLog::TEST);
  if (testLevel)
    (void)ClearLastSystemError();
  MRESULT result;
  WinEntry* entry = static_cast<WinEntry*>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (entry != nullptr && entry->window != nullptr && entry->window->isAlive()) {
    GWindowMessage m(msg, mp1, mp2);
    const bool lowest = GLog::GetFilterLevel() == GLog::LOGGING_OFF;
    if (lowest)
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, __PRETTY_FUNCTION__, GString(" --->: ") + m.toString());
    result = entry->dispatchMessage(m);
    if (lowest)
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, __PRETTY_FUNCTION__, GString(" <---: ") + m.toString());
  } else {
    // A library message that meets no live window still releases what it
    // carries: the waiting thread, an owned message, a command copy.
    if (msg >= GM_ABSTRACTCOMMAND && msg <= GM_USERMESSAGE_FROM_THREAD)
      gwindow::ReleaseUndelivered(msg, mp1, mp2);
    result = WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  if (testLevel)
    (void)ClearLastSystemError();
  return result;
}

// --- 2. WinEntry::dispatchMessage ----------------------------------------------------

MRESULT GWindow::WinEntry::dispatchMessage(GWindowMessage& msg)
{
  GString explanation;
  try {
    return window->handleWindowMessage(msg);
  } catch (const std::exception& e) {
    explanation = e.what();
  } catch (APIRET rc) {
    explanation = GSystem::GetApiRetString(rc) + GString(" (APIRET=%d)", GVArgs(static_cast<int>(rc)));
  } catch (...) {
    explanation = LocalText("%TxtUnhandledExceptionUnknownType", "Unknown exception type.");
  }
  try {
    ReportUnhandledException(explanation, msg);
  } catch (...) {
    // The report itself must never unwind into the window system.
  }
  return 0;
}

// --- 3. handleWindowMessage ----------------------------------------------------------

MRESULT GWindow::handleWindowMessage(GWindowMessage& msg)
{
  if (GLog::Filter(GLog::DEBUG))
    logTrace(__FILE__, __LINE__, __PRETTY_FUNCTION__, msg.toString());
  MRESULT result = 0;
  switch (msg.getID()) {
  case WM_SHOW:
    if (msg.getParam1LoUShort() != 0)
      (void)onShow();
    else
      (void)onHide();
    result = callDefaultMsgProc(msg);
    break;
  case WM_SIZE:
    paintFailures = 0;
    (void)onSize(msg.getParam2LoUShort(), msg.getParam2HiUShort());
    result = callDefaultMsgProc(msg);
    break;
  case WM_ACTIVATE:
    result = handleActivate(msg);
    break;
  case WM_SETFOCUS: {
    const bool gained = msg.getParam2LoUShort() != 0;
    if (gained)
      updateKeybarCommands(*this);
    onFocusChanged(gained);
    result = callDefaultMsgProc(msg);
    break;
  }
  case WM_COMMAND:
    result = onCommand(static_cast<int>(msg.getParam1ULong())) ? 0 : callDefaultMsgProc(msg);
    break;
  case WM_PAINT:
    result = handlePaint(msg);
    break;
  case WM_TIMER:
    result = handleTimer(msg);
    break;
  case WM_CLOSE:
    // The default would end the program: a window closes only when its
    // own handler says so.
    (void)onClose();
    result = 0;
    break;
  case WM_PRESPARAMCHANGED:
    if (hwnd != NULLHANDLE)
      (void)onPresParamChanged(static_cast<int>(msg.getParam1()));
    result = callDefaultMsgProc(msg);
    break;
  case WM_CONTROL:
    if (!onControl(msg.getParam1LoUShort(), msg.getParam1HiUShort(), msg.getParam2()))
      (void)callDefaultMsgProc(msg);
    result = 0;
    break;
  case WM_INITMENU:
    GTooltip::Hide();
    result = onInitMenu() ? 0 : callDefaultMsgProc(msg);
    break;
  case WM_MENUSELECT:
    if (onMenuSelect(msg.getParam1LoShort()))
      result = msg.getParam1HiUShort() != 0 ? 1 : 0;
    else
      result = callDefaultMsgProc(msg);
    break;
  case WM_DRAWITEM:
  case WM_MEASUREITEM:
    // Only the library's menus carry FID_MENU; their owner-drawn items
    // measure and paint themselves.
    if (msg.getParam1LoUShort() == FID_MENU)
      result = GMenuPopup::HandleOwnerItem(msg.getID(), static_cast<OWNERITEM*>(PVOIDFROMMP(msg.getParam2())));
    else
      result = callDefaultMsgProc(msg);
    break;
  case WM_TRANSLATEACCEL:
    result = keyMessageActive ? callDefaultMsgProc(msg) : 0;
    break;
  case WM_MOUSEMOVE:
  case WM_BUTTON1DOWN:
  case WM_BUTTON1UP:
  case WM_BUTTON1DBLCLK:
  case WM_BUTTON2DOWN:
  case WM_BUTTON2UP:
  case WM_BUTTON2DBLCLK:
  case WM_BUTTON1CLICK:
  case WM_BUTTON2CLICK:
    result = handleMouse(msg);
    break;
  case WM_CHAR:
    result = handleChar(msg);
    break;
  case WM_BEGINDRAG:
    result = onBeginDrag(GPoint(msg.getParam1LoShort(), msg.getParam1HiShort()), msg.getParam2() != 0)
                 ? 0
                 : callDefaultMsgProc(msg);
    break;
  case DM_DRAGOVER:
  case DM_DRAGLEAVE:
  case DM_DROP:
    result = handleDrag(msg);
    break;
  case GM_ABSTRACTCOMMAND: {
    GAbstractCommand* cmd = static_cast<GAbstractCommand*>(PVOIDFROMMP(msg.getParam1()));
    std::unique_ptr<GAbstractCommand> copy;
    if (cmd != nullptr && msg.getParam2() == CommandCopyOwned) {
      (void)gwindow::TakePayload(cmd);
      copy.reset(cmd);
    }
    (void)executeAbstractCommand(cmd);
    result = 0;
    break;
  }
  case GM_USERMESSAGE: {
    GUserMessage* um = static_cast<GUserMessage*>(PVOIDFROMMP(msg.getParam1()));
    std::unique_ptr<GUserMessage> owned;
    if (um != nullptr && msg.getParam2() != 0) {
      (void)gwindow::TakePayload(um);
      owned.reset(um);
    }
    result = um != nullptr && onUserMessage(*um) ? 1 : 0;
    break;
  }
  case GM_USERMESSAGE_FROM_THREAD:
    result = handleUserMessageFromThread(msg);
    break;
  case GM_ASYNC_PAINT:
    invalidateAll(msg.getParam1() != 0);
    result = 0;
    break;
  case GM_REQUEST_FOCUS:
    grabFocus(false);
    result = 0;
    break;
  default:
    // WM_CREATE, WM_DESTROY, WM_MENUEND and everything the library does not
    // know.
    return callDefaultMsgProc(msg);
  }
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
  return result;
}

// --- 4. The cases with more than one step --------------------------------------------

MRESULT GWindow::handleActivate(GWindowMessage& msg)
{
  (void)callDefaultMsgProc(msg);
  const bool isActive = msg.getParam1LoUShort() != 0;
  if (isActive) {
    // A modal dialog keeps the activation when the user clicks its owner.
    GWindow* modal = getFirstVisibleOwnedWindow();
    if (modal != nullptr) {
      (void)WinSetActiveWindow(HWND_DESKTOP, modal->getHWND());
      return 0;
    }
  }
  getTopLevelWindow().active = isActive;
  if (isActive)
    (void)onActivate();
  else
    (void)onDeactivate();
  return 0;
}

MRESULT GWindow::handlePaint(GWindowMessage& msg)
{
  if (hasOption(OPT_DEFAULT_PAINT))
    return callDefaultMsgProc(msg);
  RECTL r = {0, 0, 0, 0};
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
  PaintScope scope(hps);
  if (hps == NULLHANDLE || paintFailures >= MaxPaintFailures)
    return 0;
  const int height = r.yTop - r.yBottom;
  const GRectangle rect(r.xLeft, nativeY ? r.yBottom : convertY(r.yBottom) - height + 1, r.xRight - r.xLeft, height);
  GGraphics g(hps, *this);
  try {
    (void)onPaintBorder(g);
    (void)onPaintBackground(g, rect);
    if (hasOption(OPT_PAINT_TEXT))
      (void)onPaintText(g, rect);
    (void)onPaint(g, rect);
    paintFailures = 0;
  } catch (...) {
    if (++paintFailures == MaxPaintFailures)
      GTRACE_(GLog::PROD,
              GString("Painting of window \"%s\" stopped until its next size change: its paint handlers threw "
                      "%d times in a row.",
                      GVArgs(getFullName()).add(MaxPaintFailures)));
    throw;
  }
  return 0;
}

MRESULT GWindow::handleTimer(GWindowMessage& msg)
{
  bool handled = false;
  const ULONG id = msg.getParam1ULong();
  if (id != TID_CURSOR && timers != nullptr) {
    TimerData* t = timers->get(GString("%d", GVArgs(static_cast<int>(id))));
    if (t != nullptr) {
      if (t->name == "_PostLayout") {
        GSynchronizer lock(this);
        stopTimer(t->name);
        layoutPending = false;
        layout();
        handled = true;
      } else {
        handled = onTimer(t->name, t->userData);
      }
    }
  }
  return handled ? 0 : callDefaultMsgProc(msg);
}

bool GWindow::IsKeyMessageActive()
{
  return keyMessageActive;
}

GWindow::NestedKeyLoop::NestedKeyLoop() : saved(keyMessageActive)
{
  keyMessageActive = false;
}

GWindow::NestedKeyLoop::~NestedKeyLoop()
{
  keyMessageActive = saved;
}

MRESULT GWindow::handleChar(GWindowMessage& msg)
{
  if (keyMessageActive)
    return callDefaultMsgProc(msg);
  GIsHereTracker tracker(keyMessageActive, true);
  GKeyMessage key(msg);
  if (key.isCharacter())
    GTooltip::Hide();
  if (onKey(key))
    return 0;
  const HWND framePart = getTopLevelWindow().getAcceleratorFramePart();
  if (framePart == NULLHANDLE)
    return 0;
  QMSG q;
  q.hwnd = framePart;
  q.msg = msg.getID();
  q.mp1 = msg.getParam1();
  q.mp2 = msg.getParam2();
  q.time = WinQueryMsgTime(GetHAB());
  (void)WinQueryMsgPos(GetHAB(), &q.ptl);
  q.reserved = 0;
  if (WinSendMsg(framePart, WM_TRANSLATEACCEL, MPFROMP(&q), 0) == 0)
    return callDefaultMsgProc(msg);
  (void)WinSendMsg(q.hwnd, q.msg, q.mp1, q.mp2);
  return 0;
}

MRESULT GWindow::handleMouse(GWindowMessage& msg)
{
  const int x = msg.getParam1LoShort();
  const int y = convertY(msg.getParam1HiShort());
  const GWindowMessage::InputFlags flags(msg.getParam2HiUShort());
  bool handled = false;
  switch (msg.getID()) {
  case WM_MOUSEMOVE:
    // Only the window's own handler decides whether the system sets the
    // default pointer shape.
    handled = onMouseMove(x, y, flags);
    (void)fireMouseMoved(GMouseEvent(x, y, flags, GMouseEvent::MOVE));
    return handled ? 1 : callDefaultMsgProc(msg);
  case WM_BUTTON1DOWN:
    handled = onButton1Down(x, y, flags);
    handled = fireMouseButtonDown(GMouseEvent(x, y, flags, GMouseEvent::BUTTON1)) || handled;
    break;
  case WM_BUTTON1UP:
    handled = onButton1Up(x, y, flags);
    handled = fireMouseReleased(GMouseEvent(x, y, flags, GMouseEvent::BUTTON1)) || handled;
    break;
  case WM_BUTTON1DBLCLK:
    handled = onButton1DblClk(x, y, flags);
    handled = fireMouseDoubleClicked(GMouseEvent(x, y, flags, GMouseEvent::BUTTON1)) || handled;
    break;
  case WM_BUTTON1CLICK:
    handled = onButton1Click(x, y, flags);
    handled = fireMouseClicked(GMouseEvent(x, y, flags, GMouseEvent::BUTTON1)) || handled;
    break;
  case WM_BUTTON2DOWN:
    handled = onButton2Down(x, y, flags);
    handled = fireMouseButtonDown(GMouseEvent(x, y, flags, GMouseEvent::BUTTON2)) || handled;
    break;
  case WM_BUTTON2UP:
    handled = onButton2Up(x, y, flags);
    handled = fireMouseReleased(GMouseEvent(x, y, flags, GMouseEvent::BUTTON2)) || handled;
    break;
  case WM_BUTTON2DBLCLK:
    handled = onButton2DblClk(x, y, flags);
    handled = fireMouseDoubleClicked(GMouseEvent(x, y, flags, GMouseEvent::BUTTON2)) || handled;
    break;
  case WM_BUTTON2CLICK:
    handled = onButton2Click(x, y, flags);
    handled = fireMouseClicked(GMouseEvent(x, y, flags, GMouseEvent::BUTTON2)) || handled;
    break;
  default:
    break;
  }
  return handled ? 0 : callDefaultMsgProc(msg);
}

namespace {

// The hold on a drag's information and its presentation space for one
// message, given back also when a handler throws. A drop hands its hold on
// the information to the handler.
class DragScope
{
public:
  DragScope(HWND hwnd, PDRAGINFO info) : info(DrgAccessDraginfo(info) ? info : nullptr)
  {
    if (this->info != nullptr)
      hps = DrgGetPS(hwnd);
  }
  ~DragScope()
  {
    if (hps != NULLHANDLE)
      (void)DrgReleasePS(hps);
    if (info != nullptr && !keepInfo)
      (void)DrgFreeDraginfo(info);
  }
  DragScope(const DragScope&) = delete;
  DragScope& operator=(const DragScope&) = delete;

  PDRAGINFO info;
  HPS hps = NULLHANDLE;
  bool keepInfo = false;
};

}  // namespace

MRESULT GWindow::handleDrag(GWindowMessage& msg)
{
  bool handled = false;
  MRESULT result = 0;
  {
    DragScope scope(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(msg.getParam1())));
    if (scope.info != nullptr && scope.hps != NULLHANDLE) {
      GGraphics g(scope.hps, *this);
      const GPoint pos = getWindowPosOnScreen();
      switch (msg.getID()) {
      case DM_DRAGOVER: {
        DRAGOVERANSWER answer;
        handled = onDragOver(*scope.info, g, msg.getParam2LoShort() - pos.x, msg.getParam2HiShort() - pos.y, answer);
        if (handled)
          result = MRFROM2SHORT(answer.reply, answer.operation);
        break;
      }
      case DM_DRAGLEAVE:
        handled = onDragLeave(*scope.info, g);
        break;
      default:
        // From here on the information is the drop handler's to free; a
        // window that takes no drop gives the hold back.
        scope.keepInfo = true;
        handled = onDrop(*scope.info, g, scope.info->xDrop - pos.x, scope.info->yDrop - pos.y);
        scope.keepInfo = handled;
        break;
      }
    }
  }
  return handled ? result : callDefaultMsgProc(msg);
}

MRESULT GWindow::handleUserMessageFromThread(GWindowMessage& msg)
{
  GUserMessage* um = static_cast<GUserMessage*>(PVOIDFROMMP(msg.getParam1()));
  GThread::UMParams* params = static_cast<GThread::UMParams*>(PVOIDFROMMP(msg.getParam2()));
  if (params != nullptr)
    (void)gwindow::TakePayload(params);
  bool handled = false;
  try {
    handled = um != nullptr && onUserMessage(*um);
  } catch (...) {
    // The worker goes on before the error box appears.
    if (params != nullptr && params->autoFinish)
      params->sender.guiUserMessageHandlerHasFinished();
    throw;
  }
  // A handler that releases the sender itself does so only for a message it
  // recognised; one it did not know must not leave the sender waiting.
  if (params != nullptr && (params->autoFinish || !handled))
    params->sender.guiUserMessageHandlerHasFinished();
  return handled ? 1 : 0;
}

// --- 5. The default handlers ---------------------------------------------------------

void GWindow::onFocusChanged(bool gained)
{
  if (!gained) {
    onFocusKill();
    return;
  }
  onFocusSet();
  if (GDialogPanel* panel = getParentDialogPanel())
    panel->getDialogFrame().trackFocusChange(*this);
}

void GWindow::onFocusSet()
{
  if (caretOn)
    createCaret_();
}

void GWindow::onFocusKill()
{
  if (caretOn)
    destroyCaret_();
}

bool GWindow::onFontNameSizeChanged(const GString&)
{
  if (parent == nullptr || parent->getHWND() == HWND_DESKTOP || hasOption(OPT_INITIAL_FONT)) {
    const GDimension size = getWindowSize();
    if (size.width > 0 || size.height > 0)
      layout();
  } else {
    parent->layout();
  }
  return true;
}

bool GWindow::onPaintBackground(GGraphics& g, const GRectangle& rect)
{
  if (!hasOption(OPT_FILL_BACKGROUND))
    return false;
  g.fillRectangle(rect, getBackgroundColor());
  return true;
}

bool GWindow::onPresParamChanged(int paramID)
{
  switch (paramID) {
  case PP_FONTNAMESIZE:
    invalidateAll(false);
    return onFontNameSizeChanged(getFontNameSize());
  case PP_BACKGROUNDCOLOR:
    invalidateAll(false);
    return onBackgroundColorChanged(getBackgroundColor());
  case PP_FOREGROUNDCOLOR:
    invalidateAll(false);
    return onForegroundColorChanged(getForegroundColor());
  default:
    return false;
  }
}

bool GWindow::onSize(int, int)
{
  layout();
  return true;
}

bool GWindow::onUserMessage(GUserMessage& msg)
{
  GDialogMessage* dm = dynamic_cast<GDialogMessage*>(&msg);
  return dm != nullptr && onDialogMessage(*dm);
}
