// The main window: its window tree and bars, keys, closing, user messages,
// command states and the status bar cells.

#include <gtest/gtest.h>

#include "quor/gui/GMenu.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/gui/GStatusbar.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/DialogActor.h"
#include "vorn/ScriptedVfs.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

using Sort = VornFilePanelSortOptions;

// Whether the menu item of the command has the attribute (MIA_CHECKED,
// MIA_DISABLED).
bool HasMenuAttr(GMenu& menu, const char* command, USHORT which)
{
  // An unknown command only fails the expectation here and the query still runs, so the result for
  // it means nothing.
  int id = menu.getCommandMapID(command);
  EXPECT_GT(id, 0) << command;
  // TRUE beside the ID makes the menu search its submenus as well, which the commands below the
  // menu bar need. The reply is cut down to the asked attribute, so another one that is set does
  // not count.
  MRESULT r = menu.getTheWindow().sendMessage(MM_QUERYITEMATTR, MPFROM2SHORT(USHORT(id), TRUE), MPFROMSHORT(which));
  return (SHORT1FROMMR(r) & which) != 0;
}

// CheckSortOpt is static, so no program is started. The second key counts only behind the type:
// with type then size, size has the tick; with size then name, name has none, although it is the
// second key.
TEST(VornMainWindowSortTest, TheTickFollowsTheFirstKeyOrTheSecondAfterType)
{
  struct Case {
    Sort::SORT_WHAT first;
    Sort::SORT_WHAT second;
    Sort::SORT_WHAT key;
    bool ticked;
  } cases[] = {
      {Sort::SORT_BY_TYPE, Sort::SORT_BY_NAME, Sort::SORT_BY_NAME, true},
      {Sort::SORT_BY_TYPE, Sort::SORT_BY_SIZE, Sort::SORT_BY_SIZE, true},
      {Sort::SORT_BY_TYPE, Sort::SORT_BY_SIZE, Sort::SORT_BY_NAME, false},
      {Sort::SORT_BY_SIZE, Sort::SORT_BY_NAME, Sort::SORT_BY_SIZE, true},
      {Sort::SORT_BY_SIZE, Sort::SORT_BY_NAME, Sort::SORT_BY_NAME, false},
      {Sort::SORT_UNSORTED, Sort::SORT_NONE, Sort::SORT_UNSORTED, true},
  };
  for (const Case& c : cases) {
    Sort sort;
    sort.what[0] = c.first;
    sort.what[1] = c.second;
    EXPECT_EQ(c.ticked, VornMainWindow::CheckSortOpt(sort, c.key))
        << int(c.first) << " " << int(c.second) << " " << int(c.key);
  }
}

// Each test calls start() itself, because settings that the program is to read have to be written
// before that call.
class VornMainWindowTest : public vorntest::VornFixture
{};

TEST_F(VornMainWindowTest, TheWindowTreeHasItsNamesAndBars)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  EXPECT_EQ(GString("MainWin"), mw.getName());
  EXPECT_NE(nullptr, mw.getMenubar());
  ASSERT_NE(nullptr, mw.getToolbar());
  VornSubClient& client = mw.getClient();
  EXPECT_EQ(GString("Client"), client.getName());
  EXPECT_EQ(GString("FilePanels"), client.getPanelsParent().getName());
  EXPECT_EQ(GString("Frame1"), client.getPanelsParent().getLeftFrame().getName());
  EXPECT_EQ(GString("Frame2"), client.getPanelsParent().getRightFrame().getName());
  EXPECT_EQ(&mw, &VornMainWindow::GetMainWindow());
}

// No viewer has been opened, so there is nothing to close. The message must still count as
// handled, with a true result.
TEST_F(VornMainWindowTest, ExitTextViewerForAViewerNoLongerOpenDoesNothing)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  EXPECT_TRUE(mw.sendUserMessage("EXIT_TEXTVIEWER"));
  EXPECT_TRUE(toolkit.boxes.empty());
  EXPECT_FALSE(quitPosted());
}

