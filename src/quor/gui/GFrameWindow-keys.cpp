// The frame's keys, menus and commands: the Alt tap and the key bar's
// modifier display, menu selection with status-bar hints, command states
// routed to the menu bar, and deactivation.

#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GTooltip.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelItem.h"
#include "quor/util/GLog.h"

bool GFrameWindow::onKey(const GKeyMessage& key)
{
  return GWindow::onKey(key);
}

void GFrameWindow::clearKeybarModifiers() {}

bool GFrameWindow::onDeactivate()
{
  clearKeybarModifiers();
  GTooltip::Hide();
  return true;
}

bool GFrameWindow::onInitMenu()
{
  updateCommandStates();
  return true;
}

bool GFrameWindow::onMenuSelect(int id)
{
  clearKeybarModifiers();
  if (menubar != nullptr) {
    const GAbstractCommand* cmd = menubar->getCommand(id);
    updateHintString(cmd != nullptr ? cmd->getIDString() : GString::Empty);
  }
  return GWindow::onMenuSelect(id);
}

bool GFrameWindow::onCommand(int id)
{
  if (menubar != nullptr && executeAbstractCommand(menubar->getCommand(id)))
    return true;
  return GWindow::onCommand(id);
}

void GFrameWindow::setCommandEnableState(const char* commandID, bool enable)
{
  GWindow::setCommandEnableState(commandID, enable);
  if (menubar != nullptr && commandID != nullptr)
    menubar->setCommandEnableState(commandID, enable);
}

void GFrameWindow::setCommandToggleState(const char* commandID, bool on)
{
  GWindow::setCommandToggleState(commandID, on);
  if (menubar != nullptr && commandID != nullptr)
    menubar->setCommandToggleState(commandID, on);
}

void GFrameWindow::updateHintString(const GString& commandID)
{
  GTRACE_(GLog::DEBUG, GString("cmdID=%s", GVArgs(commandID)));
  GWindow* focused = getFocusedWindow();
  const GWindow& window = focused != nullptr ? *focused : *this;
  GString hint;
  if (!commandID.isEmpty()) {
    if (const GAccelItem* accel = window.getAccelItemByCommandID(commandID); accel != nullptr)
      hint = accel->getKeyText() + ": ";
    const GString key = "%" + commandID;
    // Flag 2 prefers the hint form of the text.
    const GString text = GStringl::LoadText(key.cstring(), 2, 0);
    // Beside a key text the text stands even when unresolved.
    if (text != key || !hint.isEmpty())
      hint += text;
  }
  setStatusbarHint(hint);
}

void GFrameWindow::updateKeybarCommands(GWindow& focused)
{
  GWindow::updateKeybarCommands(focused);
}
