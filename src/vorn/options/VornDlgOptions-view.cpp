// The view pages: one panel's bars and mode, the main window's layout and
// the look of the bars. Every change shows at once.

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GKeyBar.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GToolbar.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/options/VornDlgOptions.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"

namespace {

typedef VornFilePanelViewOptions V;

const GString UndoID("DLG_UNDO");
const GString DefaultID("DLG_DEFAULT");
// Indexed by the VIEWMODE value, so "112" belongs to mode 0 and "116" to mode 4. The loop and the
// check against VIEWMODE_TREE rely on this order; a mode added to the enum needs its id at the
// same place here.
const char* const ModeIDs[] = {"112", "113", "114", "115", "116"};
const char* const HeaderButtonIDs[] = {"118", "119", "120"};
// Shares of the panels' width and of the client height, in thousandths.
constexpr int MaxShare = 1000;

bool IsModeID(const GString& id)
{
  for (const char* mode : ModeIDs)
    if (id == mode)
      return true;
  return false;
}

}  // namespace

// 1. One panel's view ---------------------------------------------------------

VornDlgOptions::View::~View() = default;

void VornDlgOptions::View::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("105", options->showHeaderbar);
  dlg.setComponentValue("106", options->showScrollbar);
  dlg.setComponentValue("107", options->showInfobar);
  dlg.setComponentValue("102", options->showIcons);
  dlg.setComponentValue("121", options->showColumnsbar);
  dlg.setComponentValue("118", options->showDriveButton);
  dlg.setComponentValue("119", options->showUpDirButton);
  dlg.setComponentValue("120", options->showRootDirButton);
  dlg.setComponentValue("103", static_cast<int>(options->iconType));
  // A mode past VIEWMODE_TREE has no entry in ModeIDs. The check keeps the index inside the array,
  // and no mode button is set then.
  if (options->mode <= V::VIEWMODE_TREE)
    dlg.setComponentValue(ModeIDs[options->mode], true);
}

// Fills *options from the boxes but hands the mode back instead of storing it: options->mode is
// left untouched here, and the switch goes through panel->setViewMode. Callers that react to
// another component drop the result.
V::VIEWMODE VornDlgOptions::View::updateOptions(GDialogPanel& dlg)
{
  options->showHeaderbar = dlg.getComponentBoolValue("105", false);
  options->showScrollbar = dlg.getComponentBoolValue("106", false);
  options->showInfobar = dlg.getComponentBoolValue("107", false);
  options->showIcons = dlg.getComponentBoolValue("102", false);
  options->showColumnsbar = dlg.getComponentBoolValue("121", false);
  options->showDriveButton = dlg.getComponentBoolValue("118", false);
  options->showUpDirButton = dlg.getComponentBoolValue("119", false);
  options->showRootDirButton = dlg.getComponentBoolValue("120", false);
  // A number outside SHOWICON_INTERNAL to SHOWICON_LARGE leaves iconType unchanged, so the cast is
  // not made for a value out of range.
  const int type = dlg.getComponentIntValue("103", -1);
  if (type >= V::SHOWICON_INTERNAL && type <= V::SHOWICON_LARGE)
    options->iconType = static_cast<V::SHOWICON>(type);
  // The first ticked mode in enum order wins: with "114" alone ticked, the loop returns at m = 2.
  // With none ticked it runs out and brief mode is the answer.
  for (int m = 0; m <= V::VIEWMODE_TREE; m++)
    if (dlg.getComponentBoolValue(ModeIDs[m], false))
      return static_cast<V::VIEWMODE>(m);
  return V::VIEWMODE_BRIEF;
}

// Ties dependent components to what they need: the icon type to showIcons, the columns bar to full
// mode, the three header buttons to showHeaderbar. Both flags come from *options and not from the
// boxes, so the record must be current before the call.
void VornDlgOptions::View::enableComponents(GDialogPanel& dlg, V::VIEWMODE mode)
{
  dlg.setComponentEnabled("103", options->showIcons);
  dlg.setComponentEnabled("121", mode == V::VIEWMODE_FULL);
  for (const char* id : HeaderButtonIDs)
    dlg.setComponentEnabled(id, options->showHeaderbar);
}

