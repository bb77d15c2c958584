// GDialogFrame: construction, execution, size and position, and the modal
// loop.
//
// Index:
//   1. Construction
//   2. Execution
//   3. Size and position

#include "quor/gui/GDialogFrame.h"

#include "os2/lxtest.h"
#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GFocusManager.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/GToolbar.h"
#include "quor/gui/GToolbarElement.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GDialogResource.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

namespace {

GString FrameNameOf(const GDialogResource& resource)
{
  const GString& id = resource.getIDString();
  return id.isEmpty() ? GString("UnnamedDialog") : id;
}

}  // namespace

// --- 1. Construction -----------------------------------------------------------------

GDialogFrame::GDialogFrame(GDialogMessageHandler* handler, const GDialogResource& resource)
    : GFrameWindow(FrameNameOf(resource), GString::Empty, nullptr, 0, OPT_NATIVE_Y, true), dialogPos(resource.getPos()),
      dialogSize(resource.getSize())
{
  setInsets(
      GInsets(GSystem::GetSystemMetrics(GSystem::SMID_CYDLGFRAME) + GSystem::GetSystemMetrics(GSystem::SMID_CYTITLEBAR),
              GSystem::GetSystemMetrics(GSystem::SMID_CXDLGFRAME), GSystem::GetSystemMetrics(GSystem::SMID_CYDLGFRAME),
              GSystem::GetSystemMetrics(GSystem::SMID_CXDLGFRAME)));
  setFocusManager(new GFocusManager(), true);
  try {
    new GDialogPanel(*this, resource.getIDString(), GString::Empty, handler, resource);
  } catch (...) {
    // The panel that failed has undone itself; no destructor of this frame
    // runs.
    setFocusManager(nullptr, false);
    setTopLevelPanel(nullptr);
    throw;
  }
}

GDialogFrame::~GDialogFrame()
{
  setFocusManager(nullptr, false);
  delete topLevelPanel;
  topLevelPanel = nullptr;
}

void GDialogFrame::setTopLevelPanel(GDialogPanel* panel)
{
  topLevelPanel = panel;
  setAutoLayoutClientWin(panel);
}

GDialogPanel& GDialogFrame::getTopLevelPanel() const
{
  if (topLevelPanel == nullptr)
    gthrow_(GIllegalStateException("No top-level panel"));
  return *topLevelPanel;
}

void GDialogFrame::setFocusManager(GFocusManager* manager, bool autoDelete)
{
  if (autoDeleteFocusManager && focusManager != nullptr && focusManager != manager)
    delete focusManager;
  focusManager = manager;
  autoDeleteFocusManager = autoDelete;
}

// --- 2. Execution --------------------------------------------------------------------

const GString& GDialogFrame::execute(GWindow* owner, GObject* initArg)
{
  execute(owner, true, initArg);
  return dismissArgument;
}

