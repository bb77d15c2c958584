// The commands of the Options menu, in its order: the options pages, the
// hidden files, the frame's bars and the command line, the panels' layout
// (shares of width and height, full screen, hidden panels) and saving the
// settings.

#include <algorithm>

#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Shares are per mille, changed in steps of 50; the console keeps at least
// 150 and at most 850 of the height before the panels fill or leave it.
constexpr int Step = 50;
// Panel1RelWidth runs from 0 to this value, and the other panel gets what is left. At 1000 nothing
// remains for it, at 500 both are equally wide.
constexpr int FullWidth = 1000;
constexpr int HalfWidth = 500;
constexpr int DefaultConsoleHeight = 360;
// Tested before a step is taken: from 200 the step of 50 still leads to 150, while anything below
// 200 no longer shrinks.
constexpr int SmallestConsoleToShrink = 200;
// The counterpart for growing: from 800 one more step leads to 850, and above 800 the panels are
// hidden instead.
constexpr int LargestConsoleToGrow = 800;

}  // namespace

// The commands from here on differ only in the page ID they hand to showOptionsPage. That method
// records the ID and then decides whether the dialog opens, so a rule for all pages belongs there
// and not in these handlers.
void VornMainWindow::cmdOptionsDialog(GAbstractCommand*)
{
  showOptionsPage("");
}

void VornMainWindow::cmdOptionsConfirmations(GAbstractCommand*)
{
  showOptionsPage("Confirm");
}

void VornMainWindow::cmdOptionsFileCopyMv(GAbstractCommand*)
{
  showOptionsPage("FileCopy");
}

void VornMainWindow::cmdOptionsFileDel(GAbstractCommand*)
{
  showOptionsPage("FileDel");
}

void VornMainWindow::cmdOptionsView(GAbstractCommand*)
{
  showOptionsPage("ViewCmn");
}

void VornMainWindow::cmdOptionsStyle(GAbstractCommand*)
{
  showOptionsPage("ViewStyle");
}

void VornMainWindow::cmdOptionsFont(GAbstractCommand*)
{
  showOptionsPage("FontCmn");
}

// ColorCmn is one of the IDs showOptionsPage answers with a notice instead of the dialog.
void VornMainWindow::cmdOptionsColor(GAbstractCommand*)
{
  showOptionsPage("ColorCmn");
}

void VornMainWindow::cmdOptionsConsoleVarious(GAbstractCommand*)
{
  showOptionsPage("ConVarious");
}

void VornMainWindow::cmdOptionsInternalCommands(GAbstractCommand*)
{
  showOptionsPage("Cmd");
}

void VornMainWindow::cmdOptionsAliases(GAbstractCommand*)
{
  showOptionsPage("Aliases");
}

void VornMainWindow::cmdOptionsEnvironmentVars(GAbstractCommand*)
{
  showOptionsPage("Env");
}

void VornMainWindow::cmdOptionsSSA(GAbstractCommand*)
{
  showOptionsPage("SSA");
}

void VornMainWindow::cmdOptionsVfsVarious(GAbstractCommand*)
{
  showOptionsPage("VfsVarious");
}

void VornMainWindow::cmdOptionsVfsZip(GAbstractCommand*)
{
  showOptionsPage("VfsZip");
}

void VornMainWindow::cmdOptionsVarious(GAbstractCommand*)
{
  showOptionsPage("Various");
}

void VornMainWindow::cmdProgOptionsViewer(GAbstractCommand*)
{
  showOptionsPage("ProgView");
}

void VornMainWindow::cmdProgOptionsEditor(GAbstractCommand*)
{
  showOptionsPage("ProgEdit");
}

void VornMainWindow::cmdProgOptionsFileFinder(GAbstractCommand*)
{
  showOptionsPage("ProgFFind");
}

// The page ID cannot be worked out from the command's name, as this pair shows. Renaming one does
// not rename the other.
void VornMainWindow::cmdProgOptionsFileDupFinder(GAbstractCommand*)
{
  showOptionsPage("ProgCClean");
}

void VornMainWindow::cmdProgOptionsFileDiff(GAbstractCommand*)
{
  showOptionsPage("ProgFDiff");
}

void VornMainWindow::cmdProgOptionsUndeleter(GAbstractCommand*)
{
  showOptionsPage("ProgUndel");
}

void VornMainWindow::cmdProgOptionsEABrowser(GAbstractCommand*)
{
  showOptionsPage("ProgEAEdit");
}

void VornMainWindow::cmdToggleHiddenFiles(GAbstractCommand*)
{
  // Only the current panel changes. The other one keeps its own setting.
  if (VornFilePanel* panel = vorn.curPanel)
    panel->setShowHiddenFiles(!panel->isShowHiddenFiles());
}

// The bars ------------------------------------------------------------------------------

void VornMainWindow::toggleBar(bool visible, void (GFrameWindow::*setVisible)(bool))
{
  (this->*setVisible)(!visible);
}

// A tool bar that does not exist counts as hidden, so the command then asks for it to be shown.
// The pointer is tested first, so isToolbarVisible is called only when there is a bar.
void VornMainWindow::cmdToggleToolbar(GAbstractCommand*)
{
  toggleBar(getToolbar() != nullptr && isToolbarVisible(), &GFrameWindow::setToolbarVisible);
}

