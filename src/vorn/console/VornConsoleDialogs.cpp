/*
 * Runs two dialogs, one for the parameters of a text search and one for a line number. Each object
 * passes itself as the handler to a shared function, which runs the dialog and returns the text it
 * was dismissed with. While the dialog is open, its messages reach handleDialogMessage, which
 * fills the components at the start and checks the input on OK. The search keeps its accepted
 * values in members for the next run, while the line number travels back only as the dismiss text.
 */
#include "vorn/console/VornConsoleDialogs.h"

#include <cstdlib>
#include <limits>

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GSpinner.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"

namespace {

const GString PatternID("SearchPattern");
const GString CaseID("CaseSen");
const GString WordID("WholeWord");
const GString ForwardID("Foreward");
const GString BackwardID("Backward");
const GString LineID("101");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");

}  // namespace

// A dialog that cannot be executed is reported in a message box and its exception ends here, so
// the callers treat this like a dialog that was not confirmed.
GString VornExecuteConsoleDialog(GWindow* parent, const char* dialogID, GDialogMessageHandler* handler)
{
  GProgram& program = GProgram::GetProgram();
  try {
    return program.executeDialog(parent, dialogID, handler);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return GString::Empty;
  }
}

VornConMonSearch::VornConMonSearch() {}

VornConMonSearch::~VornConMonSearch() {}

bool VornConMonSearch::userEditSearchParams(GWindow& parent)
{
  // The offered text counts for one run only; without this, a selection from an earlier call would
  // hide the last search string.
  offered.clear();
  if (auto* viewer = dynamic_cast<GTextViewer*>(&parent); viewer != nullptr && viewer->isSelectionOnOneLine()) {
    GString sel;
    (void)viewer->getSelectedText(sel);
    // A selection that is empty or longer than MaxPattern is not cut but ignored, and the last
    // search string is offered instead.
    if (sel.length() >= 1 && sel.length() <= MaxPattern)
      offered = sel;
  }
  return VornExecuteConsoleDialog(&parent, "DlgTextSearch", this) == OkID && !searchString.isEmpty();
}

void VornConMonSearch::onSearchStringNotFound(GWindow& /*parent*/)
{
  (void)GProgram::GetProgram().showMessageBox(
      GString(GStringl("%Txt_DlgTextSearch_MsgTxtNotFound"), GVArgs(searchString)), GProgram::MB_TYPE_INFO);
}

bool VornConMonSearch::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    const GString& pattern = offered.isEmpty() ? searchString : offered;
    dlg.setComponentValue(PatternID, pattern);
    dlg.setComponentValue(CaseID, caseSensitive);
    dlg.setComponentValue(WordID, wholeWord);
    dlg.setComponentValue(ForwardID, searchForward);
    dlg.setComponentValue(BackwardID, !searchForward);
    dlg.setComponentEnabled(OkID, !pattern.isEmpty());
    return true;
  }
  case GM_CTRLCHANGED:
    if (msg.getParam1String() == PatternID)
      dlg.setComponentEnabled(OkID, !dlg.getComponentValue(PatternID).isEmpty());
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      const GString pattern = dlg.getComponentValue(PatternID);
      // The message counts as handled but the dialog stays open, so an empty pattern never
      // replaces the stored one.
      if (pattern.isEmpty())
        return true;
      // The members change only after the check, so Cancel leaves the previous search as it was.
      searchString = pattern;
      caseSensitive = dlg.getComponentBoolValue(CaseID, false);
      wholeWord = dlg.getComponentBoolValue(WordID, false);
      // The two direction components are set as opposites, so reading one is enough; the default
      // false means forward.
      searchForward = !dlg.getComponentBoolValue(BackwardID, false);
      dlg.dismiss(OkID);
    } else if (cmd == CancelID) {
      dlg.dismiss(CancelID);
    }
    return true;
  }
  default:
    return false;
  }
}

VornConMonGotoLine::VornConMonGotoLine(int count, int initial) : count(count), initial(initial) {}

VornConMonGotoLine::~VornConMonGotoLine() {}

int VornConMonGotoLine::execute(GWindow& parent)
{
  if (count < 1)
    return 0;
  const GString result = VornExecuteConsoleDialog(&parent, "DlgGotoLine", this);
  // Valid lines start at 1, so 0 stands for no choice: "42" gives 42, Cancel's "0" gives 0.
  return std::atoi(result.cstring());
}

bool VornConMonGotoLine::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    // The spinner takes any number, so that one out of range gets the
    // message rather than being changed silently.
    if (auto* spinner = dynamic_cast<GSpinner*>(&dlg.getComponentByID(LineID))) {
      spinner->setMinValue(0);
      spinner->setMaxValue(std::numeric_limits<int>::max());
    }
    dlg.setComponentValue(LineID, initial);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      const GString text = dlg.getComponentValue(LineID);
      char* end = nullptr;
      const long line = std::strtol(text.cstring(), &end, 10);
      // The whole text must be a number from 1 to count. With a count of 120, "12x" stops at the
      // x, and "0" and "121" are out of range. Empty text needs its own test because strtol then
      // also stops at the terminator.
      if (text.isEmpty() || *end != '\0' || line < 1 || line > count) {
        (void)GProgram::GetProgram().showMessageBox(GString(GStringl("%Txt_DlgGotoLine_OutOfRange"), GVArgs(count)),
                                                    GProgram::MB_TYPE_WARNING);
        return true;
      }
      // The line is at most count, which is an int, so the cast loses nothing.
      dlg.dismiss(GString("%d", GVArgs(static_cast<int>(line))));
    } else if (cmd == CancelID) {
      dlg.dismiss("0");
    }
    return true;
  }
  default:
    return false;
  }
}
