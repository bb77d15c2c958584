// The commands that run in a launcher thread: the listings of HIST, POPD ?,
// ALIAS, INFO and ?, WHICH and FINDDUP on a search path the test builds,
// and the help texts of every command of the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quor/primitives/GVArgs.h"
#include "support/TempDir.h"
#include "vorn/console/CommandLineFixture.h"

namespace {

// Calls VornInternalCommands::RunInLauncher directly and compares its output with lists and texts,
// without going through the command line's own dispatch. What a command may list from the running
// program reaches it as a VornLauncherSnapshot: some tests fill one by hand, and the one for "?"
// takes it from the live entry. The run helper collects what the command writes, piece by piece
// and joined, so tests can check both the text and how it was split. The search path tests lay out
// files under root, point a variable at them and expect native paths back. The last test needs no
// program and calls the static LibraryDirs on a loader configuration of its own.
class VornInternalCommandsTest : public vorntest::CommandLineFixture
{
protected:
  // One element for each call of the writer during the latest run, in order.
  std::vector<std::string> writes;

  std::string run(const char* name, const char* params, const VornLauncherSnapshot& snapshot = {})
  {
    // Several tests call run more than once; without this the output of earlier runs would be
    // joined to the new one.
    writes.clear();
    VornInternalCommands::RunInLauncher(name, params, snapshot,
                                        [this](const GString& text) { writes.emplace_back(Plain(text + "x")); });
    std::string all;
    for (std::string& w : writes) {
      w.pop_back();  // The x kept the line end that Plain takes off.
      all += w;
    }
    return all;
  }

  // The oldest command comes first, as cmd1, and the newest last, so HIST's numbers run against
  // the suffixes: in History(12), cmd12 is 001 and cmd3 is 010.
  static VornLauncherSnapshot History(int count)
  {
    VornLauncherSnapshot s;
    for (int i = 1; i <= count; i++)
      s.commandHistory.push_back(GString("cmd%d", GVArgs(i)));
    return s;
  }

