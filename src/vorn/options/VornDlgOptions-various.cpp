// The confirmation, save-on-exit and various pages, each on a record of the
// program's options.

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GDropList.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/app/Vorn.h"
#include "vorn/options/VornDlgOptions.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Pixels the panels' items may grow by, as the page's spin buttons offer.
constexpr int MaxItemAddition = 20;

}  // namespace

// 1. Confirmations ------------------------------------------------------------

namespace {

typedef VornOptions::ConfirmOptions C;
// Pairs a component id with the member behind it. Both copy loops and the GM_CTRLCHANGED test walk
// this table, so a new box needs one row here and no further code in Confirm.
const std::pair<const char*, bool C::*> ConfirmFields[] = {{"Exit", &C::Exit},
                                                           {"DelFile", &C::DelFile},
                                                           {"DelFileInSubDirs", &C::DelFileInSubDirs},
                                                           {"DelDir", &C::DelDir},
                                                           {"DelNonEmptyDir", &C::DelNonEmptyDir},
                                                           {"DelHidSysReadOnly", &C::DelHidSysReadOnly},
                                                           {"Overwrite", &C::Overwrite}};

typedef VornOptions::SaveOptions S;
// DirHistory, CmdHistory and DirCache have no box; Undo and Defaults still
// cover them.
const std::pair<const char*, bool S::*> SaveFields[] = {{"101", &S::All},
                                                        {"102", &S::CurDir},
                                                        {"103", &S::StoredDirs},
                                                        {"104", &S::CurSelectedFileItem},
                                                        {"105", &S::VisibilityStates},
                                                        {"106", &S::PanelModesAndSortOptions},
                                                        {"107", &S::MainWinPos},
                                                        {"108", &S::AllOther},
                                                        {"109", &S::Colors},
                                                        {"110", &S::Fonts}};

}  // namespace

VornDlgOptions::Confirm::~Confirm() = default;

void VornDlgOptions::Confirm::updateComponents(GDialogPanel& dlg)
{
  for (const auto& [id, field] : ConfirmFields)
    dlg.setComponentValue(id, options->*field);
}

void VornDlgOptions::Confirm::updateOptions(GDialogPanel& dlg)
{
  for (const auto& [id, field] : ConfirmFields)
    options->*field = dlg.getComponentBoolValue(id, false);
}

bool VornDlgOptions::Confirm::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    // Taken before the boxes are filled, so backup holds the record as it stood when the dialog
    // opened.
    backup = *options;
    updateComponents(dlg);
    break;
  case GM_CTRLCHANGED:
    for (const auto& entry : ConfirmFields)
      if (msg.getParam1String() == entry.first)
        updateOptions(dlg);
    break;
  case GM_COMMAND:
    // On false the boxes stay as they are. Otherwise several members of *options may have changed
    // at once, so every box is filled from it again.
    if (!PutBack(msg.getParam1String(), *options, backup))
      break;
    updateComponents(dlg);
    break;
  default:
    break;
  }
  return true;
}

// 2. Save on exit -------------------------------------------------------------

VornDlgOptions::SaveOpt::~SaveOpt() = default;

void VornDlgOptions::SaveOpt::updateComponents(GDialogPanel& dlg)
{
  for (const auto& [id, field] : SaveFields)
    dlg.setComponentValue(id, options->*field);
}

// Writes only the members that have a row in SaveFields; the three without a box keep their values
// when a box changes.
void VornDlgOptions::SaveOpt::updateOptions(GDialogPanel& dlg)
{
  for (const auto& [id, field] : SaveFields)
    options->*field = dlg.getComponentBoolValue(id, false);
}

bool VornDlgOptions::SaveOpt::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    backup = *options;
    updateComponents(dlg);
    // The enabled state of the other boxes is set in the GM_CTRLCHANGED branch alone, so the page
    // sends that message for box 101 itself. It has to come after updateComponents, because the
    // branch first copies the boxes into *options.
    dlg.getComponentByID("101").sendCtrlChanged();
    break;
  case GM_CTRLCHANGED:
    updateOptions(dlg);
    // Has to follow updateOptions, since options->All must already hold the new tick. Ticking 101
    // makes All true and disables the nine boxes 102 to 110; clearing it enables them again. Box
    // 101 is skipped, or it could not be cleared once ticked.
    if (msg.getParam1String() == "101")
      for (const auto& entry : SaveFields)
        if (entry.second != &S::All)
          dlg.setComponentEnabled(entry.first, !options->All);
    break;
  case GM_COMMAND:
    if (!PutBack(msg.getParam1String(), *options, backup))
      break;
    updateComponents(dlg);
    break;
  default:
    break;
  }
  return true;
}

// 3. Various ------------------------------------------------------------------

VornDlgOptions::Various::~Various() = default;

void VornDlgOptions::Various::updateComponents(GDialogPanel& dlg)
{
  // The pointer cast gives null for a component of another type; then only the two numbers are
  // shown.
  if (auto* list = dynamic_cast<GDropList*>(&dlg.getComponentByID("101"))) {
    // A stored text that no item has leaves the selection as it is.
    for (int i = 0; i < list->getItemCount(); i++) {
      if (list->getItemText(i) == options->tagHiddenFilesStr) {
        list->enterCtrlChangedFilter();
        list->setSelectedIndex(i);
        list->exitCtrlChangedFilter();
        break;
      }
    }
  }
  dlg.setComponentValue("102", options->addToItemHeight);
  dlg.setComponentValue("103", options->addToItemWidth);
}

// With takeTag false the tag text is not read from the list; the two numbers are read and the
// panels refreshed either way.
void VornDlgOptions::Various::updateOptions(GDialogPanel& dlg, bool takeTag)
{
  GDropList* list = takeTag ? dynamic_cast<GDropList*>(&dlg.getComponentByID("101")) : nullptr;
  if (list != nullptr) {
    const GString tag = list->getItemText(-1);
    // An empty text from the list does not replace the stored tag.
    if (!tag.isEmpty())
      options->tagHiddenFilesStr = tag;
  }
  // With 20 as the upper bound, 25 is stored as 20 and -3 as 0; a text that is no number keeps the
  // current value.
  options->addToItemHeight = ReadNumber(dlg, "102", options->addToItemHeight, 0, MaxItemAddition);
  options->addToItemWidth = ReadNumber(dlg, "103", options->addToItemWidth, 0, MaxItemAddition);
  // The panels work out their item sizes when their font is set.
  Vorn& vorn = Vorn::GetVorn();
  // Both numbers are stored by now, so without a current panel only the refresh is left out.
  if (vorn.curPanel == nullptr)
    return;
  // The additions are shared, so the opposite panel is refreshed too. Each panel is handed its own
  // font again, which leaves the font unchanged.
  for (VornFilePanel* panel : {vorn.curPanel, &vorn.curPanel->getOppositePanel()}) {
    (void)panel->onFontNameSizeChanged(panel->getFontNameSize());
    panel->invalidateRect(nullptr);
  }
}

bool VornDlgOptions::Various::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    backup = *options;
    updateComponents(dlg);
    dlg.setNoInitCtrlChanged(true);
    break;
  case GM_CTRLCHANGED:
    updateOptions(dlg, true);
    break;
  case GM_COMMAND:
    if (!PutBack(msg.getParam1String(), *options, backup))
      break;
    // Has to run before updateOptions, which reads the two numbers from the components. The other
    // way round, the old numbers on the page would overwrite the record just put back.
    updateComponents(dlg);
    // A put-back text that the list does not offer stays as it is.
    updateOptions(dlg, false);
    break;
  default:
    break;
  }
  return true;
}
