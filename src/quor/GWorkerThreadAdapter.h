#ifndef GWORKERTHREADADAPTER_H
#define GWORKERTHREADADAPTER_H

#include "quor/primitives/GObject.h"
#include "quor/primitives/GString.h"

class GDialogPanel;
class GWorkerThread;

// The callbacks of a worker job. A job either overrides them in a subclass
// of GWorkerThread or hands an adapter to its constructor. Every callback
// but runTheWorkerThread runs on the GUI thread, with the monitor dialog's
// top-level panel; runTheWorkerThread is the job itself, on the worker.
class GWorkerThreadAdapter : public GObject
{
public:
  GWorkerThreadAdapter() = default;
  virtual ~GWorkerThreadAdapter() override = default;

  virtual void onWorkerThreadCommand(GWorkerThread&, GDialogPanel&, const GString& /*cmdID*/) {}
  virtual void onWorkerThreadCtrlChanged(GWorkerThread&, GDialogPanel&, const GString& /*compID*/,
                                         const GString& /*newValue*/)
  {}
  virtual void onWorkerThreadDismissDialog(GWorkerThread&, GDialogPanel&) {}
  virtual void onWorkerThreadFocusLoss(GWorkerThread&, GDialogPanel&, const GString& /*compID*/,
                                       const GString& /*param2*/)
  {}
  virtual void onWorkerThreadFocusSet(GWorkerThread&, GDialogPanel&, const GString& /*compID*/,
                                      const GString& /*param2*/)
  {}
  virtual void onWorkerThreadHasFinished(GWorkerThread&, GDialogPanel&, bool /*success*/) {}
  virtual void onWorkerThreadHasStarted(GWorkerThread&, GDialogPanel&) {}
  virtual void onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel&) {}
  virtual void onWorkerThreadRequestStop(GWorkerThread&, GDialogPanel&, bool /*success*/) {}
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel&) {}
  virtual void onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel&, const GString& /*msgID*/, GObject* /*userParam*/)
  {}
  virtual void runTheWorkerThread(GWorkerThread&) {}
};

#endif
