// The file panel's current item and tags: making an item current, tagging,
// inverting, tagging by pattern, the details dialog and the popup menu.

#include "quor/GProgram.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/vfs/GFile.h"
#include "vorn/app/Vorn.h"
#include "vorn/dialogs/VornDlgFileDetails.h"
#include "vorn/dialogs/VornDlgSelectFiles.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/panel/VornSelect.h"

// Keeps the current item, the tags and their totals in step with what the panel, the info bar and
// the opposite panel show. Moves of the current item go through selectItem, which hands them to
// the VornSelect object of the view mode and then updates the bars and the other displays. Tag
// changes go through the model's tagItem, except for inverting, which sets the flags itself and
// recounts numTagged and sizeTagged. The group commands share selectOptions with their dialog.
void VornFilePanel::refreshInfoBar()
{
  if (VornFilePanelFrame* frame = findFrame())
    frame->infoBar.updateInfo();
}

// The panel keeps ownership of the returned object. The tree view has none and gives null, so
// callers must test the result.
VornSelect* VornFilePanel::getSelect() const
{
  switch (viewOptions.mode) {
  case VornFilePanelViewOptions::VIEWMODE_BRIEF:
    return selectBrief.get();
  case VornFilePanelViewOptions::VIEWMODE_WIDE:
    return selectWide.get();
  case VornFilePanelViewOptions::VIEWMODE_FULL:
    return selectFull.get();
  case VornFilePanelViewOptions::VIEWMODE_INFO:
    return selectInfo.get();
  case VornFilePanelViewOptions::VIEWMODE_TREE:
    break;
  }
  return nullptr;
}

void VornFilePanel::onItemSelectionHasChanged()
{
  Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  // getOppositePanel returns a reference, so both panels must exist and this one must be one of
  // them before it is called.
  if (vorn == nullptr || vorn->leftPanel == nullptr || vorn->rightPanel == nullptr ||
      (this != vorn->leftPanel && this != vorn->rightPanel))
    return;
  // Has an effect only while the opposite panel is in the info view, as refreshInfoView tests that
  // panel's own mode.
  getOppositePanel().refreshInfoView(&VornInfoPanel::updateCurrentFileItems);
}

// Takes an item index or a NAVIGATE_ code and returns the resulting curItem, or -1 when the list
// is empty or the index is past its end. Without a select object nothing moves, but the opposite
// panel is still told.
int VornFilePanel::selectItem(int index)
{
  const int count = items.getItemCount();
  // Only the upper end is tested; a negative value goes on to the switch below.
  if (count == 0 || index >= count)
    return -1;
  VornSelect* view = getSelect();
  const int before = curItem;
  const int firstBefore = firstVisibleItem;
  const int offsetBefore = firstColumnOffset;
  // The positions are noted before the move so that a bar is updated only if the move really
  // scrolled the view.
  const int posBefore = calcBriefHorScrollPos();
  if (view != nullptr) {
    switch (index) {
    case NAVIGATE_UP:
      view->navigateUp();
      break;
    case NAVIGATE_DOWN:
      view->navigateDown();
      break;
    case NAVIGATE_LEFT:
      view->navigateLeft();
      break;
    case NAVIGATE_RIGHT:
      view->navigateRight();
      break;
    case NAVIGATE_PAGEUP:
      view->navigatePageUp();
      break;
    case NAVIGATE_PAGEDOWN:
      view->navigatePageDown();
      break;
    case NAVIGATE_HOME:
      view->navigateHome();
      break;
    case NAVIGATE_END:
      view->navigateEnd();
      break;
    default:
      view->navigateTo(index);
      break;
    }
    switch (viewOptions.mode) {
    case VornFilePanelViewOptions::VIEWMODE_BRIEF:
      if (calcBriefHorScrollPos() != posBefore)
        updateHScrollBarPos();
      break;
    case VornFilePanelViewOptions::VIEWMODE_WIDE:
    case VornFilePanelViewOptions::VIEWMODE_FULL:
      if (firstVisibleItem != firstBefore || firstColumnOffset != offsetBefore)
        updateVScrollBarPos();
      break;
    default:
      break;
    }
  }
  // While items are tagged the info bar shows their totals, which stay.
  if (curItem != before && numTagged <= 0)
    refreshInfoBar();
  onItemSelectionHasChanged();
  return curItem;
}

