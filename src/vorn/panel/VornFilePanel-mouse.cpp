// The file panel and the mouse: button 1 moves the cursor (with Ctrl it
// tags, and a stroke with Ctrl held paints tags), a double click enters or
// starts the item, button 2 picks the item for the popup menu that its
// click opens. Drags to other windows start in VornFilePanel-dnd.cpp.

#include "quor/GProgram.h"
#include "vorn/app/Vorn.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// The main window comes to the front with a click on a panel; a modal
// dialog it owns comes instead.
void ActivateMainWindow()
{
  if (GWindow* main = GProgram::GetProgram().getMainWindow())
    main->setActive(true);
}

}  // namespace

bool VornFilePanel::isInfoView() const
{
  return viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO;
}

void VornFilePanel::moveCursorByMouse(int index, bool always)
{
  const int old = curItem;
  curItem = index;
  if (old == index && !always)
    return;
  // The item under the pointer is visible already: nothing scrolls.
  if (old >= 0)
    drawItem(old);
  drawItem(index);
  refreshInfoBar();
  onItemSelectionHasChanged();
}

bool VornFilePanel::onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags)
{
  ActivateMainWindow();
  if (isInfoView()) {
    (void)activatePanel();
    return true;
  }
  dismissDynamicSearch();
  (void)activatePanel();
  const int index = calcItemIdxFromPos(x, y);
  if (index >= 0) {
    moveCursorByMouse(index, false);
    if (flags.isControlKeyDown())
      (void)toggleTag(index, true);
  }
  // Held also over empty space, so that moving onto items moves the cursor.
  (void)captureMouse(true);
  return true;
}

bool VornFilePanel::onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags)
{
  // False in every case: the default pointer and the mouse listeners still
  // run.
  if (!isMouseCaptured() || isInfoView() || curItem < 0 || curItem >= items.getItemCount())
    return false;
  const int index = calcItemIdxFromPos(x, y);
  if (index < 0)
    return false;
  // A Ctrl stroke gives every item it passes the state of the item it left.
  const bool painted = items.getItem(curItem).isTagged();
  if (index != curItem)
    moveCursorByMouse(index, false);
  if (flags.isControlKeyDown() && items.getItem(index).isTagged() != painted)
    (void)toggleTag(index, true);
  return false;
}

bool VornFilePanel::onButton1Up(int, int, const GWindowMessage::InputFlags&)
{
  if (!isInfoView() && isMouseCaptured())
    (void)captureMouse(false);
  return true;
}

bool VornFilePanel::onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags)
{
  if (isInfoView() || calcItemIdxFromPos(x, y) < 0)
    return true;
  // The press before made the item current.
  if (flags.isAltKeyDown() && flags.isShiftKeyDown()) {
    (void)startSelectedProgram();
    return true;
  }
  Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  if (vorn != nullptr && vorn->isMainWindowUp())
    vorn->getVornMainWindow().enter(true);
  else
    (void)enterItem();
  return true;
}

bool VornFilePanel::onButton2Down(int x, int y, const GWindowMessage::InputFlags&)
{
  // A button 1 stroke in progress keeps button 2 out.
  if (isInfoView() || isMouseCaptured())
    return true;
  dismissDynamicSearch();
  (void)activatePanel();
  const int index = calcItemIdxFromPos(x, y);
  if (index >= 0) {
    // With items tagged, the item joins them, so the menu acts on all.
    if (numTagged > 0)
      tagItem(index, true, false);
    moveCursorByMouse(index, true);
  }
  return true;
}

bool VornFilePanel::onButton2Click(int x, int y, const GWindowMessage::InputFlags&)
{
  ActivateMainWindow();
  if (isInfoView() || isMouseCaptured())
    return true;
  (void)activatePanel();
  setVisiblePopupMenu(true, x, y);
  return true;
}
