/*
 * Runs the model's readItems on a worker thread while a modal monitor dialog can show the
 * progress. run paints the panel and waits in workModal; runTheWorkerThread does the reading and
 * posts its phases, which onWorkerThreadUserEvent turns into dialog texts. A stop goes the other
 * way, as a request the reading can poll. The failed flag carries an exception's outcome back to
 * run.
 */
#include "vorn/panel/VornFileReaderJob.h"

#include "quor/GWorkerThread.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/panel/VornFilePanelModel.h"

VornFileReaderJob::VornFileReaderJob(VornFilePanelModel& model, GWindow* panelWindow)
    : model(model), panelWindow(panelWindow)
{}

VornFileReaderJob::~VornFileReaderJob() = default;

bool VornFileReaderJob::run(GWorkerThread& worker, GWindow& owner, bool updateNow, int stayInvisibleMillis)
{
  // Cleared for each run, so an earlier failure does not spoil this one.
  failed = false;
  // Painted before the job holds the input, whether or not its dialog is
  // ever made.
  if (panelWindow != nullptr) {
    panelWindow->invalidateAll(true);
    if (updateNow)
      panelWindow->updateWindow();
  }
  bool ok = worker.workModal(owner, stayInvisibleMillis);
  return ok && !failed;
}

void VornFileReaderJob::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& monitor)
{
  monitor.setComponentValue("101", GStringl("%Txt_DlgFileNameReaderStatus_Leader1"));
  monitor.setComponentValue("102", GString::Empty);
  monitor.setComponentText("DLG_CANCEL", GStringl("%DLG_STOP"));
  monitor.setComponentEnabled("DLG_CANCEL", true);
}

void VornFileReaderJob::onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel& monitor)
{
  int state = model.items.getReadState();
  // NOW_SORTING has put the item count into component 102; returning here keeps it.
  if (state == VornFileItemContainer::READSTATE_SORTING)
    return;
  // The find-first phase shows the preload count, except with a root-only stack, which shows the
  // read count as the other phases do.
  int count = (state == VornFileItemContainer::READSTATE_FINDFIRST && !model.vfsStack.isRootVfsOnly())
                  ? model.items.getPreloadCount()
                  : model.items.getReadCount();
  monitor.setComponentValue("102", GString("%d", GVArgs(count)));
}

void VornFileReaderJob::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel& monitor, const GString& msgID, GObject*)
{
  if (msgID == "STARTING_FINDFIRST") {
    monitor.setComponentValue("101", GStringl("%Txt_DlgFileNameReaderStatus_Leader1_VfsPreLoad"));
    monitor.setComponentValue("102", GString::Empty);
  } else if (msgID == "FINISHED_FINDFIRST") {
    monitor.setComponentValue("101", GStringl("%Txt_DlgFileNameReaderStatus_Leader1"));
    monitor.setComponentValue("102", GString::Empty);
  } else if (msgID == "NOW_SORTING") {
    model.items.setReadState(VornFileItemContainer::READSTATE_SORTING);
    monitor.setComponentValue("101", GStringl("%Txt_DlgFileNameReaderStatus_Leader1_Sorting"));
    monitor.setComponentValue("102", GString("%d", GVArgs(model.items.getItemCount())));
    // From here on the dialog offers no way to break off the work.
    monitor.setComponentEnabled("DLG_CANCEL", false);
  }
}

void VornFileReaderJob::onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  // A key held from the command that started the reading must not stop it.
  if (worker.getTimeMillisSinceStart(true) < IgnoreCancelMillis)
    return;
  // Items and worker each get a request; the lambda passed to readItems asks the worker's.
  model.items.requestCancel();
  worker.requestStop(true);
  monitor.setComponentEnabled("DLG_CANCEL", false);
}

void VornFileReaderJob::runTheWorkerThread(GWorkerThread& worker)
{
  try {
    model.readItems([&worker] { return worker.isStopRequested(); },
                    [&worker](const char* event) { worker.postUserMessageToMonitor(event); });
  } catch (...) {
    // Set before the rethrow, so run returns false even if workModal reports success.
    failed = true;
    throw;
  }
}
