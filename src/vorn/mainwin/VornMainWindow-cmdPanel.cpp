// The commands of the left and right panel menus and their current-panel
// forms: view modes, sorting, the panel's options pages, the icons, drives
// and directories, re-reading.

#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/dialogs/VornDlgChooseDrive.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {

using View = VornFilePanelViewOptions;
using Sort = VornFilePanelSortOptions;

}  // namespace

// Shared steps -----------------------------------------------------------------

VornFilePanel* VornMainWindow::getPanel(PanelSide side) const
{
  // PANEL_CURRENT leaves the switch and gets the panel that is current at the time of the call.
  // The result may be null for each side, so the shared steps below test it before use.
  switch (side) {
  case PANEL_LEFT:
    return vorn.leftPanel;
  case PANEL_RIGHT:
    return vorn.rightPanel;
  case PANEL_CURRENT:
    break;
  }
  return vorn.curPanel;
}

// The mode travels as a plain int and is cast back here without a check, so callers must pass one
// of the VIEWMODE constants.
void VornMainWindow::setPanelViewMode(PanelSide side, int mode)
{
  if (VornFilePanel* panel = getPanel(side))
    panel->setViewMode(static_cast<View::VIEWMODE>(mode), false);
}

// As with the view mode, the int must be one of the SORT_WHAT constants. The menu commands of both
// sides and the current-panel commands all sort through this method.
void VornMainWindow::sortPanel(PanelSide side, int what)
{
  VornFilePanel* panel = getPanel(side);
  if (panel == nullptr)
    return;
  // The same key again reverses its order.
  panel->sortBy(static_cast<Sort::SORT_WHAT>(what), Sort::SORT_TOGGLE);
  // Sorting and drawing are separate steps: the panel is invalidated after the sort, so it is
  // painted in the new order.
  panel->invalidateAll(true);
}

void VornMainWindow::reverseSort(PanelSide side)
{
  VornFilePanel* panel = getPanel(side);
  if (panel == nullptr)
    return;
  // This turns round the present order without naming a sort key, whereas sortPanel sets the key
  // as well.
  panel->reverseSortOrder();
  panel->invalidateAll(true);
}

// The argument -1 names no particular icon type but asks for the next step, in the manner of the
// -1 that toggles elsewhere in the main window.
void VornMainWindow::cycleIconTypes(PanelSide side)
{
  if (VornFilePanel* panel = getPanel(side))
    panel->cmdToggleShowIcons(-1);
}

void VornMainWindow::gotoRecentDir(PanelSide side)
{
  if (VornFilePanel* panel = getPanel(side))
    (void)panel->activatePreviousDir();
}

// Shared by the menu commands of the two panels and by cmdWalkDirectoryUp, which passes
// PANEL_CURRENT. A missing panel makes the command do nothing.
void VornMainWindow::walkUp(PanelSide side)
{
  if (VornFilePanel* panel = getPanel(side))
    (void)panel->walkUpDir();
}

void VornMainWindow::walkRoot(PanelSide side)
{
  VornFilePanel* panel = getPanel(side);
  if (panel == nullptr)
    return;
  // The root is that of the local file system under any archives, which
  // the panel leaves first: a panel inside an archive changes no directory.
  GVfsLocal& root = panel->vfsStack.popToRoot();
  (void)panel->activateDir(root.getRootDir());
}

void VornMainWindow::reRead(PanelSide side)
{
  VornFilePanel* panel = getPanel(side);
  if (panel == nullptr)
    return;
  // The test is on the side asked for, not on which panel it turns out to be. cmdLeftReread leaves
  // the status bar's text alone even while the left panel is the current one.
  if (side == PANEL_CURRENT)
    setStatusbarText(GString::Empty);
  (void)panel->reRead(true, -1);
}

