/*
 * Edits a file filter record in a dialog, with the record itself as message handler. GM_INITDIALOG
 * copies the fields into the controls, GM_CTRLCHANGED keeps the files and directories boxes from
 * both being switched off, and DLG_OK copies the controls back. Until then the controls hold the
 * only copy of the edits, so cancelling needs no undo.
 */
#include "vorn/dialogs/VornDlgFileFilterProperties.h"

#include "quor/GProgram.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"

namespace {

const char* const FilesID = "102";
const char* const DirsID = "103";

// A box that gives no state the filter knows is ignored.
int ReadTriState(GDialogPanel& dlg, const char* id)
{
  // The state is checked as well as defaulted: 0 and 1 pass through, while 2 or a stray 7 becomes
  // ATTR_EITHER, so the fields filled from here hold one of the three constants.
  const int v = dlg.getComponentIntValue(id, VornDlgFileFilterProperties::ATTR_EITHER);
  return v == VornDlgFileFilterProperties::ATTR_CLEAR || v == VornDlgFileFilterProperties::ATTR_SET
             ? v
             : VornDlgFileFilterProperties::ATTR_EITHER;
}

}  // namespace

VornDlgFileFilterProperties::~VornDlgFileFilterProperties() = default;

bool VornDlgFileFilterProperties::execute(GWindow& owner)
{
  // By the time this compares equal, handleDialogMessage has already stored the new values in the
  // record.
  return GProgram::GetProgram().executeDialog(&owner, "DlgFileFilterProperties", this) == "DLG_OK";
}

bool VornDlgFileFilterProperties::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.setComponentValue(FilesID, operateOnFiles, true);
    dlg.setComponentValue(DirsID, operateOnDirectories, true);
    dlg.setComponentValue("107", archive, true);
    dlg.setComponentValue("104", readOnly, true);
    dlg.setComponentValue("105", hidden, true);
    dlg.setComponentValue("106", system, true);
    dlg.setComponentValue("113", useInclFilterStr, true);
    dlg.setComponentValue("110", useExclFilterStr, true);
    dlg.setComponentValue("109", includeFiles, true);
    dlg.setComponentValue("111", excludeFiles, true);
    return true;
  case GM_CTRLCHANGED: {
    // A filter that passes neither files nor directories passes nothing.
    const GString id = msg.getParam1String();
    // Switching off one box switches on the other: with only Files on, clearing it leaves only
    // Directories on. A change message for the box just switched on would find it on and do
    // nothing, so the two branches cannot chase each other.
    if (id == FilesID && !dlg.getComponentBoolValue(FilesID, false))
      dlg.setComponentValue(DirsID, true, true);
    else if (id == DirsID && !dlg.getComponentBoolValue(DirsID, false))
      dlg.setComponentValue(FilesID, true, true);
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "DLG_OK") {
      // The controls are read before dismiss, while the dialog is still there to answer.
      operateOnFiles = dlg.getComponentBoolValue(FilesID, false);
      operateOnDirectories = dlg.getComponentBoolValue(DirsID, false);
      archive = ReadTriState(dlg, "107");
      readOnly = ReadTriState(dlg, "104");
      hidden = ReadTriState(dlg, "105");
      system = ReadTriState(dlg, "106");
      useInclFilterStr = dlg.getComponentBoolValue("113", false);
      useExclFilterStr = dlg.getComponentBoolValue("110", false);
      includeFiles = dlg.getComponentValue("109");
      excludeFiles = dlg.getComponentValue("111");
      dlg.dismiss("DLG_OK");
    } else if (cmd == "DLG_CANCEL") {
      dlg.dismiss("DLG_CANCEL");
    }
    return true;
  }
  default:
    return false;
  }
}
