// The copy job's progress dialog, on the GUI thread: filling it, the
// refreshes the worker asks for, the statistics, and the dialog's button
// and toggles. The worker waits while a refresh runs, so its counters hold
// still meanwhile.
//
// Contents: 1. the dialog's start - 2. events - 3. the refresh and its
// figures - 4. buttons and toggles - 5. the panel's cursor and tags.

#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GLinePlotter.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Null both when the dialog has no "122" and when that component is no plotter, so callers need
// one test only.
GLinePlotter* FindPlotter(GDialogPanel& dlg)
{
  try {
    return dynamic_cast<GLinePlotter*>(&dlg.getComponentByID("122"));
  } catch (GNoSuchComponentException&) {
    return nullptr;
  }
}

// A missing parameter or one of another class gives the empty name, as dynamic_cast yields null
// for both.
GString NameOf(GObject* userParam)
{
  auto* text = dynamic_cast<GString*>(userParam);
  return text != nullptr ? *text : GString::Empty;
}

}  // namespace

// 1. The dialog's start -------------------------------------------------------

void VornCopy::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& dlg)
{
  dlg.setTitleText(GStringl(move ? "%Txt_DlgFileCopyProgressBar_TitleMv" : "%Txt_DlgFileCopyProgressBar_Title"));
  dlg.setComponentText(
      "200", GStringl(move ? "%Txt_DlgFileCopyProgressBar_CopyGroupMv" : "%Txt_DlgFileCopyProgressBar_CopyGroup"));
  dlg.setComponentValue("109", GLong::ToByteCountString(totalBytes));
  // Both fields start with the full count, but only "112" is counted down by the refreshes; "133"
  // stays the total.
  dlg.setComponentValue("112", GLong::ToByteCountString(totalCount, true));
  dlg.setComponentValue("133", GLong::ToByteCountString(totalCount, true));
  for (const char* id : {"114", "110", "107", "131", "102", "104"})
    dlg.setComponentValue(id, GString::Empty);
  for (const char* id : {"125", "117", "137", "135"})
    dlg.setComponentValue(id, "0");
  dlg.setComponentValue("106", 0);
  dlg.setComponentValue("119", "0%");
  // The dialog without statistics has no graph.
  if (GLinePlotter* plotter = FindPlotter(dlg))
    plotter->clearPoints();
  dlg.setComponentValue("127", GProgram::GetProgram().getLocaleData().getCurrentTimeString(true));
  dlg.setComponentValue("138", static_cast<bool>(waitOnFinish));
  dlg.setComponentValue("120", static_cast<bool>(noConfirmations));
  // Puts the button back to its starting state: a press disables it, and "FINISHED!" changes its
  // text.
  dlg.setComponentEnabled("DLG_CANCEL", true);
  dlg.setComponentText("DLG_CANCEL", GStringl("%DLG_CANCEL"));
  try {
    dlg.getComponentByID("DLG_CANCEL").grabFocus();
  } catch (GNoSuchComponentException&) {}
}

// 2. Events -------------------------------------------------------------------

void VornCopy::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel& dlg, const GString& msgID, GObject* userParam)
{
  if (msgID == "UpdtMon") {
    updateMonitor(dlg, false);
  } else if (msgID == "FINISHED!") {
    // The last refresh is forced, since the worker's final bytes may come less than a second after
    // the refresh before.
    updateMonitor(dlg, true);
    // From here on a press of the button releases the wait on finishedEvent instead of asking for
    // a stop.
    finished = true;
    dlg.setComponentText("DLG_CANCEL", GStringl("%Txt_DlgFileCopyProgressBar_Finished"));
  } else if (msgID == "ItemStarted") {
    moveCursorTo(NameOf(userParam));
  } else if (msgID == "ItemDone") {
    markItemDone(NameOf(userParam));
  }
}

// 3. The refresh and its figures ----------------------------------------------

VornCopy::Figures VornCopy::ComputeFigures(long long totalBytes, long long bytesDone, long long lastBytesDone,
                                           long long nowMillis, long long lastUpdateMillis)
{
  // For 3,000,000 of 12,000,000 bytes after 2000 ms, with 2,000,000 at 1000 ms: permille is 250,
  // average 1,500,000 and current 1,000,000 bytes a second, and secondsLeft is 6. nowMillis counts
  // from the job's start, so it doubles as the elapsed time.
  Figures f;
  if (totalBytes > 0)
    f.permille = static_cast<int>(bytesDone * 1000 / totalBytes);
  const double elapsed = nowMillis / 1000.0;
  f.average = elapsed > 0 ? static_cast<long long>(bytesDone / elapsed) : 0;
  const long long span = nowMillis - lastUpdateMillis;
  f.current = span > 0 ? static_cast<long long>((bytesDone - lastBytesDone) / (span / 1000.0)) : 0;
  // An average below one byte a second is cut to 0 and would divide by zero. Adding 0.5 rounds to
  // the nearest second: 2.6 becomes 3.
  if (f.average != 0)
    f.secondsLeft = static_cast<long long>((totalBytes - bytesDone) / static_cast<double>(f.average) + 0.5);
  return f;
}