void VornDlgOptions::View::layoutFrame()
{
  if (VornFilePanelFrame* frame = panel->findFrame())
    frame->layout();
}

bool VornDlgOptions::View::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    // Looked up at each opening. options points into the panel's own record, so what updateOptions
    // writes is the panel's live state, and backup is the copy that Undo depends on.
    panel = &SidePanel(rightPanel);
    options = &panel->viewOptions;
    backup = *options;
    updateComponents(dlg);
    dlg.setNoInitCtrlChanged(true);
    enableComponents(dlg, options->mode);
    break;
  case GM_CTRLCHANGED: {
    // GM_DISMISSDIALOG sets both pointers to null, so a change message that arrives after closing
    // has no panel to act on and is dropped.
    if (options == nullptr)
      break;
    const GString id = msg.getParam1String();
    if (id == "102") {
      // The one branch that does not go through updateOptions: the box is read directly and its
      // state is handed to the panel as 1 or 0, without writing options->showIcons here.
      const bool show = dlg.getComponentBoolValue("102", false);
      panel->cmdToggleShowIcons(show ? 1 : 0);
      dlg.setComponentEnabled("103", show);
    } else if (id == "121") {
      (void)updateOptions(dlg);
      // Writing the flag moves no window by itself; the parent window's layout has to run for the
      // change to show.
      if (GWindow* parent = panel->getParentWindow())
        parent->layout();
    } else if (id == "103") {
      (void)updateOptions(dlg);
      panel->cmdSetIconMode(options->iconType, options->showIcons, true);
    } else if (id == "105" || id == "107") {
      (void)updateOptions(dlg);
      for (const char* button : HeaderButtonIDs)
        dlg.setComponentEnabled(button, options->showHeaderbar);
      layoutFrame();
    } else if (id == "106") {
      (void)updateOptions(dlg);
      panel->updateScrollBarVisibility();
    } else if (id == "118" || id == "119" || id == "120") {
      (void)updateOptions(dlg);
      // These three flags concern buttons inside the header, so the header alone is laid out and
      // repainted, not the whole frame.
      if (VornFilePanelFrame* frame = panel->findFrame()) {
        frame->header.layout();
        frame->header.invalidateAll(true);
      }
    } else if (IsModeID(id)) {
      const V::VIEWMODE mode = updateOptions(dlg);
      dlg.setComponentEnabled("121", mode == V::VIEWMODE_FULL);
      // A repeated choice of the shown mode must not toggle back to the
      // previous one.
      panel->setViewMode(mode, true);
    }
    break;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == UndoID) {
      // Must run before the record is copied back: afterwards options->mode would equal
      // backup.mode, the test would fail and the panel would not be switched. Opened in brief and
      // now in full mode, the two differ, so the panel goes back to brief and then the whole
      // record is restored.
      if (options->mode != backup.mode)
        panel->setViewMode(backup.mode, true);
      *options = backup;
      // Copying the record does not call the panel, so the icon mode and the scroll bar are passed
      // on here; the frame's bars follow with layoutFrame below.
      panel->cmdSetIconMode(options->iconType, options->showIcons, true);
      panel->updateScrollBarVisibility();
    } else if (cmd == DefaultID) {
      options->showHeaderbar = options->showScrollbar = options->showInfobar = true;
      options->showDriveButton = options->showUpDirButton = options->showRootDirButton = true;
      options->showColumnsbar = true;
      panel->cmdSetIconMode(V::SHOWICON_INTERNAL, true, false);
      if (options->mode != V::VIEWMODE_BRIEF)
        panel->setViewMode(V::VIEWMODE_BRIEF, true);
      panel->updateScrollBarVisibility();
    } else {
      break;
    }
    // Shared end of Undo and Defaults. The boxes and their enabled states are taken from *options,
    // so these calls come after the panel's commands.
    updateComponents(dlg);
    enableComponents(dlg, options->mode);
    layoutFrame();
    break;
  }
  case GM_DISMISSDIALOG:
    // Dropping both pointers is what lets the check in GM_CTRLCHANGED stop late messages; the next
    // GM_INITDIALOG sets them again.
    panel = nullptr;
    options = nullptr;
    break;
  default:
    break;
  }
  return true;
}