// Builds the ID of an options page for the side the current panel is on. With the right panel
// current, "Sort" becomes "RSort", the very ID that cmdRightOptionsSort uses. The page names of
// both sides must therefore differ only in their first letter.
GString VornMainWindow::curPanelPage(const char* page) const
{
  // Without a current panel the left side is taken, so there is always a page to open.
  // cmdPullDownMenu chooses its menu by the same rule.
  bool left = vorn.curPanel == nullptr || vorn.curPanel == vorn.leftPanel;
  return GString(left ? "L" : "R") + page;
}

// The left panel's menu ------------------------------------------------------------

void VornMainWindow::cmdLeftModeBrief(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, View::VIEWMODE_BRIEF);
}

void VornMainWindow::cmdLeftModeWide(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, View::VIEWMODE_WIDE);
}

void VornMainWindow::cmdLeftModeFull(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, View::VIEWMODE_FULL);
}

// The tree mode does not reach setPanelViewMode: the command shows the notice, and the panel keeps
// the mode it has.
void VornMainWindow::cmdLeftModeTree(GAbstractCommand*)
{
  notAvailable("cmdLeftModeTree");
}

// In this mode the panel offers nothing to tag: getTaggablePanel returns null for it while it is
// the current one.
void VornMainWindow::cmdLeftModeInfo(GAbstractCommand*)
{
  setPanelViewMode(PANEL_LEFT, View::VIEWMODE_INFO);
}

// The sort commands name only the key. Chosen a second time, the same key turns the order round,
// because sortPanel passes SORT_TOGGLE.
void VornMainWindow::cmdLeftSortByName(GAbstractCommand*)
{
  sortPanel(PANEL_LEFT, Sort::SORT_BY_NAME);
}

void VornMainWindow::cmdLeftSortByExtension(GAbstractCommand*)
{
  sortPanel(PANEL_LEFT, Sort::SORT_BY_EXTENSION);
}

void VornMainWindow::cmdLeftSortBySize(GAbstractCommand*)
{
  sortPanel(PANEL_LEFT, Sort::SORT_BY_SIZE);
}

void VornMainWindow::cmdLeftSortByDate(GAbstractCommand*)
{
  sortPanel(PANEL_LEFT, Sort::SORT_BY_DATE);
}

void VornMainWindow::cmdLeftSortByTime(GAbstractCommand*)
{
  sortPanel(PANEL_LEFT, Sort::SORT_BY_TIME);
}

void VornMainWindow::cmdLeftSortUnsorted(GAbstractCommand*)
{
  sortPanel(PANEL_LEFT, Sort::SORT_UNSORTED);
}

void VornMainWindow::cmdLeftSortReverse(GAbstractCommand*)
{
  reverseSort(PANEL_LEFT);
}

// The leading L or R in a page ID selects the panel whose settings are edited. These commands are
// tied to a side, whichever panel is current.
void VornMainWindow::cmdLeftOptionsSort(GAbstractCommand*)
{
  showOptionsPage("LSort");
}

void VornMainWindow::cmdLeftOptionsView(GAbstractCommand*)
{
  showOptionsPage("LView");
}

void VornMainWindow::cmdLeftOptionsFont(GAbstractCommand*)
{
  showOptionsPage("LFont");
}

// LColor is answered with a notice by showOptionsPage, as RColor is for the other side.
void VornMainWindow::cmdLeftOptionsColor(GAbstractCommand*)
{
  showOptionsPage("LColor");
}

void VornMainWindow::cmdLeftOptionsFileFilter(GAbstractCommand*)
{
  showOptionsPage("LFilter");
}

void VornMainWindow::cmdLeftOptionsStartup(GAbstractCommand*)
{
  showOptionsPage("LStartup");
}

void VornMainWindow::cmdLeftCycleIconTypes(GAbstractCommand*)
{
  cycleIconTypes(PANEL_LEFT);
}

void VornMainWindow::cmdLeftChooseDrive(GAbstractCommand*)
{
  VornDlgChooseDrive::ChangeDriveOf(*getPanel(PANEL_LEFT));
}

void VornMainWindow::cmdLeftWalkDirectoryUp(GAbstractCommand*)
{
  walkUp(PANEL_LEFT);
}

void VornMainWindow::cmdLeftWalkRootDirectory(GAbstractCommand*)
{
  walkRoot(PANEL_LEFT);
}

