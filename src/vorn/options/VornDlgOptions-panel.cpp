// The start-up, filter and sort pages of one file panel each.

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/options/VornDlgOptions.h"
#include "vorn/panel/VornFilePanel.h"

// 1. Start-up -----------------------------------------------------------------

VornDlgOptions::Startup::~Startup() = default;

// Fills the values only. Whether the directory controls are enabled is settled in the handler,
// when the toggle reports a change.
void VornDlgOptions::Startup::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("ToggleStartInCurDir", options->startInCurDir);
  dlg.setComponentValue("ToggleUseSpecDir", options->useStartupDir);
  dlg.setComponentValue("EntrySpecDir", options->startupDir);
}

void VornDlgOptions::Startup::updateOptions(GDialogPanel& dlg)
{
  options->startInCurDir = dlg.getComponentBoolValue("ToggleStartInCurDir", false);
  options->useStartupDir = dlg.getComponentBoolValue("ToggleUseSpecDir", false);
  options->startupDir = dlg.getComponentValue("EntrySpecDir");
}

// The options pointer is valid from opening to dismissal. Edits go into the panel's record at
// once, and backup holds the state at opening for Undo.
bool VornDlgOptions::Startup::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    options = &SidePanel(rightPanel).startupOptions;
    backup = *options;
    updateComponents(dlg);
    break;
  case GM_CTRLCHANGED:
    // A change message outside the page's life finds no record to write to and is ignored.
    if (options == nullptr)
      break;
    updateOptions(dlg);
    // Starting in the current directory rules out a special one, so both of its controls are
    // greyed while the toggle is on. Their values stay. updateOptions has already run, so the
    // record holds the toggle's new state.
    if (msg.getParam1String() == "ToggleStartInCurDir") {
      dlg.setComponentEnabled("ToggleUseSpecDir", !options->startInCurDir);
      dlg.setComponentEnabled("EntrySpecDir", !options->startInCurDir);
    }
    break;
  case GM_COMMAND:
    if (!PutBack(msg.getParam1String(), *options, backup))
      break;
    updateComponents(dlg);
    break;
  case GM_DISMISSDIALOG:
    // A last read before the pointer is dropped, which takes in whatever the controls hold at that
    // moment.
    if (options != nullptr)
      updateOptions(dlg);
    options = nullptr;
    break;
  default:
    break;
  }
  return true;
}

// 2. Filter -------------------------------------------------------------------

VornDlgOptions::Filter::~Filter() = default;

void VornDlgOptions::Filter::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("103", options->include);
  dlg.setComponentValue("101", options->exclude);
  dlg.setComponentValue("106", options->hideArchived);
  dlg.setComponentValue("107", options->hideHidden);
  dlg.setComponentValue("108", options->hideSystem);
  dlg.setComponentValue("109", options->hideReadOnly);
  dlg.setComponentValue("110", options->showDirs);
  dlg.setComponentValue("105", options->showFiles);
}

// Overwrites the whole record from the controls, so they must have been filled first.
void VornDlgOptions::Filter::updateOptions(GDialogPanel& dlg)
{
  options->include = dlg.getComponentValue("103");
  options->exclude = dlg.getComponentValue("101");
  options->hideArchived = dlg.getComponentBoolValue("106", false);
  options->hideHidden = dlg.getComponentBoolValue("107", false);
  options->hideSystem = dlg.getComponentBoolValue("108", false);
  options->hideReadOnly = dlg.getComponentBoolValue("109", false);
  options->showDirs = dlg.getComponentBoolValue("110", false);
  options->showFiles = dlg.getComponentBoolValue("105", false);
}

// Undo and Defaults change the record and the controls at once, but the panel's list is read again
// just on dismissal, and only if the filter differs from the one at opening.
bool VornDlgOptions::Filter::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    panel = &SidePanel(rightPanel);
    options = &panel->filterOptions;
    backup = *options;
    updateComponents(dlg);
    return true;
  case GM_COMMAND:
    if (!PutBack(msg.getParam1String(), *options, backup))
      return true;
    // Needed for more than display: dismissal copies the controls into the record, and stale ones
    // would overwrite the values just put back.
    updateComponents(dlg);
    return true;
  case GM_DISMISSDIALOG:
    if (options != nullptr) {
      updateOptions(dlg);
      // A filter changed and then changed back compares equal, so the directory is not read again
      // for nothing. This must come before the panel pointer is cleared.
      if (*options != backup)
        (void)panel->reRead(false, -1);
    }
    panel = nullptr;
    options = nullptr;
    return true;
  default:
    // Control changes reach the record when the dialog is left.
    return false;
  }
}

// 3. Sort ---------------------------------------------------------------------

VornDlgOptions::Sort::~Sort() = default;

void VornDlgOptions::Sort::updateComponents(GDialogPanel& dlg)
{
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++) {
    // Position i in whatIDs, howIDs and the record's two arrays means the same sort key. The IDs
    // are numbers, turned into text because components are looked up by name, and the enum's value
    // is the list's value.
    dlg.setComponentValue(GString("%d", GVArgs(whatIDs[i])), static_cast<int>(options->what[i]));
    dlg.setComponentValue(GString("%d", GVArgs(howIDs[i])), static_cast<int>(options->how[i]));
  }
}

void VornDlgOptions::Sort::updateOptions(GDialogPanel& dlg)
{
  typedef VornFilePanelSortOptions S;
  // A list shows no item while nothing is chosen; that is no sort key.
  for (int i = 0; i < S::KEY_COUNT; i++) {
    const int what = dlg.getComponentIntValue(GString("%d", GVArgs(whatIDs[i])), 0);
    const int how = dlg.getComponentIntValue(GString("%d", GVArgs(howIDs[i])), 0);
    // The number is checked before the cast, so a value outside the enum's range is stored as
    // unsorted.
    options->what[i] =
        (what >= S::SORT_UNSORTED && what <= S::SORT_NONE) ? static_cast<S::SORT_WHAT>(what) : S::SORT_UNSORTED;
    // Any positive value means descending: 1 does, while 0 and -1 give ascending.
    options->how[i] = how > 0 ? S::SORT_DESCENDING : S::SORT_ASCENDING;
  }
}

bool VornDlgOptions::Sort::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    // Asks for no change messages from the first filling, as each would read all the lists back
    // and sort the panel.
    dlg.setNoInitCtrlChanged(true);
    panel = &SidePanel(rightPanel);
    options = &panel->sortOptions;
    backup = *options;
    updateComponents(dlg);
    break;
  case GM_CTRLCHANGED:
    if (options == nullptr)
      break;
    updateOptions(dlg);
    // The panel shows the new order while the dialog is still open, so the record must be updated
    // first.
    panel->sortList(true);
    break;
  case GM_COMMAND:
    if (!PutBack(msg.getParam1String(), *options, backup))
      break;
    updateComponents(dlg);
    panel->sortList(true);
    break;
  case GM_DISMISSDIALOG:
    // Nothing is read here, because each change has already been stored and sorted.
    panel = nullptr;
    options = nullptr;
    break;
  default:
    break;
  }
  return true;
}
