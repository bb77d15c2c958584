// The commands of the Commands menu, in its order: the external programs,
// the panels among themselves (swap, the other panel, the info view,
// directories across), the stored directories, the user menu and a second
// instance. The console submenu is VornMainWindow-cmdConsole.cpp.

#include <utility>

#include "quor/gui/GKeyBar.h"
#include "quor/gui/GStatusbar.h"
#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/app/VornClone.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/fileops/VornDlgCompareDirs.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/viewer/VornViewCommands.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {
// Into the current panel; the results are not looked at.
void StoreDir(Vorn& vorn, int index)
{
  if (vorn.curPanel != nullptr)
    (void)vorn.options.storedDirs.storeDir(*vorn.curPanel, index);
}

void ActivateStoredDir(Vorn& vorn, int index)
{
  if (vorn.curPanel != nullptr)
    (void)vorn.options.storedDirs.activateStoredDir(*vorn.curPanel, index);
}
}  // namespace

void VornMainWindow::cmdFindFile(GAbstractCommand*)
{
  VornViewCommands::FindFile(*this);
}

void VornMainWindow::cmdCompareDirs(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    (void)VornDlgCompareDirs(*panel, panel->getOppositePanel(), vorn.options).execute();
}

void VornMainWindow::cmdFindDuplicateFiles(GAbstractCommand*)
{
  VornViewCommands::FindDuplicateFiles(*this);
}

void VornMainWindow::cmdCompareFiles(GAbstractCommand*)
{
  VornViewCommands::CompareFiles(*this);
}

void VornMainWindow::cmdUndeleteFile(GAbstractCommand*)
{
  VornViewCommands::UndeleteFile(*this);
}

void VornMainWindow::cmdEditEAs(GAbstractCommand*)
{
  VornViewCommands::EditEAs(*this);
}

void VornMainWindow::cmdProcessFilesByCommand(GAbstractCommand*)
{
  showNotImplemented();
}

// The two panels ---------------------------------------------------------------------

void VornMainWindow::cmdSwapPanels(GAbstractCommand*)
{
  if (vorn.leftPanel == nullptr || vorn.rightPanel == nullptr)
    return;
  // The current panel stays the same panel, now on the other side.
  std::swap(vorn.leftPanel, vorn.rightPanel);
  // The share belongs to the left side, so each panel keeps its width.
  vorn.options.Panel1RelWidth = 1000 - vorn.options.Panel1RelWidth;
  // The frames keep their names and exchange their places.
  VornPanelsParent& panels = client->getPanelsParent();
  const GString first = panels.getLeftFrame().getLayoutConstraints();
  panels.getLeftFrame().setLayoutConstraints(panels.getRightFrame().getLayoutConstraints(), false);
  panels.getRightFrame().setLayoutConstraints(first, true);
  ensureFocusOK();
}

void VornMainWindow::cmdActivateOppositePanel(GAbstractCommand*)
{
  if (vorn.curPanel == nullptr || vorn.leftPanel == nullptr || vorn.rightPanel == nullptr)
    return;
  VornFilePanel& before = *vorn.curPanel;
  vorn.curPanel = &before.getOppositePanel();
  // The cursor bar and the header show which panel is current, so both
  // repaint.
  before.activePanelChanged();
  vorn.curPanel->activePanelChanged();
  // The process's current directory, the title and the prompt follow the
  // current panel.
  (void)vorn.curPanel->activatePanelDriveAndDir(true, nullptr, true);
  ensureFocusOK();
}

void VornMainWindow::cmdOppositePanelInfo(GAbstractCommand*)
{
  VornFilePanel* panel = vorn.curPanel;
  if (panel == nullptr || vorn.leftPanel == nullptr || vorn.rightPanel == nullptr)
    return;
  VornFilePanel& target =
      panel->viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO ? *panel : panel->getOppositePanel();
  // The mode already shown gives back the one before.
  target.setViewMode(VornFilePanelViewOptions::VIEWMODE_INFO, false);
  target.updateScrollBarRange();
}

void VornMainWindow::walkDirInto(VornFilePanel* source, VornFilePanel* target)
{
  if (source != nullptr && target != nullptr)
    (void)target->activateDir(source->getCurrentSysDirectory(false));
}

