// Index: opening the editor for an item - the editor's messages - adding,
// changing and deleting - the byte listing - the add and edit dialogs.

#include "vorn/dialogs/VornDlgEAEditor.h"

#include <memory>

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "quor/vfs/GFile.h"
#include "vorn/app/Vorn.h"
#include "vorn/panel/VornFileItem.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");

GListBox& ListOf(GDialogPanel& dlg)
{
  return dynamic_cast<GListBox&>(dlg.getComponentByID("LIST"));
}

// Runs the editor as well as the add and edit dialogs. A dialog that cannot run is reported and
// answers with an empty text, which callers treat like Cancel because it is not OkID.
GString RunDialog(GWindow& owner, const char* id, GDialogMessageHandler* handler)
{
  GProgram& program = GProgram::GetProgram();
  try {
    return program.executeDialog(&owner, id, handler);
  } catch (GExecuteDialogException& e) {
    (void)program.showOwnedMessageBox(&owner, e.what(), GProgram::MB_TYPE_ERROR);
    return GString::Empty;
  }
}

}  // namespace

// ---- Opening the editor for an item ----

VornDlgEAEditor::VornDlgEAEditor(const GString& fileName, GExtendedAttributes* eas, bool viewOnly)
    : fileName(fileName), eas(eas), viewOnly(viewOnly)
{}

VornDlgEAEditor::~VornDlgEAEditor() = default;

void VornDlgEAEditor::EditCurItemEAs(GWindow* owner)
{
  OpenForCurItem(owner, false);
}

void VornDlgEAEditor::OpenForCurItem(GWindow* owner, bool viewOnly)
{
  auto* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  // The cast gives null both for a missing program and for one of another type, so this one test
  // covers both.
  if (vorn == nullptr || vorn->curPanel == nullptr)
    return;
  OpenForItemOf(*vorn->curPanel, owner, viewOnly);
}

void VornDlgEAEditor::OpenForItemOf(VornFilePanel& panel, GWindow* owner, bool viewOnly)
{
  const VornFileItem* item = panel.getCurItem();
  // Members of an archive carry no attributes of their own.
  if (item == nullptr || item->isUpDir() || !panel.vfsStack.isRootVfsOnly())
    return;
  // The name is appended as it is, so the directory text has to end with a separator.
  OpenForPath(panel.getCurrentSysDirectory(true) + item->getFileName(), owner, viewOnly, &panel);
}

// Loads the attributes into a set in memory, lets the editor change that set, and writes it back
// only after OK. The owner is the window passed, else the main window, else the fallback; without
// one nothing is opened.
void VornDlgEAEditor::OpenForPath(const GString& path, GWindow* owner, bool viewOnly, GWindow* fallbackOwner)
{
  GProgram& program = GProgram::GetProgram();
  if (owner == nullptr)
    owner = program.getMainWindow();
  if (owner == nullptr)
    owner = fallbackOwner;
  if (owner == nullptr)
    return;
  const GString name = GFile(path).getFileName();
  // The editor keeps a pointer to this set, so it has to live until the dialog has ended.
  GExtendedAttributes eas(path);
  // Only viewing stops here; editing goes on with an empty set so that a first attribute can be
  // added.
  if (eas.getEACount() == 0 && viewOnly) {
    (void)program.showOwnedMessageBox(owner, GStringl("%Txt_DlgEAEditor_MsgNoEAs", GVArgs(name)),
                                      GProgram::MB_TYPE_NONE);
    return;
  }
  VornDlgEAEditor dlg(path, &eas, viewOnly);
  // A view-only editor never answers OkID, since its handler ignores that command, so viewing
  // never reaches the write below.
  if (dlg.execute(*owner) != OkID)
    return;
  // Adding, editing and deleting touch only the set in memory; nothing reaches the file before
  // this call.
  const APIRET rc = eas.writeEAs(path);
  if (rc != NO_ERROR)
    (void)program.showOwnedMessageBox(
        owner, GStringl("%Txt_DlgEAEditor_MsgErrWritten", GVArgs(path).add(GSystem::GetApiRetString(rc))),
        GProgram::MB_TYPE_ERROR);
}

GString VornDlgEAEditor::execute(GWindow& owner)
{
  return RunDialog(owner, "DlgEAEditor", this);
}

// ---- The editor's messages ----

