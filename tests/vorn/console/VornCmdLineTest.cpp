// The command line in the program: Enter runs the typed line, the prompt
// follows the panel, completion and insertion use the panel's items, the
// history dialog edits the history, and Up and Down browse it while the
// panels are hidden.

#include <gtest/gtest.h>

#include <fstream>

#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

class VornCmdLineTest : public vorntest::VornFixture
{
protected:
  VornCmdContainer* console = nullptr;
  VornCmdLineEntry* entry = nullptr;

  void startIn(std::initializer_list<const char*> files)
  {
    std::filesystem::create_directories(dir / "work");
    for (const char* f : files)
      std::ofstream(dir / "work" / f) << "x";
    const std::string cmd = "-leftDir " + (dir / "work").string() + " -rightDir " + (dir / "work").string();
    start(cmd.c_str());
    ASSERT_EQ(0, runToEnd());
    vorn->curPanel = vorn->leftPanel;
    console = &vorn->getVornMainWindow().getClient().getCmdContainer();
    entry = &console->getCmdLine().getEntry();
  }

  void type(const char* text)
  {
    entry->setText(text);
    entry->setSelection(entry->getTextLength(), entry->getTextLength());
  }
};

TEST_F(VornCmdLineTest, EnterRunsTheTypedLineAndThePromptShowsThePanelsDirectory)
{
  startIn({"a.txt"});
  VornMainWindow& mw = vorn->getVornMainWindow();
  const GString workDir = vorn->curPanel->getCurrentSysDirectory(false);
  console->getCmdLine().currentPathHasChanged();
  EXPECT_EQ(workDir + ">", console->getCmdLine().getPrompt().getText());

  type("echo hi");
  mw.cmdNavigateEnter();
  EXPECT_EQ(GString(""), entry->getText());
  ASSERT_EQ(1, entry->getCommandHistory().getCount());
  EXPECT_EQ(GString("echo hi"), entry->getCommandHistory().getItem(0));
  const VornConsoleMonitor& monitor = console->getConsoleMonitor();
  ASSERT_GE(monitor.getLinesCount(), 2);
  EXPECT_EQ(workDir + ">echo hi", monitor.getLine(monitor.getLinesCount() - 2));
  // A blank line runs nothing: Enter acts on the panel item instead.
  type("   ");
  mw.cmdNavigateEnter();
  EXPECT_EQ(1, entry->getCommandHistory().getCount());
}

TEST_F(VornCmdLineTest, APromptForALongDirectoryTakesTwoThirdsOfTheBarAndItsIcon)
{
  startIn({"a.txt"});
  VornCmdLine& bar = console->getCmdLine();
  VornCmdLinePrompt& prompt = bar.getPrompt();
  bar.setWindowBounds(0, 0, 90, bar.getPreferredHeight());
  const int icon = prompt.getIcon() != nullptr ? prompt.getIcon()->getWidth() : 0;
  EXPECT_EQ(90 - 90 / 3 + icon, prompt.getPreferredWidth());
  bar.setWindowBounds(0, 0, 4000, bar.getPreferredHeight());
  EXPECT_EQ(prompt.getWidthOfString(prompt.getText()) + 18 + icon, prompt.getPreferredWidth());
}

TEST_F(VornCmdLineTest, CompletionAndInsertionTakeThePanelsItems)
{
  startIn({"foo.txt", "my file.txt", "zeta"});
  type("copy fo");
  entry->autoCompleteFileName(true);
  EXPECT_EQ(GString("copy foo.txt"), entry->getText());
  EXPECT_EQ(GString("foo.txt"), vorn->curPanel->getCurItemName());

  type("cat my");
  entry->autoCompleteFileName(true);
  EXPECT_EQ(GString("cat 'my file.txt'"), entry->getText());

  // The current item's name goes in quoted, apart from the text before it.
  type("ls");
  entry->insertItemText(false);
  EXPECT_EQ(GString("ls 'my file.txt' "), entry->getText());
}

