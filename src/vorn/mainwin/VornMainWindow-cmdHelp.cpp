// The commands of the Help menu, in its order: the help pages this
// program does not offer, the start-up tip, the self-tests and the about
// box.

#include "quor/resource/GAbstractCommand.h"
#include "vorn/dialogs/VornDlgAbout.h"
#include "vorn/dialogs/VornDlgStartupTip.h"
#include "vorn/mainwin/VornMainWindow.h"

void VornMainWindow::cmdHelpContents(GAbstractCommand*)
{
  showNotImplemented();
}

void VornMainWindow::cmdHelpIndex(GAbstractCommand*)
{
  showNotImplemented();
}

void VornMainWindow::cmdHelpKeyboard(GAbstractCommand*)
{
  showNotImplemented();
}

void VornMainWindow::cmdHelpShowTip(GAbstractCommand*)
{
  VornDlgStartupTip::Execute(*this);
}

void VornMainWindow::cmdSelfTestAll(GAbstractCommand*)
{
  notAvailable("cmdSelfTestAll");
}

void VornMainWindow::cmdSelfTestLowLevelAPIs(GAbstractCommand*)
{
  notAvailable("cmdSelfTestLowLevelAPIs");
}

void VornMainWindow::cmdSelfTestGarbageCollector(GAbstractCommand*)
{
  notAvailable("cmdSelfTestGarbageCollector");
}

void VornMainWindow::cmdSelfTestObjectSynch(GAbstractCommand*)
{
  notAvailable("cmdSelfTestObjectSynch");
}

void VornMainWindow::cmdSelfTestTextViewer(GAbstractCommand*)
{
  notAvailable("cmdSelfTestTextViewer");
}

void VornMainWindow::cmdSelfTestCopySingleFile(GAbstractCommand*)
{
  notAvailable("cmdSelfTestCopySingleFile");
}

void VornMainWindow::cmdSelfTestMoveSingleFile(GAbstractCommand*)
{
  notAvailable("cmdSelfTestMoveSingleFile");
}

void VornMainWindow::cmdSelfTestChangeFilenameCase(GAbstractCommand*)
{
  notAvailable("cmdSelfTestChangeFilenameCase");
}

void VornMainWindow::cmdSelfTestChangeFileAttributes(GAbstractCommand*)
{
  notAvailable("cmdSelfTestChangeFileAttributes");
}

void VornMainWindow::cmdSelfTestChangeFileTime(GAbstractCommand*)
{
  notAvailable("cmdSelfTestChangeFileTime");
}

void VornMainWindow::cmdTest(GAbstractCommand*)
{
  // A developer's hook: it changes nothing.
}

void VornMainWindow::cmdHelpAbout(GAbstractCommand*)
{
  VornDlgAbout().execute(this);
}
