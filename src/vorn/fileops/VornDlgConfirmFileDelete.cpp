/*
 * Asks the delete question modally and turns the button pressed into an answer. execute clears the
 * answer and runs the dialog; handleDialogMessage fills the controls and later stores the answer
 * and the trash choice in the object, where getToTrashCan finds the choice after execute.
 */
#include "vorn/fileops/VornDlgConfirmFileDelete.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"

VornDlgConfirmFileDelete::VornDlgConfirmFileDelete(const GString& question, bool toTrashCan)
    : question(question), toTrashCan(toTrashCan)
{}

VornDlgConfirmFileDelete::~VornDlgConfirmFileDelete() = default;

GMessageBox::Answer VornDlgConfirmFileDelete::execute(GWindow& owner)
{
  // Reset so that a second run closed without a button cannot return the first run's answer.
  answer = GMessageBox::Answer(0);
  GProgram& program = GProgram::GetProgram();
  try {
    (void)program.executeDialog(&owner, "DlgConfirmFileDelete", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return GMessageBox::Answer(0);
  }
  return answer;
}

bool VornDlgConfirmFileDelete::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    if (!question.isEmpty())
      dlg.setComponentText("201", question);
    dlg.setComponentValue("105", toTrashCan);
    (void)dlg.setComponentFocus("DLG_YES");
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    // Read before the dialog closes and for every command, so the trash choice is stored even
    // after No.
    toTrashCan = dlg.getComponentBoolValue("105", toTrashCan);
    if (cmd == "DLG_YES")
      answer = GMessageBox::ANSWER_YES;
    else if (cmd == "DLG_YESTOALL")
      answer = GMessageBox::ANSWER_YESTOALL;
    else if (cmd == "DLG_NO" || cmd == "DLG_CANCEL")
      answer = GMessageBox::ANSWER_CANCEL;
    dlg.dismiss(cmd);
    return true;
  }
  default:
    return false;
  }
}
