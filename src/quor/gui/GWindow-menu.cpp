// GWindow: the window's popup menu, menu selection and command states.

#include "quor/gui/GMenu.h"
#include "quor/gui/GWindow.h"

#include <utility>

#include "quor/resource/GMenuResource.h"
#include "quor/resource/GResourceTable.h"
#include "quor/util/GLog.h"

// Builds the window's popup menu from a resource, shows or hides it, and routes selections and
// command states to it. The window owns one GMenu at a time, and setting another deletes the old
// one first. While there is none, showing it or setting a command state does nothing, and a
// selection goes straight to the parent.
void GWindow::setPopupMenu(const GString& menuID, bool useFancyMenus)
{
  GResourceTable* table = getResourceTable();
  // Without a table or a resource found in it, the current menu stays; the other form, given a
  // null resource, removes it.
  if (GMenuResource* resource = table != nullptr ? table->getMenuResource(menuID) : nullptr)
    setPopupMenu(resource, useFancyMenus);
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
}

void GWindow::setPopupMenu(const GMenuResource* resource, bool useFancyMenus)
{
  // A menu that ends while it goes tells its owner so; by then the owner
  // must no longer reach it.
  delete std::exchange(popupMenu, nullptr);
  if (resource != nullptr)
    popupMenu = new GMenu("PopupMenu", GString::Empty, this, resource, useFancyMenus, false, true);
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
}

void GWindow::setVisiblePopupMenu(bool show, int x, int y)
{
  if (popupMenu == nullptr)
    return;
  // Unless the window uses native coordinates, convertY turns y from top-down to bottom-up: at
  // height 100, y = 10 becomes 89.
  if (show)
    (void)WinPopupMenu(hwnd, hwnd, popupMenu->getTheWindow().getHWND(), x, convertY(y), 0,
                       PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3 |
                           PU_KEYBOARD);
  else
    popupMenu->getTheWindow().setVisible(false);
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
}

bool GWindow::isVisiblePopupMenu() const
{
  return popupMenu != nullptr && popupMenu->getTheWindow().isVisible();
}

bool GWindow::onMenuSelect(int id)
{
  bool handled = false;
  // An ID the window's own menu lacks goes up the parent chain; a window without a parent answers
  // false.
  if (GAbstractCommand* cmd = popupMenu != nullptr ? popupMenu->getCommand(id) : nullptr) {
    updateHintString(cmd->getIDString());
    handled = true;
  } else if (parent != nullptr) {
    handled = parent->onMenuSelect(id);
  }
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
  return handled;
}

void GWindow::setCommandEnableState(const char* commandID, bool enable)
{
  if (popupMenu != nullptr && commandID != nullptr)
    popupMenu->setCommandEnableState(commandID, enable);
}

void GWindow::setCommandToggleState(const char* commandID, bool toggleOn)
{
  if (popupMenu != nullptr && commandID != nullptr)
    popupMenu->setCommandToggleState(commandID, toggleOn);
}
