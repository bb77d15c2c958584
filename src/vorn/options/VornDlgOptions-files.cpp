// The copy, delete, console and archive pages: each edits one fixed record
// of the program's options, live, with Undo and Defaults.

#include <algorithm>

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/options/VornDlgOptions.h"

namespace {

// The copy buffer's bounds in kilobytes, as the settings keep them.
constexpr int MinBuffSize = 1;
// Both ends are allowed values: the clamp in updateOptions keeps 1 and 1024 as they are.
constexpr int MaxBuffSize = 1024;

typedef VornOptions::FileCopyOptions FC;
typedef VornOptions::FileDelOptions FD;

// Each row ties a control's ID to the field it shows. Filling and reading both loop over the
// table, so a new flag needs just one row here.
const std::pair<const char*, bool FC::*> FileCopyFlags[] = {
    {"101", &FC::showStatistics}, {"102", &FC::waitOnFinish}, {"103", &FC::preallocSpace}};
const std::pair<const char*, bool FD::*> FileDelFlags[] = {
    {"101", &FD::defaultDeleteToTrashCan}, {"102", &FD::useDelKey}, {"103", &FD::showDirsProgressOnly}};

}  // namespace

// Shared by the pages below. Each record type supplies its own updateComponents and updateOptions,
// and this handler decides when they run: fill on opening, read on each change, fill again once
// PutBack has changed the record.
template <class Record>
bool VornDlgOptions::RecordPage<Record>::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    // Copied before the controls are filled, so a change message caused by the filling cannot
    // alter what Undo returns to.
    backup = *options;
    updateComponents(dlg);
    break;
  case GM_CTRLCHANGED:
    // Reads the whole page back, not just the control that changed, so a field whose control is
    // missing here would keep its old value.
    updateOptions(dlg);
    break;
  case GM_COMMAND:
    if (PutBack(msg.getParam1String(), *options, backup))
      updateComponents(dlg);
    break;
  default:
    break;
  }
  return true;
}

// Copy ------------------------------------------------------------------------

template <>
void VornDlgOptions::FileCopy::updateComponents(GDialogPanel& dlg)
{
  for (const auto& [id, field] : FileCopyFlags)
    dlg.setComponentValue(id, options->*field);
  dlg.setComponentValue("104", options->maxBuffSize);
}

// The size is forced into its bounds on the way in: 5000 is stored as 1024 and 0 as 1. The text in
// the field is not rewritten here.
template <>
void VornDlgOptions::FileCopy::updateOptions(GDialogPanel& dlg)
{
  for (const auto& [id, field] : FileCopyFlags)
    options->*field = dlg.getComponentBoolValue(id, false);
  // Text that is no number counts as -1, which the bounds make 1.
  options->maxBuffSize = std::clamp(dlg.getComponentIntValue("104", -1), MinBuffSize, MaxBuffSize);
}

// Delete ----------------------------------------------------------------------

template <>
void VornDlgOptions::FileDel::updateComponents(GDialogPanel& dlg)
{
  for (const auto& [id, field] : FileDelFlags)
    dlg.setComponentValue(id, options->*field);
}

template <>
void VornDlgOptions::FileDel::updateOptions(GDialogPanel& dlg)
{
  for (const auto& [id, field] : FileDelFlags)
    options->*field = dlg.getComponentBoolValue(id, false);
}

// Console ---------------------------------------------------------------------

template <>
void VornDlgOptions::ConVarious::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("CloseOnExit", options->defaultCloseConOnExit);
  // The control's value is 1 for full screen and 0 otherwise; updateOptions must test for the same
  // numbers.
  dlg.setComponentValue("RunConAs", options->startConFullScreen ? 1 : 0);
  dlg.setComponentValue("RunDosAs", options->startDosFullScreen ? 1 : 0);
}

template <>
void VornDlgOptions::ConVarious::updateOptions(GDialogPanel& dlg)
{
  options->defaultCloseConOnExit = dlg.getComponentBoolValue("CloseOnExit", false);
  // The fallback -1 differs from 1, so a control without a usable number means not full screen.
  options->startConFullScreen = dlg.getComponentIntValue("RunConAs", -1) == 1;
  options->startDosFullScreen = dlg.getComponentIntValue("RunDosAs", -1) == 1;
}

// File systems ----------------------------------------------------------------

template <>
void VornDlgOptions::VfsVarious::updateComponents(GDialogPanel&)
{}

// Nothing to read, yet the body is needed: the shared handler calls both update methods for each
// record type.
template <>
void VornDlgOptions::VfsVarious::updateOptions(GDialogPanel&)
{}

template <>
void VornDlgOptions::VfsZip::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("SysLaunch", options->sysLaunch);
}

template <>
void VornDlgOptions::VfsZip::updateOptions(GDialogPanel& dlg)
{
  options->sysLaunch = dlg.getComponentBoolValue("SysLaunch", false);
}

// The handler's template body stands in this source file, so other files can link to it only for
// the types listed here. The list must follow the specializations above, since C++ forbids
// specializing a member after its instantiation.
template class VornDlgOptions::RecordPage<VornOptions::FileCopyOptions>;
template class VornDlgOptions::RecordPage<VornOptions::FileDelOptions>;
template class VornDlgOptions::RecordPage<VornOptions::ConVariousOptions>;
template class VornDlgOptions::RecordPage<VornOptions::VfsVariousOptions>;
template class VornDlgOptions::RecordPage<VornOptions::VfsZipOptions>;
