#ifndef VORNEXITWORKER_H
#define VORNEXITWORKER_H

#include <atomic>

#include "quor/GWorkerThread.h"
#include "quor/primitives/GString.h"

class VornCmdLineEntry;

// The exit procedure: it asks about the child programs that still run and
// for the confirmation, stops or lets go of the children in a job behind the
// "DlgExitWorker" dialog, and then ends the program's message loop.
class VornExitWorker : public GWorkerThread
{
private:
  VornCmdLineEntry& cmdEntry;
  std::atomic<int> stoppedCount{0};
  GObject currentProgramLock;
  GString currentProgram;
  int childCount = 0;
  bool detach = false;
  bool ignore = false;

public:
  VornExitWorker();
  virtual ~VornExitWorker() override;

  // Main thread: true when the quit message was posted.
  bool execute();

  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void runTheWorkerThread(GWorkerThread& worker) override;
};

#endif
