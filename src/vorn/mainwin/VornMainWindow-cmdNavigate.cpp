// The main window's commands on keys without a menu item: the cursor keys,
// Enter, walking up, down and to the root, tagging and moving down, the
// dynamic search's next and previous match, Esc, and the keys that open
// the menu bar and the context menus.

#include "quor/gui/GKeyBar.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GRectangle.h"
#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

// Enter ---------------------------------------------------------------------------

void VornMainWindow::enter(bool itemOnly)
{
  // The pointer is fetched once and used to the end, so the dynamic search is closed and the item
  // entered on the same panel, even if a typed command was tried in between.
  VornFilePanel* panel = vorn.curPanel;
  // Without a current panel Enter ends here, before the command line is looked at.
  if (panel == nullptr)
    return;
  // Whatever way Enter came, it acts on the item found.
  panel->dismissDynamicSearch();
  // The command line gets the first go when it can be seen, or when the panels are hidden. With
  // itemOnly set this step is skipped. If executeTypedCommand returns false, Enter goes on to the
  // item.
  if (!itemOnly && (isCommandLineVisible() || !vorn.options.PanelsVisible)) {
    // Text typed on the command line is run instead of the item.
    if (client->getCmdContainer().getCmdLine().getEntry().executeTypedCommand())
      return;
  }
  // Cleared before enterItem, so a message set while the item is entered is not wiped out.
  setStatusbarText(GString::Empty);
  (void)panel->enterItem();
}

void VornMainWindow::cmdNavigateEnter(GAbstractCommand*)
{
  enter(false);
}

void VornMainWindow::cmdNavigateEnterSysObj(GAbstractCommand*)
{
  // This does not go through enter(): the dynamic search stays as it is and the command line is
  // not asked.
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->startSelectedProgram();
}

// The cursor ------------------------------------------------------------------------

void VornMainWindow::navigate(int code)
{
  // selectItem takes both the NAVIGATE codes and plain item indexes, as
  // cmdToggleItemMarkAndMoveDown passes them, so a code must never equal a valid index. With the
  // panels hidden the key does nothing.
  if (vorn.curPanel != nullptr && vorn.options.PanelsVisible)
    (void)vorn.curPanel->selectItem(code);
}

void VornMainWindow::cmdNavigateUp(GAbstractCommand*)
{
  // With the panels hidden Up and Down walk the command history.
  if (!vorn.options.PanelsVisible)
    client->getCmdContainer().getCmdLine().getEntry().browseHistory(true);
  else
    navigate(VornFilePanel::NAVIGATE_UP);
}

void VornMainWindow::cmdNavigateDown(GAbstractCommand*)
{
  if (!vorn.options.PanelsVisible)
    client->getCmdContainer().getCmdLine().getEntry().browseHistory(false);
  else
    navigate(VornFilePanel::NAVIGATE_DOWN);
}

void VornMainWindow::cmdNavigateLeft(GAbstractCommand*)
{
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
  // With the panels hidden the page keys scroll the console.
  if (!vorn.options.PanelsVisible)
    notAvailable("cmdNavigatePageUp");
  else
    navigate(VornFilePanel::NAVIGATE_PAGEUP);
}

void VornMainWindow::cmdNavigatePageDown(GAbstractCommand*)
{
  if (!vorn.options.PanelsVisible)
    notAvailable("cmdNavigatePageDown");
  else
    navigate(VornFilePanel::NAVIGATE_PAGEDOWN);
}

// The match commands go to the panel directly and not through navigate(), so they do not depend on
// PanelsVisible. The flag is the direction: true for the next match, false for the previous one.
void VornMainWindow::cmdNavigateNextMatch(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    vorn.curPanel->navigateToMatch(true);
}

void VornMainWindow::cmdNavigatePrevMatch(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    vorn.curPanel->navigateToMatch(false);
}

// Tagging ---------------------------------------------------------------------------

