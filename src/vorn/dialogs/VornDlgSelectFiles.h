#ifndef VORNDLGSELECTFILES_H
#define VORNDLGSELECTFILES_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class VornFilePanel;
class VornFilePanelSelectOptions;

// Lets the user edit a panel's tagging options (the pattern list and whether
// files, directories or both take part) before the panel tags or untags by
// them. The options are written only when the dialog ends with OK.
class VornDlgSelectFiles : public GDialogMessageHandler
{
private:
  VornFilePanel& panel;
  VornFilePanelSelectOptions* options;
  // A text key or a plain text.
  GString title;

public:
  VornDlgSelectFiles(VornFilePanel& panel, VornFilePanelSelectOptions& options, const GString& title);
  virtual ~VornDlgSelectFiles() override;

  // Runs "DlgSelectFiles" modally over the panel; true when it ended with
  // OK. A dialog that cannot run is reported and counts as cancelled.
  bool execute();
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
