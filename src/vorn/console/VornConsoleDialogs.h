#ifndef VORNCONSOLEDIALOGS_H
#define VORNCONSOLEDIALOGS_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GTextViewer.h"

// Runs the dialog of the resource script modally over the parent; a dialog
// that cannot be built is reported in a message box and gives "".
GString VornExecuteConsoleDialog(GWindow* parent, const char* dialogID, GDialogMessageHandler* handler);

// What to find in the console monitor, asked for in the text search dialog.
class VornConMonSearch : public GTextViewer::SearchParams, public GDialogMessageHandler
{
public:
  static constexpr int MaxPattern = 256;

private:
  // The monitor's one-line selection, offered as the pattern.
  GString offered;

public:
  VornConMonSearch();
  virtual ~VornConMonSearch() override;

  // The dialog over the viewer; true for OK with a pattern.
  virtual bool userEditSearchParams(GWindow& parent) override;
  virtual void onSearchStringNotFound(GWindow& parent) override;
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

// The go-to-line dialog: a line from 1 to the count; a number outside the
// range is refused with a message and the dialog stays open.
class VornConMonGotoLine : public GDialogMessageHandler
{
private:
  int count;
  int initial;

public:
  VornConMonGotoLine(int count, int initial);
  virtual ~VornConMonGotoLine();

  // The line number chosen, 0 when cancelled.
  int execute(GWindow& parent);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
