// GDialogPanel at run time: components by ID, default and escape push
// buttons, keys and hot keys, focus, commands and timers.
//
// Index:
//   1. Components
//   2. Push buttons
//   3. Focus
//   4. Hot keys
//   5. Keys, commands and timers

#include <cctype>

#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GFocusManager.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GInteger.h"
#include "quor/resource/GAbstractCommand.h"

#include "quor/gui/GPushButton.h"

// --- 1. Components -------------------------------------------------------------------

int GDialogPanel::getComponentCount() const
{
  return clientArea != nullptr ? clientArea->getChildWindowCount() : 0;
}

GWindow& GDialogPanel::getComponentByIndex(int index)
{
  if (clientArea == nullptr)
    gthrow_(GNoSuchComponentException("Index: no client area"));
  return clientArea->getChildWindow(index);
}

GWindow& GDialogPanel::getComponentByID(const GString& id)
{
  if (clientArea == nullptr)
    gthrow_(GNoSuchComponentException(id.cstring()));
  return clientArea->getChildWindow(id);
}

GString GDialogPanel::getComponentValue(const GString& id, const GString& defaultValue) const
{
  // The index lookup separates an absent ID, which gives a negative index, from a component whose
  // value happens to be empty: only the absent one yields defaultValue here.
  const int index = getComponentIndex(id);
  if (index < 0)
    return defaultValue;
  // getComponentByIndex is not const, hence the cast; the component is only queried through it.
  return const_cast<GDialogPanel*>(this)->getComponentByIndex(index).queryValue();
}

bool GDialogPanel::getComponentBoolValue(const GString& id, bool defaultValue) const
{
  // An absent ID and an empty value both arrive here as empty text, match neither word list and
  // end at defaultValue. The same happens to unknown words, so "maybe" with a default of true
  // gives true.
  const GString value = getComponentValue(id, GString::Empty);
  if (value == "1" || value.equalsIgnoreCase("true") || value.equalsIgnoreCase("on") || value.equalsIgnoreCase("yes"))
    return true;
  if (value == "0" || value.equalsIgnoreCase("false") || value.equalsIgnoreCase("off") || value.equalsIgnoreCase("no"))
    return false;
  return defaultValue;
}

int GDialogPanel::getComponentIntValue(const GString& id, int defaultValue) const
{
  const GString value = getComponentValue(id, GString::Empty);
  if (value.isEmpty())
    return defaultValue;
  try {
    // A value that the parser rejects with a GException gives the default, just as an empty or
    // absent one does, so callers need no handler for what a user typed.
    return GInteger::ParseInt(value, 0);
  } catch (GException&) {
    return defaultValue;
  }
}

void GDialogPanel::setComponentValue(const GString& id, const GString& value, bool notify)
{
  const int index = getComponentIndex(id);
  if (index >= 0)
    getComponentByIndex(index).changeValue(value, notify);
}

void GDialogPanel::setComponentValue(const GString& id, const char* value, bool notify)
{
  setComponentValue(id, GString(value), notify);
}

void GDialogPanel::setComponentValue(const GString& id, bool value, bool notify)
{
  // The texts "1" and "0" are among those that getComponentBoolValue accepts, so a value written
  // here reads back as the same bool.
  setComponentValue(id, GString(value ? "1" : "0"), notify);
}

void GDialogPanel::setComponentValue(const GString& id, int value, bool notify)
{
  GString text;
  text += value;
  setComponentValue(id, text, notify);
}

void GDialogPanel::setComponentText(const GString& id, const GString& text)
{
  const int index = getComponentIndex(id);
  if (index >= 0)
    getComponentByIndex(index).setText(text);
}

bool GDialogPanel::isComponentEmpty(const GString& id) const
{
  const int index = getComponentIndex(id);
  // An absent component is not reported as empty, whereas isComponentDisabled reports it as
  // disabled.
  return index >= 0 && const_cast<GDialogPanel*>(this)->getComponentByIndex(index).isEmpty();
}

bool GDialogPanel::isComponentDisabled(const GString& id) const
{
  const int index = getComponentIndex(id);
  return index < 0 || !const_cast<GDialogPanel*>(this)->getComponentByIndex(index).isEnabled();
}

