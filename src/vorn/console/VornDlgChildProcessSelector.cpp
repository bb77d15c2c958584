/*
 * Shows a modal list of the child programs still running and turns the answer into a launcher, a
 * break method and a tree flag. execute() passes this object as the message handler, so the work
 * happens in handleDialogMessage: the init message fills the list box and rows together, a user
 * message drops a row, and OK copies the controls into the fields. A list index is used directly
 * as an index into rows, so the two must change in step.
 */
#include "vorn/console/VornDlgChildProcessSelector.h"

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GDropList.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleDialogs.h"
#include "vorn/console/VornProcessLauncher.h"

namespace {

const GString ListID("101");
const GString MethodID("METHOD");
const GString TreeID("TREE");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");

// An interrupt and a polite break go to the program alone: no tree.
bool MethodTakesTree(int method)
{
  // Methods 2 and 3 leave the tree box enabled; 0 and 1 disable it.
  return method != 0 && method != 1;
}

}  // namespace

VornDlgChildProcessSelector::VornDlgChildProcessSelector(VornCmdLineEntry& entry, GProcessLauncher::BreakType type,
                                                         bool tree)
    : entry(entry), initialBreakType(type), breakType(type), breakTree(tree)
{}

VornDlgChildProcessSelector::~VornDlgChildProcessSelector() {}

VornProcessLauncher* VornDlgChildProcessSelector::execute(GWindow& parent)
{
  selected = nullptr;
  const GString result = VornExecuteConsoleDialog(&parent, "DlgChildProcessSelector", this);
  // OK can still give null: no row was selected, or the chosen program had ended by then.
  return result == OkID ? selected : nullptr;
}

bool VornDlgChildProcessSelector::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    entry.setChildSelectorDialog(&dlg);
    rows.clear();
    auto& list = dynamic_cast<GListBox&>(dlg.getComponentByID(ListID));
    for (int i = 0; i < entry.getChildCount(); i++) {
      VornProcessLauncher& launcher = entry.getChild(i);
      // Skipping ended children makes row numbers differ from child indexes: with child 0 ended
      // and 1 and 2 running, row 0 is child 1.
      if (!launcher.isChildProgRunning())
        continue;
      list.addItem(launcher.getCreatedAt().toString() + "  :  " + launcher.getOrigCmd(), "IDP_FILEEXE");
      rows.push_back(&launcher);
    }
    if (!rows.empty())
      list.setSelectedIndex(static_cast<int>(rows.size()) - 1);
    dlg.setComponentValue(TreeID, breakTree);
    if (initialBreakType >= 0 && initialBreakType <= 3)
      dynamic_cast<GDropList&>(dlg.getComponentByID(MethodID)).setSelectedIndex(initialBreakType);
    dlg.setComponentEnabled(TreeID, MethodTakesTree(initialBreakType));
    return true;
  }
  case GM_USER: {
    if (msg.getParam1String() != "RemoveItem")
      return true;
    auto* gone = dynamic_cast<VornProcessLauncher*>(msg.getParam2());
    for (size_t i = 0; i < rows.size(); i++) {
      if (rows[i] == gone) {
        // Later rows move up by one here and in the list box, which keeps the indexes equal. A
        // launcher without a row matches nothing.
        rows.erase(rows.begin() + static_cast<long>(i));
        (void)dynamic_cast<GListBox&>(dlg.getComponentByID(ListID)).removeItem(static_cast<int>(i));
        break;
      }
    }
    return true;
  }
  case GM_LISTBOX_DBLCLICK:
    // A double click goes through the OK command and so through the same checks.
    if (msg.getParam1String() == ListID)
      (void)dlg.sendDialogMessage(GM_COMMAND, OkID);
    return true;
  case GM_CTRLCHANGED:
    if (msg.getParam1String() == MethodID)
      dlg.setComponentEnabled(
          TreeID, MethodTakesTree(dynamic_cast<GDropList&>(dlg.getComponentByID(MethodID)).getSelectedIndex()));
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      const int method = dynamic_cast<GDropList&>(dlg.getComponentByID(MethodID)).getSelectedIndex();
      // Left before a field changes or the dialog is dismissed.
      if (method < 0 || method > 3)
        return false;
      breakType = method;
      breakTree = dlg.getComponentBoolValue(TreeID, false);
      selected = nullptr;
      const int row = dynamic_cast<GListBox&>(dlg.getComponentByID(ListID)).getSelectedIndex();
      // The program may have ended since the list was filled, so its state is asked again.
      if (row >= 0 && row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)]->isChildProgRunning())
        selected = rows[static_cast<size_t>(row)];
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
