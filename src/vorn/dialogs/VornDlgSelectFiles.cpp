/*
 * Asks for a pattern and for whether it applies to files, directories or both. The caller's
 * options record supplies the starting values and receives the new ones at DLG_OK; execute then
 * returns true. No tagging happens here: the caller acts on the record afterwards.
 */
#include "vorn/dialogs/VornDlgSelectFiles.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelSelectOptions.h"

namespace {
const GString PatternID("101");
const GString FilesID("103");
const GString DirsID("104");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");
}  // namespace

// Both the panel and the options are kept by address, not copied, so they must outlive this
// object.
VornDlgSelectFiles::VornDlgSelectFiles(VornFilePanel& panel, VornFilePanelSelectOptions& options, const GString& title)
    : panel(panel), options(&options), title(title)
{}

VornDlgSelectFiles::~VornDlgSelectFiles() = default;

bool VornDlgSelectFiles::execute()
{
  GProgram& program = GProgram::GetProgram();
  try {
    // The panel serves as the dialog's owner. False covers both a cancel and a dialog that could
    // not run.
    return program.executeDialog(&panel, "DlgSelectFiles", this) == OkID;
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return false;
  }
}

bool VornDlgSelectFiles::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    dlg.getDialogFrame().setText(GStringl::LoadText(title.cstring(), 1, 0));
    // The whole pattern is selected, so that typing replaces it.
    if (auto* entry = dynamic_cast<GTextEntry*>(&dlg.getComponentByID(PatternID))) {
      entry->setText(options->pattern);
      entry->selectAll();
    } else {
      dlg.setComponentValue(PatternID, options->pattern);
    }
    // Tagging by neither would tag nothing; the record itself changes only
    // with OK.
    const bool files = options->tagFiles || !options->tagDirs;
    // A record with both flags off opens with Files on and Directories off.
    dlg.setComponentValue(FilesID, files, true);
    dlg.setComponentValue(DirsID, options->tagDirs, true);
    return true;
  }
  case GM_CTRLCHANGED: {
    // One of the two always stays on.
    const GString id = msg.getParam1String();
    // Clearing Files while Directories is off switches Directories on, and the other way round, so
    // at least one kind remains chosen.
    if (id == FilesID && !dlg.getComponentBoolValue(FilesID, false))
      dlg.setComponentValue(DirsID, true, true);
    else if (id == DirsID && !dlg.getComponentBoolValue(DirsID, false))
      dlg.setComponentValue(FilesID, true, true);
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      // Writes straight into the caller's record, before dismiss, while the controls can still be
      // read. The pattern is taken as typed, even when empty.
      options->pattern = dlg.getComponentValue(PatternID);
      options->tagFiles = dlg.getComponentBoolValue(FilesID, false);
      options->tagDirs = dlg.getComponentBoolValue(DirsID, false);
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