void GDialogPanel::moveFocusOutOf(GWindow& component)
{
  // The focus moves only if it lies within the given component; focus elsewhere in the frame stays
  // where it is. Oily components are not skipped in the search for a new place.
  GWindow* focus = dialogFrame->getFocusedWindow();
  if (focus != nullptr && focus->isDescendant(component))
    (void)activateNextEditableComponent(false);
}

void GDialogPanel::setComponentEnabled(const GString& id, bool enable)
{
  const int index = getComponentIndex(id);
  if (index < 0)
    return;
  GWindow& c = getComponentByIndex(index);
  // The state changes before the focus moves, so the search for the next component runs with this
  // one already disabled. setComponentVisible keeps the same order.
  c.setEnabled(enable, true);
  if (!enable)
    moveFocusOutOf(c);
}

void GDialogPanel::setComponentVisible(const GString& id, bool show)
{
  const int index = getComponentIndex(id);
  if (index < 0)
    return;
  GWindow& c = getComponentByIndex(index);
  c.setVisible(show);
  if (!show)
    moveFocusOutOf(c);
}

void GDialogPanel::setComponentSize(const GString& id, double width, double height)
{
  const int index = getComponentIndex(id);
  if (index < 0)
    return;
  const GDimension d = convertToPixelDimension(width, height);
  getComponentByIndex(index).setWindowSize(d.width, d.height);
}

void GDialogPanel::setComponentPos(const GString& id, double x, double y)
{
  const int index = getComponentIndex(id);
  if (index < 0)
    return;
  GWindow& c = getComponentByIndex(index);
  GPoint p = convertToPixelPosition(x, y);
  // Dialog positions count rows from the top, native ones from the bottom, so the Y is mirrored.
  // In a client area 300 pixels high, a component 20 high at p.y 40 goes to 300 - 20 - 40 = 240.
  // The component must therefore have its final height before it is placed.
  if (isNativeYCoordinates())
    p.y = clientArea->getWindowSize().height - c.getWindowSize().height - p.y;
  c.setWindowPos(p.x, p.y);
}

void GDialogPanel::removeComponent(int index)
{
  // With no client area this throws before anything has been changed.
  GWindow& c = getComponentByIndex(index);
  // The panel keeps plain pointers to its components in several places. Each one that refers to
  // this component must be dropped before the delete below, or it would dangle.
  if (&c == defaultPushButton)
    defaultPushButton = nullptr;
  if (&c == escapePushButton)
    escapePushButton = nullptr;
  if (hotKeys != nullptr) {
    for (int i = 0; i < hotKeys->getCount(); i++) {
      // The whole item leaves the bag, not just its link to the component, so the character cannot
      // be handed out again until it is added anew. The loop stops right after the removal, so the
      // shifted indexes do no harm.
      if (hotKeys->getIndexedItem(i).component == &c) {
        hotKeys->removeAt(i, true);
        break;
      }
    }
  }
  if (getLastFocusedComponent() == &c)
    setLastFocusedComponent(nullptr);
  // The window is detached from the client area first, so that the child list never holds a
  // deleted window.
  clientArea->removeChildWindow(c);
  delete &c;
  if (!dialogFrame->isAlive() && !destroying)
    layout();
}

// --- 2. Push buttons -----------------------------------------------------------------

void GDialogPanel::setDefaultPushButton(GPushButton* button)
{
  if (button == defaultPushButton)
    return;
  // The old button loses its default state before the new one gains it, so the panel never marks
  // two at once. A null button just clears the default.
  if (defaultPushButton != nullptr)
    defaultPushButton->setDefault(false);
  defaultPushButton = button;
  if (button != nullptr)
    button->setDefault(true);
}

GPushButton* GDialogPanel::getDefaultPushButton(bool searchUpwards) const
{
  if (defaultPushButton != nullptr)
    return defaultPushButton;
  // The search climbs from owner to owner and ends at the top-level panel, whose ownerPanel is
  // null. The nearest panel with a button of its own wins.
  if (searchUpwards && ownerPanel != nullptr)
    return ownerPanel->getDefaultPushButton(true);
  return nullptr;
}

