// The frame's bars: tool bar, key bar and status bar, the menu bar in the
// system frame, and the status-bar texts.

#include "quor/gui/GFrameWindow.h"

#include <utility>

#include "quor/gui/GKeyBar.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GStatusbar.h"
// The tool bar's header leaves its element type to the includer.
#include "quor/gui/GToolbarElement.h"
#include "quor/gui/GToolbar.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GResourceTable.h"

GWindow* GFrameWindow::toolbarWindow() const
{
  return toolbar;
}

GWindow* GFrameWindow::keybarWindow() const
{
  return keybar;
}

GWindow* GFrameWindow::statusbarWindow() const
{
  return statusbar;
}

void GFrameWindow::destroyBars()
{
  // A menu that ends while it goes tells the frame so, which must no longer
  // reach it then.
  delete std::exchange(menubar, nullptr);
  delete toolbar;
  toolbar = nullptr;
  delete keybar;
  keybar = nullptr;
  delete statusbar;
  statusbar = nullptr;
}

void GFrameWindow::setToolbar(const GString& toolbarID, const GString& name)
{
  // A frame gets its tool bar once; a second one would take the same name.
  if (toolbar != nullptr)
    return;
  toolbar = new GToolbar(name, GString::Empty, *this, toolbarID);
}

void GFrameWindow::setKeybarVisible(bool visible)
{
  if (keybar == nullptr)
    keybar = new GKeyBar("KeyBar", GString::Empty, *this);
  keybar->setVisibleFlag(visible);
  layout();
  ensureFocusOK();
}

void GFrameWindow::setStatusbarVisible(bool visible)
{
  if (statusbar == nullptr)
    statusbar = new GStatusbar("StatusBar", GString::Empty, *this);
  statusbar->setVisible(visible);
  layout();
  ensureFocusOK();
}

void GFrameWindow::setToolbarVisible(bool visible)
{
  if (toolbar == nullptr)
    return;
  toolbar->setVisibleFlag(visible);
  layout();
  ensureFocusOK();
}

bool GFrameWindow::isKeybarVisible() const
{
  return keybar != nullptr && keybar->isVisibleFlag();
}

bool GFrameWindow::isStatusbarVisible() const
{
  return statusbar != nullptr && statusbar->isVisible();
}

bool GFrameWindow::isToolbarVisible() const
{
  return toolbar != nullptr && toolbar->isVisibleFlag();
}

int GFrameWindow::getKeybarHeight() const
{
  return keybar != nullptr ? keybar->getPreferredHeight() : 0;
}

void GFrameWindow::setMenubar(const GString& menuID, bool useFancyMenus, bool autoMnemonics)
{
  GResourceTable* table = getResourceTable();
  const GMenuResource* resource = table != nullptr ? table->getMenuResource(menuID) : nullptr;
  if (resource == nullptr)
    return;
  removeMenubar();
  menubar = new GMenu("MenuBar", GString::Empty, this, resource, useFancyMenus, true, autoMnemonics);
  const HWND menu = menubar->getTheWindow().getHWND();
  GWindow& frame = getFrameWindow();
  (void)WinSetParent(menu, frame.getHWND(), TRUE);
  (void)WinSetOwner(menu, frame.getHWND());
  (void)frame.sendMessage(WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
}

void GFrameWindow::removeMenubar()
{
  const HWND menu = WinWindowFromID(getFrameWindow().getHWND(), FID_MENU);
  if (menu != NULLHANDLE) {
    (void)WinSetParent(menu, HWND_OBJECT, TRUE);
    (void)WinSetOwner(menu, HWND_OBJECT);
  }
  // Also when the frame holds no menu window any more: the next menu bar
  // would otherwise take the pointer and leak this one.
  delete std::exchange(menubar, nullptr);
}

void GFrameWindow::startMenubarMode(const GString& commandID)
{
  if (menubar == nullptr)
    return;
  const int id = menubar->getCommandMapID(commandID);
  if (id <= 0)
    return;
  const HWND menu = WinWindowFromID(getFrameWindow().getHWND(), FID_MENU);
  (void)WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(id, TRUE), 0);
}

void GFrameWindow::setStatusbarText(const GString& text)
{
  if (statusbar != nullptr)
    statusbar->setText(text);
}

void GFrameWindow::setStatusbarHint(const GString& text)
{
  if (statusbar != nullptr)
    statusbar->setHintText(text);
}

void GFrameWindow::pushStatusbarText(const GString& text)
{
  if (statusbar == nullptr)
    return;
  statusTextStack.push(new GString(statusbar->getMainText()));
  setStatusbarText(text);
}

void GFrameWindow::popStatusbarText()
{
  if (statusbar == nullptr)
    return;
  GString text;
  if (GString* saved = statusTextStack.pop(false); saved != nullptr) {
    text = *saved;
    delete saved;
  }
  setStatusbarText(text);
}
