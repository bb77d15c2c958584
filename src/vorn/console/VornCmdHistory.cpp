/*
 * Maintains a bounded list of texts, steps through it and lets a dialog edit it. Texts enter
 * through add, which also ends browsing. Stepping and the dialog both end in an index that is
 * handed to the subclass's retrieve, which decides what happens to the text. The dialog edits its
 * list box alone and answers with a row number as text, so the history must be stored in the box's
 * order before execute looks that number up.
 */
#include "vorn/console/VornCmdHistory.h"

#include <algorithm>
#include <cstdlib>

#include "quor/GProgram.h"
#include "quor/gui/GAbstractListBox.h"
#include "quor/gui/GAbstractTextField.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "vorn/console/VornConsoleDialogs.h"

namespace {

const GString ListID("101");
const GString ClearID("102");
const GString KeepID("103");
const GString RemoveID("104");
const GString UpID("105");
const GString DownID("106");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");

GAbstractListBox* ListOf(GDialogPanel& dlg)
{
  // A component of another class under this ID gives null, and handleDialogMessage then leaves the
  // message unhandled.
  return dynamic_cast<GAbstractListBox*>(&dlg.getComponentByID(ListID));
}

void UpdateButtons(GDialogPanel& dlg, const GAbstractListBox& list)
{
  // With three rows and row 0 selected, Remove and Down are on and Up is off; a negative selection
  // turns all three off.
  const int n = list.getItemCount();
  const int sel = list.getSelectedIndex();
  dlg.setComponentEnabled(RemoveID, n >= 1 && sel >= 0);
  dlg.setComponentEnabled(UpID, n >= 1 && sel >= 1);
  dlg.setComponentEnabled(DownID, n >= 1 && sel >= 0 && sel < n - 1);
}

}  // namespace

// A capacity below 1 counts as 1 for both the array and the limit, so add can always keep its
// text.
VornDlgAbstractCmdHistory::VornDlgAbstractCmdHistory(int capacity, const GString& title)
    : items(std::max(1, capacity), -3), capacity(std::max(1, capacity)), title(title)
{}

VornDlgAbstractCmdHistory::~VornDlgAbstractCmdHistory() {}

int VornDlgAbstractCmdHistory::add(const GString& text)
{
  browsePos = 0;
  // Equal entries go before the capacity is checked, so a repeated text pushes out no other: with
  // capacity 3, adding "b" to A, B, C gives A, C, b. Counting down keeps the indices still to be
  // visited valid.
  for (int i = items.getCount() - 1; i >= 0; i--)
    if (items[i].equalsIgnoreCase(text))
      items.remove(i);
  if (items.getCount() >= capacity)
    items.remove(0);
  items.add(new GString(text));
  return items.getCount() - 1;
}

void VornDlgAbstractCmdHistory::removeAll()
{
  items.removeAll();
  browsePos = 0;
}

void VornDlgAbstractCmdHistory::retrievePrev()
{
  const int old = browsePos;
  // With five entries the first step sets browsePos to 1 and retrieves index 4; at position 5 it
  // stays on the oldest and retrieves nothing again.
  browsePos = std::min(browsePos + 1, getCount());
  if (browsePos != old)
    (void)retrieve(getCount() - browsePos);
}

void VornDlgAbstractCmdHistory::retrieveNext()
{
  const int old = browsePos;
  browsePos = std::max(browsePos - 1, 0);
  if (browsePos == old)
    return;
  (void)retrieve(browsePos == 0 ? -1 : getCount() - browsePos);
}

bool VornDlgAbstractCmdHistory::execute()
{
  const GString result =
      VornExecuteConsoleDialog(GProgram::GetProgram().getMainWindow(), "DlgAbstractCmdHistory", this);
  char* end = nullptr;
  const long index = std::strtol(result.cstring(), &end, 10);
  // Only a complete decimal number that is an index into the list counts. Cancel and Keep answer
  // "-1" and so end here.
  if (result.isEmpty() || end == nullptr || *end != '\0' || index < 0 || index >= getCount())
    return false;
  return retrieve(static_cast<int>(index));
}

