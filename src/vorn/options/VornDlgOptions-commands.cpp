// The command line's pages: the separate-session programs and the internal
// commands. Both edit the command-line entry's tables live.
//
// Index: separate-session programs - internal commands.

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornInternalCommands.h"
#include "vorn/console/VornSepSessionApps.h"
#include "vorn/options/VornDlgOptions.h"

namespace {

// The cast to a reference throws std::bad_cast for a component of another type, so callers have no
// null to test.
GListBox& List(GDialogPanel& dlg, const char* id)
{
  return dynamic_cast<GListBox&>(dlg.getComponentByID(id));
}

VornSepSessionAppsList& SepSessionApps()
{
  return VornCmdLineEntry::GetCmdLineEntry().getSepSessionApps();
}

VornInternalCommands& InternalCommands()
{
  return VornCmdLineEntry::GetCmdLineEntry().getInternalCommands();
}

}  // namespace

// 1. Separate-session programs ------------------------------------------------

VornDlgOptions::SSA::~SSA() = default;

// Rows are added in the bag's index order, so a row number is also a bag index. Storing, deleting
// and the selection handler all rely on this.
void VornDlgOptions::SSA::fillList(GDialogPanel& dlg)
{
  GListBox& list = List(dlg, "101");
  list.removeAllItems();
  VornSepSessionAppsList& bag = SepSessionApps();
  for (int i = 0, n = bag.getCount(); i < n; i++)
    list.addItem(bag.getKey(i));
}

// The name field 102 is left out, so a first entry can still be typed while the table is empty.
void VornDlgOptions::SSA::enableEditing(GDialogPanel& dlg, bool enable)
{
  for (const char* id : {"104", "105", "106", "107"})
    dlg.setComponentEnabled(id, enable);
}

void VornDlgOptions::SSA::storeEntry(GDialogPanel& dlg)
{
  // Only a copy is trimmed for the blank test.
  GString name = dlg.getComponentValue("102");
  if (GString(name).trim().isEmpty())
    return;
  VornSepSessionAppsList& bag = SepSessionApps();
  GListBox& list = List(dlg, "101");
  // Another spelling of a stored name replaces it, under the name as typed.
  const int old = bag.findEntryIndex(name);
  // List and bag lose the same index together, which keeps rows and entries aligned.
  if (old >= 0) {
    (void)list.removeItem(old);
    bag.removeAt(old);
  }
  (void)bag.put(
      name, new VornSepSessionApps(dlg.getComponentBoolValue("105", false), dlg.getComponentBoolValue("104", false)));
  // Looked up again after put, because the bag decides the position and the new entry need not
  // land at the old index.
  const int index = bag.findEntryIndex(name);
  list.insertItem(index, name);
  list.setSelectedIndex(index);
}

void VornDlgOptions::SSA::deleteEntry(GDialogPanel& dlg)
{
  VornSepSessionAppsList& bag = SepSessionApps();
  GListBox& list = List(dlg, "101");
  int index = list.getSelectedIndex();
  if (index < 0 || index >= bag.getCount())
    return;
  bag.removeAt(index);
  (void)list.removeItem(index);
  // The row that moves up gets the selection, or the new last one if the end was deleted. With
  // three rows, deleting 0 keeps index 0 and deleting 2 gives 1; deleting a sole row gives -1 and
  // falls through to clearing the fields.
  if (index == bag.getCount())
    index--;
  if (index >= 0) {
    list.setSelectedIndex(index);
    return;
  }
  dlg.setComponentValue("102", GString::Empty, true);
  dlg.setComponentValue("105", false, true);
  dlg.setComponentValue("104", false, true);
  // Comes after the values are cleared, since a change message from 104 or 105 would enable 107.
  enableEditing(dlg, false);
}

