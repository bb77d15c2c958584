/*
 * Asks for a line number in a dialog and accepts it only between minLine and maxLine. execute
 * passes this object as the message handler: the init message loads the spinner, and OK sends the
 * typed text through TypedText and ParseLine. The accepted number travels back to execute in
 * chosenLine, which counts only when the dialog ended with OK.
 */
#include "vorn/viewer/VornDlgGotoLine.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GSpinner.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GVArgs.h"

namespace {
const GString SpinnerID("101");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");

// Text that is no number counts as out of range.
bool ParseLine(const GString& text, int& value)
{
  GString t = text;
  t.trim();
  // Ten characters are enough for 2147483647 and keep the sum below far from overflowing a long
  // long.
  if (t.isEmpty() || t.length() > 10)
    return false;
  long long v = 0;
  for (int i = 0; i < t.length(); i++) {
    if (t[i] < '0' || t[i] > '9')
      return false;
    v = v * 10 + (t[i] - '0');
  }
  // "2147483648" passes the length test but is refused here, before the cast to int; value is then
  // left untouched.
  if (v > 0x7FFFFFFF)
    return false;
  value = static_cast<int>(v);
  return true;
}
// What the user typed: the spinner's own value is held to its limits.
GString TypedText(GDialogPanel& dlg)
{
  auto* spinner = dynamic_cast<GSpinner*>(&dlg.getComponentByID(SpinnerID));
  if (spinner == nullptr)
    return dlg.getComponentValue(SpinnerID);
  // The buffer starts empty, so a query that writes nothing yields text that ParseLine refuses.
  char typed[32] = "";
  (void)spinner->getPeer().sendMessage(SPBM_QUERYVALUE, MPFROMP(typed), MPFROM2SHORT(sizeof(typed), SPBQ_DONOTUPDATE));
  return GString(typed);
}

}  // namespace

VornDlgGotoLine::VornDlgGotoLine(int minLine, int maxLine, int initialLine, int cancelResult)
    : minLine(minLine), maxLine(maxLine), cancelResult(cancelResult), chosenLine(cancelResult), initialLine(initialLine)
{}

VornDlgGotoLine::~VornDlgGotoLine() = default;

int VornDlgGotoLine::execute(GWindow& owner)
{
  GProgram& program = GProgram::GetProgram();
  try {
    return program.executeDialog(&owner, "DlgGotoLine", this) == OkID ? chosenLine : cancelResult;
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return cancelResult;
  }
}

bool VornDlgGotoLine::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    if (auto* spinner = dynamic_cast<GSpinner*>(&dlg.getComponentByID(SpinnerID))) {
      // The limits go in before the value, because the spinner holds its value to them.
      spinner->setMinValue(minLine);
      spinner->setMaxValue(maxLine);
      spinner->setCurrentValue(initialLine, true);
    }
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      int v = 0;
      // With a range of 1 to 200, "250" parses but exceeds maxLine, and "-5" already fails in
      // ParseLine at the sign.
      if (!ParseLine(TypedText(dlg), v) || v < minLine || v > maxLine) {
        GString text("Line number must be %d - %d.", GVArgs(minLine).add(maxLine));
        (void)dlg.showMessageBox(text, GMessageBox::TYPE_ERROR);
        return true;
      }
      chosenLine = v;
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