void VornMainWindow::cmdWalkLeftToRightDir(GAbstractCommand*)
{
  walkDirInto(vorn.leftPanel, vorn.rightPanel);
}

void VornMainWindow::cmdWalkRightToLeftDir(GAbstractCommand*)
{
  walkDirInto(vorn.rightPanel, vorn.leftPanel);
}

void VornMainWindow::cmdWalkCurDirIntoOppositePanel(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr && vorn.leftPanel != nullptr && vorn.rightPanel != nullptr)
    walkDirInto(vorn.curPanel, &vorn.curPanel->getOppositePanel());
}

void VornMainWindow::cmdWalkOppositeDirectory(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr && vorn.leftPanel != nullptr && vorn.rightPanel != nullptr)
    walkDirInto(&vorn.curPanel->getOppositePanel(), vorn.curPanel);
}

// Stored directories --------------------------------------------------------------------

void VornMainWindow::cmdStoredDirs(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    (void)vorn.options.storedDirs.chooseAndActivate(*vorn.curPanel, this);
}

void VornMainWindow::cmdStoreDirIntoFirstFreeIndex(GAbstractCommand*)
{
  StoreDir(vorn, -1);
}

void VornMainWindow::cmdActivateStoredDir0(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 0);
}

void VornMainWindow::cmdActivateStoredDir1(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 1);
}

void VornMainWindow::cmdActivateStoredDir2(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 2);
}

void VornMainWindow::cmdActivateStoredDir3(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 3);
}

void VornMainWindow::cmdActivateStoredDir4(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 4);
}

void VornMainWindow::cmdActivateStoredDir5(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 5);
}

void VornMainWindow::cmdActivateStoredDir6(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 6);
}

void VornMainWindow::cmdActivateStoredDir7(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 7);
}

void VornMainWindow::cmdActivateStoredDir8(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 8);
}

void VornMainWindow::cmdActivateStoredDir9(GAbstractCommand*)
{
  ActivateStoredDir(vorn, 9);
}

void VornMainWindow::cmdStoreDir0(GAbstractCommand*)
{
  StoreDir(vorn, 0);
}

void VornMainWindow::cmdStoreDir1(GAbstractCommand*)
{
  StoreDir(vorn, 1);
}

void VornMainWindow::cmdStoreDir2(GAbstractCommand*)
{
  StoreDir(vorn, 2);
}

void VornMainWindow::cmdStoreDir3(GAbstractCommand*)
{
  StoreDir(vorn, 3);
}

void VornMainWindow::cmdStoreDir4(GAbstractCommand*)
{
  StoreDir(vorn, 4);
}

void VornMainWindow::cmdStoreDir5(GAbstractCommand*)
{
  StoreDir(vorn, 5);
}

void VornMainWindow::cmdStoreDir6(GAbstractCommand*)
{
  StoreDir(vorn, 6);
}

void VornMainWindow::cmdStoreDir7(GAbstractCommand*)
{
  StoreDir(vorn, 7);
}

void VornMainWindow::cmdStoreDir8(GAbstractCommand*)
{
  StoreDir(vorn, 8);
}

void VornMainWindow::cmdStoreDir9(GAbstractCommand*)
{
  StoreDir(vorn, 9);
}

void VornMainWindow::cmdDirHistory(GAbstractCommand*)
{
  (void)client->getCmdContainer().getCmdLine().getEntry().getDirectoryHistory().execute();
}

// The user menu and a second instance --------------------------------------------------

void VornMainWindow::cmdUserMenu(GAbstractCommand*)
{
  // The menu opens at the lower left corner, just above the bars.
  int y = 1;
  if (GKeyBar* bar = getKeybar(); bar != nullptr && isKeybarVisible())
    y += bar->getWindowSize().height;
  if (GStatusbar* bar = getStatusbar(); bar != nullptr && isStatusbarVisible())
    y += bar->getWindowSize().height;
  showPopupMenuAt(*this, 1, y);
}

void VornMainWindow::cmdUserCommand(GAbstractCommand* cmd)
{
  client->getCmdContainer().getCmdLine().getEntry().executeUserCommand(cmd);
}

void VornMainWindow::cmdCloneProgramInstance(GAbstractCommand*)
{
  (void)VornClone::Clone(vorn, this);
}