// WM_CLOSE is sent, not posted, so the question has been asked and answered when the call returns,
// and the answer has to be set before each send. The boxes are not cleared between the two rounds,
// which is why the second ends with a count of 2.
TEST_F(VornMainWindowTest, ClosingTheFrameAsksAndQuitsOnlyOnYes)
{
  writeSettings("[MainWin(Confirm)]\nExit=1\n");
  start();
  EXPECT_EQ(0, runToEnd());
  VornMainWindow& mw = vorn->getVornMainWindow();
  toolkit.answer = GProgram::MB_ANSWER_NO;
  (void)WinSendMsg(mw.getHWND(), WM_CLOSE, 0, 0);
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GProgram::MB_TYPE_QUESTION, toolkit.boxes[0].type) << toolkit.boxes[0].message;
  EXPECT_FALSE(quitPosted());

  toolkit.answer = GProgram::MB_ANSWER_YES;
  (void)WinSendMsg(mw.getHWND(), WM_CLOSE, 0, 0);
  EXPECT_EQ(2u, toolkit.boxes.size());
  EXPECT_TRUE(quitPosted());
}

TEST_F(VornMainWindowTest, WithoutConfirmationTheExitQuitsAtOnce)
{
  writeSettings("[MainWin(Confirm)]\nExit=0\n");
  start();
  EXPECT_EQ(0, runToEnd());
  vorn->getVornMainWindow().cmdCloseAndExit();
  EXPECT_TRUE(toolkit.boxes.empty());
  EXPECT_TRUE(quitPosted());
}

// The bar is hidden before the tick is called, so the listed cells have to read empty. The process
// count must still be above 0, since the tick refreshes the system figures even when no bar shows
// them.
TEST_F(VornMainWindowTest, WithoutAShownStatusBarTheTickUpdatesOnlyTheSystemFigures)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  mw.setStatusbarVisible(false);
  ASSERT_FALSE(mw.getStatusbar() != nullptr && mw.isStatusbarVisible());
  EXPECT_TRUE(mw.onTimer("INFOUPDATE", nullptr));
  EXPECT_GT(vorn->systemInfo.getNumberOfProcesses(), 0);
  for (const char* cell : {"CountChildProcesses", "ConLineCurrent", "ConLineCount", "PhysMemFree", "SysCountProcesses",
                           "SysCountThreads", "DriveFree"})
    EXPECT_EQ(GString(""), mw.getCellText(cell)) << cell;
  // Another timer is left to the library.
  EXPECT_FALSE(mw.onTimer("OTHER", nullptr));
}

TEST_F(VornMainWindowTest, ShownCellsCarryTheirTextsAndAnEmptyConsoleCountsOneLine)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  GStatusbar* bar = mw.getStatusbar();
  if (bar == nullptr || !mw.isStatusbarVisible())
    GTEST_SKIP() << "the frame shows no status bar yet";
  EXPECT_TRUE(mw.onTimer("INFOUPDATE", nullptr));
  struct Case {
    const char* cell;
    const char* text;
  } cases[] = {{"ConLineCount", "of 1"}, {"ConLineCurrent", "Line 1"}, {"CountChildProcesses", "Programs: 0"}};
  for (const Case& c : cases) {
    // Each text is checked as the main window gives it and as the cell's own window holds it, so a
    // text that never reaches the bar fails.
    EXPECT_EQ(GString(c.text), mw.getCellText(c.cell)) << c.cell;
    GWindow* cell = bar->getCellWindow(c.cell);
    ASSERT_NE(nullptr, cell) << c.cell;
    EXPECT_EQ(GString(c.text), cell->getText()) << c.cell;
  }
  // Hidden, the bar keeps what it showed.
  mw.setStatusbarVisible(false);
  // With the bar shown this text would give "of 3", since the empty line after the last line end
  // counts too. The cell staying at "of 1" proves that the tick left it alone.
  vorn->conMon->appendText("one\ntwo\n");
  EXPECT_TRUE(mw.onTimer("INFOUPDATE", nullptr));
  EXPECT_EQ(GString("of 1"), mw.getCellText("ConLineCount"));
}

