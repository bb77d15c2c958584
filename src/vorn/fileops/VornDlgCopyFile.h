#ifndef VORNDLGCOPYFILE_H
#define VORNDLGCOPYFILE_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"
#include "vorn/fileops/VornCopyFileItem.h"

class GWindow;
class VornFilePanel;

// The dialog "DlgCopyFile", in which the user confirms or edits where a copy
// or move from a panel goes. Each call starts from the values it is given;
// nothing survives from one call to the next.
class VornDlgCopyFile : public GDialogMessageHandler
{
public:
  // What the panel hands in and reads back.
  struct Params {
    bool move = false;
    VornFilePanel* panel = nullptr;
    // In: the proposed destination; out: the one the user accepted.
    GString destination;
    GArray<VornCopyFileItem>* items = nullptr;
    // True unless the dialog ended with OK.
    bool cancelled = false;
  };

private:
  Params* params = nullptr;

public:
  VornDlgCopyFile();
  virtual ~VornDlgCopyFile() override;

  // Runs the dialog modally over owner; the answer is in params. A dialog
  // that cannot run is reported and counts as cancelled.
  void execute(GWindow& owner, Params* params);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
