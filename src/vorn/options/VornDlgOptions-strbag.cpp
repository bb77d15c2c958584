// The environment and alias pages: one editor of NAME=value entries over
// either bag. Values are shown on the page only and never logged.
//
// Index: the alias bag - the environment bag - the editor.

#include "quor/GProgram.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GEnvironment.h"
#include "vorn/console/VornAliases.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/options/VornDlgOptions.h"

// Lets the user edit named texts through one dialog that knows them only as a bag: entries by
// index, a check of typed names, storing and removing. One bag passes its calls to the command
// line's aliases, the other to an environment. Edits reach the bag at once, and a copy taken at
// opening is what Undo writes back. The list box shows one row per entry, and a row's index is
// used as the entry's index, so the two must stay in step.
VornDlgOptions::StrBag::~StrBag() = default;

// 1. The alias bag ------------------------------------------------------------

VornDlgOptions::AliasBag::~AliasBag() = default;

// Fetched from the command line for each call, so the bag works on the live aliases and holds no
// copy.
VornAliases& VornDlgOptions::AliasBag::Aliases()
{
  return VornCmdLineEntry::GetCmdLineEntry().getAliases();
}

int VornDlgOptions::AliasBag::count() const
{
  return Aliases().getCount();
}

GString VornDlgOptions::AliasBag::name(int index) const
{
  return Aliases().getKey(index);
}

GString VornDlgOptions::AliasBag::value(int index) const
{
  return Aliases().getValue(index);
}

GString VornDlgOptions::AliasBag::storedName(const GString& typed) const
{
  // The rules of VornAliases::put: trimmed, upper case, no leading "!".
  GString n = typed;
  (void)n.trim();
  // Tested after trimming, so blanks alone and "  !x" are both refused, while " ll " goes on to
  // become "LL".
  if (n.isEmpty() || n.firstChar() == '!')
    return GString::Empty;
  (void)n.toUpperCase();
  return n;
}

// The editor passes names in the form storedName returns, not as typed.
int VornDlgOptions::AliasBag::indexOf(const GString& name) const
{
  return Aliases().findEntryIndex(name);
}

void VornDlgOptions::AliasBag::store(const GString& name, const GString& value)
{
  (void)Aliases().put(name, value);
}

void VornDlgOptions::AliasBag::removeAt(int index)
{
  Aliases().removeAt(index);
}

void VornDlgOptions::AliasBag::removeAll()
{
  Aliases().removeAll();
}

GString VornDlgOptions::AliasBag::refusal() const
{
  return GStringl("%Txt_DlgOptAliases_BadName");
}

// 2. The environment bag ------------------------------------------------------

VornDlgOptions::EnvBag::~EnvBag() = default;

int VornDlgOptions::EnvBag::count() const
{
  return env.getCount();
}

GString VornDlgOptions::EnvBag::name(int index) const
{
  return env.getIndexedKey(index);
}

GString VornDlgOptions::EnvBag::value(int index) const
{
  return env.getIndexedValue(index);
}

// Unlike an alias, the name is kept exactly as typed, with its case and blanks; an empty answer
// means refused. "A=B" is refused because the first "=" ends the name in a NAME=value entry.
GString VornDlgOptions::EnvBag::storedName(const GString& typed) const
{
  // An empty name, or one holding "=" or a zero byte, would make an entry
  // that every later child misreads.
  if (typed.isEmpty())
    return GString::Empty;
  for (int i = 0, n = typed.length(); i < n; i++)
    if (typed[i] == '=' || typed[i] == '\0')
      return GString::Empty;
  return typed;
}

int VornDlgOptions::EnvBag::indexOf(const GString& name) const
{
  return env.findExactIndex(name);
}

void VornDlgOptions::EnvBag::store(const GString& name, const GString& value)
{
  env.putVar(name, value);
}

void VornDlgOptions::EnvBag::removeAt(int index)
{
  env.removeVarAt(index);
}

void VornDlgOptions::EnvBag::removeAll()
{
  env.removeAllVars();
}

GString VornDlgOptions::EnvBag::refusal() const
{
  return GStringl("%Txt_DlgOptEnv_BadName");
}

// 3. The editor ---------------------------------------------------------------

namespace {

// The cast is to a reference, so it throws std::bad_cast if the component is not a list box, and
// callers need no null check.
GListBox& List(GDialogPanel& dlg)
{
  return dynamic_cast<GListBox&>(dlg.getComponentByID("101"));
}

// For display only: the editor takes names and values from the bag by index and never splits a
// row, so a value may itself contain "=".
GString Line(const GString& name, const GString& value)
{
  return name + "=" + value;
}

}  // namespace

