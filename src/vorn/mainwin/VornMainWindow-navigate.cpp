// The main window's commands that act on the file panels: entering an item,
// changing the current panel, walking up and to the root, re-reading,
// moving the cursor and tagging, and the view modes.

#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelViewOptions.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"

// Carries out the commands that act on the file panels. The handlers for walking, re-reading and
// view modes name a side and hand it to a shared step, which resolves it here: PANEL_CURRENT
// leaves the switch and falls to vorn.curPanel. The pointer can be null before the panels exist,
// so each user of it tests it first. Cursor keys go through navigate and tagging through
// getTaggablePanel, which also heed whether the panels are shown. Escape, Enter, Up and Down share
// their keys with the command line, so their handlers decide who gets the key.
VornFilePanel* VornMainWindow::getPanel(PanelSide side) const
{
  switch (side) {
  case PANEL_LEFT:
    return vorn.leftPanel;
  case PANEL_RIGHT:
    return vorn.rightPanel;
  case PANEL_CURRENT:
    break;
  }
  return vorn.curPanel;
}

void VornMainWindow::enter(bool itemOnly)
{
  VornFilePanel* panel = vorn.curPanel;
  if (panel == nullptr)
    return;
  // Whatever way Enter came, it acts on the item found.
  panel->dismissDynamicSearch();
  // With itemOnly the command line is never asked. Otherwise its entry comes first, and a true
  // result from executeTypedCommand ends the method; on false the panel's current item is entered
  // after all.
  if (!itemOnly && (isCommandLineVisible() || !vorn.options.PanelsVisible)) {
    // Text typed on the command line is run instead of the item.
    if (client->getCmdContainer().getCmdLine().getEntry().executeTypedCommand())
      return;
  }
  // Cleared before enterItem, not after it, so that a message set while entering the item would
  // stay on the status bar.
  setStatusbarText(GString::Empty);
  (void)panel->enterItem();
}

void VornMainWindow::walkUp(PanelSide side)
{
  VornFilePanel* panel = getPanel(side);
  if (panel != nullptr)
    (void)panel->walkUpDir();
}

void VornMainWindow::walkRoot(PanelSide side)
{
  VornFilePanel* panel = getPanel(side);
  if (panel == nullptr)
    return;
  // The root is that of the local file system under any archives, which
  // the panel leaves first: a panel inside an archive changes no directory.
  GVfsLocal& root = panel->vfsStack.popToRoot();
  (void)panel->activateDir(root.getRootDir());
}

void VornMainWindow::reRead(PanelSide side)
{
  VornFilePanel* panel = getPanel(side);
  if (panel == nullptr)
    return;
  // The side as given counts, not the panel behind it: cmdLeftReread leaves the status text alone
  // even when the left panel is the current one.
  if (side == PANEL_CURRENT)
    setStatusbarText(GString::Empty);
  (void)panel->reRead(true, -1);
}

void VornMainWindow::cmdActivateOppositePanel(GAbstractCommand*)
{
  // Both sides are tested as well because getOppositePanel returns a reference and so cannot
  // report a missing panel.
  if (vorn.curPanel == nullptr || vorn.leftPanel == nullptr || vorn.rightPanel == nullptr)
    return;
  // Keeps hold of the old panel, which must still be repainted once vorn.curPanel has been
  // overwritten.
  VornFilePanel& before = *vorn.curPanel;
  vorn.curPanel = &before.getOppositePanel();
  // The cursor bar shows which panel is current, so both repaint.
  before.invalidateAll(true);
  vorn.curPanel->invalidateAll(true);
  // The process's current directory, the title and the prompt follow the
  // current panel.
  (void)vorn.curPanel->activatePanelDriveAndDir(true, nullptr, true);
  // Must follow the switch, since it reads vorn.curPanel to choose the window that gets the focus.
  ensureFocusOK();
}

void VornMainWindow::cmdNavigateEnter(GAbstractCommand*)
{
  // False lets text typed on the command line go before the current item.
  enter(false);
}

void VornMainWindow::cmdWalkDirectoryUp(GAbstractCommand*)
{
  walkUp(PANEL_CURRENT);
}

void VornMainWindow::cmdLeftWalkDirectoryUp(GAbstractCommand*)
{
  walkUp(PANEL_LEFT);
}

void VornMainWindow::cmdRightWalkDirectoryUp(GAbstractCommand*)
{
  walkUp(PANEL_RIGHT);
}