TEST_F(VornCmdLineTest, TheHistoryDialogKeepsOrCancelsItsEdits)
{
  startIn({"a.txt"});
  CommandHistory& history = entry->getCommandHistory();
  for (const char* c : {"one", "two", "three"})
    (void)history.add(c);
  vorntest::DialogActor actor;
  using vorntest::DialogActor;

  // Removing the newest and keeping the list retrieves nothing.
  type("typed");
  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "104"); },
              [](GDialogPanel& dlg) { DialogActor::Press(dlg, "103"); }});
  EXPECT_FALSE(history.execute());
  EXPECT_FALSE(actor.timedOut);
  ASSERT_EQ(2, history.getCount());
  EXPECT_EQ(GString("two"), history.getItem(1));
  EXPECT_EQ(GString("typed"), entry->getText());

  // Cancel forgets the removal.
  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "102"); },
              [](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_CANCEL"); }});
  EXPECT_FALSE(history.execute());
  EXPECT_EQ(2, history.getCount());

  // Moving the newest up and choosing it puts it into the command line.
  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "105"); },
              [](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_OK"); }});
  EXPECT_TRUE(history.execute());
  EXPECT_FALSE(actor.timedOut);
  EXPECT_EQ(GString("two"), entry->getText());
  EXPECT_EQ(GString("two"), history.getItem(0));
  EXPECT_EQ(GString("one"), history.getItem(1));
}

TEST_F(VornCmdLineTest, UpAndDownBrowseTheHistoryWhileThePanelsAreHidden)
{
  startIn({"a.txt", "b.txt"});
  VornMainWindow& mw = vorn->getVornMainWindow();
  for (const char* c : {"one", "two"})
    (void)entry->getCommandHistory().add(c);
  const int item = vorn->curPanel->curItem;
  mw.cmdNavigateDown();
  EXPECT_EQ(GString(""), entry->getText());
  EXPECT_NE(item, vorn->curPanel->curItem);

  mw.getClient().setPanelsVisible(0);
  ASSERT_FALSE(vorn->options.PanelsVisible);
  mw.cmdNavigateUp();
  EXPECT_EQ(GString("two"), entry->getText());
  mw.cmdNavigateUp();
  EXPECT_EQ(GString("one"), entry->getText());
  mw.cmdNavigateDown();
  mw.cmdNavigateDown();
  EXPECT_EQ(GString(""), entry->getText());
  // The hidden panels give the console the whole client height.
  EXPECT_EQ(mw.getClient().getWindowSize().height, console->getPreferredHeight());
}

TEST_F(VornCmdLineTest, TheMonitorsGoToLineRefusesLinesOutsideAndCancelGivesNothing)
{
  startIn({"a.txt"});
  VornConsoleMonitor& monitor = console->getConsoleMonitor();
  monitor.removeAllText();
  monitor.appendText("one\ntwo\nthree");
  ASSERT_EQ(3, monitor.getLinesCount());
  vorntest::DialogActor actor;
  using vorntest::DialogActor;

  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_CANCEL"); }});
  EXPECT_EQ(0, monitor.getUserSelectedLineNumber());

  bool stillOpen = false;
  actor.play({[](GDialogPanel& dlg) {
                dlg.setComponentValue("101", 9);
                DialogActor::Press(dlg, "DLG_OK");
              },
              [&](GDialogPanel& dlg) {
                stillOpen = true;
                dlg.setComponentValue("101", 2);
                DialogActor::Press(dlg, "DLG_OK");
              }});
  EXPECT_EQ(2, monitor.getUserSelectedLineNumber());
  EXPECT_FALSE(actor.timedOut);
  EXPECT_TRUE(stillOpen);
  ASSERT_FALSE(dialogs.boxes.boxes.empty());
  EXPECT_EQ(GString("Line number must be 1 - 3."), dialogs.boxes.boxes.back().message);
}

TEST_F(VornCmdLineTest, TheMonitorsSearchOffersTheSelectionAndNeedsAPattern)
{
  startIn({"a.txt"});
  VornConsoleMonitor& monitor = console->getConsoleMonitor();
  monitor.removeAllText();
  monitor.appendText("alpha beta\ngamma beta\n");
  // "beta" of the first line selected.
  monitor.gotoPos(0, 6, true);
  monitor.setSelectionStartPos(GTextViewer::Pos(6, 0));
  monitor.setSelectionEndPos(GTextViewer::Pos(10, 0));
  ASSERT_TRUE(monitor.isSelectionOnOneLine());
  vorntest::DialogActor actor;
  using vorntest::DialogActor;
  std::string offered;
  bool okWhileEmpty = true;
  actor.play({[&](GDialogPanel& dlg) {
    offered = dlg.getComponentValue("SearchPattern").cstring();
    dlg.setComponentValue("SearchPattern", "", true);
    okWhileEmpty = dlg.isComponentEnabled("DLG_OK");
    dlg.setComponentValue("SearchPattern", "gamma", true);
    DialogActor::Press(dlg, "DLG_OK");
  }});
  monitor.cmdSearch();
  EXPECT_FALSE(actor.timedOut);
  EXPECT_EQ("beta", offered);
  EXPECT_FALSE(okWhileEmpty);
  // The match is found and selected.
  EXPECT_EQ(1, monitor.getSelection().selectionStart.line);
}

}  // namespace