VornDlgOptions::StrBagEd::~StrBagEd() = default;

// Rebuilds the rows in the bag's order, which is what makes a row's index valid for the bag.
void VornDlgOptions::StrBagEd::fillList(GDialogPanel& dlg)
{
  GListBox& list = List(dlg);
  list.removeAllItems();
  for (int i = 0, n = bag->count(); i < n; i++)
    list.addItem(Line(bag->name(i), bag->value(i)));
  // An empty bag selects nothing, which the handler meets as index -1.
  list.setSelectedIndex(bag->count() > 0 ? 0 : -1);
}

void VornDlgOptions::StrBagEd::storeEntry(GDialogPanel& dlg)
{
  const GString name = bag->storedName(dlg.getComponentValue("102"));
  if (name.isEmpty()) {
    (void)GProgram::GetProgram().showOwnedMessageBox(&dlg, bag->refusal(), GProgram::MB_TYPE_ERROR);
    return;
  }
  const GString value = dlg.getComponentValue("104");
  // Asked before storing, since afterwards a new name would be found as well and its row would
  // replace another's text instead of being inserted.
  const bool existed = bag->indexOf(name) >= 0;
  bag->store(name, value);
  // The bag decides where a new entry goes, so its place is looked up: an entry that lands at 2
  // gets its row inserted at 2.
  const int index = bag->indexOf(name);
  // The name is not in the bag after all, so the list is left as it was.
  if (index < 0)
    return;
  GListBox& list = List(dlg);
  if (existed)
    list.setItemText(index, Line(name, value));
  else
    list.insertItem(index, Line(name, value));
  list.setSelectedIndex(index);
}

void VornDlgOptions::StrBagEd::deleteEntry(GDialogPanel& dlg)
{
  GListBox& list = List(dlg);
  int index = list.getSelectedIndex();
  // Nothing may be selected, and removal needs an index that exists.
  if (index < 0 || index >= bag->count())
    return;
  bag->removeAt(index);
  (void)list.removeItem(index);
  // The next entry moves into the freed place, so the index normally stays. Of three entries,
  // deleting index 2 leaves a count of 2 and selects 1; deleting the sole entry gives -1 and takes
  // the branch that clears the fields.
  if (index == bag->count())
    index--;
  if (index < 0) {
    // Without notification, which would enable storing an empty entry.
    dlg.setComponentValue("102", GString::Empty);
    dlg.setComponentValue("104", GString::Empty);
    dlg.setComponentEnabled("106", false);
    // Typing a name or value enables storing again.
    dlg.setComponentEnabled("107", false);
  } else {
    list.setSelectedIndex(index);
  }
}

bool VornDlgOptions::StrBagEd::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    // Copies the entries before any edit is possible; it is the only source for Undo.
    backup.clear();
    for (int i = 0, n = bag->count(); i < n; i++)
      backup.emplace_back(bag->name(i), bag->value(i));
    dlg.setNoInitCtrlChanged(true);
    // The value field's changes then carry no text for the trace.
    if (bag->hidesValues())
      dlg.getComponentByID("104").setCtrlChangedWithoutValue(true);
    fillList(dlg);
    // There are no default entries to return to, and no branch below handles the button.
    dlg.setComponentEnabled("DLG_DEFAULT", false);
    const bool any = bag->count() > 0;
    dlg.setComponentEnabled("106", any);
    dlg.setComponentEnabled("107", any);
    break;
  }
  case GM_DISMISSDIALOG:
    // The copied values are not kept beyond the page.
    backup.clear();
    break;
  case GM_CTRLCHANGED: {
    const GString id = msg.getParam1String();
    if (id == "101") {
      // A freshly selected entry has nothing to store. The fields are then set without
      // notification, so filling them does not enable the button again.
      dlg.setComponentEnabled("107", false);
      const int index = List(dlg).getSelectedIndex();
      // With no selection both fields are emptied and deleting is disabled.
      const bool within = index >= 0 && index < bag->count();
      dlg.setComponentValue("102", within ? bag->name(index) : GString::Empty);
      dlg.setComponentValue("104", within ? bag->value(index) : GString::Empty);
      dlg.setComponentEnabled("106", within);
    } else if (id == "102" || id == "104") {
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
      // Emptied first, so that entries added since the page opened disappear; storing the copy
      // alone would bring back deleted and changed entries but keep the new ones.
      bag->removeAll();
      for (const auto& [name, value] : backup)
        bag->store(name, value);
      // Entries may have moved, so all rows are rebuilt.
      fillList(dlg);
    }
    break;
  }
  default:
    break;
  }
  return true;
}