bool VornDlgAbstractCmdHistory::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  GAbstractListBox* list = ListOf(dlg);
  if (list == nullptr)
    return false;
  const int sel = list->getSelectedIndex();
  const int n = list->getItemCount();
  // The edited list replaces the history only on OK or Keep.
  auto store = [this, list]() {
    GArray<GString> texts(std::max(1, list->getItemCount()));
    for (int i = 0; i < list->getItemCount(); i++)
      texts.add(new GString(list->getItemText(i)));
    // Without this, entries the user deleted in the dialog would stay in the history.
    removeAll();
    for (int i = 0; i < texts.getCount(); i++)
      (void)add(texts[i]);
  };
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.getDialogFrame().setText(title);
    for (int i = 0; i < getCount(); i++)
      list->addItem(getItem(i));
    // The newest entry is preselected; an empty history passes -1.
    list->setSelectedIndex(getCount() - 1);
    UpdateButtons(dlg, *list);
    return true;
  case GM_CTRLCHANGED:
    if (msg.getParam1String() == ListID)
      UpdateButtons(dlg, *list);
    return true;
  case GM_LISTBOX_DBLCLICK:
    if (msg.getParam1String() == ListID && sel >= 0) {
      // Storing comes first because execute applies the returned row number to the history, not to
      // the list box.
      store();
      dlg.dismiss(GString("%d", GVArgs(sel)));
    }
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      store();
      dlg.dismiss(GString("%d", GVArgs(sel)));
    } else if (cmd == CancelID) {
      dlg.dismiss("-1");
    } else if (cmd == KeepID) {
      store();
      dlg.dismiss("-1");
    } else if (cmd == ClearID) {
      // This empties the list box alone; Cancel afterwards still leaves the history as it was.
      list->removeAllItems();
    } else if (cmd == RemoveID && sel >= 0) {
      (void)list->removeItem(sel);
      // Removing row 2 of three selects row 1, and emptying the list gives -1.
      list->setSelectedIndex(std::min(sel, list->getItemCount() - 1));
      dlg.getComponentByID(ListID).grabFocus();
    } else if ((cmd == UpID && sel > 0) || (cmd == DownID && sel >= 0 && sel < n - 1)) {
      // The target counts in the list without the moved row: row 1 moving down is removed, its
      // successor slides to 1, and the text goes in at 2.
      const int to = cmd == UpID ? sel - 1 : sel + 1;
      const GString text = list->getItemText(sel);
      (void)list->removeItem(sel);
      list->insertItem(to, text);
      list->setSelectedIndex(to);
      dlg.getComponentByID(ListID).grabFocus();
    }
    UpdateButtons(dlg, *list);
    return true;
  }
  default:
    return false;
  }
}

void VornDlgAbstractCmdHistory::queryProfile(const GSectionBag& ini, const GString& section)
{
  // Number 0001 is the oldest entry, so adding in ascending order restores the saved order. An
  // empty text ends the reading just as a missing number does.
  for (int i = 1; i <= capacity; i++) {
    GString text = ini.getString(section, GString("%04d", GVArgs(i)));
    if (text.isEmpty())
      break;
    (void)add(text);
  }
}

void VornDlgAbstractCmdHistory::writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const
{
  if (!doWrite)
    return;
  (void)ini.deleteSection(section);
  // The old section is deleted above; otherwise the higher numbers of a longer earlier list would
  // be read back behind this one.
  for (int i = 0; i < getCount(); i++)
    ini.putString(section, GString("%04d", GVArgs(i + 1)), getItem(i));
}

CommandHistory::CommandHistory(GAbstractTextField& entry, int capacity)
    : VornDlgAbstractCmdHistory(capacity, GStringl("%Txt_DlgAbstractCmdHistory_CmdTitle")), entry(entry)
{}

CommandHistory::~CommandHistory() {}

bool CommandHistory::retrieve(int index)
{
  if (index < 0 || index >= getCount()) {
    entry.setText(GString::Empty);
    return false;
  }
  entry.setText(getItem(index));
  entry.moveCaretEnd();
  return true;
}

DirectoryHistory::DirectoryHistory(Activator activate, int capacity)
    : VornDlgAbstractCmdHistory(capacity, GStringl("%Txt_DlgAbstractCmdHistory_DirTitle")),
      activate(std::move(activate))
{}

DirectoryHistory::~DirectoryHistory() {}

bool DirectoryHistory::retrieve(int index)
{
  // An empty activator is refused here, since calling an empty std::function throws.
  if (index < 0 || index >= getCount() || !activate)
    return false;
  // The panel adds the directory again as it goes there: work on a copy.
  const GString dir = getItem(index);
  return activate(dir);
}
