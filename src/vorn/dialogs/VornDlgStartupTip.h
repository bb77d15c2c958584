#ifndef VORNDLGSTARTUPTIP_H
#define VORNDLGSTARTUPTIP_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GDialogPanel;
class GWindow;

// Shows one usage tip at a time in "DlgStartupTip", with the next and the
// previous tip, a counter and a box that stops the showing at start. The
// tips are the texts "DlgStartupTip_Tip001", "...002" and on, numbered
// without gaps; the settings section "StartupTip" keeps "Show" and the
// number of the tip shown last ("Index"), so each showing goes on with the
// next tip.
class VornDlgStartupTip : public GDialogMessageHandler
{
private:
  int tipIndex = 0;
  int tipCount = 0;

public:
  VornDlgStartupTip();
  virtual ~VornDlgStartupTip() override;

  // Runs the dialog modally over owner. A dialog that cannot run is reported.
  static void Execute(GWindow& owner);
  // "StartupTip"/"Show" of the settings; true when missing.
  static bool IsShowAtStartup();

  int getTipIndex() const { return tipIndex; }
  int getTipCount() const { return tipCount; }

  virtual bool handleDialogMessage(GDialogMessage& msg) override;

private:
  void showTip(GDialogPanel& dlg, int step);
};

#endif
