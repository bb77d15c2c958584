#ifndef VORNDLGFILETIME_H
#define VORNDLGFILETIME_H

#include "quor/util/GTimeStamp.h"
#include "vorn/fileops/VornDirProgressBase.h"

// Sets the last-write time of the tagged items (or the current one),
// optionally of all below them. The other two times keep what the panel
// read.
class VornDlgFileTime : public VornDirProgressBase
{
protected:
  GTimeStamp timeStamp;

public:
  explicit VornDlgFileTime(VornFilePanel& panel);
  virtual ~VornDlgFileTime() override;

  bool execute();
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* updatePanelItem) override;
  // Whether a file's time stamp can take these fields.
  static bool IsValidStamp(int year, int month, int day, int hours, int minutes, int seconds);
};

#endif
