/*
 * Keeps ten directory slots, saves and loads them through a profile, and runs the dialog that
 * edits them. While the dialog is open, its list box is the working copy: each item's text carries
 * the slot digit and the directory, and edits, clears and moves change only those texts. Go and
 * Close parse the texts back into the slots, Cancel drops them. The dialog answers with a slot
 * number as text, which execute turns into an int and chooseAndActivate uses to change the panel's
 * directory.
 */
#include "vorn/dialogs/VornDlgQuickDirList.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GUserStringDlg.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "vorn/panel/VornFilePanelModel.h"

namespace {
const GString ListID("101");
const GString OkID("DLG_OK");
const GString EditID("DLG_EDIT");
const GString ClearID("DLG_CLEAR");
const GString UpID("DLG_UP");
const GString DownID("DLG_DOWN");
const GString CloseID("DLG_CLOSE");
const GString CancelID("DLG_CANCEL");
const GString ItemIcon("IDP_DIRDIR");

GString SlotKey(int index)
{
  // Keys count from 1 and have two digits: slot 0 gives "01", slot 9 gives "10". Reading and
  // writing both use this, so a change here loses stored entries.
  return GString("%02d", GVArgs(index + 1));
}

GListBox& List(GDialogPanel& dlg)
{
  // The cast to a reference throws std::bad_cast if the control is not a GListBox, so callers need
  // no null check.
  return dynamic_cast<GListBox&>(dlg.getComponentByID(ListID));
}

// The item's digit moved by delta: the slot it now stands for.
void ShiftDigit(GListBox& list, int index, int delta)
{
  // Arithmetic on one character works only because slots run from 0 to 9: '2' plus 1 gives '3'. An
  // eleventh slot would break it.
  GString text = list.getItemText(index);
  text.setCharAt(0, static_cast<char>(text.charAt(0) + delta));
  list.setItemText(index, text);
}

void SetDefault(GDialogPanel& dlg, const GString& id)
{
  if (auto* button = dynamic_cast<GPushButton*>(&dlg.getComponentByID(id)))
    dlg.setDefaultPushButton(button);
}
}  // namespace

VornDlgQuickDirList::VornDlgQuickDirList(const VornDlgQuickDirList& src)
    : GDialogMessageHandler(), GListSelectionListener()
{
  *this = src;
}

VornDlgQuickDirList::~VornDlgQuickDirList() = default;

VornDlgQuickDirList& VornDlgQuickDirList::operator=(const VornDlgQuickDirList& src)
{
  // Only the slots are copied. currentDir belongs to one run of the dialog and keeps its own
  // value; the copy constructor comes through here too.
  for (int i = 0; i < SLOT_COUNT; i++)
    dirs[i] = src.dirs[i];
  return *this;
}

const GString& VornDlgQuickDirList::getDir(int index) const
{
  // Static, because the method returns a reference that must outlive the call.
  static const GString none;
  return IsSlot(index) ? dirs[index] : none;
}

bool VornDlgQuickDirList::setDir(int index, const GString& dir)
{
  if (!IsSlot(index))
    return false;
  dirs[index] = dir;
  return true;
}

// 1. Slots --------------------------------------------------------------------

int VornDlgQuickDirList::storeDir(const VornFilePanelModel& panel, int index)
{
  if (!IsSlot(index)) {
    // The search stops at the first empty slot, as index is then no longer negative. A valid index
    // skips the search and overwrites whatever that slot held.
    index = -1;
    for (int i = 0; i < SLOT_COUNT && index < 0; i++)
      if (dirs[i].isEmpty())
        index = i;
    if (index < 0)
      return -1;
  }
  dirs[index] = panel.getCurrentSysDirectory(false);
  return index;
}

bool VornDlgQuickDirList::activateStoredDir(VornFilePanelModel& panel, int index)
{
  if (!IsSlot(index) || dirs[index].isEmpty())
    return false;
  // A copy, so that the text passed on stays the same even if the slot changes during the change
  // of directory.
  const GString dir = dirs[index];
  return panel.activateDir(dir);
}

bool VornDlgQuickDirList::chooseAndActivate(VornFilePanelModel& panel, GWindow* owner)
{
  // Must be set before execute, since GM_INITDIALOG compares the slots with it to pick the first
  // selection.
  currentDir = panel.getCurrentSysDirectory(false);
  const int slot = execute(owner);
  if (slot < 0)
    return false;
  return activateStoredDir(panel, slot);
}

void VornDlgQuickDirList::queryProfile(GSectionBag& ini, const GString& section)
{
  for (int i = 0; i < SLOT_COUNT; i++)
    dirs[i] = ini.getString(section, SlotKey(i), GString::Empty);
}

void VornDlgQuickDirList::writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const
{
  for (int i = 0; i < SLOT_COUNT; i++)
    ini.putString(section, SlotKey(i), dirs[i], doWrite);
}

// 2. The dialog ---------------------------------------------------------------

GString VornDlgQuickDirList::ItemText(int index, const GString& dir)
{
  return GString("%d:  %s", GVArgs(index).add(dir));
}

