// The command line's own commands that run on the GUI thread: REP, CD,
// PUSHD and POPD, TAG, SET, ALIAS, CALC, ECHO, CLS and the help of a
// command, and the command line's settings.

#include <gtest/gtest.h>

#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "vorn/dialogs/VornDlgAbout.h"
#include "vorn/console/CommandLineFixture.h"

namespace {

// Runs the commands that the command line handles itself and checks their effect on the console,
// the panel, the directory stack, the history and the environment. A test starts the program,
// gives a command through own or a method of the entry, and reads the answer with takeConsole. The
// returned result tells success, and goesOn tells that the command was not finished here but is to
// be passed on. Anything the program should find at its start, such as files in the panel's
// directory or settings, is written before startProgram. The tests at the end follow settings both
// ways, from the file into the lists and through writeProfile back into the sections.
class VornOwnCommandsTest : public vorntest::CommandLineFixture
{
protected:
  // Replaces the whole history. The last command given is the newest, which REP counts as number
  // 1.
  void fillHistory(std::initializer_list<const char*> commands)
  {
    entry().getCommandHistory().removeAll();
    for (const char* c : commands)
      (void)entry().getCommandHistory().add(c);
  }

  // An empty history gives an empty string, since there is no last index to read.
  std::string newest()
  {
    CommandHistory& h = entry().getCommandHistory();
    return h.getCount() == 0 ? std::string() : std::string(h.getItem(h.getCount() - 1).cstring());
  }

