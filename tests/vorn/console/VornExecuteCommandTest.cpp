// Running commands in the program: the routes a line takes, the output of
// real child programs in the console monitor, a child that waits for input,
// the end reports, start errors, breaking a child with the selector, and
// file names that hold shell syntax.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "quor/gui/GDropList.h"
#include "quor/gui/GListBox.h"
#include "quor/GProgram.h"
#include "quor/gui/GStatusbar.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "support/ScopedEnv.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/console/VornProcessLauncher.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Runs command lines through the entry of a started main window and checks the visible traces:
// monitor text, status bar, entry colours, history and panels. Most tests call startIn first, then
// hand a line to the entry and pump messages until a condition holds, because launchers finish and
// child output arrives while the test goes on. The newest launcher tells which route a line took.
// TearDown kills what still runs before the window goes, so a test may end with children alive.
const std::string Programs = TARVO_EXEC_PROGRAMS_DIR;

// The path goes into command lines without quotes, so the programs directory must hold no blank: a
// blank ends the program name.
std::string Prog(const char* name)
{
  return Programs + "/exec_" + name;
}

class VornExecuteCommandTest : public vorntest::VornFixture
{
protected:
  // Both pointers are borrowed from the main window and stay null until startIn has the program
  // running. TearDown relies on that null when the start failed early.
  VornCmdContainer* console = nullptr;
  VornCmdLineEntry* entry = nullptr;
  std::filesystem::path work;

  // Creates the files before the program starts, so that the first read of the panels already
  // lists them. Both panels show the same directory, which lets a test compare them after a
  // command.
  void startIn(std::initializer_list<const char*> files = {})
  {
    work = dir / "work";
    std::filesystem::create_directories(work);
    for (const char* f : files)
      std::ofstream(work / f) << "x";
    const std::string cmd = "-leftDir \"" + work.string() + "\" -rightDir \"" + work.string() + "\"";
    start(cmd.c_str());
    ASSERT_EQ(0, runToEnd());
    // The drive change and the !p macro work on the current panel, so it is fixed here rather than
    // left to the start.
    vorn->curPanel = vorn->leftPanel;
    console = &vorn->getVornMainWindow().getClient().getCmdContainer();
    entry = &console->getCmdLine().getEntry();
    // The shell lines go to the command processor as built.
    char os2[CCHMAXPATH];
    ASSERT_EQ(NO_ERROR, LxFromNativePath(TARVO_OS2CMD, os2, sizeof os2));
    GProgram::GetProgram().getEnvironment().setEnvironmentVar(GString("COMSPEC=") + os2);
  }

  // The name of the file as the panel shows it.
  static GString PanelName(const std::filesystem::path& native)
  {
    // Takes the name through the path conversion instead of from the native path, so that
    // selectItem finds the file even where the two forms differ.
    char os2[CCHMAXPATH];
    EXPECT_EQ(NO_ERROR, LxFromNativePath(native.c_str(), os2, sizeof os2));
    return GFile::GetFileName(os2);
  }

  void TearDown() override
  {
    // No child outlives its test.
    if (entry != nullptr) {
      // Method 3 is the kill, as the selector test shows with SIGKILL, and true takes the whole
      // tree. Milder methods could leave a child that ignores them. The result is dropped because
      // the list may also hold launchers that have already finished.
      for (int i = 0; i < entry->getChildCount(); i++)
        (void)entry->getChild(i).breakChildProg(3, true);
      // The wait pumps messages and reads the entry, so it has to come before the base TearDown.
      EXPECT_TRUE(waitFor([&] { return entry->getRunningChildCount() == 0; }));
    }
    vorntest::VornFixture::TearDown();
  }

  // Pumps before each check, since the states asked for change through messages handled on this
  // thread. After the deadline it pumps and checks once more, so a condition that came true during
  // the last sleep still counts; with 0 millis that final check is the only one.
  bool waitFor(const std::function<bool()>& done, int millis = 20000)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (std::chrono::steady_clock::now() < end) {
      pump();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pump();
    return done();
  }

  // Returns as soon as the line is handed over; a child may not even have started by then. Tests
  // that need its state or output follow up with waitFor.
  bool run(const std::string& cmd, int flags = VornCmdLineEntry::EXEC_ECHO)
  {
    return entry->executeCommand(cmd.c_str(), GString::Empty, flags);
  }