bool VornDlgOptions::SSA::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    dlg.setNoInitCtrlChanged(true);
    VornSepSessionAppsList& bag = SepSessionApps();
    // Names and flags are copied by value, because undo empties the bag before it rebuilds the
    // entries from this backup.
    backup.clear();
    for (int i = 0, n = bag.getCount(); i < n; i++) {
      const VornSepSessionApps& app = bag.getIndexedItem(i);
      backup.push_back({bag.getKey(i), app.separateSessionForCommand, app.separateSessionForProgramFile});
    }
    fillList(dlg);
    enableEditing(dlg, bag.getCount() > 0);
    break;
  }
  case GM_DISMISSDIALOG:
    backup.clear();
    break;
  case GM_CTRLCHANGED: {
    const GString id = msg.getParam1String();
    if (id == "101") {
      // A newly selected row shows what is already stored, so storing waits for a change to the
      // name or a flag.
      dlg.setComponentEnabled("107", false);
      VornSepSessionAppsList& bag = SepSessionApps();
      const int index = List(dlg, "101").getSelectedIndex();
      const bool within = index >= 0 && index < bag.getCount();
      if (within) {
        const VornSepSessionApps& app = bag.getIndexedItem(index);
        dlg.setComponentValue("102", bag.getKey(index));
        // The ids run against the constructor's order: 105 is the command flag, its first
        // argument, and 104 the program-file flag, its second.
        dlg.setComponentValue("105", app.separateSessionForCommand);
        dlg.setComponentValue("104", app.separateSessionForProgramFile);
      } else {
        dlg.setComponentValue("102", GString::Empty);
      }
      for (const char* toggle : {"106", "104", "105"})
        dlg.setComponentEnabled(toggle, within);
    } else if (id == "102") {
      // A new entry starts with both flags set.
      if (!dlg.isComponentEnabled("104")) {
        // 104 is disabled only until a name is there. The first character typed sets both flags
        // and enables them below; the second finds 104 enabled and leaves the user's choice alone.
        dlg.setComponentValue("105", true, true);
        dlg.setComponentValue("104", true, true);
      }
      GString name = dlg.getComponentValue("102");
      const bool any = !name.trim().isEmpty();
      // 106 is not among these, because deleting depends on a selected row and not on the typed
      // name.
      for (const char* toggle : {"107", "104", "105"})
        dlg.setComponentEnabled(toggle, any);
    } else if (id == "104" || id == "105") {
      dlg.setComponentEnabled("107", true);
    }
    break;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "106") {
      deleteEntry(dlg);
    } else if (cmd == "107") {
      storeEntry(dlg);
    } else if (cmd == "DLG_UNDO") {
      VornSepSessionAppsList& bag = SepSessionApps();
      // Storing, deleting and loading defaults leave the backup alone, so undo goes back to the
      // table as it was when the dialog was initialised, however many edits came between.
      bag.removeAll();
      for (const Entry& e : backup)
        (void)bag.put(e.name, new VornSepSessionApps(e.forCommand, e.forProgramFile));
      fillList(dlg);
    } else if (cmd == "DLG_DEFAULT") {
      SepSessionApps().setDefaults();
      fillList(dlg);
    }
    break;
  }
  default:
    break;
  }
  return true;
}

// 2. Internal commands --------------------------------------------------------

VornDlgOptions::Commands::~Commands() = default;

// Commands are found by their text, because both lists share one bag and row numbers differ from
// bag indexes: with own, shell, own in the bag, row 1 of list 101 is bag index 2. A selected row
// means an enabled command.
void VornDlgOptions::Commands::takeSelection(GListBox& list)
{
  VornInternalCommands& bag = InternalCommands();
  for (int i = 0, n = list.getItemCount(); i < n; i++)
    if (InternalCommand* command = bag.find(list.getItemText(i)))
      command->setDisabled(!list.isItemSelected(i));
}

// A null states pointer selects every row. Rows beyond the end of a shorter vector are deselected:
// {true, false} on three rows gives on, off, off.
void VornDlgOptions::Commands::select(GDialogPanel& dlg, const char* listID, const std::vector<bool>* states)
{
  GListBox& list = List(dlg, listID);
  // The selection is taken once all items have theirs, whether or not the
  // list reports each change.
  list.enterCtrlChangedFilter();
  for (int i = 0, n = list.getItemCount(); i < n; i++)
    list.setItemSelected(i, states == nullptr || (size_t(i) < states->size() && (*states)[size_t(i)]));
  list.exitCtrlChangedFilter();
  takeSelection(list);
}

bool VornDlgOptions::Commands::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    // Cleared here because the loop below appends; flags left from an earlier initialisation would
    // shift the row numbers.
    backupOwn.clear();
    backupShell.clear();
    GListBox& own = List(dlg, "101");
    GListBox& shell = List(dlg, "103");
    // A new row is not yet given its selection when addItem returns. A change handled at that
    // point would run takeSelection and mark its command disabled before the flag is read.
    own.enterCtrlChangedFilter();
    shell.enterCtrlChangedFilter();
    own.removeAllItems();
    shell.removeAllItems();
    VornInternalCommands& bag = InternalCommands();
    // Each flag is pushed along with its row, so position n in a backup belongs to row n of that
    // list, as select expects.
    for (int i = 0, n = bag.getCount(); i < n; i++) {
      const InternalCommand& command = bag.getIndexedItem(i);
      GListBox& list = command.isShellCommand() ? shell : own;
      list.addItem(command.getName());
      list.setItemSelected(list.getItemCount() - 1, !command.isDisabled());
      (command.isShellCommand() ? backupShell : backupOwn).push_back(!command.isDisabled());
    }
    own.exitCtrlChangedFilter();
    shell.exitCtrlChangedFilter();
    dlg.setNoInitCtrlChanged(true);
    return true;
  }
  case GM_CTRLCHANGED: {
    const GString id = msg.getParam1String();
    if (id != "101" && id != "103")
      return false;
    // The whole list is taken again, not just the changed row. The id is turned back into a
    // literal because List wants a plain character pointer.
    takeSelection(List(dlg, id == "101" ? "101" : "103"));
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "DLG_UNDO") {
      // Each list has its own backup, so the two are restored separately, and select writes the
      // result into the commands at once.
      select(dlg, "101", &backupOwn);
      select(dlg, "103", &backupShell);
    } else if (cmd == "DLG_DEFAULT") {
      select(dlg, "101", nullptr);
      select(dlg, "103", nullptr);
    }
    return true;
  }
  default:
    return true;
  }
}
