// GWindow: the part every window plays in a dialog - preparation and
// dismissal, dialog messages, value reports, hot keys and the lookup of
// components.
//
// Index:
//   1. Values and the handler
//   2. Preparation and dismissal
//   3. Dialog messages
//   4. Hot keys
//   5. Components

#include <cctype>
#include <typeinfo>

#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// --- 1. Values and the handler -------------------------------------------------------

void GWindow::fireValueChangeListeners()
{
  sendCtrlChanged();
}

GDialogMessageHandler* GWindow::setDialogMessageHandler(GDialogMessageHandler* handler)
{
  GDialogMessageHandler* previous = dialogMessageHandler;
  dialogMessageHandler = handler;
  return previous;
}

// --- 2. Preparation and dismissal ----------------------------------------------------

bool GWindow::prepareForExecution(GObject* initArg, bool* dismissRequested)
{
  // While this flag is set, deliverDialogMessage drops what is sent to this window, so a panel
  // hears nothing from its components until all of them are prepared.
  executingPreparation = true;
  const int count = getComponentCount();
  for (int i = 0; i < count; i++) {
    // Components are prepared before their parent. One that returns false stops the loop, and the
    // false travels up through each ancestor, none of which becomes initialized.
    if (!getComponentByIndex(i).prepareForExecution(initArg, dismissRequested)) {
      executingPreparation = false;
      return false;
    }
  }
  executingPreparation = false;
  // Must be set before GM_INITDIALOG is sent, since onDialogMessage ignores everything while it is
  // false.
  initialized = true;
  if (dynamic_cast<GDialogPanel*>(this) == nullptr)
    return true;
  executed = true;
  try {
    (void)sendDialogMessage(GDialogMessageHandler::GM_INITDIALOG, initArg, nullptr);
  } catch (...) {
    executed = false;
    throw;
  }
  executed = false;
  // A nested panel returns false here, which ends the preparation of its ancestors before their
  // own GM_INITDIALOG. The outermost panel returns true even though it is to be dismissed. Either
  // way the first GM_CTRLCHANGED messages are skipped.
  if (dismissRequested != nullptr && *dismissRequested)
    return getParentDialogPanel() == nullptr;
  if (!noInitCtrlChanged) {
    // Only direct components report here. The count is read again on each pass, because a handler
    // may add or remove components.
    for (int i = 0; i < getComponentCount(); i++) {
      GWindow& c = getComponentByIndex(i);
      if (!c.isStatic())
        c.sendCtrlChanged();
    }
  }
  return true;
}

void GWindow::dismiss(const GString& argument)
{
  GWindow& top = getTopLevelWindow();
  // The first call takes this branch and hands over to the top-level window; once that one is
  // marked, calls go on to the part below, which does the work and descends through the
  // components.
  if (!top.dismissing) {
    // The top-level window dismisses the whole tree from the top, which
    // comes back to this window in its turn.
    dismissing = true;
    try {
      top.dismiss(argument);
    } catch (...) {
      // A flag left set on the top-level window would make a later dismiss treat only the subtree
      // it was called on.
      dismissing = false;
      throw;
    }
    dismissing = false;
    return;
  }
  if (dynamic_cast<GDialogPanel*>(this) != nullptr)
    (void)sendDialogMessage(GDialogMessageHandler::GM_DISMISSDIALOG, argument, nullptr);
  for (int i = 0; i < getComponentCount(); i++) {
    try {
      getComponentByIndex(i).dismiss(argument);
    } catch (GNoSuchComponentException&) {
      // A handler removed a component meanwhile; the others are dismissed.
    }
  }
  // Cleared last: onDialogMessage needs it to be true for GM_DISMISSDIALOG to reach the handler.
  initialized = false;
}

// --- 3. Dialog messages --------------------------------------------------------------

bool GWindow::sendDialogMessage(GDialogMessage& msg)
{
  return deliverDialogMessage(msg, GLog::Filter(GLog::DEBUG) ? msg.toString() : GString::Empty);
}

// The trace text comes separately from the message, so that a caller can log a masked form while
// the handler receives the real value. False means dropped or not handled.
bool GWindow::deliverDialogMessage(GDialogMessage& msg, const GString& traceText)
{
  GTRACE_(GLog::DEBUG, GString("msg=<%s>", GVArgs(traceText)));
  if (executingPreparation)
    return false;
  if (!isExecuting())
    return false;
  return sendUserMessage(msg);
}

bool GWindow::sendDialogMessage(GDialogMessageHandler::MessageID id, const GString& param1, const GString& param2)
{
  // The cast to a reference throws std::bad_cast when this window is not a dialog panel, so these
  // overloads may be called on panels only.
  GDialogMessage msg(dynamic_cast<GDialogPanel&>(*this), id, param1, param2);
  return sendDialogMessage(msg);
}