bool VornDlgEAEditor::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    if (viewOnly) {
      // Hiding the buttons is not the only guard: the GM_COMMAND branch tests viewOnly again for
      // each of these commands.
      for (const char* id : {"DLG_OK", "ADD", "EDIT", "DELETE"})
        dlg.setComponentVisible(id, false);
    } else {
      // Nothing has changed yet.
      dlg.setComponentEnabled("DLG_OK", false);
    }
    dlg.setComponentValue("FNAME", fileName);
    dlg.setComponentValue("VALUE", GString::Empty);
    GListBox& list = ListOf(dlg);
    // Row i stands for the attribute with index i. showSelected, editAttribute and deleteAttribute
    // use the selected row directly as that index, so list and set must stay in step.
    for (int i = 0, n = eas->getEACount(); i < n; i++)
      list.addItem(eas->getIndexedEAName(i));
    list.setSelectedIndex(0);
    showSelected(dlg);
    return true;
  }
  case GM_CTRLCHANGED:
    if (msg.getParam1String() == GString("LIST"))
      showSelected(dlg);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      if (!viewOnly)
        dlg.dismiss(OkID);
    } else if (cmd == CancelID) {
      dlg.dismiss(CancelID);
    } else if (!viewOnly && cmd == GString("ADD")) {
      addAttribute(dlg);
    } else if (!viewOnly && cmd == GString("EDIT")) {
      editAttribute(dlg);
    } else if (!viewOnly && cmd == GString("DELETE")) {
      deleteAttribute(dlg);
    }
    return true;
  }
  default:
    return false;
  }
}

// Brings the value field and the EDIT and DELETE buttons in line with the selected row. It has to
// be called after each change of the selection or of the rows.
void VornDlgEAEditor::showSelected(GDialogPanel& dlg)
{
  const int sel = ListOf(dlg).getSelectedIndex();
  const HOLDFEA* ea = eas->getIndexedEA(sel);
  // There is no attribute for the selection, as in an empty list, so nothing can be edited or
  // deleted.
  if (ea == nullptr) {
    dlg.setComponentValue("VALUE", GString::Empty);
    dlg.setComponentEnabled("EDIT", false);
    dlg.setComponentEnabled("DELETE", false);
    return;
  }
  // Only type 1 is shown as text and can be edited; other types appear as a byte listing and can
  // only be deleted.
  const bool text = eas->getIndexedEAType(sel) == 1;
  dlg.setComponentValue("VALUE", text ? eas->getEAString(ea->name) : GetByteListing(*ea));
  dlg.setComponentEnabled("EDIT", text);
  dlg.setComponentEnabled("DELETE", true);
}

// ---- Adding, changing and deleting ----

void VornDlgEAEditor::addAttribute(GDialogPanel& dlg)
{
  GProgram& program = GProgram::GetProgram();
  // Declared outside the loop, so after a refused name or value the dialog opens again with what
  // the user typed.
  DlgAdd add;
  for (;;) {
    if (add.execute(dlg) != OkID)
      return;
    // An existing name is refused, not overwritten; otherwise the list would get a second row for
    // the same attribute.
    if (eas->isEADefined(add.name)) {
      (void)program.showOwnedMessageBox(&dlg, GStringl("%Txt_DlgEAEditor_MsgEAAlrDef", GVArgs(add.name)),
                                        GProgram::MB_TYPE_WARNING);
      continue;
    }
    try {
      eas->setEAString(add.name, add.value);
    } catch (GIllegalArgumentException& e) {
      // A name or text the system could not hold; the user may mend it.
      (void)program.showOwnedMessageBox(&dlg, e.what(), GProgram::MB_TYPE_WARNING);
      continue;
    }
    GListBox& list = ListOf(dlg);
    // The row goes to the end, so the set must also place a new attribute last for rows and
    // indexes to agree.
    list.addItem(add.name);
    list.setSelectedIndex(list.getItemCount() - 1);
    showSelected(dlg);
    dlg.setComponentEnabled("DLG_OK", true);
    return;
  }
}

void VornDlgEAEditor::editAttribute(GDialogPanel& dlg)
{
  const int sel = ListOf(dlg).getSelectedIndex();
  // Checked here as well as through the disabled button, since the text dialog could not represent
  // another type.
  if (eas->getIndexedEAType(sel) != 1)
    return;
  const GString name = eas->getIndexedEAName(sel);
  const GString old = eas->getEAString(name);
  DlgEdit edit;
  // An unchanged text counts as no edit, so it does not enable OK.
  if (edit.execute(dlg, name, old) != OkID || edit.value == old)
    return;
  try {
    eas->setEAString(name, edit.value);
  } catch (GIllegalArgumentException& e) {
    (void)GProgram::GetProgram().showOwnedMessageBox(&dlg, e.what(), GProgram::MB_TYPE_WARNING);
    return;
  }
  // The name and the row stay the same, so only the value field needs updating.
  dlg.setComponentValue("VALUE", edit.value);
  dlg.setComponentEnabled("DLG_OK", true);
}

