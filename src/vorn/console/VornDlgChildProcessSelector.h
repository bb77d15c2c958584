#ifndef VORNDLGCHILDPROCESSSELECTOR_H
#define VORNDLGCHILDPROCESSSELECTOR_H

#include <vector>

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/util/GProcessLauncher.h"

class GWindow;
class VornCmdLineEntry;
class VornProcessLauncher;

// Picks the running child program to break or kill, the way to stop it and
// whether its whole process tree goes too.
class VornDlgChildProcessSelector : public GDialogMessageHandler
{
private:
  VornCmdLineEntry& entry;
  GProcessLauncher::BreakType initialBreakType;
  // The launcher of each list row. Launchers, not positions in the entry's
  // list: that list may change while the dialog is open.
  std::vector<VornProcessLauncher*> rows;
  VornProcessLauncher* selected = nullptr;
  GProcessLauncher::BreakType breakType;
  bool breakTree;

public:
  VornDlgChildProcessSelector(VornCmdLineEntry& entry, GProcessLauncher::BreakType type, bool tree);
  virtual ~VornDlgChildProcessSelector() override;

  // The launcher chosen with OK, else null.
  VornProcessLauncher* execute(GWindow& parent);
  GProcessLauncher::BreakType getBreakType() const { return breakType; }
  bool isBreakTree() const { return breakTree; }

  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
