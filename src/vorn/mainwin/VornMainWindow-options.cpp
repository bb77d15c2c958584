// The option commands: each opens the options dialog at its page.

#include "vorn/app/Vorn.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/options/VornDlgOptions.h"

// Opens the options dialog at the page that belongs to each menu command. The handlers pass
// nothing but a page ID to VornDlgOptions::ExecuteAtPage and ignore the command object, so the ID
// string is the whole link between command and page. The compiler cannot check these strings:
// renaming a page means changing it here too. IDs for one panel begin with L or R, while several
// shared pages end in Cmn. Apart from the sort page of the current panel, no handler looks at the
// program's state.
void VornMainWindow::cmdOptionsDialog(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("");
}

void VornMainWindow::cmdLeftOptionsStartup(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("LStartup");
}

void VornMainWindow::cmdRightOptionsStartup(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("RStartup");
}

void VornMainWindow::cmdLeftOptionsFileFilter(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("LFilter");
}

void VornMainWindow::cmdRightOptionsFileFilter(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("RFilter");
}

void VornMainWindow::cmdLeftOptionsSort(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("LSort");
}

void VornMainWindow::cmdRightOptionsSort(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("RSort");
}

void VornMainWindow::cmdCurPanelOptionsSort(GAbstractCommand*)
{
  // Compares pointers without following them, so missing panels do no harm here. Whenever the
  // current panel is not the left one, the right panel's page opens; if both pointers are null
  // they are equal and "LSort" is chosen.
  VornDlgOptions::ExecuteAtPage(vorn.curPanel == vorn.leftPanel ? "LSort" : "RSort");
}

void VornMainWindow::cmdOptionsView(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ViewCmn");
}

void VornMainWindow::cmdLeftOptionsView(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("LView");
}

void VornMainWindow::cmdRightOptionsView(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("RView");
}

void VornMainWindow::cmdOptionsStyle(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ViewStyle");
}

void VornMainWindow::cmdOptionsConfirmations(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("Confirm");
}

void VornMainWindow::cmdOptionsSaveOnExit(GAbstractCommand*)
{
  // Opens a page only. The setting saveOnExit.All has its own command, cmdToggleSaveOptionsOnExit,
  // whose tick updateCommandStates keeps.
  VornDlgOptions::ExecuteAtPage("SaveOpt");
}

void VornMainWindow::cmdOptionsFileCopyMv(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("FileCopy");
}

void VornMainWindow::cmdOptionsFileDel(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("FileDel");
}

void VornMainWindow::cmdOptionsVarious(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("Various");
}

void VornMainWindow::cmdOptionsColor(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ColorCmn");
}

void VornMainWindow::cmdRightOptionsColor(GAbstractCommand*)
{
  // The left panel's counterpart, with the page "LColor", is the last handler of this group.
  VornDlgOptions::ExecuteAtPage("RColor");
}

void VornMainWindow::cmdOptionsFont(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("FontCmn");
}

void VornMainWindow::cmdLeftOptionsFont(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("LFont");
}

void VornMainWindow::cmdRightOptionsFont(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("RFont");
}

void VornMainWindow::cmdProgOptionsEditor(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ProgEdit");
}

void VornMainWindow::cmdProgOptionsViewer(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ProgView");
}

void VornMainWindow::cmdProgOptionsFileFinder(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ProgFFind");
}

void VornMainWindow::cmdProgOptionsFileDiff(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ProgFDiff");
}

void VornMainWindow::cmdProgOptionsFileDupFinder(GAbstractCommand*)
{
  // The ID does not follow the command's name here, so look for the page by its ID and not by the
  // words of the command.
  VornDlgOptions::ExecuteAtPage("ProgCClean");
}

void VornMainWindow::cmdProgOptionsUndeleter(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ProgUndel");
}

void VornMainWindow::cmdProgOptionsEABrowser(GAbstractCommand*)
{
  // Here too the names differ: the command says browser, the page ID says edit.
  VornDlgOptions::ExecuteAtPage("ProgEAEdit");
}

void VornMainWindow::cmdOptionsInternalCommands(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("Cmd");
}

void VornMainWindow::cmdOptionsEnvironmentVars(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("Env");
}

void VornMainWindow::cmdOptionsAliases(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("Aliases");
}

void VornMainWindow::cmdOptionsSSA(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("SSA");
}

void VornMainWindow::cmdOptionsConsoleVarious(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("ConVarious");
}

void VornMainWindow::cmdOptionsVfsVarious(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("VfsVarious");
}

void VornMainWindow::cmdOptionsVfsZip(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("VfsZip");
}

void VornMainWindow::cmdLeftOptionsColor(GAbstractCommand*)
{
  VornDlgOptions::ExecuteAtPage("LColor");
}
