// GWindow: input and what it leads to.
//
// Index:
//   1. Mouse listeners and capture
//   2. Named timers
//   3. The caret
//   4. Keys and accelerator tables
//   5. Commands: posting, routing, menu item IDs

#include <memory>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GCommandMap.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GWindow-private.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GMouseListener.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GResourceTable.h"

namespace {

// A localised text where a program object exists, else the text itself.
GString LocalFormat(const char* key, const GVArgs& args)
{
  try {
    // The key is both the lookup key and the fallback format, so it must carry the placeholders
    // that the arguments fill.
    return GStringl(key, args);
  } catch (GIllegalStateException&) {
    return GString(key, args);
  }
}

}  // namespace

// --- 1. Mouse listeners and capture --------------------------------------------------

void GWindow::addMouseListener(GMouseListener* listener, bool autoDelete)
{
  if (listener == nullptr)
    return;
  if (mouseListeners == nullptr)
    mouseListeners = new GArray<GMouseListener>(3, -3);
  // Adding a listener twice has no effect, so it hears each event once. The autoDelete of the
  // second call is not applied.
  if (mouseListeners->indexOf(listener) >= 0)
    return;
  mouseListeners->add(listener, autoDelete);
}

namespace {

// Every listener hears the event, also after one of them has handled it.
template <class Call>
bool FireAll(GArray<GMouseListener>* listeners, Call call)
{
  if (listeners == nullptr)
    return false;
  bool handled = false;
  // The call stands to the left of || on purpose. The other way round, it would be skipped for the
  // remaining listeners once one had handled the event.
  for (int i = 0; i < listeners->getCount(); i++)
    handled = call(listeners->get(i)) || handled;
  return handled;
}

}  // namespace

bool GWindow::fireMouseMoved(const GMouseEvent& ev)
{
  return FireAll(mouseListeners, [&](GMouseListener& l) { return l.mouseMoved(ev); });
}

bool GWindow::fireMouseClicked(const GMouseEvent& ev)
{
  return FireAll(mouseListeners, [&](GMouseListener& l) { return l.mouseClicked(ev); });
}

bool GWindow::fireMouseDoubleClicked(const GMouseEvent& ev)
{
  return FireAll(mouseListeners, [&](GMouseListener& l) { return l.mouseDoubleClicked(ev); });
}

bool GWindow::fireMouseButtonDown(const GMouseEvent& ev)
{
  return FireAll(mouseListeners, [&](GMouseListener& l) { return l.mousePressed(ev); });
}

bool GWindow::fireMouseReleased(const GMouseEvent& ev)
{
  return FireAll(mouseListeners, [&](GMouseListener& l) { return l.mouseReleased(ev); });
}

// Takes or releases the mouse. A release answers true if this window believed it held the capture,
// even when another window has taken it since; a request answers whether the capture is now held.
bool GWindow::captureMouse(bool capture)
{
  if (!capture) {
    if (!mouseCaptured)
      return false;
    // Another window may have taken the capture since; it keeps it.
    if (hwnd != NULLHANDLE && WinQueryCapture(HWND_DESKTOP) == hwnd)
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    mouseCaptured = false;
    return true;
  }
  // The flag alone may be out of date, as the system does not clear it when another window takes
  // the capture, so the system is asked too.
  if (mouseCaptured && WinQueryCapture(HWND_DESKTOP) == hwnd)
    return true;
  mouseCaptured = WinSetCapture(HWND_DESKTOP, hwnd) != FALSE;
  return mouseCaptured;
}

// --- 2. Named timers -----------------------------------------------------------------