GString VornDlgQuickDirList::ItemDir(const GString& itemText)
{
  // The prefix is exactly four characters, digit, colon and two spaces, so "3:  " gives the empty
  // text and "3:  /home/ann" gives "/home/ann". It must match the format in ItemText.
  return itemText.length() > 4 ? itemText.substring(4) : GString::Empty;
}

int VornDlgQuickDirList::execute(GWindow* owner)
{
  GProgram& program = GProgram::GetProgram();
  GString answer;
  try {
    answer = program.executeDialog(owner, "DlgQuickDirList", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return -1;
  }
  // An answer that makes ParseInt throw counts as no choice, like the "-1" of Close and Cancel.
  try {
    const int slot = GInteger::ParseInt(answer);
    return IsSlot(slot) ? slot : -1;
  } catch (...) {
    return -1;
  }
}

void VornDlgQuickDirList::onListBoxSelectionChangedByCharKey(GAbstractListBox& listBox)
{
  auto* win = dynamic_cast<GWindow*>(&listBox);
  if (win == nullptr)
    return;
  // Sent as a double-click message, so a digit key takes the same path: a filled slot is chosen,
  // an empty one opens for editing.
  if (GDialogPanel* dlg = win->getParentDialogPanel())
    (void)dlg->sendDialogMessage(GDialogMessageHandler::GM_LISTBOX_DBLCLICK, win->getName());
}

bool VornDlgQuickDirList::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    GListBox& list = List(dlg);
    list.addListSelectionListener(this);
    list.removeAllItems();
    int selected = 0;
    for (int i = 0; i < SLOT_COUNT; i++) {
      list.addItem(ItemText(i, dirs[i]), ItemIcon);
      // With the same directory in several slots the last one wins; with no match slot 0 stays
      // selected.
      if (!dirs[i].isEmpty() && dirs[i].equalsIgnoreCase(currentDir))
        selected = i;
    }
    list.setSelectedIndex(selected);
    return true;
  }
  case GM_CTRLCHANGED: {
    if (msg.getParam1String() != ListID)
      return false;
    GListBox& list = List(dlg);
    const int sel = list.getSelectedIndex();
    const int n = list.getItemCount();
    dlg.setComponentEnabled(UpID, n >= 1 && sel >= 1);
    dlg.setComponentEnabled(DownID, n >= 1 && sel >= 0 && sel < n - 1);
    // An empty slot cannot be gone to, so Edit takes over as the default button.
    const bool go = sel >= 0 && !ItemDir(list.getItemText(sel)).isEmpty();
    dlg.setComponentEnabled(OkID, go);
    SetDefault(dlg, go ? OkID : EditID);
    return true;
  }
  case GM_LISTBOX_DBLCLICK: {
    GListBox& list = List(dlg);
    const int sel = list.getSelectedIndex();
    if (sel >= 0) {
      const bool empty = ItemDir(list.getItemText(sel)).isEmpty();
      (void)dlg.sendDialogMessage(GM_COMMAND, empty ? EditID : OkID);
    }
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    GListBox& list = List(dlg);
    const int sel = list.getSelectedIndex();
    if (cmd == EditID) {
      if (sel >= 0) {
        const GString dir = GUserStringDlg::GetUserString(&dlg, "%Txt_DlgQuickDirList_EditDlgTitle",
                                                          "%Txt_DlgQuickDirList_EditDlgLeader",
                                                          ItemDir(list.getItemText(sel)), GString::Empty, 256);
        // An empty answer is a cancel: Clear empties a slot.
        if (!dir.isEmpty()) {
          list.setItemText(sel, ItemText(sel, dir));
          // The selection has not moved, but the slot may have turned from empty to filled, so the
          // buttons must be worked out again.
          list.sendCtrlChanged();
        }
      }
      list.grabFocus();
    } else if (cmd == ClearID) {
      if (IsSlot(sel)) {
        list.setItemText(sel, ItemText(sel, GString::Empty));
        list.sendCtrlChanged();
      }
      list.grabFocus();
    } else if (cmd == UpID || cmd == DownID) {
      // Moving keeps each digit equal to its position. Up on "3:  /a" rewrites it to "2:  /a" and
      // inserts it at 2; the former "2:  /b" has slid to position 3, where ShiftDigit makes it "3:
      // /b".
      const int to = cmd == UpID ? sel - 1 : sel + 1;
      if (sel >= 0 && to >= 0 && to < list.getItemCount()) {
        GString text = list.getItemText(sel);
        text.setCharAt(0, static_cast<char>('0' + to));
        (void)list.removeItem(sel);
        list.insertItem(to, text, ItemIcon);
        ShiftDigit(list, sel, cmd == UpID ? 1 : -1);
        list.setSelectedIndex(to);
      }
      list.grabFocus();
    } else if (cmd == CloseID || cmd == OkID) {
      // The slots are stored before dismissing, so when Go returns, activateStoredDir already sees
      // a directory edited in this run. Close stores too, but answers "-1" so that no directory is
      // activated.
      for (int i = 0; i < SLOT_COUNT && i < list.getItemCount(); i++)
        dirs[i] = ItemDir(list.getItemText(i));
      dlg.dismiss(cmd == OkID ? GString("%d", GVArgs(sel)) : GString("-1"));
    } else if (cmd == CancelID) {
      dlg.dismiss("-1");
    }
    return true;
  }
  default:
    return false;
  }
}
