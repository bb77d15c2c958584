// The commands of the Files menu, in its order: viewing, editing, copying,
// moving, making and deleting, tagging, the file dialogs, the item's name
// and path on the clipboard, the desktop's folder and objects, the exit.

#include "quor/resource/GAbstractCommand.h"
#include "quor/sys/GSystem.h"
#include "vorn/app/Vorn.h"
#include "vorn/app/VornExitWorker.h"
#include "vorn/fileops/VornDlgCalcDirSize.h"
#include "vorn/fileops/VornDlgFNameCase.h"
#include "vorn/fileops/VornDlgFileAttributes.h"
#include "vorn/fileops/VornDlgFileTime.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/viewer/VornViewCommands.h"
#include "vorn/panel/VornFilePanel.h"

void VornMainWindow::cmdViewFile(GAbstractCommand*)
{
  VornViewCommands::ViewFile(*this);
}

void VornMainWindow::cmdEditFile(GAbstractCommand*)
{
  VornViewCommands::EditFile(*this);
}

void VornMainWindow::cmdCopyFile(GAbstractCommand*)
{
  // The first flag chooses moving over copying, the second keeps the target in the same directory.
  // The four commands built on this call cover the combinations: false and false here, true and
  // false for cmdMoveFile, false and true for cmdCopyFileToSameDir, true and true for
  // cmdRenameFile.
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->copyOrMovePanelFiles(false, false);
}

void VornMainWindow::cmdMoveFile(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->copyOrMovePanelFiles(true, false);
}

void VornMainWindow::cmdMakeDir(GAbstractCommand*)
{
  // The panel runs this command itself; without a current panel it does nothing.
  if (vorn.curPanel != nullptr)
    vorn.curPanel->cmdMakeDir();
}

void VornMainWindow::cmdDeleteFile(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    vorn.curPanel->cmdDeleteFile();
}

void VornMainWindow::cmdCopyFileToSameDir(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->copyOrMovePanelFiles(false, true);
}

void VornMainWindow::cmdRenameFile(GAbstractCommand*)
{
  // Renaming is a move whose target stays in the same directory, so it shares the code path of
  // cmdMoveFile.
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->copyOrMovePanelFiles(true, true);
}

void VornMainWindow::cmdViewTypedFileName(GAbstractCommand*)
{
  // The typed-name commands get the whole window rather than a panel, as cmdViewFile and
  // cmdEditFile do.
  VornViewCommands::ViewTypedFileName(*this);
}

void VornMainWindow::cmdEditTypedFileName(GAbstractCommand*)
{
  VornViewCommands::EditTypedFileName(*this);
}

void VornMainWindow::cmdToggleItemMark(GAbstractCommand*)
{
  VornFilePanel* panel = getTaggablePanel();
  // curItem is read a second time after toggleTag, so if the toggle changes it, the new position
  // is the one selected. If toggleTag answers false, no selection is made.
  if (panel != nullptr && panel->toggleTag(panel->curItem, true))
    (void)panel->selectItem(panel->curItem);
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

void VornMainWindow::cmdChooseFileAttrib(GAbstractCommand*)
{
  // The dialog object is a temporary that lives until execute returns, so nothing may hold a
  // pointer to it beyond that call. Its box states start at "leave" again each time.
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    (void)VornDlgFileAttributes(*panel).execute();
}

void VornMainWindow::cmdChooseFileNameCase(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    (void)VornDlgFNameCase(*panel).execute();
}

void VornMainWindow::cmdChooseFileTime(GAbstractCommand*)
{
  // The object goes away with its timeStamp after the run, so a time typed here is not offered
  // again the next time.
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    (void)VornDlgFileTime(*panel).execute();
}

void VornMainWindow::cmdShowFileInfo(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdShowFileInfo();
}

void VornMainWindow::cmdCalcDirSize(GAbstractCommand*)
{
  // A static function does the work here, so this handler has no dialog object to keep alive.
  if (vorn.curPanel != nullptr)
    (void)VornDlgCalcDirSize::CalcDirSize(*vorn.curPanel);
}

void VornMainWindow::cmdCalcRootDirSize(GAbstractCommand*)
{
  if (vorn.curPanel != nullptr)
    (void)VornDlgCalcDirSize::CalcRootDirSize(*vorn.curPanel);
}

void VornMainWindow::copyItemToClipboard(bool fullPath)
{
  VornFilePanel* panel = vorn.curPanel;
  // While the panels are hidden the user cannot see which item is current, so the clipboard is
  // left alone.
  if (panel == nullptr || !vorn.options.PanelsVisible)
    return;
  // The clipboard gets the text as it is: no quotes, no blank.
  GString text = fullPath ? panel->getCurItemPath() : panel->getCurItemName();
  // An empty name or path must not replace what the clipboard already holds.
  if (!text.isEmpty())
    (void)GSystem::CopyTextToClipboard(text);
}

void VornMainWindow::cmdCopyCurFileName(GAbstractCommand*)
{
  copyItemToClipboard(false);
}

void VornMainWindow::cmdCopyCurFilePath(GAbstractCommand*)
{
  copyItemToClipboard(true);
}

void VornMainWindow::cmdOpenSysFolder(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdOpenSysFolderCurDir();
}

void VornMainWindow::cmdCreateSysObject(GAbstractCommand*)
{
  if (VornFilePanel* panel = getPanel(PANEL_CURRENT))
    panel->cmdCreateSysObject();
}

void VornMainWindow::cmdCloseAndExit(GAbstractCommand*)
{
  (void)vorn.getExitWorker().execute();
}