void GDialogFrame::execute(GWindow* owner, bool modal, GObject* initArg)
{
  GDialogPanel& panel = getTopLevelPanel();
  // A box without an owner has no owner to activate when it closes: the
  // window that had the focus gets it back, or the keys would go nowhere.
  // Taken first, before the panel moves the focus to its components.
  const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
  dismissArgument = GString::Empty;
  dlgDismissWasCalled = false;
  dismissRequested = false;
  dismissed = false;
  wasActive = false;
  executing = true;
  this->modal = modal;
  executionOwner = owner;
  setOwnerWindow(owner != nullptr ? &owner->getTopLevelWindow() : nullptr, false);

  setDialogSize(dialogSize.width, dialogSize.height);
  setDialogPosition(static_cast<int>(panel.getCharWidth() * dialogPos.x),
                    static_cast<int>(panel.getRowHeight() * dialogPos.y));

  bool prepared;
  try {
    prepared = panel.prepareForExecution(initArg, &dismissRequested);
  } catch (...) {
    executing = false;
    setOwnerWindow(nullptr, false);
    throw;
  }
  if (!prepared) {
    executing = false;
    setOwnerWindow(nullptr, false);
    gthrow_(GExecuteDialogException("Failed to execute the Dialog"));
  }
  (void)panel.sendDialogMessage(GDialogMessageHandler::GM_QUERYPROFILE);
  if (dismissRequested)
    return;

  holdKeys = stayInvisible;
  typedAhead.clear();
  if (stayInvisible) {
    // The unseen dialog takes the keys itself, which the loop then holds:
    // a component could be disabled meanwhile, and keys for it are lost.
    (void)WinSetFocus(HWND_DESKTOP, getFrameHandle());
  } else {
    setVisible(true);
    focusComponent();
  }
  const HWND frame = getHWND();
  (void)WinSetWindowUShort(frame, QWS_FLAGS, USHORT(WinQueryWindowUShort(frame, QWS_FLAGS) & ~USHORT(FF_DLGDISMISSED)));
  if (isVisible())
    setActive(false);

  if (!modal)
    return;
  try {
    runModalLoop();
  } catch (...) {
    executing = false;
    setOwnerWindow(nullptr, false);
    throw;
  }
  executing = false;
  GWindow* ownerTop = getOwnerWindow();
  setOwnerWindow(nullptr, false);
  if (wasActive && ownerTop != nullptr)
    ownerTop->setActive(true);
  restoreFocus(focusBefore);
  replayTypedAhead(ownerTop);
}

void GDialogFrame::restoreFocus(HWND before)
{
  const HWND frame = getFrameHandle();
  auto inFrame = [frame](HWND h) { return h == frame || WinIsChild(h, frame); };
  if (before == NULLHANDLE || before == HWND_DESKTOP || inFrame(before) || !WinIsWindow(GetHAB(), before) ||
      !WinIsWindowVisible(before) || !WinIsWindowEnabled(before))
    return;
  // Only a focus the dialog left behind is moved; one the user gave some
  // other window meanwhile stays.
  const HWND now = WinQueryFocus(HWND_DESKTOP);
  HWND topBefore = before, topNow = now;
  while (WinQueryWindow(topBefore, QW_PARENT) != HWND_DESKTOP && WinQueryWindow(topBefore, QW_PARENT) != NULLHANDLE)
    topBefore = WinQueryWindow(topBefore, QW_PARENT);
  while (topNow != NULLHANDLE && WinQueryWindow(topNow, QW_PARENT) != HWND_DESKTOP &&
         WinQueryWindow(topNow, QW_PARENT) != NULLHANDLE)
    topNow = WinQueryWindow(topNow, QW_PARENT);
  if (now == NULLHANDLE || now == HWND_DESKTOP || inFrame(now) || topNow == topBefore)
    (void)WinSetFocus(HWND_DESKTOP, before);
}

void GDialogFrame::runModalLoop()
{
  GWindow* o = getOwnerWindow();
  // A dialog over an owner that an outer dialog disabled leaves it disabled:
  // only the outer loop gives it back.
  const bool ownerWasEnabled = o != nullptr && o->isEnabled();
  if (o != nullptr) {
    o->addOwnedWindow(*this);
    o->setEnabled(false, true);
    if (dynamic_cast<GDialogFrame*>(o) != nullptr)
      o->postMessage(GM_ASYNC_PAINT, MPFROMLONG(1));
  }
  struct OwnerRestore {
    GWindow* owner;
    bool enable;
    GDialogFrame& frame;
    ~OwnerRestore()
    {
      if (owner != nullptr) {
        if (enable)
          owner->setEnabled(true, false);
        owner->removeModalDialog(frame);
      }
    }
  } restore{o, ownerWasEnabled, *this};
  // A dialog opened by a key's handler takes the keys typed into it.
  const NestedKeyLoop ownKeys;
  const HAB hab = GetHAB();
  QMSG qmsg;
  while (!dismissRequested) {
    if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
      // The dialog ends as cancelled, with its settings written, and every
      // loop around this one, the program's included, ends on the quit too.
      dismiss(GString::Empty);
      (void)WinPostMsg(NULLHANDLE, WM_QUIT, 0, 0);
      break;
    }
    if (holdsKey(qmsg)) {
      typedAhead.push_back(qmsg);
      continue;
    }
    (void)WinDispatchMsg(hab, &qmsg);
  }
  // Keys still queued would reach a closed dialog, or pass keys typed
  // before them.
  if (holdKeys)
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_CHAR, WM_CHAR, PM_REMOVE))
      typedAhead.push_back(qmsg);
}