// The command line is hidden first and the settings are read afterwards, because queryProfile()
// has to bring the two states together: a hidden command line does not stay beside a split that is
// not full screen.
TEST_F(VornMainWindowTest, HiddenCommandLineAfterTheSettingsMeansFullScreen)
{
  start();
  vorn->getVornMainWindow().getClient().getCmdContainer().getCmdLine().setVisible(false);
  vorn->getVornMainWindow().queryProfile("MainWin");
  EXPECT_TRUE(vorn->options.PanelsFullScreen);
}

// Each of the two failing cases breaks one condition and keeps the other, so neither condition is
// enough alone. Every case has a program of its own, ended by vorn.reset() before the next
// start().
TEST_F(VornMainWindowTest, DeleteRunsTheDeleteCommandOnlyWithUseDelKeyAndTheCommandLineHidden)
{
  struct Case {
    bool useDelKey;
    bool cmdLineVisible;
    bool runs;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    start();
    VornMainWindow& mw = vorn->getVornMainWindow();
    vorn->options.fileDel.useDelKey = c.useDelKey;
    mw.getClient().getCmdContainer().getCmdLine().setVisible(c.cmdLineVisible);
    mw.setVisible(true);
    vorn->leftPanel->grabFocus(true);
    // A panel in an archive: the delete refuses with its box and touches
    // nothing.
    vorn->leftPanel->vfsStack.push(new ScriptedVfs, true);
    // Messages left from showing the window and moving the focus are worked off first and the
    // boxes cleared after that, so that a box found later comes from the injected key.
    pump();
    toolkit.boxes.clear();
    guitest::InjectKey(mw.getFrameHandle(), 0, VK_DELETE, 0x53);
    pump();
    // The refusal is recognised by its text, not by the mere presence of a box. The test for an
    // empty list comes first, because boxes[0] must not be read when nothing ran.
    bool ran = !toolkit.boxes.empty() && toolkit.boxes[0].message == GStringl("%VfsErrCommandNotSupported");
    vorn->leftPanel->vfsStack.pop();
    EXPECT_EQ(c.runs, ran) << c.useDelKey << " " << c.cmdLineVisible;
    vorn.reset();
  }
}

// The sort and view fields are written directly, so updateCommandStates() has to carry them into
// the menu. Type then size ticks the left panel's size item and not its name item, by the rule
// tested for CheckSortOpt above.
TEST_F(VornMainWindowTest, CommandStatesTickTheSortOfEachPanelAndDisableWhatCannotRun)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  GMenu* menu = mw.getMenubar();
  ASSERT_NE(nullptr, menu);
  auto attr = [&](const char* command, USHORT which) { return HasMenuAttr(*menu, command, which); };
  VornFilePanelSortOptions& left = vorn->leftPanel->sortOptions;
  left.what[0] = VornFilePanelSortOptions::SORT_BY_TYPE;
  left.what[1] = VornFilePanelSortOptions::SORT_BY_SIZE;
  vorn->rightPanel->viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_FULL;
  mw.updateCommandStates();
  EXPECT_TRUE(attr("cmdLeftSortBySize", MIA_CHECKED));
  EXPECT_FALSE(attr("cmdLeftSortByName", MIA_CHECKED));
  EXPECT_TRUE(attr("cmdRightModeFull", MIA_CHECKED));
  EXPECT_FALSE(attr("cmdRightModeBrief", MIA_CHECKED));
  for (const char* command : {"cmdLeftModeTree", "cmdRightModeTree", "cmdHelpContents"})
    EXPECT_TRUE(attr(command, MIA_DISABLED)) << command;
}