void GWindow::startTimer(const GString& timerName, int millis, GObject* data, bool autoDelete)
{
  if (timers == nullptr)
    timers = new GKeyBag<TimerData>(3, -3, false);
  // Names must be unique because timers are looked up by them. Data handed over with autoDelete
  // already belongs to this method, so it is deleted before the throw; otherwise it would leak.
  if (getTimerData(timerName, false) != nullptr) {
    if (autoDelete)
      delete data;
    gthrow_(GIllegalArgumentException(LocalFormat("TimerID already in use: '%s'", GVArgs(timerName)).cstring()));
  }
  int id = 0;
  // Takes the lowest free number from 1 up, so stopped timers free their IDs: with 1 and 3 in use,
  // the next is 2. The 0 set above stays when all are taken.
  for (int candidate = 1; candidate <= MaxTimers; candidate++) {
    if (!timers->containsKey(GInteger::ToString(candidate))) {
      id = candidate;
      break;
    }
  }
  if (id == 0) {
    if (autoDelete)
      delete data;
    gthrow_(GIllegalStateException(LocalFormat("Too many active timers. Max is %d.", GVArgs(MaxTimers)).cstring()));
  }
  (void)timers->put(GInteger::ToString(id), new TimerData(timerName, id, millis, data, autoDelete), true);
  (void)WinStartTimer(GetHAB(), hwnd, static_cast<ULONG>(id), static_cast<ULONG>(millis > 0 ? millis : 0));
}

void GWindow::stopTimer(const GString& timerName)
{
  TimerData* t = getTimerData(timerName, true);
  // Copied out first, because the entry that t points to must not be used after its removal from
  // the bag.
  const int id = t->timerID;
  (void)timers->remove(GInteger::ToString(id));
  (void)WinStopTimer(GetHAB(), hwnd, static_cast<ULONG>(id));
}

bool GWindow::isTimerStarted(const GString& timerName) const
{
  return getTimerData(timerName, false) != nullptr;
}

GWindow::TimerData* GWindow::getTimerData(const GString& timerName, bool throwIfMissing) const
{
  if (timers != nullptr) {
    // The bag is keyed by the numeric ID as text, so a search by name has to go through the
    // entries. The pointer it answers refers to the bag's own entry and is good until that timer
    // is stopped.
    for (int i = timers->getCount() - 1; i >= 0; i--) {
      TimerData& t = timers->getIndexedItem(i);
      if (t.name == timerName)
        return &t;
    }
  }
  if (throwIfMissing)
    gthrow_(GIllegalArgumentException(LocalFormat("Unknown timerID: '%s'", GVArgs(timerName)).cstring()));
  return nullptr;
}

// --- 3. The caret --------------------------------------------------------------------

int GWindow::caretSystemY() const
{
  // The system places a cursor by its bottom row, while caretY is the top row in a window without
  // native coordinates. If convertY gives 90 and the caret is 16 high, the result is 75, and the
  // rows 75 to 90 make up the 16.
  return nativeY ? caretY : convertY(caretY) - caretHeight + 1;
}

void GWindow::setCaretPos(int x, int y)
{
  // Stored even while the caret is off, so createCaret_ puts it at the right place later.
  caretX = x;
  caretY = y;
  if (caretOn && hwnd != NULLHANDLE)
    setCaretPos_();
}

void GWindow::setCaretSize(int width, int height)
{
  caretWidth = width;
  caretHeight = height;
  // A move leaves the size alone, so a new size needs a new system cursor, made by switching off
  // and on.
  if (caretOn) {
    setCaretOn(false);
    setCaretOn(true);
  }
}

void GWindow::setCaretOn(bool flag)
{
  if (flag == caretOn)
    return;
  if (flag) {
    // Set before the call, since createCaret_ does nothing while the flag is off. Switching off
    // clears it after destroyCaret_ for the same reason.
    caretOn = true;
    createCaret_();
  } else {
    destroyCaret_();
    caretOn = false;
  }
}

void GWindow::showCaret(bool flag)
{
  if (!caretOn || hwnd == NULLHANDLE)
    return;
  (void)WinShowCursor(hwnd, flag);
  // The blink timer would show the cursor only at its next tick.
  if (flag)
    (void)sendMessage(WM_TIMER, MPFROMSHORT(TID_CURSOR), 0);
}

void GWindow::createCaret_()
{
  if (hwnd == NULLHANDLE || !caretOn)
    return;
  (void)WinCreateCursor(hwnd, caretX, caretSystemY(), caretWidth, caretHeight, CURSOR_FLASH, nullptr);
  (void)WinShowCursor(hwnd, TRUE);
}

void GWindow::destroyCaret_()
{
  if (hwnd == NULLHANDLE || !caretOn)
    return;
  (void)WinDestroyCursor(hwnd);
}