GPushButton* GDialogPanel::getEscapePushButton(bool searchUpwards) const
{
  if (escapePushButton != nullptr)
    return escapePushButton;
  if (searchUpwards && ownerPanel != nullptr)
    return ownerPanel->getEscapePushButton(true);
  return nullptr;
}

// --- 3. Focus ------------------------------------------------------------------------

bool GDialogPanel::activateNextEditableComponent(bool skipOily)
{
  // Success is judged by comparing the focused window before and after, so the result is false if
  // there is no focus manager or the focus stayed put. When nothing has the focus, the search
  // starts from the panel itself.
  GWindow* before = dialogFrame->getFocusedWindow();
  GFocusManager* manager = dialogFrame->getFocusManager();
  if (manager != nullptr)
    manager->focusNextComponent(before != nullptr ? *before : *this, skipOily);
  return dialogFrame->getFocusedWindow() != before;
}

bool GDialogPanel::activatePrevEditableComponent(bool skipOily)
{
  // Without a focused window there is nothing to go back from.
  GWindow* before = dialogFrame->getFocusedWindow();
  GFocusManager* manager = dialogFrame->getFocusManager();
  if (manager != nullptr && before != nullptr)
    manager->focusPreviousComponent(*before, skipOily);
  return dialogFrame->getFocusedWindow() != before;
}

void GDialogPanel::grabFocus(bool force)
{
  // The choice falls first on the component that last had the focus, then on the first activable
  // one in creation order, and finally on the panel's own window.
  if (GWindow* last = getLastFocusedComponent()) {
    last->grabFocus(force);
    return;
  }
  for (int i = 0; i < getComponentCount(); i++) {
    GWindow& c = getComponentByIndex(i);
    if (c.isCtrlActivable()) {
      c.grabFocus(force);
      return;
    }
  }
  GWindow::grabFocus(force);
}

// --- 4. Hot keys ---------------------------------------------------------------------

void GDialogPanel::initBagOfAvailableHotKeys()
{
  // After this the bag holds 36 unassigned characters, the digits and the capital letters.
  // Refilling it thus drops the links made by autoAssocCtrlToAHotKey.
  if (hotKeys == nullptr)
    hotKeys = new GKeyBag<HotKeyItem>(40, -3);
  else
    hotKeys->removeAll();
  // The key code of a character is a base plus its distance from '0' or 'A', and onKeyDown undoes
  // the same sum. The two places must change together.
  for (int i = 0; i <= 9; i++)
    addAvailableHotKey(static_cast<char>('0' + i), GKeyMessage::KEY_ALT_FIRST + GKeyMessage::KEY_0 - 1 + i);
  for (int i = 0; i < 26; i++)
    addAvailableHotKey(static_cast<char>('A' + i), GKeyMessage::KEY_ALT_FIRST + GKeyMessage::KEY_A - 1 + i);
}

void GDialogPanel::addAvailableHotKey(char chr, int keyCode)
{
  // A dialog panel's command palette holds no menu bar, so no mnemonic of
  // one takes a character away.
  const char key[2] = {chr, '\0'};
  (void)hotKeys->put(GString(key), new HotKeyItem(chr, keyCode), true);
}

int GDialogPanel::autoAssocCtrlToAHotKey(GWindow& component, const GString& text)
{
  // A component of another panel, even a nested one, gets no key from this bag.
  if (component.getParentDialogPanel() != this)
    return -1;
  if (hotKeys == nullptr)
    initBagOfAvailableHotKeys();
  // The character the component held before is released first, so the scan below may pick it
  // again.
  if (const char old = component.getHotKeyChar()) {
    const char key[2] = {old, '\0'};
    if (HotKeyItem* item = hotKeys->get(GString(key)))
      item->component = nullptr;
  }
  // The first character of the text that is in the bag and free is taken, and its index in the
  // text is returned. If "Save" finds S in use, it gets A and the result is 1. Characters outside
  // the bag, such as spaces, are passed over, and -1 means that none was free.
  for (int i = 0; i < text.length(); i++) {
    // The bag's keys are capitals, so the text is matched in upper case. The cast to unsigned char
    // is needed because std::toupper is undefined for negative values other than EOF.
    const char key[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(text.charAt(i)))), '\0'};
    HotKeyItem* item = hotKeys->get(GString(key));
    if (item != nullptr && item->component == nullptr) {
      item->component = &component;
      return i;
    }
  }
  return -1;
}