void VornFilePanel::tagItem(int index, bool tag, bool repaint)
{
  if (index < 0 || index >= items.getItemCount())
    return;
  const VornFileItem& item = items.getItem(index);
  // An item already in the wanted state is left before the model is touched or anything is drawn;
  // the entry for the parent directory cannot be tagged.
  if (item.isUpDir() || item.isTagged() == tag)
    return;
  VornFilePanelModel::tagItem(index, tag);
  // With repaint off the caller has to refresh the info bar and the item, which lets it draw once
  // after many changes.
  if (repaint) {
    refreshInfoBar();
    drawItem(index);
  }
}

// Returns false only for an index outside the list or the parent directory entry, where there is
// nothing to toggle.
bool VornFilePanel::toggleTag(int index, bool repaint)
{
  if (index < 0 || index >= items.getItemCount())
    return false;
  const VornFileItem& item = items.getItem(index);
  if (item.isUpDir())
    return false;
  tagItem(index, !item.isTagged(), repaint);
  return true;
}

void VornFilePanel::cmdInvertSelection()
{
  // The totals are counted anew because setTagged changes just the item. With files of 100 and 200
  // bytes and the first one tagged, the result is one tagged item and 200 bytes.
  numTagged = 0;
  sizeTagged = 0;
  for (int i = 0, count = items.getItemCount(); i < count; i++) {
    VornFileItem& item = items.getItem(i);
    if (item.isUpDir())
      continue;
    // Without tagDirs a directory keeps the tag it has, and if tagged it is still counted below.
    if (!item.isDirectory() || selectOptions.tagDirs)
      item.setTagged(!item.isTagged());
    if (item.isTagged()) {
      numTagged++;
      sizeTagged += item.size;
    }
  }
  repaintAll();
  refreshInfoBar();
}

// Gives the items that pass the type and pattern tests the wanted tag and returns how many really
// changed. Items already in that state are not counted.
int VornFilePanel::changeTags(const VornFilePanelSelectOptions& opts, bool tag)
{
  int changed = 0;
  for (int i = 0, count = items.getItemCount(); i < count; i++) {
    const VornFileItem& item = items.getItem(i);
    if (item.isTagged() == tag || item.isUpDir())
      continue;
    if (item.isDirectory() ? !opts.tagDirs : !opts.tagFiles)
      continue;
    // The pattern may hold several filters separated by ';'.
    if (!GFile::IsFileNameInFilterList(item.getFileName(), opts.pattern, ';'))
      continue;
    VornFilePanelModel::tagItem(i, tag);
    changed++;
  }
  // The panel is drawn once after the loop instead of once per item, and not at all when nothing
  // changed.
  if (changed > 0) {
    repaintAll();
    refreshInfoBar();
  }
  return changed;
}

int VornFilePanel::select(const VornFilePanelSelectOptions& opts)
{
  return changeTags(opts, true);
}

int VornFilePanel::unselect(const VornFilePanelSelectOptions& opts)
{
  return changeTags(opts, false);
}

void VornFilePanel::cmdSelectGroup()
{
  VornDlgSelectFiles dlg(*this, selectOptions, "%Txt_DlgSelectFiles_TitleSel");
  // A cancelled dialog leaves the tags alone. The options are read from selectOptions after the
  // dialog has closed, and cmdInvertSelection reads tagDirs from the same object.
  if (dlg.execute())
    (void)select(selectOptions);
}

void VornFilePanel::cmdUnselectGroup()
{
  VornDlgSelectFiles dlg(*this, selectOptions, "%Txt_DlgSelectFiles_TitleUnsel");
  if (dlg.execute())
    (void)unselect(selectOptions);
}

void VornFilePanel::cmdShowFileInfo()
{
  if (viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    return;
  const VornFileItem* item = getCurItem();
  if (item == nullptr)
    return;
  VornDlgFileDetails dlg(*item, getCurrentSysDirectory(true));
  // Without a main window the panel itself serves as the dialog's owner.
  GWindow* owner = GProgram::GetProgram().getMainWindow();
  dlg.execute(owner != nullptr ? *owner : *this);
}

bool VornFilePanel::onInitMenu()
{
  if (auto* frame = dynamic_cast<GFrameWindow*>(GProgram::GetProgram().getMainWindow()))
    frame->updateCommandStates();
  return true;
}