// 2. The main window's layout ---------------------------------------------------

VornDlgOptions::ViewCmn::~ViewCmn() = default;

void VornDlgOptions::ViewCmn::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("102", work.toolbarVisible);
  dlg.setComponentValue("103", work.keybarVisible);
  dlg.setComponentValue("104", work.statusbarVisible);
  dlg.setComponentValue("113", work.commandLineVisible);
  dlg.setComponentValue("112", work.PanelsFullScreen);
  dlg.setComponentValue("114", work.Start5050);
  // Integer division drops the last digit: 333 thousandths show as 33, and reading the page back
  // gives 330.
  dlg.setComponentValue("107", work.Panel1RelWidth / 10);
  dlg.setComponentValue("115", work.ConsoleRelHeight / 10);
}

// Reads the page into work alone; the main window and the program's options change when the
// handler or apply() passes the values on.
void VornDlgOptions::ViewCmn::updateOptions(GDialogPanel& dlg)
{
  work.toolbarVisible = dlg.getComponentBoolValue("102", false);
  work.keybarVisible = dlg.getComponentBoolValue("103", false);
  work.statusbarVisible = dlg.getComponentBoolValue("104", false);
  work.commandLineVisible = dlg.getComponentBoolValue("113", false);
  work.PanelsFullScreen = dlg.getComponentBoolValue("112", false);
  work.Start5050 = dlg.getComponentBoolValue("114", false);
  // Shown in percent, kept in thousandths; the program reads 0 to 1000.
  work.Panel1RelWidth = ReadNumber(dlg, "107", work.Panel1RelWidth / 10, 0, MaxShare / 10) * 10;
  // For 120 typed, ReadNumber gives 100 and 1000 is kept. For a text that is no number it gives
  // back the current percent.
  work.ConsoleRelHeight = ReadNumber(dlg, "115", work.ConsoleRelHeight / 10, 0, MaxShare / 10) * 10;
}

// Pushes the whole of work into the program. Undo and Defaults can change several settings at
// once, so they use this, while a single change goes through its own branch in GM_CTRLCHANGED.
void VornDlgOptions::ViewCmn::apply()
{
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& main = vorn.getVornMainWindow();
  VornSubClient& client = main.getClient();
  main.setToolbarVisible(work.toolbarVisible);
  main.setKeybarVisible(work.keybarVisible);
  main.setStatusbarVisible(work.statusbarVisible);
  client.setPanelsFullScreen(work.PanelsFullScreen ? 1 : 0);
  client.setCommandLineVisible(work.commandLineVisible ? 1 : 0);
  // These three are plain stores. They come before the two layout calls so that the layouts run
  // with the new shares in place.
  vorn.options.Start5050 = work.Start5050;
  vorn.options.Panel1RelWidth = work.Panel1RelWidth;
  vorn.options.ConsoleRelHeight = work.ConsoleRelHeight;
  client.getPanelsParent().layout();
  client.resetPanelsScrollAndLayout();
}