bool GDialogPanel::pressHotKey(char chr)
{
  if (hotKeys == nullptr)
    return false;
  const char key[2] = {chr, '\0'};
  HotKeyItem* item = hotKeys->get(GString(key));
  if (item == nullptr || item->component == nullptr)
    return false;
  GWindow& c = *item->component;
  // A hidden or disabled component does not act, but the key still counts as handled because the
  // character is assigned to it.
  if (c.isVisible() && c.isEnabled())
    c.hotKeyAction();
  return true;
}

// --- 5. Keys, commands and timers ----------------------------------------------------

bool GDialogPanel::onKeyDown(const GKeyMessage& key)
{
  const int code = key.getCode();
  // Tab and Shift+Tab visit oily components too, while the arrow keys and Enter skip them. These
  // keys count as handled even if the focus could not move.
  switch (code) {
  case GKeyMessage::KEY_TAB:
    (void)activateNextEditableComponent(false);
    return true;
  case GKeyMessage::KEY_SHIFT_TAB:
    (void)activatePrevEditableComponent(false);
    return true;
  case GKeyMessage::KEY_DOWN:
  case GKeyMessage::KEY_RIGHT:
    (void)activateNextEditableComponent(true);
    return true;
  case GKeyMessage::KEY_UP:
  case GKeyMessage::KEY_LEFT:
    (void)activatePrevEditableComponent(true);
    return true;
  case GKeyMessage::KEY_ESCAPE:
    // Escape goes to the frame's close handling; only if that returns false does the key go on to
    // the base window.
    if (dialogFrame->onClose())
      return true;
    return GWindow::onKeyDown(key);
  case GKeyMessage::KEY_ENTER: {
    // A default button found further up belongs to another panel: Enter in
    // a nested panel without one of its own moves the focus instead.
    GPushButton* button = getDefaultPushButton(true);
    // The click needs a default button that belongs to this very panel.
    if (button != nullptr && button->getParentDialogPanel() == this) {
      button->doClick();
      return true;
    }
    (void)activateNextEditableComponent(true);
    return true;
  }
  default:
    break;
  }
  // Alt codes are turned back into characters by their distance from the base: altA + 2 is 'C' and
  // alt0 + 7 is '7'. An unassigned character makes pressHotKey return false, and the key then
  // reaches the base window.
  const int altA = GKeyMessage::KEY_ALT_FIRST + GKeyMessage::KEY_A - 1;
  const int alt0 = GKeyMessage::KEY_ALT_FIRST + GKeyMessage::KEY_0 - 1;
  if (code >= altA && code < altA + 26 && pressHotKey(static_cast<char>('A' + code - altA)))
    return true;
  if (code >= alt0 && code < alt0 + 10 && pressHotKey(static_cast<char>('0' + code - alt0)))
    return true;
  return GWindow::onKeyDown(key);
}

bool GDialogPanel::executeAbstractCommand(GAbstractCommand* cmd)
{
  if (cmd == nullptr)
    return false;
  // The dialog's message handler sees the command first, by its ID; the base window gets it only
  // if the handler leaves it unhandled.
  if (sendDialogMessage(GDialogMessageHandler::GM_COMMAND, cmd->getIDString(), nullptr))
    return true;
  return GWindow::executeAbstractCommand(cmd);
}

bool GDialogPanel::onTimer(const GString& name, GObject* userData)
{
  // Timers take the opposite order to commands: the base window comes first, and only a timer it
  // does not handle becomes a GM_TIMER dialog message.
  if (GWindow::onTimer(name, userData))
    return true;
  GDialogMessage msg(*this, GDialogMessageHandler::GM_TIMER, name, userData);
  return onDialogMessage(msg);
}
