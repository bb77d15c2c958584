// The commands of the Help menu, in its order: the help pages this
// program does not offer, the start-up tip, the self-tests and the about
// box.

#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/VornSelfTest.h"
#include "vorn/dialogs/VornDlgAbout.h"
#include "vorn/dialogs/VornDlgStartupTip.h"
#include "vorn/mainwin/VornMainWindow.h"

void VornMainWindow::cmdHelpContents(GAbstractCommand*)
{
  // The three help-page commands share this answer. Offering one of the pages means changing the
  // call in its own handler, and the other two stay as they are.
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
  // A static function runs the tip, so no dialog object is held here.
  VornDlgStartupTip::Execute(*this);
}

void VornMainWindow::cmdSelfTestAll(GAbstractCommand*)
{
  // The self-test handlers differ only in the constant they pass, and VornSelfTest::Run picks the
  // test by it. A further test needs its own constant there and a handler of this form here.
  VornSelfTest::Run(*this, VornSelfTest::TEST_ALL);
}

void VornMainWindow::cmdSelfTestLowLevelAPIs(GAbstractCommand*)
{
  // This constant asks for one group alone, where cmdSelfTestAll passes TEST_ALL.
  VornSelfTest::Run(*this, VornSelfTest::TEST_LOW_LEVEL_APIS);
}

void VornMainWindow::cmdSelfTestGarbageCollector(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_GARBAGE_COLLECTOR);
}

void VornMainWindow::cmdSelfTestObjectSynch(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_OBJECT_SYNCH);
}

void VornMainWindow::cmdSelfTestTextViewer(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_TEXT_VIEWER);
}

void VornMainWindow::cmdSelfTestCopySingleFile(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_COPY_SINGLE_FILE);
}

void VornMainWindow::cmdSelfTestMoveSingleFile(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_MOVE_SINGLE_FILE);
}

void VornMainWindow::cmdSelfTestChangeFilenameCase(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_CHANGE_FILENAME_CASE);
}

void VornMainWindow::cmdSelfTestChangeFileAttributes(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_CHANGE_FILE_ATTRIBUTES);
}

void VornMainWindow::cmdSelfTestChangeFileTime(GAbstractCommand*)
{
  VornSelfTest::Run(*this, VornSelfTest::TEST_CHANGE_FILE_TIME);
}

void VornMainWindow::cmdTest(GAbstractCommand*)
{
  // A developer's hook: it changes nothing.
}

void VornMainWindow::cmdHelpAbout(GAbstractCommand*)
{
  // The about box is a temporary that lasts until execute returns, and this window is passed to
  // it.
  VornDlgAbout().execute(this);
}
