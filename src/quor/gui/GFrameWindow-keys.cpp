// The frame's keys, menus and commands: the Alt tap and the key bar's
// modifier display, menu selection with status-bar hints, command states
// routed to the menu bar, and deactivation.

#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GKeyBar.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GTooltip.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelItem.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

bool GFrameWindow::onKey(const GKeyMessage& key)
{
  if (keybar == nullptr)
    return GWindow::onKey(key);
  const bool down = key.isKeyDown();
  switch (key.getVirtualKey()) {
  case VK_SHIFT:
    keybar->setShiftKeyDown(down);
    return true;
  case VK_CTRL:
    keybar->setCtrlKeyDown(down);
    return true;
  case VK_ALT:
    keybar->setAltKeyDown(down);
    if (down) {
      // A held key repeats its press: the first one counts.
      if (keybar->getAltDownTime() == 0)
        keybar->setAltDownTime(GSystem::CurrentTimeMillis());
    } else if (keybar->getAltDownTime() != 0) {
      const unsigned long long held = GSystem::CurrentTimeMillis() - keybar->getAltDownTime();
      keybar->setAltDownTime(0);
      // Alt held to read the key bar's Alt labels does not open the menu
      // bar; only a short tap reaches the system's menu handling.
      if (held > AltTapMillis)
        return true;
    }
    return GWindow::onKey(key);
  default:
    return GWindow::onKey(key);
  }
}

void GFrameWindow::clearKeybarModifiers()
{
  if (keybar == nullptr)
    return;
  keybar->setShiftKeyDown(false);
  keybar->setAltKeyDown(false);
  keybar->setCtrlKeyDown(false);
}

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
  if (keybar != nullptr)
    keybar->updateKeyCommands(&focused);
  GWindow::updateKeybarCommands(focused);
}