bool GWindow::sendDialogMessage(GDialogMessageHandler::MessageID id, const GString& param1, GObject* param2)
{
  GDialogMessage msg(dynamic_cast<GDialogPanel&>(*this), id, param1, param2);
  return sendDialogMessage(msg);
}

bool GWindow::sendDialogMessage(GDialogMessageHandler::MessageID id, GObject* param1, GObject* param2)
{
  GDialogMessage msg(dynamic_cast<GDialogPanel&>(*this), id, param1, param2);
  return sendDialogMessage(msg);
}

bool GWindow::onDialogMessage(GDialogMessage& msg)
{
  if (!initialized || dialogMessageHandler == nullptr)
    return false;
  return dialogMessageHandler->handleDialogMessage(msg);
}

void GWindow::sendCtrlChanged()
{
  // Changes made before preparation or after dismissal stay silent, as do those made while
  // ctrlChangedFilter is not zero.
  if (hasOption(OPT_NO_CTRLCHANGED) || ctrlChangedFilter != 0 || !initialized)
    return;
  GDialogPanel* panel = getParentDialogPanel();
  if (panel == nullptr)
    return;
  // With OPT_EMPTY_CTRLCHANGED the value is not even queried; the handler learns only the
  // component's name.
  const GString value = hasOption(OPT_EMPTY_CTRLCHANGED) ? GString::Empty : queryValue();
  GDialogMessage msg(*panel, GDialogMessageHandler::GM_CTRLCHANGED, getName(), value);
  GString traceText;
  if (GLog::Filter(GLog::DEBUG)) {
    // Only the log is masked; the message itself still carries the hidden value.
    if (isValueHidden())
      traceText =
          GString("%s, p1=\"%s\", p2=\"***\"",
                  GVArgs(GDialogMessage::GetMessageIDName(GDialogMessageHandler::GM_CTRLCHANGED)).add(getName()));
    else
      traceText = msg.toString();
  }
  (void)panel->deliverDialogMessage(msg, traceText);
}

// --- 4. Hot keys ---------------------------------------------------------------------

int GWindow::autoAssocAHotKey(const GString& text)
{
  GDialogPanel* panel = getParentDialogPanel();
  if (panel == nullptr)
    return -1;
  const int index = panel->autoAssocCtrlToAHotKey(*this, text);
  // For "Exit" with index 1 the hot key is 'X'; a negative index stores 0, meaning none. The cast
  // to unsigned char is needed because toupper is undefined for negative values other than EOF.
  hotKeyChar = index < 0 ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(text.charAt(index))));
  return index;
}

void GWindow::hotKeyAction()
{
  GDialogPanel* panel = getParentDialogPanel();
  if (panel == nullptr)
    return;
  const int own = panel->getComponentIndex(getName());
  if (own < 0)
    return;
  const int count = panel->getComponentCount();
  // Focus goes to the first non-static component after this one: from a label at 3 with another
  // static at 4, it lands on 5. The search does not wrap, so a last label does nothing.
  for (int i = own + 1; i < count; i++) {
    GWindow& c = panel->getComponentByIndex(i);
    if (!c.isStatic()) {
      c.grabFocus(false);
      return;
    }
  }
}

// --- 5. Components -------------------------------------------------------------------

GWindow& GWindow::getComponentByIndex(int index)
{
  return getChildWindow(index);
}

int GWindow::getComponentIndex(const GString& id) const
{
  GWindow& self = const_cast<GWindow&>(*this);
  const int n = getComponentCount();
  // The search starts where the last one stopped and wraps. With 5 components, a stored index of 3
  // and the match at 1, it tries 3, 4, 0 and 1. If two components share a name, the result
  // therefore depends on the previous search.
  for (int probes = 0; probes < n; probes++) {
    // Components may have been removed since the index was stored.
    if (componentIndex >= n)
      componentIndex = 0;
    if (self.getComponentByIndex(componentIndex).getName() == id)
      return componentIndex;
    if (++componentIndex >= n)
      componentIndex = 0;
  }
  return -1;
}

bool GWindow::setComponentFocus(int index)
{
  try {
    GWindow& c = getComponentByIndex(index);
    if (!c.isCtrlActivable())
      return false;
    c.grabFocus(false);
    return true;
  } catch (GNoSuchComponentException&) {
    return false;
  }
}

bool GWindow::setComponentFocus(const GString& id)
{
  // An unknown id is passed on as -1 without a check, so the overload has to be the one that
  // refuses it.
  return setComponentFocus(getComponentIndex(id));
}

GDialogPanel* GWindow::getParentDialogPanel() const
{
  // Starts at the parent, so a panel never finds itself and the outermost one gets null, which
  // prepareForExecution uses to recognise it.
  for (GWindow* w = parent; w != nullptr; w = w->parent) {
    if (GDialogPanel* panel = dynamic_cast<GDialogPanel*>(w))
      return panel;
  }
  return nullptr;
}