void GWindow::setCaretPos_()
{
  (void)WinCreateCursor(hwnd, caretX, caretSystemY(), 0, 0, CURSOR_SETPOS, nullptr);
}

// --- 4. Keys and accelerator tables --------------------------------------------------

bool GWindow::onKey(const GKeyMessage& key)
{
  // The window's own handlers come first. What they leave goes to the accelerators and then to the
  // parent's onKey, so a key climbs the tree until a window takes it.
  if (key.isKeyDown() && onKeyDown(key))
    return true;
  if (key.isKeyUp() && onKeyUp(key))
    return true;
  return callDefaultKeyHandler(key, false, true);
}

bool GWindow::callDefaultKeyHandler(const GKeyMessage& key, bool callSystem, bool useAccelerators)
{
  if (callSystem) {
    (void)callDefaultMsgProc(key.getOriginalMsg());
    return true;
  }
  if (useAccelerators && accelTable != nullptr && !key.getKeyName().isEmpty()) {
    GAccelItem* item = accelTable->getAccelItemByKeyName(key.getKeyName());
    if (item != nullptr) {
      postCommand(item);
      return true;
    }
  }
  // Such a window has tried its own accelerators by now, but its unhandled keys do not reach the
  // parent.
  if (hasOption(OPT_KEEP_KEYS))
    return false;
  if (parent != nullptr)
    return parent->onKey(key);
  return false;
}

void GWindow::setAccelTable(const GString& resourceID)
{
  GResourceTable* table = getResourceTable();
  // Without a resource table a null accelerator table is passed on.
  setAccelTable(table != nullptr ? table->getAccelResource(resourceID) : nullptr);
}

GAccelItem* GWindow::getAccelItemByKeyName(const GString& keyName) const
{
  // Starts at this window and climbs, so an entry close to it hides one for the same key further
  // up.
  for (const GWindow* w = this; w != nullptr; w = w->parent) {
    if (w->accelTable != nullptr) {
      GAccelItem* item = w->accelTable->getAccelItemByKeyName(keyName);
      if (item != nullptr)
        return item;
    }
  }
  return nullptr;
}

GAccelItem* GWindow::getAccelItemByCommandID(const GString& commandID) const
{
  for (const GWindow* w = this; w != nullptr; w = w->parent) {
    if (w->accelTable != nullptr) {
      GAccelItem* item = w->accelTable->getAccelItemByCommandID(commandID);
      if (item != nullptr)
        return item;
    }
  }
  return nullptr;
}

// --- 5. Commands ---------------------------------------------------------------------

bool GWindow::executeAbstractCommand(GAbstractCommand* cmd)
{
  // Accepting null lets onCommand pass on the result of a menu lookup without testing it first.
  if (cmd == nullptr)
    return false;
  if (executeCommandFromMap(cmd))
    return true;
  if (parent != nullptr)
    return parent->executeAbstractCommand(cmd);
  return false;
}

void GWindow::postCommand(const GAbstractCommand* cmd)
{
  if (cmd == nullptr)
    return;
  // The message is handled later, when the caller's command may be gone, so it carries its own
  // copy of the ID string and user data.
  auto* copy = new GAbstractCommand(cmd->getIDString(), cmd->getUserData());
  // Registered before posting, because the message may be received on its way before WinPostMsg
  // has returned. If posting fails, the copy is deleted here once TakePayload has handed it back.
  gwindow::RegisterPayload(copy);
  if (!WinPostMsg(hwnd, GM_ABSTRACTCOMMAND, MPFROMP(copy), CommandCopyOwned) && gwindow::TakePayload(copy))
    delete copy;
}

bool GWindow::onCommand(int id)
{
  // The popup menu is asked before the menu map. A command that is found but that nobody executes
  // does not end the search; it goes on to the next source and then to the parent's own menus.
  if (popupMenu != nullptr && executeAbstractCommand(popupMenu->getCommand(id)))
    return true;
  if (menuCommandMap != nullptr && executeAbstractCommand(menuCommandMap->getCommand(id)))
    return true;
  if (parent != nullptr)
    return parent->onCommand(id);
  return false;
}