void VornMainWindow::cmdWalkRootDirectory(GAbstractCommand*)
{
  walkRoot(PANEL_CURRENT);
}

void VornMainWindow::cmdLeftWalkRootDirectory(GAbstractCommand*)
{
  walkRoot(PANEL_LEFT);
}

void VornMainWindow::cmdRightWalkRootDirectory(GAbstractCommand*)
{
  walkRoot(PANEL_RIGHT);
}

void VornMainWindow::cmdCurPanelReread(GAbstractCommand*)
{
  reRead(PANEL_CURRENT);
}

void VornMainWindow::cmdLeftReread(GAbstractCommand*)
{
  reRead(PANEL_LEFT);
}

void VornMainWindow::cmdRightReread(GAbstractCommand*)
{
  reRead(PANEL_RIGHT);
}

void VornMainWindow::navigate(int code)
{
  // With the panels hidden these keys belong to the console and the
  // command history.
  if (vorn.curPanel == nullptr || !vorn.options.PanelsVisible)
    return;
  (void)vorn.curPanel->selectItem(code);
}

// Null means that tagging does nothing: there is no current panel, the panels are hidden, or the
// panel shows information instead of a list of items.
VornFilePanel* VornMainWindow::getTaggablePanel() const
{
  VornFilePanel* panel = vorn.curPanel;
  if (panel == nullptr || !vorn.options.PanelsVisible ||
      panel->viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    return nullptr;
  return panel;
}

void VornMainWindow::cmdNavigateUp(GAbstractCommand*)
{
  // With the panels hidden, Up and Down walk the command history.
  if (!vorn.options.PanelsVisible)
    return client->getCmdContainer().getCmdLine().getEntry().browseHistory(true);
  navigate(VornFilePanel::NAVIGATE_UP);
}

void VornMainWindow::cmdNavigateDown(GAbstractCommand*)
{
  // Tested before navigate, which returns at once when the panels are hidden; the history would
  // otherwise never be reached. False walks it in the direction opposite to cmdNavigateUp.
  if (!vorn.options.PanelsVisible)
    return client->getCmdContainer().getCmdLine().getEntry().browseHistory(false);
  navigate(VornFilePanel::NAVIGATE_DOWN);
}

void VornMainWindow::cmdNavigateLeft(GAbstractCommand*)
{
  // Left, Right, Home, End and the page keys have no second use here: with the panels hidden,
  // navigate drops them.
  navigate(VornFilePanel::NAVIGATE_LEFT);
}

void VornMainWindow::cmdNavigateRight(GAbstractCommand*)
{
  navigate(VornFilePanel::NAVIGATE_RIGHT);
}

void VornMainWindow::cmdNavigateHome(GAbstractCommand*)
{
  navigate(VornFilePanel::NAVIGATE_HOME);
}

void VornMainWindow::cmdNavigateEnd(GAbstractCommand*)
{
  navigate(VornFilePanel::NAVIGATE_END);
}

void VornMainWindow::cmdNavigatePageUp(GAbstractCommand*)
{
  navigate(VornFilePanel::NAVIGATE_PAGEUP);
}

void VornMainWindow::cmdNavigatePageDown(GAbstractCommand*)
{
  navigate(VornFilePanel::NAVIGATE_PAGEDOWN);
}

void VornMainWindow::cmdToggleItemMark(GAbstractCommand*)
{
  VornFilePanel* panel = getTaggablePanel();
  // The same index is selected again, so the cursor stays on the item; this is skipped when
  // toggleTag returns false.
  if (panel != nullptr && panel->toggleTag(panel->curItem, true))
    (void)panel->selectItem(panel->curItem);
}

void VornMainWindow::cmdToggleItemMarkAndMoveDown(GAbstractCommand*)
{
  VornFilePanel* panel = getTaggablePanel();
  if (panel == nullptr)
    return;
  (void)panel->toggleTag(panel->curItem, true);
  // The cursor stops at the last item whether or not the toggle worked. With 5 items last is 4, so
  // 3 moves to 4 and 4 stays. In an empty list last is -1, so the index is left as it is. The same
  // selectItem parameter also takes the NAVIGATE_ codes, so a code must not equal a possible
  // index.
  const int last = panel->items.getItemCount() - 1;
  (void)panel->selectItem(panel->curItem < last ? panel->curItem + 1 : panel->curItem);
}

void VornMainWindow::cmdSelectGroup(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdSelectGroup();
}

void VornMainWindow::cmdUnselectGroup(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdUnselectGroup();
}

void VornMainWindow::cmdInvertSelection(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdInvertSelection();
}

void VornMainWindow::cmdShowFileInfo(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdShowFileInfo();
}

// View modes -------------------------------------------------------------------

void VornMainWindow::setPanelViewMode(PanelSide side, int mode)
{
  // The mode arrives as a plain int and the cast does not check it, so callers must pass a
  // VIEWMODE_ constant.
  if (VornFilePanel* panel = getPanel(side))
    panel->setViewMode(static_cast<VornFilePanelViewOptions::VIEWMODE>(mode), false);
}

void VornMainWindow::cmdLeftModeBrief(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, VornFilePanelViewOptions::VIEWMODE_BRIEF);
}