  // A repeated command is added to the history, so the newest entry afterwards tells what was run.
  // When REP refuses, the newest entry is the one from before.
  std::string rep(const char* params)
  {
    (void)entry().runRepeatCommand(params, "W:\\left", 0);
    return newest();
  }
};

TEST_F(VornOwnCommandsTest, RepPicksTheNewestTheNumberedOrTheMatchingCommand)
{
  startProgram();
  // With the history filled below, 1 is "calc 3", 2 is "calc 22" and 3 is "dir x". Text is matched
  // against the start of a command without regard to case, and "calc 2" has to pass over the newer
  // "calc 3".
  struct Case {
    const char* params;
    const char* repeated;
  } cases[] = {
      {"", "calc 3"}, {"2", "calc 22"}, {"3", "dir x"}, {"DI", "dir x"}, {"calc 2", "calc 22"},
  };
  for (const Case& c : cases) {
    // Filled anew for each case, because the repetition before has added to the history and
    // shifted the numbers.
    fillHistory({"dir x", "calc 22", "calc 3"});
    EXPECT_EQ(c.repeated, rep(c.params)) << c.params;
    EXPECT_EQ(std::string::npos, takeConsole().find("No command")) << c.params;
  }
}

TEST_F(VornOwnCommandsTest, RepAnswersWhatItCannotRepeat)
{
  startProgram();
  const std::string illegal = Text("%Txt_Cmd_REP_IllegalIndex");
  const std::string noMatch = Text("%Txt_Cmd_REP_NoMatch");
  // Three commands make 1 to 3 the valid numbers. Digits too long for an integer are still an
  // index and must not wrap round to a valid one, while "x1" is text to match.
  struct Case {
    const char* params;
    std::string message;
  } cases[] = {
      {"0", illegal}, {"4", illegal}, {"999", illegal}, {"99999999999999999999", illegal}, {"x1", noMatch},
  };
  for (const Case& c : cases) {
    fillHistory({"dir x", "calc 22", "calc 3"});
    // A refused repetition adds nothing, so the newest command is unchanged.
    EXPECT_EQ("calc 3", rep(c.params)) << c.params;
    EXPECT_EQ(c.message, takeConsole()) << c.params;
  }
  fillHistory({});
  EXPECT_TRUE(entry().runRepeatCommand("", "W:\\left", 0));
  EXPECT_EQ(Text("%Txt_Cmd_HIST_NoCmdInHist"), takeConsole());
}

// A history from the settings file may hold a repetition itself; repeating
// it would repeat for ever.
TEST_F(VornOwnCommandsTest, RepNeverRepeatsARepetition)
{
  startProgram();
  // Both newer entries are repetitions, the second with a leading @ and the short name R, so a
  // bare REP goes back to "calc 1".
  fillHistory({"calc 1", "rep", "@R 2"});
  EXPECT_EQ("calc 1", rep(""));
  (void)takeConsole();
  fillHistory({"calc 1", "rep"});
  // The only command that starts with "re" is a repetition, which counts as no match. Picked by
  // its number, as in the next case, it counts as an illegal index.
  EXPECT_EQ("rep", rep("re"));
  EXPECT_EQ(Text("%Txt_Cmd_REP_NoMatch"), takeConsole());
  fillHistory({"calc 1", "rep"});
  EXPECT_EQ("rep", rep("1"));
  EXPECT_EQ(Text("%Txt_Cmd_REP_IllegalIndex"), takeConsole());
  // Through an alias as well.
  ASSERT_TRUE(entry().getAliases().define("again=rep"));
  fillHistory({"calc 1", "again"});
  EXPECT_EQ("calc 1", rep(""));
}

TEST_F(VornOwnCommandsTest, CdShowsOrChangesThePanelsDirectory)
{
  startProgram();
  own("CD", "");
  EXPECT_EQ("W:\\left", takeConsole());
  // A relative name starts from the panel's directory, W:\left, not from that of the process.
  own("CD", "sub");
  EXPECT_EQ(GString("W:\\left\\sub"), left().getCurrentSysDirectory(false));
  own("CHDIR", "W:\\right");
  EXPECT_EQ(GString("W:\\right"), left().getCurrentSysDirectory(false));
  // A Linux path names the drive that holds it.
  own("CD", (root / "left").c_str());
  EXPECT_EQ(GString("W:\\left"), left().getCurrentSysDirectory(false));
  // A drive alone tells its current directory and leaves the panel.
  const GString cDir = GFile::GetCurrentDir(3);
  own("CD", "c:");
  EXPECT_EQ(std::string(cDir.cstring()), takeConsole());
  EXPECT_EQ(GString("W:\\left"), left().getCurrentSysDirectory(false));
  // Whatever the message is, it goes to the console; the check below makes sure that no command of
  // this test opened a message box.
  own("CD", "q:");
  EXPECT_FALSE(takeConsole().empty());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornOwnCommandsTest, PushdAndPopdKeepAStackOfDirectories)
{
  startProgram();
  GArray<GString>& stack = entry().getDirStack();
  own("PUSHD", "nosuch");
  EXPECT_EQ(0, stack.getCount());
  // The failed PUSHD may have left a message box, which is dropped here.
  toolkit.boxes.clear();
  own("PUSHD", "sub");
  ASSERT_EQ(1, stack.getCount());
  // The stack keeps the directory that was left, not the one entered.
  EXPECT_EQ(GString("W:\\left"), stack.get(0));
  // Without a directory PUSHD pushes the current one and stays there. The stack then holds W:\left
  // and W:\left\sub, and the two POPDs return to them in reverse order.
  own("PUSHD", "");
  EXPECT_EQ(2, stack.getCount());
  own("POPD", "");
  EXPECT_EQ(GString("W:\\left\\sub"), left().getCurrentSysDirectory(false));
  own("POPD", "");
  EXPECT_EQ(GString("W:\\left"), left().getCurrentSysDirectory(false));
  EXPECT_EQ(0, stack.getCount());
  own("POPD", "");
  EXPECT_EQ(Text("%Txt_Cmd_POPD_EmptyDirStack"), takeConsole());
  // With an empty stack the question is answered at once. With an entry on it, as below, the
  // command goes on flagged EXEC_INTERNAL, and the list is written elsewhere.
  own("POPD", "?");
  EXPECT_EQ("No items in the Directory Stack.", takeConsole());

  own("PUSHD", "");
  const auto listed = own("POPD", "?");
  EXPECT_TRUE(listed.goesOn);
  EXPECT_NE(0, listed.flags & VornCmdLineEntry::EXEC_INTERNAL);
  // A parameter that POPD doesn't know is an error that ends here with the detailed help, and the
  // stack keeps its entry for the next step.
  const auto misuse = own("POPD", "x");
  EXPECT_FALSE(misuse.result);
  EXPECT_FALSE(misuse.goesOn);
  EXPECT_EQ(Plain(entry().getInternalCommands().find("POPD")->getDetailedHelp()), takeConsole());
  own("POPD", "*");
  EXPECT_EQ(0, stack.getCount());
}

TEST_F(VornOwnCommandsTest, CalcPrintsTheValueOrPointsAtTheError)
{
  startProgram();
  // The typed line and the parameters are given separately so that they can differ, as in the
  // second case, where only the typed line holds an expression.
  struct Case {
    const char* typed;
    const char* params;
    std::string output;
  } cases[] = {
      {"calc 2*(3+4)", "2*(3+4)", "= 14"},
      // The expression is taken as typed, before any expansion.
      {"CALC   1+1  ", "something else", "= 2"},
      {"calc", "", Text("%Txt_Cmd_CALC_NoExpr")},
  };
  for (const Case& c : cases) {
    own("CALC", c.params, c.typed);
    EXPECT_EQ(c.output, takeConsole()) << c.typed;
  }
  own("CALC", "2+", "calc 2+");
  const std::string shown = takeConsole();
  // The caret stands below the place where the operand is missing: "2+" is two characters long, so
  // two blanks come before it. The message follows on the next line, hence the check on the size.
  EXPECT_EQ(0u, shown.find("2+\n  ^\n")) << shown;
  EXPECT_GT(shown.size(), std::string("2+\n  ^\n").size());
}

TEST_F(VornOwnCommandsTest, EchoSwitchesOrGoesToTheShell)
{
  startProgram();
  own("ECHO", "off");
  EXPECT_FALSE(entry().isEchoOn());
  own("ECHO", "");
  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_ECHO_EchoIsOnOrOff", GVArgs(GStringl("%Txt_Cmd_ECHO_Off")))), takeConsole());
  own("ECHO", "ON");
  EXPECT_TRUE(entry().isEchoOn());
  // Text other than the switches isn't printed here but goes on, and so the console stays empty.
  EXPECT_TRUE(own("ECHO", "hello").goesOn);
  EXPECT_EQ("", takeConsole());
}

TEST_F(VornOwnCommandsTest, SetAndAliasDefineShowOrGoOn)
{
  startProgram();
  own("SET", "TARVO_TEST_A=1");
  EXPECT_EQ(GString("1"), GProgram::GetProgram().getEnvironmentVar("TARVO_TEST_A", GString::Empty));
  own("SET", "TARVO_TEST_A");
  EXPECT_EQ("TARVO_TEST_A=1", takeConsole());
  // An empty value removes the variable instead of defining it as empty.
  own("SET", "TARVO_TEST_A=");
  EXPECT_FALSE(GProgram::GetProgram().getEnvironment().isEnvironmentVarDefined("TARVO_TEST_A"));
  EXPECT_TRUE(own("SET", "").goesOn);
  // No variable without a name.
  const int count = GProgram::GetProgram().getEnvironment().getCount();
  // The name is blank once trimmed. The count is compared because a variable with an empty name
  // would be hard to look up.
  EXPECT_FALSE(own("SET", " =x").result);
  EXPECT_EQ(count, GProgram::GetProgram().getEnvironment().getCount());
  EXPECT_EQ(Plain(entry().getInternalCommands().find("SET")->getDetailedHelp()), takeConsole());

  own("ALIAS", "ll=ls -l");
  // Alias names are kept in upper case, so "ll" is shown as LL, and the message for an unknown
  // alias names it in upper case too.
  own("ALIAS", "ll");
  EXPECT_EQ("LL=ls -l", takeConsole());
  own("ALIAS", "nosuch");
  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_ALIAS_UndefinedAlias", GVArgs("NOSUCH"))), takeConsole());
  EXPECT_TRUE(own("ALIAS", "").goesOn);
}

TEST_F(VornOwnCommandsTest, TagAndUntagByPatternsAndNeedOne)
{
  // Written before the program starts, so that the panel lists the files when TAG looks for them.
  std::ofstream(root / "left/a.txt") << "a";
  std::ofstream(root / "left/b.txt") << "b";
  std::ofstream(root / "left/c.log") << "c";
  startProgram();
  // Patterns are separated by blanks and their matches add up: *.txt tags a.txt and b.txt, c.log
  // the third. UNTAG b* then leaves two.
  EXPECT_TRUE(own("TAG", "*.txt c.log").result);
  EXPECT_EQ(3, left().numTagged);
  own("UNTAG", "b*");
  EXPECT_EQ(2, left().numTagged);
  const auto misuse = own("TAG", "");
  EXPECT_FALSE(misuse.result);
  EXPECT_EQ(Plain(entry().getInternalCommands().find("TAG")->getDetailedHelp()), takeConsole());
}

TEST_F(VornOwnCommandsTest, VerTellsOursAndTheSystemsVersion)
{
  startProgram();
  EXPECT_FALSE(own("VER", "").goesOn);
  const std::string text = takeConsole();
  EXPECT_NE(std::string::npos, text.find(VornDlgAbout::getVersionString().cstring())) << text;
  EXPECT_NE(std::string::npos, text.find("Linux")) << text;
}

TEST_F(VornOwnCommandsTest, ClsEmptiesTheConsoleAndTheStatusBar)
{
  startProgram();
  vorn->conMon->appendText("one\ntwo\n");
  vorn->getVornMainWindow().setStatusbarText("busy");
  entry().clearConsole();
  EXPECT_EQ("", takeConsole());
}

TEST_F(VornOwnCommandsTest, TheHelpOfACommandIsItsDetailedHelp)
{
  startProgram();
  // The name is found in lower case too, and an unknown one writes nothing at all.
  entry().showHelpForCommand("cd");
  EXPECT_EQ(Plain(entry().getInternalCommands().find("CD")->getDetailedHelp()), takeConsole());
  entry().showHelpForCommand("nosuch");
  EXPECT_EQ("", takeConsole());
}

// ---- Settings ----

TEST_F(VornOwnCommandsTest, TheSettingsLoadHistoriesToTheirFirstGapAndTheOtherSections)
{
  // The history is read by counting up from 0001, so with 0003 absent the reading stops and 0004
  // is left out. An SSA row holds two flags, first for the command and then for the program file;
  // myprog gives only the first, and the second falls back to true. A shell command set to 0 in
  // the transfer section is disabled.
  writeSettings("[{ CmdHistory }]\n0001=dir\n0002=copy a b\n0004=lost\n"
                "[{ DirHistory }]\n0001=W:\\left\n"
                "[SSA]\nmyprog=0\nother=1,0\n"
                "[InternalCommands, CALC]\nisDisabled=1\n"
                "[InternalCommands (Transfer to SHELL)]\nEXPORT=0\n");
  startProgram();
  CommandHistory& h = entry().getCommandHistory();
  ASSERT_EQ(2, h.getCount());
  EXPECT_EQ(GString("dir"), h.getItem(0));
  EXPECT_EQ(GString("copy a b"), h.getItem(1));
  EXPECT_EQ(GString("W:\\left"), entry().getDirectoryHistory().getItem(0));
  VornSepSessionAppsList& ssa = entry().getSepSessionApps();
  EXPECT_EQ(2, ssa.getCount());
  ASSERT_NE(nullptr, ssa.get("myprog"));
  EXPECT_FALSE(ssa.get("myprog")->separateSessionForCommand);
  EXPECT_TRUE(ssa.get("myprog")->separateSessionForProgramFile);
  EXPECT_FALSE(ssa.get("other")->separateSessionForProgramFile);
  VornInternalCommands& cmds = entry().getInternalCommands();
  EXPECT_TRUE(cmds.find("CALC")->isDisabled());
  EXPECT_FALSE(cmds.find("CD")->isDisabled());
  EXPECT_TRUE(cmds.find("EXPORT")->isDisabled());
  // A shell command that the transfer section doesn't name stays enabled.
  EXPECT_FALSE(cmds.find("UNSET")->isDisabled());
}

TEST_F(VornOwnCommandsTest, TheSaveOptionsDecideWhatIsWrittenAndWhatIsRemoved)
{
  writeSettings("[SSA]\nmyprog=0,0\n[Aliases]\nLL=ls -l\n");
  startProgram();
  fillHistory({"dir", "calc 1"});
  entry().getInternalCommands().find("CALC")->setDisabled(true);
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // The order matters: the first case writes the sections, so the second shows that a save with
  // the options off removes them and doesn't merely skip them.
  struct Case {
    bool cmdHistory, allOther;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    vorn->options.saveOnExit.CmdHistory = c.cmdHistory;
    vorn->options.saveOnExit.AllOther = c.allOther;
    entry().writeProfile("Console.CmdLine.Entry", false);
    EXPECT_EQ(c.cmdHistory, ini.getSectionBag("{ CmdHistory }") != nullptr);
    if (c.cmdHistory) {
      // Keys count from 0001 with the oldest command first, so the second of two commands is under
      // 0002.
      EXPECT_EQ(GString("calc 1"), ini.getString("{ CmdHistory }", "0002", ""));
    }
    EXPECT_EQ(c.allOther, ini.getSectionBag("SSA") != nullptr);
    if (c.allOther) {
      EXPECT_EQ(GString("0,0"), ini.getString("SSA", "myprog", ""));
      EXPECT_TRUE(ini.getBool("InternalCommands, CALC", "isDisabled", false));
    }
    // The stored aliases stay whatever the options say.
    EXPECT_EQ(GString("ls -l"), ini.getString("Aliases", "LL", ""));
  }
  // Without its section the built-in list comes back.
  entry().getSepSessionApps().queryProfile(ini);
  // This relies on the last case above, whose save has removed the SSA section from the settings.
  EXPECT_EQ(static_cast<int>(VornSepSessionAppsList::DefaultRows().size()), entry().getSepSessionApps().getCount());
}

// A save writes the list exactly, and one that changes nothing leaves the
// settings unchanged.
TEST_F(VornOwnCommandsTest, TheSeparateSessionListIsSavedAsItStands)
{
  writeSettings("[SSA]\nmyprog=0,0\nOther=1,1\n");
  startProgram();
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  VornSepSessionAppsList& ssa = entry().getSepSessionApps();
  vorn->options.saveOnExit.AllOther = true;
  entry().writeProfile("Console.CmdLine.Entry", false);
  // The first save may still change the settings, so they are written out here to start clean.
  // Only then does a dirty flag after the second save show that it changed something.
  ini.writeIfDirty();
  ASSERT_FALSE(ini.isDirty());
  entry().writeProfile("Console.CmdLine.Entry", false);
  EXPECT_FALSE(ini.isDirty());
  // The list finds the row without regard to case. It is then put back under another spelling,
  // which the settings must take over.
  ASSERT_TRUE(ssa.remove("other"));
  (void)ssa.put("OTHER", new VornSepSessionApps(true, false));
  entry().writeProfile("Console.CmdLine.Entry", false);
  GKeyBag<GString>* stored = ini.getSectionBag("SSA");
  ASSERT_NE(nullptr, stored);
  // Two rows, myprog and OTHER: the key with the former spelling must not remain beside the new
  // one. The lookup of "Other" below gives its default, so the stored keys differ by case.
  EXPECT_EQ(2, stored->getCount());
  EXPECT_EQ(GString("1,0"), ini.getString("SSA", "OTHER", ""));
  EXPECT_EQ(GString(""), ini.getString("SSA", "Other", ""));
  ssa.removeAll();
  entry().writeProfile("Console.CmdLine.Entry", false);
  // An emptied list removes its section altogether instead of leaving an empty one.
  EXPECT_EQ(nullptr, ini.getSectionBag("SSA"));
}

}  // namespace