  // Runs the line and waits until every launcher has finished.
  bool runToTheEnd(const std::string& cmd, int flags = VornCmdLineEntry::EXEC_ECHO)
  {
    if (!run(cmd, flags))
      return false;
    if (!waitFor([&] { return allFinished(); }))
      return false;
    // The monitor takes the last texts a moment later.
    for (int i = 0; i < 10; i++) {
      // Ten rounds give the texts at least 50 ms. That is a period of grace and no proof of
      // arrival, so a check on text that may come later still belongs in waitFor.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      pump();
    }
    return true;
  }

  // Asks the launchers as well as the running count: a launcher whose child has not started yet
  // does not count as running, so the count alone could be 0 too early. True when there are no
  // launchers.
  bool allFinished() const
  {
    for (int i = 0; i < entry->getChildCount(); i++)
      if (!entry->getChild(i).isFinished())
        return false;
    return entry->getRunningChildCount() == 0;
  }

  // New launchers are added at the end of the list. It must not be empty, or the index would be
  // -1.
  VornProcessLauncher& last() const { return entry->getChild(entry->getChildCount() - 1); }

  // getLine gives a line without its end, so each gets one "\n" here, the open last line too.
  // Output "quiet\n" is stored as "quiet" and an empty line and comes back as "quiet\n\n".
  std::string monitorText() const
  {
    const VornConsoleMonitor& m = console->getConsoleMonitor();
    std::string all;
    for (int i = 0; i < m.getLinesCount(); i++)
      all += std::string(m.getLine(i).cstring()) + "\n";
    return all;
  }

  // A plain substring search over all lines. A "\n" at the end of the text ties the match to the
  // end of a line, so "= 14\n" does not match "= 140".
  bool monitorHas(const std::string& text) const { return monitorText().find(text) != std::string::npos; }

  std::string status() const
  {
    GStatusbar* bar = vorn->getVornMainWindow().getStatusbar();
    return bar != nullptr ? bar->getMainText().cstring() : "";
  }
};

