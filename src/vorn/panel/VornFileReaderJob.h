#ifndef VORNFILEREADERJOB_H
#define VORNFILEREADERJOB_H

#include "quor/GWorkerThreadAdapter.h"

class GWindow;
class GWorkerThread;
class VornFilePanelModel;

// Reading a panel's directory as a worker job behind the small progress
// dialog "DlgFileNameReaderStatus": the dialog is made only when the
// reading lasts 800 ms, shows the count of names read, and its Stop button
// ends the reading after the current entry (not during the first 250 ms).
// The reading's phases are posted, so a quick read needs no dialog.
class VornFileReaderJob : public GWorkerThreadAdapter
{
public:
  static constexpr int MonitorMillis = 200;
  static constexpr int StayInvisibleMillis = 800;
  static constexpr int IgnoreCancelMillis = 250;

private:
  VornFilePanelModel& model;
  GWindow* panelWindow;
  bool failed = false;

public:
  // The window is repainted when the dialog opens, when asked; it may be
  // null.
  VornFileReaderJob(VornFilePanelModel& model, GWindow* panelWindow);
  virtual ~VornFileReaderJob() override;

  // Runs the job over owner; false when the file system failed.
  bool run(GWorkerThread& worker, GWindow& owner, bool updateNow, int stayInvisibleMillis = StayInvisibleMillis);

  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                       GObject* userParam) override;
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
  virtual void runTheWorkerThread(GWorkerThread& worker) override;
};

#endif