void VornCopy::updateMonitor(GDialogPanel& dlg, bool finishedNow)
{
  const long long now = getTimeMillisSinceStart(true);
  const double elapsed = now / 1000.0;
  if (!curDstPath.isEmpty()) {
    dlg.setComponentValue("102", curSrcPath);
    dlg.setComponentValue("104", curDstPath);
  }
  const Figures f = ComputeFigures(totalBytes, bytesDone, lastBytesDone, now, lastUpdateMillis);
  // A rename move counts one unit per item, and a move that had to copy
  // adds its bytes only when it starts: the bar never runs past its end.
  const int permille = f.permille > 1000 ? 1000 : f.permille;
  if (totalBytes > 0)
    dlg.setComponentValue("106", permille);
  // Whole percent, cut and not rounded: 257 permille shows 25%.
  dlg.setComponentValue("119", GString("%d%%", GVArgs(permille / 10)));
  if (!showStatistics)
    return;
  if (!curDstPath.isEmpty()) {
    dlg.setComponentValue("112",
                          GLong::ToByteCountString(totalCount - doneCount > 0 ? totalCount - doneCount : 0, true));
    dlg.setComponentValue("135", GLong::ToByteCountString(doneCount, true));
  }
  // The cast drops the fraction before the return to milliseconds, so 7.9 seconds show as 7.
  dlg.setComponentValue("114", GProgram::GetProgram().getLocaleData().getTimeAmountString(
                                   static_cast<unsigned long long>(elapsed) * 1000ULL, false));
  // Without progress the base of the current speed stays too, so a stall counts into the next
  // speed shown.
  if (bytesDone == lastBytesDone)
    return;
  // The worker may ask more often than once a second. An early call leaves lastBytesDone and
  // lastUpdateMillis alone, so a call at 600 ms shows no speed and one at 1100 ms measures over
  // the full 1100.
  if (!finishedNow && now - lastUpdateMillis < 1000)
    return;
  dlg.setComponentValue("107", GLong::ToByteCountString(bytesDone));
  dlg.setComponentValue("131", GLong::ToByteCountString(totalBytes > bytesDone ? totalBytes - bytesDone : 0));
  // A move by renaming counts items and not bytes, so a speed in bytes would mean nothing.
  if (!(move && renameOnly)) {
    dlg.setComponentValue("117", GLong::ToByteCountString(f.average));
    if (f.current > maxSpeed) {
      maxSpeed = f.current;
      dlg.setComponentValue("125", GLong::ToByteCountString(maxSpeed));
    }
    if (!finishedNow) {
      dlg.setComponentValue("137", GLong::ToByteCountString(f.current));
      // One point for each whole second since the last update keeps the graph's axis in step with
      // time: a gap of 3400 ms adds the same speed three times.
      if (GLinePlotter* plotter = FindPlotter(dlg))
        for (long long s = (now - lastUpdateMillis) / 1000; s > 0; s--)
          plotter->addValue(static_cast<double>(f.current));
    }
  }
  if (f.average != 0) {
    // Nothing is left once bytesDone has reached the total, or less than half a second remains.
    if (f.secondsLeft <= 0)
      dlg.setComponentValue("110", GString::Empty);
    else if (f.secondsLeft > 86400)
      dlg.setComponentValue("110", elapsed > 8 ? GString(GStringl("%Txt_DlgFileCopyProgressBar_MoreThan24HoursLeft"))
                                               : GString::Empty);
    else
      dlg.setComponentValue("110", GProgram::GetProgram().getLocaleData().getTimeAmountString(
                                       static_cast<unsigned long long>(f.secondsLeft) * 1000ULL, false));
  }
  // These two move together and only here: the next current speed is the difference of the bytes
  // over the difference of the times.
  lastBytesDone = bytesDone;
  lastUpdateMillis = now;
}

// 4. Buttons and toggles ------------------------------------------------------

void VornCopy::onWorkerThreadCommand(GWorkerThread&, GDialogPanel& dlg, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  // Disabled at once, so that one press gives one request.
  dlg.setComponentEnabled("DLG_CANCEL", false);
  if (finished)
    finishedEvent.notifyAll();
  else
    requestStop(false);
}

void VornCopy::onWorkerThreadRequestStop(GWorkerThread&, GDialogPanel& dlg, bool)
{
  // Without a worker nobody would end the job and close the dialog, so it is dismissed here.
  if (threadStartFailed) {
    dlg.getDialogFrame().dismiss("DLG_CANCEL");
    return;
  }
  // Only a running job becomes stopped; a result the worker has set already, such as
  // RESULT_ABORTED, stays. The byte loop tests result before each block, and copyFile then removes
  // the unfinished copy.
  unsigned char running = RESULT_RUNNING;
  (void)result.compare_exchange_strong(running, RESULT_STOPPED);
}

void VornCopy::onWorkerThreadCtrlChanged(GWorkerThread&, GDialogPanel& dlg, const GString& compID, const GString&)
{
  // The worker reads noConfirmations before its questions, so a change counts from the next
  // question on, within the running job.
  if (compID == "120")
    noConfirmations = dlg.getComponentBoolValue("120", false);
  else if (compID == "138")
    waitOnFinish = dlg.getComponentBoolValue("138", false);
}

// 5. The panel's cursor and tags ----------------------------------------------

void VornCopy::moveCursorTo(const GString& name)
{
  if (panel == nullptr || !untagDoneItems)
    return;
  curPanelIndex = panel->findItem(name);
  // A negative index means the panel does not list the name. Comparing with the last index avoids
  // selecting the same item again, which would pull the cursor back if the user had moved it.
  if (curPanelIndex >= 0 && curPanelIndex != lastPanelIndex) {
    lastPanelIndex = curPanelIndex;
    (void)panel->selectItem(curPanelIndex);
  }
}

void VornCopy::markItemDone(const GString& name)
{
  if (panel == nullptr)
    return;
  // The item is looked up by name each time, because its index may have changed since the job
  // began.
  const int index = panel->findItem(name);
  if (index < 0)
    return;
  VornFileItem& item = panel->items.getItem(index);
  // Clears the pending mark alone and keeps the item's other flags, whether it is tagged or not.
  item.setFlags(item.getFlags() & ~VornFileItem::FLAG_COPY_PENDING);
  if (panel->numTagged > 0 && item.isTagged())
    panel->tagItem(index, false, true);
}