TEST_F(VornMainWindowTest, APanelsPopupMenuShowsTheCommandStatesWhenItOpens)
{
  start();
  VornFilePanel& panel = *vorn->leftPanel;
  ASSERT_NE(nullptr, panel.getPopupMenu());
  EXPECT_GT(panel.getPopupMenu()->getCommandMapID("cmdShowFileInfo"), 0);
  // The panel's own menu holds no command whose state changes; one that
  // does shows that the states reach the panel's menu.
  guitest::LendResources("PanelStatesMenu = menu(item(id=cmdLeftModeFull) item(id=cmdRightModeBrief)\n"
                         "  item(id=cmdHelpContents) item(id=cmdShowFileInfo))\n");
  panel.setPopupMenu("PanelStatesMenu", false);
  GMenu* menu = panel.getPopupMenu();
  ASSERT_NE(nullptr, menu);
  auto attr = [&](const char* command, USHORT which) { return HasMenuAttr(*menu, command, which); };
  // The second round proves the refresh: the left panel goes from full to brief, so
  // cmdLeftModeFull has to lose the tick it got in the first. The right panel stays wide, so a
  // tick at cmdRightModeBrief would mean that the left panel's mode was taken for the right one's.
  for (auto mode : {VornFilePanelViewOptions::VIEWMODE_FULL, VornFilePanelViewOptions::VIEWMODE_BRIEF}) {
    panel.viewOptions.mode = mode;
    vorn->rightPanel->viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_WIDE;
    panel.setVisiblePopupMenu(true, 10, 10);
    pump();
    const bool full = mode == VornFilePanelViewOptions::VIEWMODE_FULL;
    EXPECT_EQ(full, attr("cmdLeftModeFull", MIA_CHECKED)) << mode;
    EXPECT_FALSE(attr("cmdRightModeBrief", MIA_CHECKED)) << mode;
    EXPECT_TRUE(attr("cmdHelpContents", MIA_DISABLED)) << mode;
    EXPECT_FALSE(attr("cmdShowFileInfo", MIA_DISABLED)) << mode;
    panel.setVisiblePopupMenu(false, 0, 0);
    pump();
  }
}

