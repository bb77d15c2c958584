#ifndef VORNDLGCOMPAREDIRS_H
#define VORNDLGCOMPAREDIRS_H

#include "vorn/fileops/VornDirProgressBase.h"

class VornOptions;

// Compares each item of the current panel with the item of the same name
// in the opposite panel and tags, in the current panel, those missing
// there or differing by time, size or content. Nothing is written; the
// opposite panel is only read.
class VornDlgCompareDirs : public VornDirProgressBase
{
protected:
  VornOptions* compareOptions;
  VornFilePanel* currentPanel;
  VornFilePanel* oppositePanel;

public:
  VornDlgCompareDirs(VornFilePanel& panel, VornFilePanel& opposite, VornOptions& options);
  virtual ~VornDlgCompareDirs() override;

  bool execute();
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* updatePanelItem) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                       GObject* userParam) override;

private:
  bool differs(const GFileItem& item);
};

#endif
