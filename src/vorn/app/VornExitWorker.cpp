/*
 * Runs the program's exit: execute asks the questions, then workModal runs the job behind a
 * progress dialog, and WM_QUIT is posted only when that succeeds. The answers reach the worker
 * through detach and ignore, which must be set before the job starts. The worker reports back
 * through stoppedCount and currentProgram, the latter under currentProgramLock, and calls
 * updateMonitor to have the dialog refreshed.
 */
#include "vorn/app/VornExitWorker.h"

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/GProgressBar.h"
#include "quor/primitives/GStringl.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GProcessLauncher.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornProcessLauncher.h"
#include "vorn/mainwin/VornMainWindow.h"

VornExitWorker::VornExitWorker()
    : GWorkerThread("DlgExitWorker", 0, nullptr, false, "VornChildProcessStopperThread"),
      cmdEntry(VornCmdLineEntry::GetCmdLineEntry())
{}

VornExitWorker::~VornExitWorker() {}

bool VornExitWorker::execute()
{
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& mw = vorn.getVornMainWindow();
  mw.pushStatusbarText(GStringl("%StrStatusbar_Status_Exit"));
  // The answers of an exit that was cancelled do not carry over.
  detach = false;
  ignore = false;
  if (cmdEntry.getRunningChildCount() > 0) {
    int answer = vorn.showMessageBox(
        GStringl("%Txt_Warning_ExitWhenRunningChildren"), Vorn::MB_TYPE_QUESTION, "(U1)(u2)(u3)c", GString::Empty,
        false, GStringl("%Txt_Warning_ExitWhenRunningChildren_Detach"),
        GStringl("%Txt_Warning_ExitWhenRunningChildren_Kill"), GStringl("%Txt_Warning_ExitWhenRunningChildren_Ignore"));
    switch (answer) {
    case GMessageBox::ANSWER_USER1:
      detach = true;
      break;
    case GMessageBox::ANSWER_USER2:
      // With detach and ignore both false the worker ends the children itself.
      detach = false;
      break;
    case GMessageBox::ANSWER_USER3:
      ignore = true;
      break;
    // Any other answer calls the exit off. Each path that returns false must first pop the status
    // text pushed above.
    default:
      mw.popStatusbarText();
      return false;
    }
  }
  // Choosing to ignore the children already settles the exit, so the second question is skipped.
  if (!ignore && vorn.options.confirm.Exit) {
    if (vorn.showMessageBox(GStringl("%Txt_Warning_ConfirmExit"), GProgram::MB_TYPE_QUESTION, "Ync") !=
        GProgram::MB_ANSWER_YES) {
      mw.popStatusbarText();
      return false;
    }
  }
  if (!workModal(mw, 800)) {
    mw.popStatusbarText();
    return false;
  }
  mw.postMessage(WM_QUIT);
  return true;
}

void VornExitWorker::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& monitor)
{
  monitor.setComponentEnabled("DLG_CANCEL", true);
  monitor.setComponentText("NowStopping", GString::Empty);
  stoppedCount = 0;
  // A snapshot that gives the bar its maximum; children that end by themselves later do not lower
  // it.
  childCount = cmdEntry.getRunningChildCount();
  GProgressBar& bar = dynamic_cast<GProgressBar&>(monitor.getComponentByID("Progress"));
  bar.setMinValue(0);
  bar.setCurrentValue(0);
  bar.setMaxValue(childCount);
}

void VornExitWorker::onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel& monitor)
{
  GProgressBar& bar = dynamic_cast<GProgressBar&>(monitor.getComponentByID("Progress"));
  bar.setCurrentValue(stoppedCount);
  // The worker assigns currentProgram while the dialog may be reading it, so both sides take the
  // lock.
  GSynchronizer lock(&currentProgramLock);
  monitor.setComponentText("NowStopping", currentProgram);
}

void VornExitWorker::onWorkerThreadCommand(GWorkerThread&, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  // The button goes dead after the first press; the worker notices the request when it next polls
  // isStopRequested.
  monitor.setComponentEnabled("DLG_CANCEL", false);
  requestStop(false);
}

void VornExitWorker::runTheWorkerThread(GWorkerThread&)
{
  // The whole list, from its end: it may hold finished launchers beside the
  // running ones, and only these are stopped or let go.
  for (int i = cmdEntry.getChildCount() - 1; i >= 0 && !isStopRequested(); i--) {
    GProcessLauncher& launcher = cmdEntry.getChild(i);
    if (!launcher.isRunning())
      continue;
    {
      // The lock covers just the assignment. It is released before updateMonitor, because the
      // update handler takes the same lock.
      GSynchronizer lock(&currentProgramLock);
      currentProgram = launcher.getProgramName();
    }
    updateMonitor();
    if (detach || ignore) {
      launcher.setDetached();
    } else if (!launcher.breakChildProg(GSystem::BT_Kill, true) && !isStopRequested()) {
      (void)launcher.breakChildProg(GSystem::BT_Exit, true);
    }
    // Ignored children are neither waited for nor counted.
    if (ignore)
      continue;
    // A program that ignores the request to end is killed after a grace time.
    for (int waited = 0; launcher.isRunning() && !isStopRequested(); waited += 250) {
      // The counter grows by 250, so it meets 3000 exactly once, after twelve sleeps. A step that
      // does not divide 3000 would skip this call.
      if (waited == 3000 && !detach)
        (void)launcher.breakChildProg(GSystem::BT_Exit, true);
      GThread::Sleep(250);
    }
    // The wait may have ended by cancellation with the child still running, so it must not be
    // counted.
    if (isStopRequested())
      return;
    ++stoppedCount;
    updateMonitor();
  }
  if (isStopRequested())
    return;
  updateMonitor();
  if (!ignore && childCount > 0)
    GThread::Sleep(500);
}