  // The last line gets its line end too, and an empty list gives an empty string.
  static std::string Lines(std::initializer_list<const char*> lines)
  {
    std::string s;
    for (const char* l : lines)
      s += std::string(l) + "\n";
    return s;
  }
};

TEST_F(VornInternalCommandsTest, HistListsTheLastCommandsNumberedAsRepTakesThem)
{
  startProgram();
  // A count of 3 out of 12 starts at cmd10 and ends at the newest. 0x2 is read as hexadecimal, so
  // it lists two. Zero lists nothing, whereas -1 is no usable count and lists as if none were
  // given.
  struct Case {
    const char* params;
    int entries;
    std::string listed;
  } cases[] = {
      {"3", 12, Lines({"003: cmd10", "002: cmd11", "001: cmd12"})},
      {"", 3, Lines({"003: cmd1", "002: cmd2", "001: cmd3"})},
      {"0x2", 5, Lines({"002: cmd4", "001: cmd5"})},
      {"-1", 3, Lines({"003: cmd1", "002: cmd2", "001: cmd3"})},
      {"0", 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.listed, run("hist", c.params, History(c.entries))) << c.params;
  // Ten at most, whatever the parameters.
  for (const char* params : {"", "abc", "99999999999999"}) {
    const std::string listed = run("H", params, History(12));
    // Position 0 means the list starts with this line: ten of twelve commands leave out cmd1 and
    // cmd2.
    EXPECT_EQ(0u, listed.find("010: cmd3\n")) << params;
    EXPECT_EQ(10, std::count(listed.begin(), listed.end(), '\n')) << params;
  }
}

TEST_F(VornInternalCommandsTest, TheStackAliasAndInfoListsAreNumbered)
{
  startProgram();
  VornLauncherSnapshot s;
  // The last element is the top of the stack, so it gets number 001 and is listed last. Aliases
  // are numbered upwards in the order given.
  s.dirStack = {"W:\\a", "W:\\b"};
  s.aliases = {{"LL", "ls -l"}, {"LA", "ls -a"}};
  // A piece need not be a whole line. A number is written only where a line starts, so "Memory: "
  // and "10 MB\n" share 01, and "half" with " line" makes 03 without a line end.
  s.infoTexts = {"Memory: ", "10 MB\n", "Processes: 4\n", "half", " line"};
  EXPECT_EQ(Lines({"002: W:\\a", "001: W:\\b"}), run("popd", "?", s));
  EXPECT_EQ(Lines({"001: LL=ls -l", "002: LA=ls -a"}), run("ALIAS", "", s));
  EXPECT_EQ("01: Memory: 10 MB\n02: Processes: 4\n03: half line", run("info", "", s));
  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_Err_UnknownCmdX", GVArgs("frob"))) + "\n", run("frob", "", s));
  const std::string help = run("help", "", s);
  EXPECT_EQ(Text("%TxtCmdLineHelp1") + "\n", help);
  // The help speaks of variables in this notation, so the percent signs must come through
  // literally.
  EXPECT_NE(std::string::npos, help.find("%NAME%")) << help;
}

TEST_F(VornInternalCommandsTest, QuestionMarkListsTheEnabledCommandsOfBothKinds)
{
  startProgram();
  VornInternalCommands& table = entry().getInternalCommands();
  // One command of each kind is disabled, WHICH of the command line's own and EXPORT of the
  // shell's, so both lists are checked for leaving one out.
  table.find("WHICH")->setDisabled(true);
  table.find("EXPORT")->setDisabled(true);
  (void)entry().getCommandHistory().add("calc 1");
  (void)entry().getAliases().define("ll=ls -l");
  const VornLauncherSnapshot s = entry().takeLauncherSnapshot();
  // The copies of what the GUI thread may change meanwhile.
  EXPECT_EQ(GString("calc 1"), s.commandHistory.back());
  EXPECT_EQ(1u, s.aliases.size());
  EXPECT_FALSE(s.infoTexts.empty());
  // Each enabled command stands in exactly one of the two lists, which is why their sizes add up
  // to the table's count less the two disabled above.
  EXPECT_EQ(static_cast<size_t>(table.getCount() - 2), s.shellCommands.size() + s.ownCommandShortHelps.size());
  const std::string text = run("?", "", s);
  // The shell commands come in the first write and the own commands in the second; the checks
  // below index them, so the test must stop here if there are fewer.
  ASSERT_EQ(2u, writes.size());
  const std::string shellHeading = Plain(GStringl("%Txt_HlpShellCommands", GVArgs(s.shellPath)));
  EXPECT_EQ(0u, writes[0].find("\n" + shellHeading + "\n" + std::string(shellHeading.size(), '~') + "\n"));
  EXPECT_NE(std::string::npos, writes[0].find("UNSET, "));
  EXPECT_EQ(std::string::npos, writes[0].find("EXPORT"));
  // The names wrap before the heading's width.
  size_t lineStart = writes[0].find('\n', shellHeading.size() + 2) + 1;
  // The search for the start skips the line end, the heading and its line end, size + 2
  // characters, and so finds the end of the tilde line. From there each line is measured without
  // its line end.
  for (size_t end; (end = writes[0].find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
    EXPECT_LE(end - lineStart, shellHeading.size() + 2);
  EXPECT_NE(std::string::npos, writes[1].find(Plain(table.find("CALC")->getShortHelp()) + "\n"));
  EXPECT_EQ(std::string::npos, writes[1].find(Plain(table.find("WHICH")->getShortHelp())));
  EXPECT_EQ(0u, writes[1].find("\n\n" + Text("%Txt_HlpInternalCommands")));
}

// Every command of the table tells what it does, in one line and at length.
TEST_F(VornInternalCommandsTest, EveryCommandHasBothHelps)
{
  startProgram();
  VornInternalCommands& table = entry().getInternalCommands();
  // The count is fixed on purpose of the check: a command added to or taken from the table has to
  // change it here as well.
  ASSERT_EQ(36, table.getCount());
  for (int i = 0; i < table.getCount(); i++) {
    const InternalCommand& c = table.getIndexedItem(i);
    EXPECT_FALSE(c.getShortHelp().isEmpty()) << c.getName();
    EXPECT_FALSE(c.getDetailedHelp().isEmpty()) << c.getName();
    // A help text that still holds part of its own key was not found among the texts.
    EXPECT_EQ(-1, c.getShortHelp().indexOf("TxtInternalCommandHelp")) << c.getName();
    if (!c.isShellCommand()) {
      EXPECT_TRUE(c.getShortHelp().beginsWith(c.getName() + " ")) << c.getName();
    }
  }
}

TEST_F(VornInternalCommandsTest, WhichNamesTheProgramAlongPath)
{
  // The file in bin1 comes first on the path but is not a program, so WHICH has to pass over it
  // and name the one in bin2.
  writeFile(root / "bin1/tool", false);
  writeFile(root / "bin2/tool", true);
  startProgram();
  setVar("PATH", "W:\\bin1;W:\\bin2");
  EXPECT_EQ((root / "bin2/tool").string() + "\n", run("which", "tool"));
  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_WHICH_CantFindX", GVArgs("nosuch"))) + "\n", run("which", "nosuch"));
}

TEST_F(VornInternalCommandsTest, FindDupReportsEachSharedNameOnceWithItsDirectoriesSorted)
{
  // Neither this order nor that of PATH below is alphabetical, so the sorted report cannot come
  // about by chance.
  for (const char* d : {"c", "a", "b"})
    writeFile(root / d / "dup", true);
  writeFile(root / "a/only", true);
  // Not a program: PATH looks at programs only.
  writeFile(root / "a/data", false);
  writeFile(root / "b/data", false);
  startProgram();
  // A directory listed twice, and one reached through a link, count once.
  std::filesystem::create_directory_symlink(root / "a", root / "alink");
  setVar("PATH", "W:\\c;W:\\a;W:\\b;W:\\a\\;W:\\alink;W:\\missing");
  const std::string out = run("finddup", "");
  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_FINDDUP_LookingForXInY", GVArgs("*").add("PATH"))) + "\n\n", writes.at(0));
  // Each directory is scanned and told with its count, missing ones too.
  EXPECT_EQ(1 + 2 * 6 + 1, static_cast<int>(writes.size())) << out;
  // Write 0 is the heading and each of the six entries takes two writes, so the sixth, W:\missing,
  // has 11 and 12, the latter being its count of zero. Write 13 is the report on dup.
  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_FINDDUP_FoundNFiles", GVArgs(0))) + "\n", writes.at(12));
  const std::string expected = "\n" + Plain(GStringl("%Txt_Cmd_FINDDUP_XExistInDirs", GVArgs("dup"))) + "\n\t" +
                               (root / "a").string() + "\n\t" + (root / "b").string() + "\n\t" + (root / "c").string() +
                               "\n";
  EXPECT_EQ(expected, writes.back()) << out;
  EXPECT_EQ(std::string::npos, out.find("only\n")) << out;
  EXPECT_EQ(std::string::npos, out.find("data")) << out;
}

TEST_F(VornInternalCommandsTest, FindDupTakesTheVariableAndPatternGiven)
{
  // None of these files is a program: for a variable other than PATH, plain files count too. X.HPP
  // lies in one directory only and would be reported only if case were ignored.
  writeFile(root / "i1/x.hpp", false);
  writeFile(root / "i2/x.hpp", false);
  writeFile(root / "i1/X.HPP", false);
  writeFile(root / "i2/y.h", false);
  startProgram();
  // A Linux list as the system gives variables other than PATH.
  setVar("MYINC", ((root / "i1").string() + ":" + (root / "i2").string()).c_str());
  // The variable is found although it is typed in lower case.
  const std::string out = run("finddup", "myinc *.hpp");
  EXPECT_NE(std::string::npos, out.find(Plain(GStringl("%Txt_Cmd_FINDDUP_XExistInDirs", GVArgs("x.hpp"))))) << out;
  // Names differ by case.
  EXPECT_EQ(std::string::npos, out.find(Plain(GStringl("%Txt_Cmd_FINDDUP_XExistInDirs", GVArgs("X.HPP"))))) << out;
  EXPECT_EQ(std::string::npos, out.find("y.h")) << out;

  EXPECT_EQ(Plain(GStringl("%Txt_Cmd_FINDDUP_UndefinedEnvVarX", GVArgs("nosuchvar"))) + "\n\n",
            run("finddup", "nosuchvar"));
}

TEST(VornLibraryDirsTest, TheLoadersListFollowsItsIncludesAfterTheVariable)
{
  support::TempDir dir("libdirs");
  std::filesystem::create_directories(dir / "conf.d");
  // The include stands before /opt/one, so what it brings in, /opt/three, must come before the
  // directories of the file itself. One line may name two directories, and comments are dropped at
  // the start of a line and after an entry.
  std::ofstream(dir / "ld.so.conf") << "# comment\ninclude conf.d/*.conf\n/opt/one /opt/two\n";
  std::ofstream(dir / "conf.d/a.conf") << "/opt/three # trailing\n\n";
  const std::vector<GString> dirs =
      VornInternalCommands::LibraryDirs("/opt/var1:/opt/var2", (dir / "ld.so.conf").string().c_str());
  std::vector<std::string> native;
  for (const GString& d : dirs) {
    char buf[4096];
    ASSERT_EQ(NO_ERROR, LxToNativePath(d.cstring(), buf, sizeof buf));
    native.emplace_back(buf);
  }
  // The comparison below takes the first five elements and would run past the end of a shorter
  // list.
  ASSERT_GE(native.size(), 5u);
  EXPECT_EQ((std::vector<std::string>{"/opt/var1", "/opt/var2", "/opt/three", "/opt/one", "/opt/two"}),
            std::vector<std::string>(native.begin(), native.begin() + 5));
  // Neither the variable nor the configuration names /usr/lib, so the list adds it by itself; its
  // place is left open.
  EXPECT_NE(native.end(), std::find(native.begin(), native.end(), "/usr/lib"));
}

}  // namespace
