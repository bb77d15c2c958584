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
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {

// A key as the window gets it.
GKeyMessage Key(ULONG virtualKey, ULONG flags = 0, char chr = 0)
{
  // The flags name the parts of the message that are valid, so a key with no character must not
  // claim KC_CHAR, nor a plain character KC_VIRTUALKEY. The cast to UCHAR keeps a character above
  // 127 from being widened as a negative number.
  ULONG kc = flags | (virtualKey != 0 ? KC_VIRTUALKEY : 0) | (chr != 0 ? KC_CHAR : 0);
  GWindowMessage msg(WM_CHAR, MPFROMSH2CH(kc, 1, 0), MPFROM2SHORT(static_cast<UCHAR>(chr), virtualKey));
  return GKeyMessage(msg, false);
}

// Drives the command line inside the running program. A test calls startIn() first, since that
// fills the pointers below. Settings a test needs must be written before that call, because the
// program reads them as it starts.
class VornCmdLineTest : public vorntest::VornFixture
{
protected:
  // Both pointers are borrowed from the program's main window and are null until startIn() has
  // run.
  VornCmdContainer* console = nullptr;
  VornCmdLineEntry* entry = nullptr;

  void startIn(std::initializer_list<const char*> files)
  {
    // The files are created before the program starts, so that the panels find them when they
    // first read the directory.
    std::filesystem::create_directories(dir / "work");
    for (const char* f : files)
      std::ofstream(dir / "work" / f) << "x";
    const std::string cmd = "-leftDir " + (dir / "work").string() + " -rightDir " + (dir / "work").string();
    start(cmd.c_str());
    ASSERT_EQ(0, runToEnd());
    // Prompt, completion and directory history work on the current panel, so it is fixed here for
    // all tests.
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
  // The prompt is told to follow the panel explicitly, so the comparison does not hang on an
  // earlier notification.
  console->getCmdLine().currentPathHasChanged();
  EXPECT_EQ(workDir + ">", console->getCmdLine().getPrompt().getText());

  type("echo hi");
  // Enter goes through the main window, which decides by the command line's text whether to run a
  // line or act on the panel's item. Running a line empties the entry and adds the line to the
  // history.
  mw.cmdNavigateEnter();
  EXPECT_EQ(GString(""), entry->getText());
  ASSERT_EQ(1, entry->getCommandHistory().getCount());
  EXPECT_EQ(GString("echo hi"), entry->getCommandHistory().getItem(0));
  const VornConsoleMonitor& monitor = console->getConsoleMonitor();
  ASSERT_GE(monitor.getLinesCount(), 2);
  // The console echoes the prompt and the command as one line. One more line follows it, so the
  // echo is the last but one, and the check above makes sure that this index exists.
  EXPECT_EQ(workDir + ">echo hi", monitor.getLine(monitor.getLinesCount() - 2));
  // A blank line runs nothing: Enter acts on the panel item instead.
  type("   ");
  mw.cmdNavigateEnter();
  // The history still holds one line, which shows that the blanks were not taken for a command.
  EXPECT_EQ(1, entry->getCommandHistory().getCount());
}

TEST_F(VornCmdLineTest, APromptForALongDirectoryTakesTwoThirdsOfTheBarAndItsIcon)
{
  startIn({"a.txt"});
  VornCmdLine& bar = console->getCmdLine();
  VornCmdLinePrompt& prompt = bar.getPrompt();
  // A bar this narrow cannot give the prompt its full width, so the limit applies: 90 less a third
  // is 60, plus the icon's width if there is one.
  bar.setWindowBounds(0, 0, 90, bar.getPreferredHeight());
  const int icon = prompt.getIcon() != nullptr ? prompt.getIcon()->getWidth() : 0;
  EXPECT_EQ(90 - 90 / 3 + icon, prompt.getPreferredWidth());
  // Here two thirds of the bar are more than the text needs, so the width follows from the text
  // itself.
  bar.setWindowBounds(0, 0, 4000, bar.getPreferredHeight());
  EXPECT_EQ(prompt.getWidthOfString(prompt.getText()) + 18 + icon, prompt.getPreferredWidth());
}

TEST_F(VornCmdLineTest, CompletionAndInsertionTakeThePanelsItems)
{
  startIn({"foo.txt", "my file.txt", "zeta"});
  type("copy fo");
  // Without a finder the entry searches the current panel. The match also becomes the panel's
  // current item, as the check on its name shows.
  entry->autoCompleteFileName(true);
  EXPECT_EQ(GString("copy foo.txt"), entry->getText());
  EXPECT_EQ(GString("foo.txt"), vorn->curPanel->getCurItemName());

  type("cat my");
  // This step also sets up the next one: it leaves "my file.txt" as the current item, which
  // insertItemText() then takes.
  entry->autoCompleteFileName(true);
  EXPECT_EQ(GString("cat 'my file.txt'"), entry->getText());

  // The current item's name goes in quoted, apart from the text before it.
  type("ls");
  entry->insertItemText(false);
  // A blank is put in on both sides: before the name because "ls" would otherwise run into it, and
  // after it so that typing can go on.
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
  // The steps are handed over before execute(), which returns its result after the dialog has
  // closed. The first step edits the list and the second closes the dialog.
  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "104"); },
              [](GDialogPanel& dlg) { DialogActor::Press(dlg, "103"); }});
  // False means that no entry was chosen, not that the edits were lost: the count drops to 2 and
  // the typed text stays.
  EXPECT_FALSE(history.execute());
  EXPECT_FALSE(actor.timedOut);
  ASSERT_EQ(2, history.getCount());
  EXPECT_EQ(GString("two"), history.getItem(1));
  EXPECT_EQ(GString("typed"), entry->getText());

  // Cancel forgets the removal.
  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "102"); },
              [](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_CANCEL"); }});
  EXPECT_FALSE(history.execute());
  // The dialog's edits reach the history when the list is kept, so after Cancel both entries are
  // still there.
  EXPECT_EQ(2, history.getCount());

  // Moving the newest up and choosing it puts it into the command line.
  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "105"); },
              [](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_OK"); }});
  // The list was "one", "two" and becomes "two", "one" before the choice. The chosen entry is the
  // moved one, and the new order is kept along with it.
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
  // While the panels are visible the same command moves the panel's item, and the command line
  // stays empty.
  mw.cmdNavigateDown();
  EXPECT_EQ(GString(""), entry->getText());
  EXPECT_NE(item, vorn->curPanel->curItem);

  mw.getClient().setPanelsVisible(0);
  ASSERT_FALSE(vorn->options.PanelsVisible);
  mw.cmdNavigateUp();
  EXPECT_EQ(GString("two"), entry->getText());
  mw.cmdNavigateUp();
  EXPECT_EQ(GString("one"), entry->getText());
  // From "one" the first step goes forward to "two", and the second goes past the newest entry,
  // which empties the line.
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
  // There is no line feed at the end, so the console holds exactly three lines, the range named in
  // the message below.
  monitor.appendText("one\ntwo\nthree");
  ASSERT_EQ(3, monitor.getLinesCount());
  vorntest::DialogActor actor;
  using vorntest::DialogActor;

  actor.play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_CANCEL"); }});
  // Lines are numbered from 1 for the user, which leaves 0 free to mean that none was chosen.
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
  // A Pos takes the column first and the line second, the other way round from gotoPos() above.
  // Columns 6 to 10 of "alpha beta" are "beta", the end being exclusive.
  monitor.setSelectionStartPos(GTextViewer::Pos(6, 0));
  monitor.setSelectionEndPos(GTextViewer::Pos(10, 0));
  // The offered pattern depends on this: the selection must lie within one line.
  ASSERT_TRUE(monitor.isSelectionOnOneLine());
  vorntest::DialogActor actor;
  using vorntest::DialogActor;
  std::string offered;
  // Starts as true, so the check below fails unless the step has run and found the OK button
  // disabled.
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

// A result of true means that the entry has dealt with the key, so the edit control does not get
// it; false leaves the key to the edit control. The table shows that the answer depends on the
// panels being visible and, for Left and Right, on the view. Each row sets the options directly
// and types the text anew, so the rows do not affect each other.
TEST_F(VornCmdLineTest, TheEntryLeavesPanelKeysToThePanelsAsTheViewSays)
{
  startIn({"a.txt", "b.txt"});
  using View = VornFilePanelViewOptions;
  struct Case {
    bool panelsVisible;
    View::VIEWMODE mode;
    ULONG key;
    bool handled;
  } cases[] = {
      // Brief view: Left and Right move between the panel's columns.
      {true, View::VIEWMODE_BRIEF, VK_LEFT, true},   {true, View::VIEWMODE_WIDE, VK_RIGHT, false},
      {false, View::VIEWMODE_BRIEF, VK_LEFT, false}, {true, View::VIEWMODE_WIDE, VK_HOME, true},
      {false, View::VIEWMODE_WIDE, VK_END, false},
  };
  for (const Case& c : cases) {
    vorn->options.PanelsVisible = c.panelsVisible;
    vorn->curPanel->viewOptions.mode = c.mode;
    type("text");
    EXPECT_EQ(c.handled, entry->onKeyDown(Key(c.key))) << c.key << " " << c.panelsVisible;
  }
  // The last row hid the panels; the checks that follow are for visible ones.
  vorn->options.PanelsVisible = true;
  // Shift with a cursor key selects in the text, and is left alone without.
  type("text");
  // The caret is at the end of "text", so one step to the left selects its last letter.
  EXPECT_TRUE(entry->onKeyDown(Key(VK_LEFT, KC_SHIFT)));
  EXPECT_EQ(GString("t"), entry->getText().substring(entry->getSelectionStart(), entry->getSelectionEnd()));
  type("");
  EXPECT_FALSE(entry->onKeyDown(Key(VK_LEFT, KC_SHIFT)));
  // Delete on an empty line deletes files only with the option on.
  vorn->options.fileDel.useDelKey = false;
  // The key counts as handled even though the option is off. No message box appears, so no
  // deletion was started.
  EXPECT_TRUE(entry->onKeyDown(Key(VK_DELETE)));
  EXPECT_TRUE(dialogs.boxes.boxes.empty());
  type("ab");
  entry->setSelection(0, 1);
  // With text on the line Delete belongs to the edit control, whatever the option says about
  // files.
  EXPECT_FALSE(entry->onKeyDown(Key(VK_DELETE)));
}

TEST_F(VornCmdLineTest, TypingInTheMonitorTypesOnTheCommandLine)
{
  startIn({"a.txt"});
  VornConsoleMonitor& monitor = console->getConsoleMonitor();
  type("ab");
  // The monitor has to hold the focus for the test to mean anything, as the entry would take typed
  // keys by itself.
  monitor.grabFocus(true);
  ASSERT_TRUE(monitor.hasFocus());
  EXPECT_TRUE(monitor.onKeyDown(Key(0, 0, 'c')));
  EXPECT_EQ(GString("abc"), entry->getText());
  // A control character only moves the focus.
  monitor.grabFocus(true);
  // The key before moved the focus to the command line, hence the second grab. This one is handled
  // too, but the text stays "abc" because a control character is not inserted.
  EXPECT_TRUE(monitor.onKeyDown(Key(0, 0, '\x01')));
  EXPECT_EQ(GString("abc"), entry->getText());
  EXPECT_FALSE(monitor.hasFocus());
}

TEST_F(VornCmdLineTest, TheEntrysScrollCommandsMoveTheMonitorsView)
{
  startIn({"a.txt"});
  // The window needs a real size, or the monitor has no visible lines to scroll by.
  showMainWindow(800, 600);
  VornConsoleMonitor& monitor = console->getConsoleMonitor();
  // 200 lines of more than 300 characters each are more than the window shows in both directions,
  // so every scroll command has room to move.
  for (int i = 0; i < 200; i++)
    monitor.appendText(GString("%d %s\n", GVArgs(i).add(std::string(300, 'w').c_str())));
  ASSERT_GT(monitor.getVisibleLineCount(), 0);
  // The view follows appended text, so it starts out near the end, and going to the top is a
  // visible change.
  const int bottom = monitor.getFirstVisibleLine();
  ASSERT_GT(bottom, 0);
  entry->cmdScrollConMonTop();
  EXPECT_EQ(0, monitor.getFirstVisibleLine());
  entry->cmdScrollConMonDown();
  EXPECT_EQ(1, monitor.getFirstVisibleLine());
  entry->cmdScrollConMonBottom();
  EXPECT_GE(monitor.getFirstVisibleLine() + monitor.getVisibleLineCount(), monitor.getLinesCount());
  entry->cmdScrollConMonRight();
  EXPECT_EQ(5, monitor.getFirstVisibleColumn());
  // The first step left undoes the five columns gained above; the second would end at -5 and has
  // to stop at 0.
  entry->cmdScrollConMonLeft();
  entry->cmdScrollConMonLeft();
  // Five columns left of column 0 is column 0.
  EXPECT_EQ(0, monitor.getFirstVisibleColumn());
}

TEST_F(VornCmdLineTest, TheConsoleTakesItsShareOfTheClientFromTheSettings)
{
  // Must come before startIn(), since the share is read when the program starts.
  writeSettings("[MainWin.Client.Console]\nConsoleRelHeight=250\n");
  startIn({"a.txt"});
  EXPECT_EQ(250, vorn->options.ConsoleRelHeight);
  const int h = vorn->getVornMainWindow().getClient().getWindowSize().height;
  // The setting is in thousandths of the client height, in whole numbers: 250 with a height of 600
  // gives 150.
  EXPECT_EQ(250 * h / 1000, console->getPreferredHeight());
  // Full screen panels leave the command line alone below them.
  vorn->options.PanelsFullScreen = true;
  EXPECT_EQ(console->getCmdLine().getPreferredHeight(), console->getPreferredHeight());
}

TEST_F(VornCmdLineTest, ADirectoryFromItsHistoryBecomesThePanelsAndItsNewestEntry)
{
  startIn({"a.txt"});
  std::filesystem::create_directories(dir / "other");
  // Both directories are read back from the panel, so that they are compared in the form the
  // history uses and not as native paths.
  const GString start = vorn->curPanel->getCurrentSysDirectory(false);
  // Leaving a directory is what puts it into the history, so after this the start directory is the
  // newest entry.
  ASSERT_TRUE(vorn->curPanel->activateDir((dir / "other").c_str()));
  DirectoryHistory& history = entry->getDirectoryHistory();
  ASSERT_GE(history.getCount(), 1);
  EXPECT_EQ(start, history.getItem(history.getCount() - 1));
  const GString other = vorn->curPanel->getCurrentSysDirectory(false);
  EXPECT_TRUE(history.retrieve(history.getCount() - 1));
  EXPECT_EQ(start, vorn->curPanel->getCurrentSysDirectory(false));
  // The directory left behind is the newest entry now.
  EXPECT_EQ(other, history.getItem(history.getCount() - 1));
  // An index equal to the count is one past the newest entry and is refused.
  EXPECT_FALSE(history.retrieve(history.getCount()));
}

TEST_F(VornCmdLineTest, HistoriesAndAliasesComeFromTheSettingsAndGoOnlyWithTheirOptions)
{
  // The number 0003 is missing, so reading stops there: "lost" is not taken over and the history
  // has two entries.
  writeSettings("[Aliases]\nll=ls -l\n[{ CmdHistory }]\n0001=make\n0002=make test\n0004=lost\n"
                "[{ DirHistory }]\n0001=/tmp\n[MainWin(SaveSettingsOnExit)]\nCmdHistory=0\nDirHistory=1\nAllOther=1\n");
  startIn({"a.txt"});
  ASSERT_EQ(2, entry->getCommandHistory().getCount());
  EXPECT_EQ(GString("make test"), entry->getCommandHistory().getItem(1));
  ASSERT_NE(nullptr, entry->getAliases().getValue("LL"));
  EXPECT_EQ(1, entry->getDirectoryHistory().getCount());

  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // The two options are set against each other, so one call shows both outcomes: the command
  // section is removed as a whole, while the directories are written.
  vorn->options.saveOnExit.CmdHistory = false;
  vorn->options.saveOnExit.DirHistory = true;
  entry->writeProfile("Entry", false);
  // Commands are not kept when their option is off, not even the old ones.
  EXPECT_EQ(nullptr, ini.getSectionBag("{ CmdHistory }"));
  EXPECT_EQ(GString("/tmp"), ini.getString("{ DirHistory }", "0001"));
  EXPECT_EQ(GString("ls -l"), ini.getString("Aliases", "LL"));
}

}  // namespace