void VornDlgEAEditor::deleteAttribute(GDialogPanel& dlg)
{
  GListBox& list = ListOf(dlg);
  const int sel = list.getSelectedIndex();
  if (sel < 0)
    return;
  dlg.setComponentValue("VALUE", GString::Empty);
  // The name is looked up while the index still matches; the set and the list then lose the same
  // position.
  eas->removeEA(eas->getIndexedEAName(sel));
  (void)list.removeItem(sel);
  const int count = list.getItemCount();
  // The selection stays at the same position, or moves to the new last row. Of three rows,
  // deleting row 2 selects row 1, and deleting row 0 selects the new row 0; deleting the only row
  // passes -1.
  list.setSelectedIndex(sel < count ? sel : count - 1);
  showSelected(dlg);
  dlg.setComponentEnabled("DLG_OK", true);
}

// ---- The byte listing ----

GString VornDlgEAEditor::GetByteListing(const HOLDFEA& ea)
{
  // Lists the value in rows of eight bytes, each with an offset, hexadecimal digits and
  // characters, below a header with type and size.
  const std::vector<unsigned char>& v = ea.value;
  // The first two bytes hold the type, low byte first: 01 02 gives 0x0201. A value shorter than
  // that has no type and is shown as type 0. The size in the header includes these two bytes.
  const unsigned int type = v.size() >= 2 ? static_cast<unsigned int>(v[0] | (v[1] << 8)) : 0;
  GString out = GStringl("%Txt_DlgEAEditor_BinEAsHeader", GVArgs(type).add(static_cast<unsigned int>(v.size())));
  // Starts after the type bytes. A value of 12 bytes gives two rows, one of eight bytes from line
  // = 2 and one of two bytes from line = 10.
  for (size_t line = 2; line < v.size(); line += 8) {
    GString hex;
    GString chars;
    for (size_t i = line; i < v.size() && i < line + 8; i++) {
      hex += GString("%02X ", GVArgs(static_cast<unsigned int>(v[i])));
      // Control characters and 255 become dots; a line feed, for one, would break the row.
      chars += v[i] < 32 || v[i] == 255 ? '.' : static_cast<char>(v[i]);
    }
    // Offsets count from the first byte after the type, so the rows begin at 0000, 0008 and so on.
    // Eight bytes of three characters each fill the 24 columns, and a shorter last row is padded
    // to keep the characters aligned.
    out += GString("\n%04X:  %-24s %-8s", GVArgs(static_cast<unsigned int>(line - 2)).add(hex).add(chars));
  }
  out += "\n";
  return out;
}

// ---- The add and edit dialogs ----

VornDlgEAEditor::DlgAdd::DlgAdd() = default;

VornDlgEAEditor::DlgAdd::~DlgAdd() = default;

GString VornDlgEAEditor::DlgAdd::execute(GWindow& owner)
{
  return RunDialog(owner, "DlgEAEditorEdAdd", this);
}

bool VornDlgEAEditor::DlgAdd::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    // Both fields start from the members, which hold the previous input when addAttribute shows
    // the dialog again.
    dlg.setComponentValue("NAME", name, false);
    dlg.setComponentValue("VALUE", value, false);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      name = dlg.getComponentValue("NAME");
      value = dlg.getComponentValue("VALUE");
      // A nameless attribute cannot be stored.
      if (name.isEmpty())
        return true;
    }
    // Commands other than OK close the dialog too, with their own ID as the answer and the members
    // untouched.
    dlg.dismiss(cmd);
    return true;
  }
  default:
    return false;
  }
}

VornDlgEAEditor::DlgEdit::DlgEdit() = default;

VornDlgEAEditor::DlgEdit::~DlgEdit() = default;

// Uses the same dialog as adding. The parameters hide the members of the same names, hence this->.
GString VornDlgEAEditor::DlgEdit::execute(GWindow& owner, const GString& name, const GString& value)
{
  this->name = name;
  this->value = value;
  return RunDialog(owner, "DlgEAEditorEdAdd", this);
}

bool VornDlgEAEditor::DlgEdit::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.setComponentValue("NAME", name, false);
    dlg.setComponentValue("VALUE", value, false);
    // The caller stores the text under the original name, so a changed name would be lost. The
    // pointer cast lets a component of another type pass without an error.
    if (auto* entry = dynamic_cast<GTextEntry*>(&dlg.getComponentByID("NAME")))
      entry->setReadOnly(true);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    // Read only on OK, so after Cancel the member still holds the old text.
    if (cmd == OkID)
      value = dlg.getComponentValue("VALUE");
    dlg.dismiss(cmd);
    return true;
  }
  default:
    return false;
  }
}
