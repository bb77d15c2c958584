/*
 * Lets the user confirm or edit a destination, working directly on the caller's Params. execute
 * keeps the pointer and runs the dialog; handleDialogMessage fills the controls from it at start
 * and writes the accepted destination back on OK.
 */
#include "vorn/fileops/VornDlgCopyFile.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/vfs/GFile.h"
#include "vorn/panel/VornFilePanel.h"

VornDlgCopyFile::VornDlgCopyFile() = default;

VornDlgCopyFile::~VornDlgCopyFile() = default;

void VornDlgCopyFile::execute(GWindow& owner, Params* p)
{
  params = p;
  // Cancelled is the starting answer, so leaving the dialog by another way than OK counts as a
  // cancel.
  params->cancelled = true;
  GProgram& program = GProgram::GetProgram();
  try {
    (void)program.executeDialog(&owner, "DlgCopyFile", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    params->cancelled = true;
  }
}

bool VornDlgCopyFile::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    params->cancelled = true;
    if (params->move) {
      dlg.getDialogFrame().setText(GStringl("%Txt_DlgCopyFile_Title_Move"));
      dlg.setComponentText("101", GStringl("%Txt_DlgCopyFile_LeaderMove"));
    }
    // A null list counts as 0 items and takes the counting text, as 3 items would; the first item
    // is fetched at a count of exactly 1.
    const int count = params->items != nullptr ? params->items->getCount() : 0;
    if (count == 1)
      dlg.setComponentValue("106", GFile::GetFileName(params->items->get(0).getSourcePath()));
    else
      dlg.setComponentValue("106", GStringl("%Txt_DlgCopyFile_CopyTagged", GVArgs(count)));
    if (params->panel != nullptr)
      dlg.setComponentValue("107", params->panel->getCurrentSysDirectory(true));
    GWindow& entry = dlg.getComponentByID("102");
    // Selected text lets the user replace the whole proposal by typing; a control of another class
    // just gets the value.
    if (auto* text = dynamic_cast<GTextEntry*>(&entry)) {
      text->setText(params->destination);
      text->selectAll();
    } else {
      dlg.setComponentValue("102", params->destination);
    }
    entry.grabFocus();
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "DLG_OK") {
      params->cancelled = false;
      params->destination = dlg.getComponentValue("102");
      dlg.dismiss(cmd);
    } else if (cmd == "DLG_CANCEL") {
      params->cancelled = true;
      dlg.dismiss(cmd);
    }
    // Other commands count as handled but leave the dialog open.
    return true;
  }
  default:
    return false;
  }
}