VornFilePanel* VornMainWindow::getTaggablePanel() const
{
  VornFilePanel* panel = vorn.curPanel;
  // Callers must test for null, which stands for three cases: no current panel, hidden panels, or
  // a panel in info mode.
  if (panel == nullptr || !vorn.options.PanelsVisible ||
      panel->viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    return nullptr;
  return panel;
}

void VornMainWindow::cmdToggleItemMarkAndMoveDown(GAbstractCommand*)
{
  VornFilePanel* panel = getTaggablePanel();
  if (panel == nullptr)
    return;
  (void)panel->toggleTag(panel->curItem, true);
  // The cursor stops at the last item. With 5 items last is 4: from item 3 it moves to 4, from
  // item 4 it selects 4 again.
  const int last = panel->items.getItemCount() - 1;
  (void)panel->selectItem(panel->curItem < last ? panel->curItem + 1 : panel->curItem);
}

// Directories -------------------------------------------------------------------------

void VornMainWindow::cmdWalkDirectoryDown(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->walkDownDir();
}

void VornMainWindow::cmdWalkDirectoryUp(GAbstractCommand*)
{
  walkUp(PANEL_CURRENT);
}

void VornMainWindow::cmdWalkRootDirectory(GAbstractCommand*)
{
  walkRoot(PANEL_CURRENT);
}

// Esc and the menus ---------------------------------------------------------------------

void VornMainWindow::cmdEscape(GAbstractCommand*)
{
  // Each press of Esc does one thing, in a fixed order. With a search open and text typed, the
  // first press closes the search, the second empties the command line and the third toggles the
  // panels.
  if (vorn.curPanel != nullptr && vorn.curPanel->isDynamicSearchActive()) {
    vorn.curPanel->dismissDynamicSearch();
    return;
  }
  VornCmdLineEntry& entry = client->getCmdContainer().getCmdLine().getEntry();
  if (!entry.getText().isEmpty()) {
    entry.setText(GString::Empty);
    // The browse position goes back to 0 together with the text, so the history is not left
    // standing at an entry that is no longer displayed.
    entry.getCommandHistory().setBrowsePos(0);
    return;
  }
  client->setPanelsVisible(-1);
}

void VornMainWindow::cmdPullDownMenu(GAbstractCommand*)
{
  // No current panel counts as the left one, the same rule as in curPanelPage.
  bool left = vorn.curPanel == nullptr || vorn.curPanel == vorn.leftPanel;
  startMenubarMode(left ? "LEFTPANELMENU" : "RIGHTPANELMENU");
}

void VornMainWindow::showPopupMenuAt(GWindow& win, int x, int y)
{
  if (win.getPopupMenu() != nullptr)
    win.setVisiblePopupMenu(true, x, y);
}

void VornMainWindow::cmdShowContextMenu(GAbstractCommand*)
{
  // The key that opened the menu is not seen released.
  if (GKeyBar* bar = getKeybar()) {
    bar->setShiftKeyDown(false);
    bar->setAltKeyDown(false);
    bar->setCtrlKeyDown(false);
  }
  VornCmdContainer& console = client->getCmdContainer();
  VornConsoleMonitor& monitor = console.getConsoleMonitor();
  // The focused console monitor comes first, then the current item, then the command line. Each of
  // the first two cases returns, even if its window has no popup menu.
  if (getFocusedWindow() == &monitor) {
    showPopupMenuAt(monitor, monitor.getCaretXPos() + 5, monitor.getCaretYPos());
    return;
  }
  VornFilePanel* panel = vorn.curPanel;
  GRectangle rect;
  // calcItemRect fills rect and must come last in the test: rect is used only if it returned true.
  if (panel != nullptr && vorn.options.PanelsVisible && panel->calcItemRect(panel->curItem, rect)) {
    // The menu opens at the middle of the item, one pixel below it. A rect with x 10, y 40, width
    // 100 and height 16 gives the point 60, 57.
    showPopupMenuAt(*panel, rect.x + rect.width / 2, rect.y + rect.height + 1);
    return;
  }
  VornCmdLineEntry& entry = console.getCmdLine().getEntry();
  if (entry.containsFocusedWindow())
    showPopupMenuAt(entry, 10, 10);
}