void VornMainWindow::cmdLeftGotoRecentDir(GAbstractCommand*)
{
  gotoRecentDir(PANEL_LEFT);
}

void VornMainWindow::cmdLeftReread(GAbstractCommand*)
{
  reRead(PANEL_LEFT);
}

void VornMainWindow::cmdLeftRescanDrive(GAbstractCommand*)
{
  // reScanDirCache takes the panel itself and not a pointer, so the null test has to be made here,
  // before the pointer is followed.
  if (vorn.leftPanel != nullptr)
    (void)vorn.reScanDirCache(*vorn.leftPanel);
}

// The right panel's menu -----------------------------------------------------------

void VornMainWindow::cmdRightModeBrief(GAbstractCommand*)
{
  // From here on the handlers repeat those of the left menu with PANEL_RIGHT and page IDs that
  // begin with R. A change to one side's behaviour belongs in the shared steps, or the two menus
  // drift apart.
  setPanelViewMode(PANEL_RIGHT, View::VIEWMODE_BRIEF);
}

void VornMainWindow::cmdRightModeWide(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, View::VIEWMODE_WIDE);
}

void VornMainWindow::cmdRightModeFull(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, View::VIEWMODE_FULL);
}

void VornMainWindow::cmdRightModeTree(GAbstractCommand*)
{
  notAvailable("cmdRightModeTree");
}

void VornMainWindow::cmdRightModeInfo(GAbstractCommand*)
{
  setPanelViewMode(PANEL_RIGHT, View::VIEWMODE_INFO);
}

void VornMainWindow::cmdRightSortByName(GAbstractCommand*)
{
  sortPanel(PANEL_RIGHT, Sort::SORT_BY_NAME);
}

void VornMainWindow::cmdRightSortByExtension(GAbstractCommand*)
{
  sortPanel(PANEL_RIGHT, Sort::SORT_BY_EXTENSION);
}

void VornMainWindow::cmdRightSortBySize(GAbstractCommand*)
{
  sortPanel(PANEL_RIGHT, Sort::SORT_BY_SIZE);
}

void VornMainWindow::cmdRightSortByDate(GAbstractCommand*)
{
  sortPanel(PANEL_RIGHT, Sort::SORT_BY_DATE);
}

void VornMainWindow::cmdRightSortByTime(GAbstractCommand*)
{
  sortPanel(PANEL_RIGHT, Sort::SORT_BY_TIME);
}

void VornMainWindow::cmdRightSortUnsorted(GAbstractCommand*)
{
  sortPanel(PANEL_RIGHT, Sort::SORT_UNSORTED);
}

// Acts on the right panel even when the left one is current. cmdCurPanelSortReverse is the form
// that follows the cursor.
void VornMainWindow::cmdRightSortReverse(GAbstractCommand*)
{
  reverseSort(PANEL_RIGHT);
}

void VornMainWindow::cmdRightOptionsSort(GAbstractCommand*)
{
  showOptionsPage("RSort");
}

void VornMainWindow::cmdRightOptionsView(GAbstractCommand*)
{
  showOptionsPage("RView");
}

void VornMainWindow::cmdRightOptionsFont(GAbstractCommand*)
{
  showOptionsPage("RFont");
}

void VornMainWindow::cmdRightOptionsColor(GAbstractCommand*)
{
  showOptionsPage("RColor");
}

void VornMainWindow::cmdRightOptionsFileFilter(GAbstractCommand*)
{
  showOptionsPage("RFilter");
}

void VornMainWindow::cmdRightOptionsStartup(GAbstractCommand*)
{
  showOptionsPage("RStartup");
}

void VornMainWindow::cmdRightCycleIconTypes(GAbstractCommand*)
{
  cycleIconTypes(PANEL_RIGHT);
}

void VornMainWindow::cmdRightChooseDrive(GAbstractCommand*)
{
  VornDlgChooseDrive::ChangeDriveOf(*getPanel(PANEL_RIGHT));
}

