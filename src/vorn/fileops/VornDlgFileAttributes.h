#ifndef VORNDLGFILEATTRIBUTES_H
#define VORNDLGFILEATTRIBUTES_H

#include "vorn/fileops/VornDirProgressBase.h"

// Sets, clears or leaves the read-only, archive, hidden and system
// attributes of the tagged items (or the current one), optionally of all
// below them. The dialog's boxes have three states: clear, set, leave.
class VornDlgFileAttributes : public VornDirProgressBase
{
public:
  static constexpr int STATE_CLEAR = 0;
  static constexpr int STATE_SET = 1;
  static constexpr int STATE_LEAVE = 2;

protected:
  int archiveState = STATE_LEAVE;
  int hiddenState = STATE_LEAVE;
  int systemState = STATE_LEAVE;
  int readOnlyState = STATE_LEAVE;

public:
  explicit VornDlgFileAttributes(VornFilePanel& panel);
  virtual ~VornDlgFileAttributes() override;

  bool execute();
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* updatePanelItem) override;
};

#endif