// Keys queued for the owner before the dialog began wait too: the owner is
// in the middle of the command that runs the dialog.
bool GDialogFrame::holdsKey(const QMSG& qmsg) const
{
  return holdKeys && qmsg.msg == WM_CHAR && !isVisible();
}

// The keys go to the window that has the focus once the owner is active
// again, in the order they were typed, as if the dialog had never run.
void GDialogFrame::replayTypedAhead(GWindow* ownerTop)
{
  std::vector<QMSG> keys;
  keys.swap(typedAhead);
  holdKeys = false;
  if (keys.empty())
    return;
  const HWND frame = getFrameHandle();
  auto inFrame = [frame](HWND h) { return h == frame || WinIsChild(h, frame); };
  // The unseen dialog held the focus without being the active window.
  if (inFrame(WinQueryFocus(HWND_DESKTOP)) && ownerTop != nullptr)
    ownerTop->setActive(true);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus == NULLHANDLE || inFrame(focus))
    return;
  // As input, so that what a key's handler posts comes before the next key.
  for (const QMSG& key : keys)
    (void)LxPostInput(focus, key.msg, key.mp1, key.mp2);
}

// --- 3. Size and position ------------------------------------------------------------

void GDialogFrame::setDialogSize(double width, double height)
{
  dialogSize.set(width, height);
  if (topLevelPanel == nullptr)
    return;
  const int w =
      static_cast<int>(topLevelPanel->getCharWidth() * width) + 2 * GSystem::GetSystemMetrics(GSystem::SMID_CXDLGFRAME);
  int h = static_cast<int>(topLevelPanel->getRowHeight() * height) +
          GSystem::GetSystemMetrics(GSystem::SMID_CYTITLEBAR) + 2 * GSystem::GetSystemMetrics(GSystem::SMID_CYDLGFRAME);
  // The bars take their height from the frame, not from the panel.
  if (isToolbarVisible())
    h += getToolbar()->getPreferredHeight();
  if (isKeybarVisible())
    h += getKeybarHeight();
  if (isStatusbarVisible())
    h += getStatusbar()->getPreferredHeight();
  setWindowSize(w, h);
}

void GDialogFrame::setDialogPosition(int x, int y)
{
  GPoint origin(0, 0);
  GDimension area = GSystem::GetScreenSize();
  if (executionOwner != nullptr) {
    origin = executionOwner->getWindowPosOnScreen();
    area = executionOwner->getWindowSize();
  }
  if (x == 0 && y == 0) {
    const GDimension size = getWindowSize();
    x = origin.x + area.width / 2 - size.width / 2;
    y = origin.y + area.height / 2 - size.height / 2;
  } else {
    x += origin.x;
    y += origin.y;
  }
  setWindowPosOnScreen(x, y, true);
  layout();
}

void GDialogFrame::setVisible(bool flag)
{
  GFrameWindow::setVisible(flag);
  if (flag)
    updateWindow();
  // A dialog that ran unseen gives the focus to its component when it shows.
  if (flag && executing && holdKeys && topLevelPanel != nullptr && !topLevelPanel->containsFocusedWindow())
    focusComponent();
}

void GDialogFrame::focusComponent()
{
  if (notifiedFocusWindow != nullptr) {
    notifiedFocusWindow->grabFocus(false);
  } else if (!getTopLevelPanel().activateNextEditableComponent(true)) {
    (void)getTopLevelPanel().activateNextEditableComponent(false);
  }
}