void VornMainWindow::cmdRightWalkDirectoryUp(GAbstractCommand*)
{
  walkUp(PANEL_RIGHT);
}

void VornMainWindow::cmdRightWalkRootDirectory(GAbstractCommand*)
{
  walkRoot(PANEL_RIGHT);
}

void VornMainWindow::cmdRightGotoRecentDir(GAbstractCommand*)
{
  gotoRecentDir(PANEL_RIGHT);
}

void VornMainWindow::cmdRightReread(GAbstractCommand*)
{
  reRead(PANEL_RIGHT);
}

void VornMainWindow::cmdRightRescanDrive(GAbstractCommand*)
{
  if (vorn.rightPanel != nullptr)
    (void)vorn.reScanDirCache(*vorn.rightPanel);
}

// The current panel's forms, on keys and the tool bar --------------------------------

void VornMainWindow::cmdCurPanelModeBrief(GAbstractCommand*)
{
  // PANEL_CURRENT is turned into a panel only inside getPanel, at the moment the command runs, so
  // these forms need no update when the user changes sides.
  setPanelViewMode(PANEL_CURRENT, View::VIEWMODE_BRIEF);
}

void VornMainWindow::cmdCurPanelModeWide(GAbstractCommand*)
{
  setPanelViewMode(PANEL_CURRENT, View::VIEWMODE_WIDE);
}

void VornMainWindow::cmdCurPanelModeFull(GAbstractCommand*)
{
  setPanelViewMode(PANEL_CURRENT, View::VIEWMODE_FULL);
}

void VornMainWindow::cmdCurPanelModeTree(GAbstractCommand*)
{
  notAvailable("cmdCurPanelModeTree");
}

void VornMainWindow::cmdCurPanelSortByName(GAbstractCommand*)
{
  sortPanel(PANEL_CURRENT, Sort::SORT_BY_NAME);
}

void VornMainWindow::cmdCurPanelSortByExtension(GAbstractCommand*)
{
  sortPanel(PANEL_CURRENT, Sort::SORT_BY_EXTENSION);
}

void VornMainWindow::cmdCurPanelSortBySize(GAbstractCommand*)
{
  sortPanel(PANEL_CURRENT, Sort::SORT_BY_SIZE);
}

void VornMainWindow::cmdCurPanelSortByDate(GAbstractCommand*)
{
  sortPanel(PANEL_CURRENT, Sort::SORT_BY_DATE);
}

void VornMainWindow::cmdCurPanelSortByTime(GAbstractCommand*)
{
  sortPanel(PANEL_CURRENT, Sort::SORT_BY_TIME);
}

void VornMainWindow::cmdCurPanelSortUnsorted(GAbstractCommand*)
{
  sortPanel(PANEL_CURRENT, Sort::SORT_UNSORTED);
}

void VornMainWindow::cmdCurPanelSortReverse(GAbstractCommand*)
{
  reverseSort(PANEL_CURRENT);
}

// The options pages exist per side and not for a current panel, so the ID is put together first:
// "LSort" or "RSort".
void VornMainWindow::cmdCurPanelOptionsSort(GAbstractCommand*)
{
  showOptionsPage(curPanelPage("Sort"));
}

void VornMainWindow::cmdCurPanelCycleIconTypes(GAbstractCommand*)
{
  cycleIconTypes(PANEL_CURRENT);
}

void VornMainWindow::cmdCurPanelGotoRecentDir(GAbstractCommand*)
{
  gotoRecentDir(PANEL_CURRENT);
}

void VornMainWindow::cmdCurPanelReread(GAbstractCommand*)
{
  // Of the three re-read commands this is the one that also clears the status bar's text, because
  // it passes PANEL_CURRENT.
  reRead(PANEL_CURRENT);
}

void VornMainWindow::cmdCurPanelRescanDrive(GAbstractCommand*)
{
  // The panel is taken from curPanel directly, as the left and right forms take theirs, and a
  // missing panel ends the command quietly.
  if (vorn.curPanel != nullptr)
    (void)vorn.reScanDirCache(*vorn.curPanel);
}
