/*
 * Runs a dialog that only displays one panel item. The constructor takes all it will show out of
 * the panel item, execute runs the dialog with this object as message handler, and
 * handleDialogMessage fills the fields from those copies at GM_INITDIALOG. Nothing is edited, so
 * both ways of closing dismiss with an empty answer, which execute discards.
 */
#include "vorn/dialogs/VornDlgFileDetails.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "vorn/dialogs/VornDlgEAEditor.h"
#include "vorn/panel/VornFileItem.h"

namespace {

GString ExactSize(unsigned long long size)
{
  return GLong::ToByteCountString(static_cast<long long>(size), true, false, false);
}

}  // namespace

// Within the initialisers, item means the parameter, which hides the member of that name. A file's
// size counts as known, a directory's only when FLAG_SIZE_KNOWN is set.
VornDlgFileDetails::VornDlgFileDetails(const VornFileItem& item, const GString& directory)
    : item(item.toFileItem(directory)), directory(directory), attributesText(item.getAttributesText()),
      sizeKnown(!item.isDirectory() || (item.getFlags() & VornFileItem::FLAG_SIZE_KNOWN) != 0)
{}

VornDlgFileDetails::~VornDlgFileDetails() = default;

void VornDlgFileDetails::execute(GWindow& owner)
{
  GProgram& program = GProgram::GetProgram();
  try {
    (void)program.executeDialog(&owner, "DlgFileDetails", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
  }
}

bool VornDlgFileDetails::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    dlg.setComponentValue("115", directory, true);
    dlg.setComponentValue("116", item.getFileName(), true);
    dlg.setComponentValue("113", attributesText, true);
    dlg.setComponentValue("118", item.timeCreate.getDateString(), true);
    dlg.setComponentValue("125", item.timeCreate.getTimeString(true), true);
    dlg.setComponentValue("119", item.timeWrite.getDateString(), true);
    dlg.setComponentValue("126", item.timeWrite.getTimeString(true), true);
    dlg.setComponentValue("120", item.timeAccess.getDateString(), true);
    dlg.setComponentValue("127", item.timeAccess.getTimeString(true), true);
    // Both size fields depend on sizeKnown, so a directory that was not summed up shows the text,
    // not a misleading number.
    const GString notAvailable = sizeKnown ? GString::Empty : GStringl("%Txt_DlgFileDetails_SizeNotAvailable");
    dlg.setComponentValue("121", sizeKnown ? ExactSize(item.size) : notAvailable, true);
    dlg.setComponentValue("122", sizeKnown ? ExactSize(item.allocatedSize) : notAvailable, true);
    dlg.setComponentEnabled("VIEW_EAS", true);
    return true;
  }
  case GM_CLOSEWIN:
    dlg.dismiss(GString::Empty);
    return true;
  case GM_COMMAND:
    // The path is plain concatenation and relies on the trailing separator: "/home/ann/" and
    // "a.txt" give "/home/ann/a.txt". For ".." nothing opens.
    if (msg.getParam1String() == "DLG_OK")
      dlg.dismiss(GString::Empty);
    else if (msg.getParam1String() == "VIEW_EAS" && item.getFileName() != "..")
      // The details stay open under the attributes, which only show.
      VornDlgEAEditor::OpenForPath(directory + item.getFileName(), &dlg, true);
    return true;
  default:
    return false;
  }
}