TEST_F(VornMainWindowTest, TheGroupAndDetailsCommandsOpenTheirDialogsForTheCurrentPanel)
{
  start();
  EXPECT_EQ(0, runToEnd());
  VornMainWindow& mw = vorn->getVornMainWindow();
  vorn->curPanel = vorn->rightPanel;
  ASSERT_NE(nullptr, vorn->curPanel->getCurItem());
  GMenu* menu = mw.getMenubar();
  ASSERT_NE(nullptr, menu);
  vorntest::DialogActor actor;
  struct Case {
    const char* command;
    const char* title;
    const char* button;
  } cases[] = {{"cmdSelectGroup", "Select Files", "DLG_CANCEL"},
               {"cmdUnselectGroup", "Unselect Files", "DLG_CANCEL"},
               {"cmdShowFileInfo", "File Details", "DLG_OK"}};
  for (const Case& c : cases) {
    std::string title;
    HWND owner = NULLHANDLE;
    // The step is handed over before the command starts, because it runs while the dialog is open
    // and the command returns after the dialog has closed. The owner is asked inside it, while the
    // frame's window still exists. Title and owner start empty in each case, so a dialog that
    // never opened fails both checks below.
    actor.play({[&](GDialogPanel& dlg) {
      title = dlg.getDialogFrame().getText().cstring();
      owner = WinQueryWindow(dlg.getDialogFrame().getHWND(), QW_OWNER);
      vorntest::DialogActor::Press(dlg, c.button);
    }});
    EXPECT_TRUE(mw.executeAbstractCommand(menu->getCommand(menu->getCommandMapID(c.command)))) << c.command;
    EXPECT_FALSE(actor.timedOut) << c.command;
    EXPECT_EQ(std::string(c.title), title) << c.command;
    // A dialog over the panel belongs to the panel's top-level window.
    EXPECT_EQ(mw.getHWND(), owner) << c.command;
  }
  // The item of the panel's popup menu reaches the main window's command.
  GMenu* popup = vorn->rightPanel->getPopupMenu();
  ASSERT_NE(nullptr, popup);
  std::string title;
  // The WM_COMMAND below goes to the panel's window, not to the main window, so the dialog opens
  // only if the command finds its way up from there.
  actor.play({[&](GDialogPanel& dlg) {
    title = dlg.getDialogFrame().getText().cstring();
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  (void)WinSendMsg(vorn->rightPanel->getHWND(), WM_COMMAND, MPFROMSHORT(popup->getCommandMapID("cmdShowFileInfo")),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_FALSE(actor.timedOut);
  EXPECT_EQ("File Details", title);
}

TEST_F(VornMainWindowTest, TheFocusGoesWhereTheVisibleStatesSay)
{
  start();
  EXPECT_EQ(0, runToEnd());
  VornMainWindow& mw = vorn->getVornMainWindow();
  mw.setVisible(true);
  VornSubClient& client = mw.getClient();
  // The entry's edit control holds the focus for it.
  HWND entry = client.getCmdContainer().getCmdLine().getEntry().getPeer().getHWND();
  mw.ensureFocusOK();
  EXPECT_EQ(entry, WinQueryFocus(HWND_DESKTOP));
  // Without the command line the current panel has it.
  vorn->curPanel = vorn->rightPanel;
  // ensureFocusOK() is called by hand only for the first state. From here on the visibility calls
  // have to move the focus themselves.
  client.setCommandLineVisible(0);
  EXPECT_EQ(vorn->rightPanel->getHWND(), WinQueryFocus(HWND_DESKTOP));
  // With the panels hidden too, the entry takes it again.
  client.setPanelsVisible(0);
  EXPECT_EQ(entry, WinQueryFocus(HWND_DESKTOP));
}

// Both panels cannot stay in the info view, and the right one gives way. Its two modes change
// places: INFO with FULL before it becomes FULL with INFO before it.
TEST_F(VornMainWindowTest, TwoInfoViewsFromTheSettingsLeaveTheRightPanelInItsPreviousMode)
{
  start();
  VornPanelsParent& panels = vorn->getVornMainWindow().getClient().getPanelsParent();
  panels.getLeftPanel().viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_INFO;
  panels.getRightPanel().viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_INFO;
  panels.getRightPanel().viewOptions.prevMode = VornFilePanelViewOptions::VIEWMODE_FULL;
  panels.queryProfile("MainWin.Client.FilePanels");
  EXPECT_EQ(VornFilePanelViewOptions::VIEWMODE_INFO, panels.getLeftPanel().viewOptions.mode);
  EXPECT_EQ(VornFilePanelViewOptions::VIEWMODE_FULL, panels.getRightPanel().viewOptions.mode);
  EXPECT_EQ(VornFilePanelViewOptions::VIEWMODE_INFO, panels.getRightPanel().viewOptions.prevMode);
}

// Of these values only "1" gives the left panel; "7" is treated like "2". The check is on
// vorn->curPanel, so the value has to get from the settings to the program during the start, not
// just into the panels' container.
TEST_F(VornMainWindowTest, CurPanelOfTheSettingsIsTheProgramsCurrentPanel)
{
  for (const char* value : {"2", "7", "1"}) {
    writeSettings(std::string("[MainWin.Client.FilePanels]\nCurPanel=") + value + "\n");
    start();
    EXPECT_EQ(0, runToEnd());
    VornFilePanel* expected = std::string(value) == "1" ? vorn->leftPanel : vorn->rightPanel;
    EXPECT_EQ(expected, vorn->curPanel) << value;
    vorn.reset();
  }
}

}  // namespace