void VornMainWindow::cmdLeftModeWide(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, VornFilePanelViewOptions::VIEWMODE_WIDE);
}

void VornMainWindow::cmdLeftModeFull(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, VornFilePanelViewOptions::VIEWMODE_FULL);
}

void VornMainWindow::cmdLeftModeInfo(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, VornFilePanelViewOptions::VIEWMODE_INFO);
}

void VornMainWindow::cmdRightModeBrief(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, VornFilePanelViewOptions::VIEWMODE_BRIEF);
}

void VornMainWindow::cmdRightModeWide(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, VornFilePanelViewOptions::VIEWMODE_WIDE);
}

void VornMainWindow::cmdRightModeFull(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, VornFilePanelViewOptions::VIEWMODE_FULL);
}

void VornMainWindow::cmdRightModeInfo(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, VornFilePanelViewOptions::VIEWMODE_INFO);
}

void VornMainWindow::cmdCurPanelModeBrief(GAbstractCommand*)
{
  setPanelViewMode(PANEL_CURRENT, VornFilePanelViewOptions::VIEWMODE_BRIEF);
}

void VornMainWindow::cmdCurPanelModeWide(GAbstractCommand*)
{
  setPanelViewMode(PANEL_CURRENT, VornFilePanelViewOptions::VIEWMODE_WIDE);
}

void VornMainWindow::cmdCurPanelModeFull(GAbstractCommand*)
{
  setPanelViewMode(PANEL_CURRENT, VornFilePanelViewOptions::VIEWMODE_FULL);
}

void VornMainWindow::cmdNavigateNextMatch(GAbstractCommand*)
{
  // Works on a search that is still open: executeAbstractCommand leaves it open for this command
  // and for cmdNavigatePrevMatch.
  if (vorn.curPanel != nullptr)
    vorn.curPanel->navigateToMatch(true);
}

void VornMainWindow::cmdNavigatePrevMatch(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    vorn.curPanel->navigateToMatch(false);
}

void VornMainWindow::cmdEscape(GAbstractCommand*)
{
  // Each press undoes one thing. With a search open and "dir" typed, the first press closes the
  // search, the second empties the command line and the third reaches the panels' visibility.
  if (vorn.curPanel != nullptr && vorn.curPanel->isDynamicSearchActive()) {
    vorn.curPanel->dismissDynamicSearch();
    return;
  }
  VornCmdLineEntry& entry = client->getCmdContainer().getCmdLine().getEntry();
  if (!entry.getText().isEmpty()) {
    entry.setText(GString::Empty);
    // Emptying the text also ends any browsing through the history, so its position goes back to
    // 0.
    entry.getCommandHistory().setBrowsePos(0);
    return;
  }
  client->setPanelsVisible(-1);
}

void VornMainWindow::cmdOppositePanelInfo(GAbstractCommand*)
{
  VornFilePanel* panel = vorn.curPanel;
  if (panel == nullptr || vorn.leftPanel == nullptr || vorn.rightPanel == nullptr)
    return;
  // Normally the other panel changes, so the current one keeps its list. If the current panel
  // itself shows the information, it is the one switched.
  VornFilePanel& target =
      panel->viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO ? *panel : panel->getOppositePanel();
  // The mode already shown gives back the one before.
  target.setViewMode(VornFilePanelViewOptions::VIEWMODE_INFO, false);
  // Called after the mode change, so that the range is worked out for the new view.
  target.updateScrollBarRange();
}