bool VornDlgOptions::ViewCmn::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& main = vorn.getVornMainWindow();
  VornSubClient& client = main.getClient();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    work.toolbarVisible = main.isToolbarVisible();
    work.keybarVisible = main.isKeybarVisible();
    work.statusbarVisible = main.isStatusbarVisible();
    work.commandLineVisible = main.isCommandLineVisible();
    work.PanelsFullScreen = vorn.options.PanelsFullScreen;
    work.Panel1RelWidth = vorn.options.Panel1RelWidth;
    work.ConsoleRelHeight = vorn.options.ConsoleRelHeight;
    work.Start5050 = vorn.options.Start5050;
    // Has to stay above the adjustment below: backup must hold the real full-screen setting, while
    // work gets true when the command line is hidden.
    backup = work;
    dlg.setComponentEnabled("112", work.commandLineVisible);
    if (!work.commandLineVisible)
      work.PanelsFullScreen = true;
    updateComponents(dlg);
    dlg.setNoInitCtrlChanged(true);
    break;
  case GM_CTRLCHANGED: {
    const GString id = msg.getParam1String();
    updateOptions(dlg);
    if (id == "102") {
      main.setToolbarVisible(work.toolbarVisible);
    } else if (id == "103") {
      main.setKeybarVisible(work.keybarVisible);
    } else if (id == "104") {
      main.setStatusbarVisible(work.statusbarVisible);
    } else if (id == "112") {
      client.setPanelsFullScreen(work.PanelsFullScreen ? 1 : 0);
    } else if (id == "113") {
      dlg.setComponentEnabled("112", work.commandLineVisible);
      // Hiding the command line sets full screen in work, the same rule as at opening;
      // updateComponents then makes the disabled box 112 show it.
      if (!work.commandLineVisible) {
        work.PanelsFullScreen = true;
        updateComponents(dlg);
      }
      client.setCommandLineVisible(work.commandLineVisible ? 1 : 0);
    } else if (id == "114") {
      vorn.options.Start5050 = work.Start5050;
    } else if (id == "107") {
      vorn.options.Panel1RelWidth = work.Panel1RelWidth;
      client.getPanelsParent().layout();
    } else if (id == "115") {
      vorn.options.ConsoleRelHeight = work.ConsoleRelHeight;
      client.resetPanelsScrollAndLayout();
    }
    break;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == UndoID)
      work = backup;
    else if (cmd == DefaultID)
      work = Values();
    else
      break;
    dlg.setComponentEnabled("112", work.commandLineVisible);
    updateComponents(dlg);
    apply();
    break;
  }
  default:
    break;
  }
  return true;
}

// 3. The look of the bars -----------------------------------------------------

VornDlgOptions::ViewStyle::~ViewStyle() = default;

void VornDlgOptions::ViewStyle::updateComponents(GDialogPanel& dlg)
{
  dlg.setComponentValue("103", work.toolbarFlat);
  dlg.setComponentValue("105", work.toolbarTooltip);
  dlg.setComponentValue("102", work.cmdLineFlat);
  dlg.setComponentValue("113", work.cmdLineTooltip);
  dlg.setComponentValue("104", work.keybarFlat);
  dlg.setComponentValue("115", work.keybarTooltip);
  dlg.setComponentValue("118", work.headerTooltip);
  dlg.setComponentValue("121", work.columnsbarTooltip);
  dlg.setComponentValue("107", work.FancyMenuBars);
  dlg.setComponentValue("111", work.FancyPopupMenues);
}

void VornDlgOptions::ViewStyle::updateOptions(GDialogPanel& dlg)
{
  work.toolbarFlat = dlg.getComponentBoolValue("103", false);
  work.toolbarTooltip = dlg.getComponentBoolValue("105", false);
  work.cmdLineFlat = dlg.getComponentBoolValue("102", false);
  work.cmdLineTooltip = dlg.getComponentBoolValue("113", false);
  work.keybarFlat = dlg.getComponentBoolValue("104", false);
  work.keybarTooltip = dlg.getComponentBoolValue("115", false);
  work.headerTooltip = dlg.getComponentBoolValue("118", false);
  work.columnsbarTooltip = dlg.getComponentBoolValue("121", false);
  work.FancyMenuBars = dlg.getComponentBoolValue("107", false);
  work.FancyPopupMenues = dlg.getComponentBoolValue("111", false);
}

namespace {

// Covers both sides; a panel that is null or has no frame is passed over.
void SetHeaderTooltips(bool flag)
{
  Vorn& vorn = Vorn::GetVorn();
  for (VornFilePanel* panel : {vorn.leftPanel, vorn.rightPanel})
    if (VornFilePanelFrame* frame = panel != nullptr ? panel->findFrame() : nullptr)
      frame->header.setShowTooltip(flag);
}

void SetColumnsbarTooltips(bool flag)
{
  Vorn& vorn = Vorn::GetVorn();
  for (VornFilePanel* panel : {vorn.leftPanel, vorn.rightPanel})
    if (VornFilePanelColumnsBar* bar = panel != nullptr ? panel->findColumnsBar() : nullptr)
      bar->setShowTooltip(flag);
}

}  // namespace