TEST_F(VornExecuteCommandTest, LinesTakeTheShellOnlyForTypedSyntax)
{
  startIn({"a.txt"});
  // The two echo rows hold no shell syntax and still expect the shell, because ECHO is built into
  // it. Their shellText shows the expansion: runs of blanks shrink to one, and an undefined
  // variable goes together with its blank.
  struct Case {
    const char* line;
    bool viaShell;
    const char* shellText;
  } cases[] = {
      {"ls | sort", true, "ls | sort"},  {"ls -l", false, ""},
      {"set x=a>b", true, "set x=a>b"},  {"dir > list.txt", true, "dir > list.txt"},
      {"echo a    b", true, "echo a b"}, {"echo %NOSUCH_TARVO_VAR% x", true, "echo x"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(runToTheEnd(c.line)) << c.line;
    EXPECT_EQ(c.viaShell, last().getRoute().viaShell) << c.line;
    if (c.viaShell) {
      EXPECT_EQ(GString(c.shellText), last().getRoute().shellText) << c.line;
    }
    // The history keeps the line as typed, not as expanded: "echo a    b" stays there with its
    // four blanks while the shell gets one.
    EXPECT_EQ(GString(c.line), entry->getCommandHistory().getItem(entry->getCommandHistory().getCount() - 1));
  }
  // The shell's own echo is a built-in whose start is not reported and
  // after which the panels need not be read again.
  EXPECT_TRUE(last().getRoute().shellBuiltin);
  EXPECT_TRUE(last().getRoute().leavesFileSystemUnchanged);
  EXPECT_TRUE(monitorHas("\nx\n") || monitorText().rfind("x\n") != std::string::npos);

  // Our own commands take the shell's characters as text; ECHO with them
  // still reaches the shell, which expands them.
  entry->garbageCollectChildren();
  const int children = entry->getChildCount();
  EXPECT_TRUE(run("calc 2*(3+4)"));
  EXPECT_EQ(children, entry->getChildCount());
  // 2*(3+4) is 14. There is no wait here, since calc has written its answer by the time run
  // returns.
  EXPECT_TRUE(monitorHas("= 14\n")) << monitorText();
  ASSERT_TRUE(runToTheEnd("echo $((6*7))"));
  EXPECT_TRUE(last().getRoute().viaShell);
  EXPECT_TRUE(waitFor([&] { return monitorHas("42\n"); })) << monitorText();
}

TEST_F(VornExecuteCommandTest, EchoHistoryAndTheDriveChangeFollowTheTypedText)
{
  startIn();
  CommandHistory& history = entry->getCommandHistory();
  ASSERT_TRUE(runToTheEnd("@echo quiet"));
  // Compares the whole monitor, so it also proves that the "@" suppressed the echo and that no
  // start or end report was added.
  EXPECT_EQ("quiet\n\n", monitorText());
  EXPECT_EQ(GString("@echo quiet"), history.getItem(history.getCount() - 1));

  // A bare drive changes the panel's drive and starts nothing; with a blank
  // or an "@" it is a program name.
  entry->garbageCollectChildren();
  const int children = entry->getChildCount();
  EXPECT_TRUE(run("c:"));
  EXPECT_EQ(children, entry->getChildCount());
  EXPECT_EQ('C', vorn->curPanel->getCurrentSysDirectory(false)[0]);
  for (const char* line : {"c: ", "@c:"}) {
    ASSERT_TRUE(runToTheEnd(line)) << line;
    // Neither the trailing blank nor the "@" becomes part of the program name.
    EXPECT_EQ(GString("c:"), last().getProgramName()) << line;
  }
  EXPECT_TRUE(monitorHas("Program not found: c:"));

  // R and REP are neither echoed nor recorded: what they repeat is, and
  // stays the newest entry.
  const int count = history.getCount();
  const GString newest = history.getItem(count - 1);
  for (const char* line : {"r", "REP 1"}) {
    (void)run(line);
    EXPECT_EQ(count, history.getCount()) << line;
    EXPECT_EQ(newest, history.getItem(history.getCount() - 1)) << line;
    // An echoed line stands behind a prompt that ends in ">", as in the ">h" check below, so ">r"
    // would give away an echo.
    EXPECT_EQ(std::string::npos, monitorText().find(std::string(">") + line)) << line;
  }

  // H is echoed and goes to a launcher as an internal command, unrecorded.
  ASSERT_TRUE(runToTheEnd("h"));
  EXPECT_TRUE(last().getRoute().runInternal);
  EXPECT_EQ(count, history.getCount());
  EXPECT_TRUE(monitorHas(">h"));

  // With echo off nothing is echoed, whatever the caller asks.
  entry->setEchoOn(false);
  // runToTheEnd passes EXEC_ECHO by default, so the entry's own switch has to win over the flag.
  ASSERT_TRUE(runToTheEnd(Prog("both_streams") + " 1 0"));
  EXPECT_FALSE(monitorHas(">" + Prog("both_streams")));
}

TEST_F(VornExecuteCommandTest, BothStreamsAppearInFullAndOneChildsEndGoesToTheStatusBar)
{
  startIn();
  // The first argument is the number of lines on each stream, the second the exit code.
  ASSERT_TRUE(runToTheEnd(Prog("both_streams") + " 300 3"));
  const std::string text = monitorText();
  // The first, a middle and the last line show a loss at either end or in between.
  for (int i : {1, 150, 300}) {
    EXPECT_NE(std::string::npos, text.find("out " + std::to_string(i) + "\n")) << i;
    EXPECT_NE(std::string::npos, text.find("err " + std::to_string(i) + "\n")) << i;
  }
  // Child output must reach the monitor as finished text. Taken as a format, its %d and %s would
  // be replaced.
  EXPECT_NE(std::string::npos, text.find("literal %d %s end"));
  EXPECT_NE(std::string::npos, text.find("[Started "));
  EXPECT_EQ(std::string::npos, text.find("ended with code")) << text;
  EXPECT_NE(std::string::npos, status().find("ended with code 3")) << status();
  // The entry is back in its main colours.
  EXPECT_EQ(entry->getColorOptions().mainBck, entry->getBackgroundColor());
}

TEST_F(VornExecuteCommandTest, WithTwoChildrenAnEndGoesToTheMonitorToo)
{
  startIn();
  // This child keeps running for the whole test, so the second one ends while another is alive.
  // That is why the wait below asks the second launcher only; allFinished would not come true.
  ASSERT_TRUE(run(Prog("ignore_term")));
  ASSERT_TRUE(waitFor([&] { return monitorHas("pid "); }));
  EXPECT_EQ(GColor(204, 204, 204), entry->getBackgroundColor());
  ASSERT_TRUE(run(Prog("both_streams") + " 2 0"));
  VornProcessLauncher& second = last();
  ASSERT_TRUE(waitFor([&] { return second.isFinished(); }));
  EXPECT_TRUE(monitorHas("ended with code 0: " + Prog("both_streams") + " 2 0")) << monitorText();
  EXPECT_EQ(GColor(204, 204, 204), entry->getBackgroundColor());
  // A colour dropped while a child runs is the run colour, not the main one.
  const GColor mainBck = entry->getColorOptions().mainBck;
  EXPECT_TRUE(entry->onBackgroundColorChanged(GColor(10, 20, 30)));
  EXPECT_EQ(GColor(10, 20, 30), entry->getColorOptions().runBck);
  EXPECT_EQ(mainBck, entry->getColorOptions().mainBck);
}

TEST_F(VornExecuteCommandTest, AChildThatWaitsForInputTurnsTheEntryYellowAndGetsTheLine)
{
  startIn();
  ASSERT_TRUE(run(Prog("echo_stdin")));
  ASSERT_TRUE(waitFor([&] { return entry->getWaitingLauncher() != nullptr; }));
  EXPECT_EQ(GColor(255, 255, 0), entry->getBackgroundColor());
  const std::string pid = std::to_string(static_cast<int>(last().getChildPid()));
  EXPECT_NE(std::string::npos, status().find(pid)) << status();

  // Enter hands the typed line to the child instead of running it.
  entry->setText("hi there");
  vorn->getVornMainWindow().cmdNavigateEnter();
  // Checked without pumping: the entry leaves the waiting state within the command itself, before
  // the child has answered.
  EXPECT_EQ(GColor(204, 204, 204), entry->getBackgroundColor());
  ASSERT_TRUE(waitFor([&] { return monitorHas("got hi there"); })) << monitorText();
  EXPECT_EQ(GString(""), entry->getText());

  // The end of input ends a child that reads to its end.
  ASSERT_TRUE(waitFor([&] { return entry->getWaitingLauncher() != nullptr; }));
  vorn->getVornMainWindow().cmdAppendEndOfStream();
  ASSERT_TRUE(waitFor([&] { return allFinished(); }));
  EXPECT_TRUE(monitorHas("eof"));
  EXPECT_EQ(entry->getColorOptions().mainBck, entry->getBackgroundColor());
  // Without a waiting child Enter runs the line as a command again.
  entry->setText("echo after");
  vorn->getVornMainWindow().cmdNavigateEnter();
  ASSERT_TRUE(waitFor([&] { return allFinished() && monitorHas("after\n"); }));
}

TEST_F(VornExecuteCommandTest, AChildThatEndsWhileItWaitsLeavesNoWaitingState)
{
  startIn();
  ASSERT_TRUE(run(Prog("echo_stdin")));
  ASSERT_TRUE(waitFor([&] { return entry->getWaitingLauncher() != nullptr; }));
  // Method 0 is the interrupt, sent to the child alone and not to its tree.
  ASSERT_TRUE(last().breakChildProg(0, false));
  ASSERT_TRUE(waitFor([&] { return allFinished(); }));
  EXPECT_EQ(nullptr, entry->getWaitingLauncher());
  EXPECT_EQ(entry->getColorOptions().mainBck, entry->getBackgroundColor());
  // An end by a signal is reported with the signal's name.
  EXPECT_TRUE(monitorHas("ended by SIGINT")) << monitorText();
}

TEST_F(VornExecuteCommandTest, StartErrorsProduceTheirTexts)
{
  startIn();
  ASSERT_TRUE(runToTheEnd("tarvo-no-such-program-x1"));
  EXPECT_TRUE(monitorHas("Program not found: tarvo-no-such-program-x1"));
  ASSERT_TRUE(entry->executeCommand((Prog("both_streams") + " 1 0").c_str(), "C:\\tarvo\\no\\such\\dir", 0));
  ASSERT_TRUE(waitFor([&] { return allFinished(); }));
  EXPECT_TRUE(monitorHas("Cannot change to the directory")) << monitorText();
  // A start error is no end: nothing goes to the status bar.
  EXPECT_EQ(std::string::npos, status().find("ended with code"));
}

TEST_F(VornExecuteCommandTest, AChildStartsInItsWorkingDirectoryAndTheProgramsStaysPut)
{
  startIn();
  std::filesystem::create_directories(work / "sub");
  const GString before = GFile::GetCurrentDir(0);
  char os2[CCHMAXPATH];
  ASSERT_EQ(NO_ERROR, LxFromNativePath((work / "sub").c_str(), os2, sizeof os2));
  // The name is relative, so the file lands in "sub" only if the child really started there.
  ASSERT_TRUE(entry->executeCommand("touch made-here", os2, 0));
  ASSERT_TRUE(waitFor([&] { return allFinished(); }));
  EXPECT_TRUE(std::filesystem::exists(work / "sub" / "made-here")) << monitorText();
  EXPECT_EQ(before, GFile::GetCurrentDir(0));
}

TEST_F(VornExecuteCommandTest, FileNamesWithShellSyntaxRunAsSingleArguments)
{
  const char* names[] = {"a;b",  "x|y",       "$(touch pwned)", "`touch pwned2`", "q\"uote",
                         "it's", "new\nline", "sp ace",         "amp&er"};
  startIn();
  for (const char* n : names)
    std::ofstream(work / n) << "x";
  // The files were made after the start, so the panel has to read the directory again before they
  // can be selected.
  ASSERT_TRUE(vorn->curPanel->reRead(true, -1));
  for (const char* n : names) {
    // The first form starts the program directly, the second goes through the shell because of the
    // pipe. The two routes quote inserted values differently, so every name is tried on both.
    for (const char* form : {" !p", " !p | cat"}) {
      ASSERT_GE(vorn->curPanel->selectItem(PanelName(work / n)), 0) << n;
      const std::string line = Prog("print_args") + form;
      // Without this, the output of an earlier round could satisfy the checks below.
      console->getConsoleMonitor().removeAllText();
      ASSERT_TRUE(runToTheEnd(line, 0)) << line;
      const std::string text = monitorText();
      EXPECT_NE(std::string::npos, text.find("argc 1\n")) << n << form << "\n" << text;
      // The program prints each argument in brackets, so the match covers the whole name. The name
      // with a line feed spans two monitor lines, which monitorText joins with "\n" again.
      EXPECT_NE(std::string::npos, text.find("[" + (work / n).string() + "]")) << n << form << "\n" << text;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(work / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(work / "pwned2"));
}

TEST_F(VornExecuteCommandTest, TheSelectorPicksTheNewestChildAndBreaksItAsChosen)
{
  startIn();
  // With no child running no dialog opens.
  vorntest::DialogActor actor;
  entry->breakChildProg(0);
  EXPECT_FALSE(actor.running);

  for (int i = 0; i < 3; i++) {
    // Only the third child gets "tree": it starts a child of its own and prints "child " with that
    // process number, which is read back below.
    ASSERT_TRUE(run(Prog("ignore_term") + (i == 2 ? " tree" : "")));
    ASSERT_TRUE(waitFor([&] { return last().isChildProgRunning(); }));
  }
  ASSERT_TRUE(waitFor([&] { return monitorHas("child "); }));
  const std::string text = monitorText();
  const int grandchild = std::stoi(text.substr(text.find("child ") + 6));
  VornProcessLauncher& newest = last();
  // The dialog steps fill these while breakChildProg runs. Each starts with a value that fails its
  // check, so a step that never ran cannot pass unnoticed.
  int rows = -1, selectedRow = -1;
  bool treeWithInterrupt = true, treeWithKill = false;
  actor.play({
      [&](GDialogPanel& dlg) {
        auto& list = dynamic_cast<GListBox&>(dlg.getComponentByID("101"));
        rows = list.getItemCount();
        selectedRow = list.getSelectedIndex();
        treeWithInterrupt = dlg.isComponentEnabled("TREE");
        dlg.setComponentValue("METHOD", 3, true);
      },
      [&](GDialogPanel& dlg) {
        // Read in a second step, after the dialog has had the chance to react to the new method:
        // the tree choice is off for the interrupt and on for the kill.
        treeWithKill = dlg.isComponentEnabled("TREE");
        dlg.setComponentValue("TREE", true);
        vorntest::DialogActor::Press(dlg, "DLG_OK");
      },
  });
  entry->breakChildProg(0);
  EXPECT_FALSE(actor.timedOut);
  EXPECT_EQ(3, rows);
  EXPECT_EQ(2, selectedRow);
  EXPECT_FALSE(treeWithInterrupt);
  EXPECT_TRUE(treeWithKill);
  ASSERT_TRUE(waitFor([&] { return newest.isFinished(); }));
  // The whole tree went, the other children run on.
  EXPECT_TRUE(waitFor([&] { return kill(grandchild, 0) != 0; }));
  EXPECT_TRUE(entry->getChild(0).isChildProgRunning());
  EXPECT_TRUE(entry->getChild(1).isChildProgRunning());
  EXPECT_TRUE(monitorHas("ended by SIGKILL")) << monitorText();

  // Cancel breaks nothing.
  actor.play({[&](GDialogPanel& dlg) { vorntest::DialogActor::Press(dlg, "DLG_CANCEL"); }});
  entry->breakChildProg(0);
  EXPECT_TRUE(entry->getChild(0).isChildProgRunning());
  EXPECT_TRUE(entry->getChild(1).isChildProgRunning());
}

TEST_F(VornExecuteCommandTest, ThePanelsAreReadAgainOnlyAfterCommandsThatMayChangeFiles)
{
  startIn({"a.txt"});
  const int before = vorn->leftPanel->items.getItemCount();
  // Made behind the program's back, this file serves as a probe: the panel's count changes only
  // when the directory is really read again.
  std::ofstream(work / "outside.txt") << "x";
  ASSERT_TRUE(runToTheEnd("echo x"));
  EXPECT_EQ(before, vorn->leftPanel->items.getItemCount());
  ASSERT_TRUE(runToTheEnd("touch made.txt"));
  // Two more, because the new read finds outside.txt along with made.txt.
  EXPECT_EQ(before + 2, vorn->leftPanel->items.getItemCount());
  EXPECT_EQ(before + 2, vorn->rightPanel->items.getItemCount());
}

TEST_F(VornExecuteCommandTest, ATerminalProgramWithoutATerminalGivesAClearError)
{
  // With neither variable set there is no display on which a terminal window could open. They are
  // cleared before the program starts and stay so until the test ends.
  support::ScopedEnv noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
  startIn();
  ASSERT_TRUE(runToTheEnd("vi notes.txt"));
  EXPECT_TRUE(monitorHas("vi in a terminal window: no display")) << monitorText();
  // The list's interpreters need a terminal only without arguments.
  ASSERT_TRUE(runToTheEnd(Prog("both_streams") + " 1 0 | cat"));
  // Here cat follows the pipe and is no terminal program, so the line runs without a display.
  EXPECT_TRUE(monitorHas("out 1"));
}

TEST_F(VornExecuteCommandTest, TheStateColoursGoToTheEntrysSectionAndComeBack)
{
  startIn();
  VornCmdLineEntryColorOptions& colors = entry->getColorOptions();
  colors.runBck = GColor(1, 2, 3);
  colors.waitFrg = GColor(4, 5, 6);
  colors.mainBck = GColor(7, 8, 9);
  entry->writeProfile("ExecTest.Entry", true);
  // Wipes the values just set, so the ones found after queryProfile can only have come from the
  // profile.
  colors.setDefaults();
  entry->queryProfile("ExecTest.Entry");
  EXPECT_EQ(GColor(1, 2, 3), colors.runBck);
  EXPECT_EQ(GColor(4, 5, 6), colors.waitFrg);
  EXPECT_EQ(GColor(7, 8, 9), colors.mainBck);
  // The main pair is the entry's own at once.
  EXPECT_EQ(GColor(7, 8, 9), entry->getBackgroundColor());
  const GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // All six keys are written, including the three colours this test left at their defaults.
  for (const char* key : {"MainBckColor", "MainFrgColor", "RunBckColor", "RunFrgColor", "WaitBckColor", "WaitFrgColor"})
    EXPECT_FALSE(ini.getString("ExecTest.Entry", key).isEmpty()) << key;
}

}  // namespace