void VornMainWindow::cmdToggleKeybar(GAbstractCommand*)
{
  toggleBar(getKeybar() != nullptr && isKeybarVisible(), &GFrameWindow::setKeybarVisible);
}

void VornMainWindow::cmdToggleStatusbar(GAbstractCommand*)
{
  // The state is read before the toggle and kept, because the test below needs to know how the bar
  // was before, not how it is now.
  const bool visible = getStatusbar() != nullptr && isStatusbarVisible();
  toggleBar(visible, &GFrameWindow::setStatusbarVisible);
  // A bar just shown shows current figures, not those of when it was hidden.
  if (!visible)
    (void)onTimer("INFOUPDATE", nullptr);
}

void VornMainWindow::cmdToggleCommandLine(GAbstractCommand*)
{
  // The client's setters take 1 for on, 0 for off and -1 for the opposite of the present state.
  client->setCommandLineVisible(-1);
}

// The layout ----------------------------------------------------------------------------

void VornMainWindow::cmdTogglePanels(GAbstractCommand*)
{
  client->setPanelsVisible(-1);
}

void VornMainWindow::cmdToggleFullScreen(GAbstractCommand*)
{
  client->setPanelsFullScreen(-1);
}

void VornMainWindow::cmdAlignPanelsWidth(GAbstractCommand*)
{
  // A reference into the options, so the assignment below changes the setting itself. Nothing is
  // laid out again if the width is already even.
  int& width = vorn.options.Panel1RelWidth;
  if (width == HalfWidth)
    return;
  width = HalfWidth;
  client->getPanelsParent().layout();
}

void VornMainWindow::cmdExtendLeftPanelWidth(GAbstractCommand*)
{
  int& width = vorn.options.Panel1RelWidth;
  if (width >= FullWidth)
    return;
  // The step is cut off at the end of the range: 980 becomes 1000, not 1030. The layout has to
  // follow the assignment, since it works from the new share.
  width = std::min(width + Step, FullWidth);
  client->getPanelsParent().layout();
}

void VornMainWindow::cmdExtendRightPanelWidth(GAbstractCommand*)
{
  // Both width commands move the same value, the share of panel 1. The right panel grows by making
  // that share smaller, down to 0: 30 becomes 0, not -20.
  int& width = vorn.options.Panel1RelWidth;
  if (width <= 0)
    return;
  width = std::max(width - Step, 0);
  client->getPanelsParent().layout();
}

void VornMainWindow::cmdAlignPanelsHeight(GAbstractCommand*)
{
  int& height = vorn.options.ConsoleRelHeight;
  if (height == DefaultConsoleHeight)
    return;
  height = DefaultConsoleHeight;
  // A change of height goes through the client's own method, which also resets the panels'
  // scrolling. The width commands only lay out the panels' parent.
  client->resetPanelsScrollAndLayout();
}

void VornMainWindow::cmdExtendPanelsHeight(GAbstractCommand*)
{
  VornOptions& opt = vorn.options;
  // From an end of the range the first step goes back to the split.
  if (!opt.PanelsVisible)
    client->setPanelsVisible(1);
  else if (opt.PanelsFullScreen)
    client->setPanelsFullScreen(0);
  else if (opt.ConsoleRelHeight >= SmallestConsoleToShrink) {
    // From the default of 360 the steps give 310, 260, 210 and 160. As 160 is below 200, the next
    // call switches the panels to full screen and leaves ConsoleRelHeight at 160, the share found
    // again on the way back.
    opt.ConsoleRelHeight -= Step;
    client->resetPanelsScrollAndLayout();
  } else
    client->setPanelsFullScreen(1);
}

// The mirror image of cmdExtendPanelsHeight, with the same way back from both ends of the range.
// The panels are hidden when the console can grow no more.
void VornMainWindow::cmdExtendConMonHeight(GAbstractCommand*)
{
  VornOptions& opt = vorn.options;
  if (!opt.PanelsVisible)
    client->setPanelsVisible(1);
  else if (opt.PanelsFullScreen)
    client->setPanelsFullScreen(0);
  else if (opt.ConsoleRelHeight <= LargestConsoleToGrow) {
    // From 360 the steps lead to 760 and then 810. As 810 is above 800, the next call hides the
    // panels and keeps the share as it is.
    opt.ConsoleRelHeight += Step;
    client->resetPanelsScrollAndLayout();
  } else
    client->setPanelsVisible(0);
}

// The settings ---------------------------------------------------------------------------

void VornMainWindow::cmdSaveOptions(GAbstractCommand*)
{
  (void)vorn.writeProfile(true, false, nullptr);
}

void VornMainWindow::cmdOptionsSaveOnExit(GAbstractCommand*)
{
  showOptionsPage("SaveOpt");
}

void VornMainWindow::cmdToggleSaveOptionsOnExit(GAbstractCommand*)
{
  // The flag is flipped before the profile is written, so the file receives the new value. Note
  // that the first two flags of writeProfile are the reverse of those in cmdSaveOptions.
  vorn.options.saveOnExit.All = !vorn.options.saveOnExit.All;
  (void)vorn.writeProfile(false, true, nullptr);
}
