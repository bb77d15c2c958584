// How a command line is read before it runs: what counts as shell syntax,
// the expansion of macros, references and aliases with the quoting of the
// values they put in, the split of the program name, and which programs
// start in a terminal of their own.

#include <gtest/gtest.h>

#include "vorn/console/VornAliases.h"
#include "vorn/console/VornExecRules.h"
#include "vorn/console/VornSepSessionApps.h"

namespace {

using VornExecRules::Quoting;

VornExecRules::EnvLookup Env()
{
  return [](const GString& name, GString& value) {
    if (name == "DEFINED") {
      value = "val";
      return true;
    }
    return false;
  };
}

GString Expand(const char* cmd, const VornExecRules::MacroValues& values = {}, Quoting q = Quoting::Direct,
               const VornAliases* aliases = nullptr)
{
  return VornExecRules::ExpandMacros(cmd, values, Env(), aliases, q);
}

}  // namespace

TEST(VornExecRulesTest, OnlyTypedShellSyntaxMakesAShellLine)
{
  struct Case {
    const char* typed;
    bool shell;
  } cases[] = {
      {"ls -l", false},     {"ls | sort", true},    {"set x=a>b", true},    {"type a.txt <b", true},
      {"echo $HOME", true}, {"ls *.c", true},       {"ls fil?", true},      {"echo a; rm b", true},
      {"sleep 1 &", true},  {"echo `date`", true},  {"echo $(date)", true}, {"cat 'a b'", true},
      {"ls ~", true},       {"view !p", false},     {"cd..", false},        {"echo \"a b\"", false},
      {"cp !p !d", false},  {"echo %PATH%", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shell, VornExecRules::HasShellSyntax(c.typed)) << c.typed;
}

TEST(VornExecRulesTest, ExpansionCollapsesBlanksAndDropsUndefinedReferences)
{
  struct Case {
    const char* cmd;
    const char* expected;
  } cases[] = {
      {"echo a    b", "echo a b"},
      {"echo \"a    b\"", "echo \"a    b\""},
      {"echo %NOSUCH% x", "echo x"},
      {"echo %DEFINED% x", "echo val x"},
      {"echo %% %1", "echo %% %1"},
      // Nothing inside quotes is expanded.
      {"echo '%DEFINED%' \"!p\"", "echo '%DEFINED%' \"!p\""},
      // A quoted part glued to a word stays glued to it.
      {"grep --include=\"*.c\" x", "grep --include=\"*.c\" x"},
      {"@!p", "@!p"},
      // Without a current item the macro leaves its blank behind.
      {"view !p", "view "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GString(c.expected), Expand(c.cmd)) << c.cmd;
}

TEST(VornExecRulesTest, AliasesAreTakenOnEveryTokenOnce)
{
  VornAliases aliases;
  ASSERT_TRUE(aliases.put("LL", "ls -l"));
  ASSERT_TRUE(aliases.put("LOOP", "LOOP again"));
  EXPECT_EQ(GString("ls -l x"), Expand("ll x", {}, Quoting::Direct, &aliases));
  EXPECT_EQ(GString("echo ls -l"), Expand("echo ll", {}, Quoting::Direct, &aliases));
  EXPECT_EQ(GString("LOOP again"), Expand("loop", {}, Quoting::Direct, &aliases));
}

TEST(VornExecRulesTest, InsertedValuesStayOneWordForTheShellAndForTheDirectStart)
{
  VornExecRules::MacroValues v;
  v.item = "/tmp/it's; rm -rf $(x) `y` | z";
  v.dir = "/tmp/my dir";
  v.home = "/h";
  EXPECT_EQ(GString("cat '/tmp/it'\\''s; rm -rf $(x) `y` | z' | sort"), Expand("cat !p | sort", v, Quoting::Shell));
  EXPECT_EQ(GString("cd '/tmp/my dir' '/h'"), Expand("cd !d !h", v, Quoting::Shell));
  EXPECT_EQ(GString("ls \"/tmp/my dir\" /h"), Expand("ls !d !h", v, Quoting::Direct));
  v.item = "a\"b";
  EXPECT_EQ(GString("cat \"a\\\"b\""), Expand("cat !p", v, Quoting::Direct));
  // Environment values are inserted values too.
  EXPECT_EQ(GString("echo 'val'"), Expand("echo %DEFINED%", v, Quoting::Shell));
}

TEST(VornExecRulesTest, TheProgramNameEndsAtABlankOrTheCdForms)
{
  struct Case {
    const char* text;
    bool stop;
    const char* name;
    const char* params;
  } cases[] = {
      {"cd..", false, "cd", ".."},
      {"CD\\", false, "CD", "\\"},
      {"cd\\os2", false, "cd", "\\os2"},
      {"cdx", false, "cdx", ""},
      {"dir|more", true, "dir", "|more"},
      {"ls -l  /tmp", false, "ls", "-l  /tmp"},
      {"\"my prog\" x", false, "my prog", "x"},
      // A redirection character from a file name does not end a direct name.
      {"a|b x", false, "a|b", "x"},
  };
  for (const Case& c : cases) {
    const VornExecRules::SplitCommand s = VornExecRules::SplitProgramName(c.text, c.stop);
    EXPECT_EQ(GString(c.name), s.name) << c.text;
    EXPECT_EQ(GString(c.params), s.params) << c.text;
  }
}

TEST(VornExecRulesTest, TerminalProgramsByTheListAndTheProgramAfterAPipe)
{
  VornSepSessionAppsList list;
  list.setDefaults();
  ASSERT_TRUE(list.put("half", new VornSepSessionApps(false, true)));
  auto locate = [](const GString& name) { return name == "more" ? GString("C:\\usr\\bin\\more") : GString(); };
  struct Case {
    const char* prg;
    const char* params;
    bool viaShell;
    bool terminal;
  } cases[] = {
      {"vi", "notes.txt", false, true},
      {"C:\\usr\\bin\\vim", "", false, true},
      {"ls", "| more", true, true},
      {"ls", "| sort", true, false},
      {"ls", "> \"more\"", true, true},
      {"ls", "|more>x", true, false},
      {"python3", "", false, true},
      {"python3", "script.py", false, false},
      {"python", "-c 1", false, false},
      {"half", "", false, false},
      {"ls", "| half", true, true},
      {"ls", "-l", false, false},
      // Through the shell the line's own program is not looked at.
      {"vi", "", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.terminal, VornExecRules::IsNoneConsoleCommand(list, locate, c.prg, c.params, c.viaShell))
        << c.prg << " " << c.params;
}
