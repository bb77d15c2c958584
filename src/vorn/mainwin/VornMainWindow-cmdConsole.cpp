// The commands of the console menu and the command line's keys: the
// histories, running in a new session, the focus between console and
// command line, the current item into the command line, the child's
// interrupt and end of input, and the console monitor's own commands.

#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GToken.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "quor/sys/GSystem.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"

void VornMainWindow::cmdCommandHistory(GAbstractCommand*)
{
  (void)client->getCmdContainer().getCmdLine().getEntry().getCommandHistory().execute();
}

void VornMainWindow::cmdRunCommandInNewSession(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().executeTypedCommandInNewSession();
}

void VornMainWindow::cmdNavigateBetwConAndCmdLine(GAbstractCommand*)
{
  // In full screen the console monitor is not shown.
  if (vorn.options.PanelsVisible && vorn.options.PanelsFullScreen)
    return;
  VornCmdContainer& console = client->getCmdContainer();
  if (console.getConsoleMonitor().containsFocusedWindow())
    console.getCmdLine().getEntry().grabFocus(false);
  else
    console.getConsoleMonitor().grabFocus(false);
}

void VornMainWindow::cmdInsertItemNameInCmdLine(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().insertItemText(false);
}

void VornMainWindow::cmdInsertItemPathInCmdLine(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().insertItemText(true);
}

void VornMainWindow::cmdBreak(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().breakChildProg(GSystem::BT_CtrlC);
}

void VornMainWindow::cmdAppendEndOfStream(GAbstractCommand*)
{
  (void)client->getCmdContainer().getCmdLine().getEntry().sendEndOfInputToWaitingChild();
}

void VornMainWindow::cmdSearch(GAbstractCommand*)
{
  forwardToConsole("cmdSearch");
}

void VornMainWindow::cmdSearchNext(GAbstractCommand*)
{
  forwardToConsole("cmdSearchNext");
}

void VornMainWindow::cmdGotoLineNum(GAbstractCommand*)
{
  forwardToConsole("cmdGoto");
}

void VornMainWindow::cmdSelectAll(GAbstractCommand*)
{
  forwardToConsole("cmdSelectAll");
}

void VornMainWindow::cmdUnselectInConMon(GAbstractCommand*)
{
  // Taking a selection away works in full screen too.
  if (vorn.conMon != nullptr) {
    GAbstractCommand cmd("cmdUnselectAll", "");
    (void)vorn.conMon->executeCommandFromMap(&cmd);
  }
}

void VornMainWindow::cmdCopy(GAbstractCommand*)
{
  forwardToConsole("cmdCopy");
}

void VornMainWindow::cmdScrollCmdHistUp(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().browseHistory(true);
}

void VornMainWindow::cmdScrollCmdHistDown(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().browseHistory(false);
}

void VornMainWindow::cmdAutoFilenameBackward(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().autoCompleteFileName(false);
}

void VornMainWindow::cmdAutoFilenameForeward(GAbstractCommand*)
{
  client->getCmdContainer().getCmdLine().getEntry().autoCompleteFileName(true);
}
