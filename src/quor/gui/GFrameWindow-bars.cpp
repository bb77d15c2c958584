// The frame's bars: tool bar, key bar and status bar, the menu bar in the
// system frame, and the status-bar texts.

#include "quor/gui/GFrameWindow.h"

GWindow* GFrameWindow::toolbarWindow() const
{
  return nullptr;
}

GWindow* GFrameWindow::keybarWindow() const
{
  return nullptr;
}

GWindow* GFrameWindow::statusbarWindow() const
{
  return nullptr;
}

void GFrameWindow::destroyBars() {}

void GFrameWindow::setToolbar(const GString&, const GString&) {}

void GFrameWindow::setKeybarVisible(bool)
{
  layout();
  ensureFocusOK();
}

void GFrameWindow::setStatusbarVisible(bool)
{
  layout();
  ensureFocusOK();
}

void GFrameWindow::setToolbarVisible(bool)
{
  if (toolbar == nullptr)
    return;
}

bool GFrameWindow::isKeybarVisible() const
{
  return false;
}

bool GFrameWindow::isStatusbarVisible() const
{
  return false;
}

bool GFrameWindow::isToolbarVisible() const
{
  return false;
}

int GFrameWindow::getKeybarHeight() const
{
  return 0;
}

void GFrameWindow::setMenubar(const GString&, bool, bool) {}

void GFrameWindow::removeMenubar()
{
  const HWND menu = WinWindowFromID(getFrameWindow().getHWND(), FID_MENU);
  if (menu == NULLHANDLE)
    return;
  (void)WinSetParent(menu, HWND_OBJECT, TRUE);
  (void)WinSetOwner(menu, HWND_OBJECT);
}

void GFrameWindow::startMenubarMode(const GString&) {}

void GFrameWindow::setStatusbarText(const GString&) {}

void GFrameWindow::setStatusbarHint(const GString&) {}

void GFrameWindow::pushStatusbarText(const GString&) {}

void GFrameWindow::popStatusbarText() {}
