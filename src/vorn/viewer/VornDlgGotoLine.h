#ifndef VORNDLGGOTOLINE_H
#define VORNDLGGOTOLINE_H

#include "quor/gui/GDialogMessageHandler.h"

class GWindow;

// Asks for a line number within a range with the dialog "DlgGotoLine". A
// number out of range is refused with an error box and the dialog stays open.
class VornDlgGotoLine : public GDialogMessageHandler
{
private:
  int minLine;
  int maxLine;
  int cancelResult;
  int chosenLine;
  int initialLine;

public:
  VornDlgGotoLine(int minLine, int maxLine, int initialLine, int cancelResult);
  virtual ~VornDlgGotoLine() override;

  // The line chosen with OK, else the cancel result.
  int execute(GWindow& owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