void VornDlgOptions::ViewStyle::apply()
{
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& main = vorn.getVornMainWindow();
  // Either bar may be absent; its two flags then stay in work without being applied.
  if (GToolbar* bar = main.getToolbar()) {
    bar->setFlatButtons(work.toolbarFlat);
    bar->setShowTooltip(work.toolbarTooltip);
  }
  if (GKeyBar* bar = main.getKeybar()) {
    bar->setFlatButtons(work.keybarFlat);
    bar->setShowTooltip(work.keybarTooltip);
  }
  SetHeaderTooltips(work.headerTooltip);
  SetColumnsbarTooltips(work.columnsbarTooltip);
  vorn.options.FancyMenuBars = work.FancyMenuBars;
  vorn.options.FancyPopupMenues = work.FancyPopupMenues;
}

bool VornDlgOptions::ViewStyle::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& main = vorn.getVornMainWindow();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    if (GToolbar* bar = main.getToolbar()) {
      work.toolbarFlat = bar->isFlatButtons();
      work.toolbarTooltip = bar->isShowTooltip();
    }
    if (GKeyBar* bar = main.getKeybar()) {
      work.keybarFlat = bar->isFlatButtons();
      work.keybarTooltip = bar->isShowTooltip();
    }
    // Only the left panel is asked, here and for the columns bar, and its answer stands for both
    // sides, since the two setters above give both panels one value.
    if (VornFilePanelFrame* frame = vorn.leftPanel != nullptr ? vorn.leftPanel->findFrame() : nullptr)
      work.headerTooltip = frame->header.isShowTooltip();
    if (VornFilePanelColumnsBar* bar = vorn.leftPanel != nullptr ? vorn.leftPanel->findColumnsBar() : nullptr)
      work.columnsbarTooltip = bar->isShowTooltip();
    work.FancyMenuBars = vorn.options.FancyMenuBars;
    work.FancyPopupMenues = vorn.options.FancyPopupMenues;
    backup = work;
    updateComponents(dlg);
    // The command line is a plain entry with no buttons to style.
    dlg.setComponentEnabled("102", false);
    dlg.setComponentEnabled("113", false);
    dlg.setNoInitCtrlChanged(true);
    break;
  case GM_CTRLCHANGED: {
    updateOptions(dlg);
    const GString id = msg.getParam1String();
    GToolbar* toolbar = main.getToolbar();
    GKeyBar* keybar = main.getKeybar();
    // The null test is part of the condition: without a toolbar the chain matches nothing for this
    // id, and the new value stays in work.
    if (id == "103" && toolbar != nullptr) {
      toolbar->setFlatButtons(work.toolbarFlat);
    } else if (id == "105" && toolbar != nullptr) {
      toolbar->setShowTooltip(work.toolbarTooltip);
    } else if (id == "104" && keybar != nullptr) {
      keybar->setFlatButtons(work.keybarFlat);
    } else if (id == "115" && keybar != nullptr) {
      keybar->setShowTooltip(work.keybarTooltip);
    } else if (id == "118") {
      SetHeaderTooltips(work.headerTooltip);
    } else if (id == "121") {
      SetColumnsbarTooltips(work.columnsbarTooltip);
    } else if (id == "107") {
      // Storing the option does not call a menu that already exists, so the menu bar is told as
      // well.
      vorn.options.FancyMenuBars = work.FancyMenuBars;
      if (GMenu* menu = main.getMenubar())
        menu->setUseFancyMenus(work.FancyMenuBars);
    } else if (id == "111") {
      vorn.options.FancyPopupMenues = work.FancyPopupMenues;
      // A popup menu is reached through its window, so each owner is asked in turn. The address of
      // main cannot be null, while the other four entries are tested; a window with no popup menu
      // is passed over.
      GWindow* owners[] = {&main, vorn.leftPanel, vorn.rightPanel, vorn.cmdEntry, vorn.conMon};
      for (GWindow* win : owners)
        if (GMenu* menu = win != nullptr ? win->getPopupMenu() : nullptr)
          menu->setUseFancyMenus(work.FancyPopupMenues);
    }
    break;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == UndoID)
      work = backup;
    else if (cmd == DefaultID)
      work = Values();
    else
      break;
    updateComponents(dlg);
    apply();
    break;
  }
  default:
    break;
  }
  return true;
}
