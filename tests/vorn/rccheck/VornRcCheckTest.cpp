// Runs the built check tool as a user would, on the program's own script and
// on scripts written for the test.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

// Starts the check tool through a shell, captures what it prints and how it exits, and compares
// both with what is expected. RunCheck does this for every test, while ScriptDir supplies a fresh
// directory, so scripts of one case are never seen by another. The expected statuses are 0 for a
// good script, 1 for a script that fails and 2 for a wrong command line. Much of the output is
// matched to the exact character, so rewording the tool's messages means changing these tests too.
struct RunResult {
  int status = -1;
  std::string output;  // Standard output and standard error together.
};

// Wraps the text in single quotes for the shell. A quote inside must close the string, add an
// escaped quote and open it again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The arguments go into the command as they are, so callers quote each path themselves and an
// empty string runs the tool without arguments. The status stays -1 when the pipe can't be opened
// or the command doesn't exit normally, which no expected status equals.
RunResult RunCheck(const std::string& arguments)
{
  RunResult result;
  std::string command = Quoted(TARVO_VORN_RC_CHECK) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return result;
  char buffer[4096];
  size_t count;
  // Reads to the end of the output before pclose, since closing the pipe early could break the
  // tool's writing and change its status.
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, count);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A private directory of scripts, removed with the test.
class ScriptDir
{
private:
  // Must stay declared before dir, which is initialised from its path.
  support::TempDir temp{"rccheck"};

public:
  std::filesystem::path dir{temp.path()};

  // Returns the full path even when writing fails, as the expectation only records the failure.
  // Tests reuse this string to match the path the tool prints.
  std::string write(const std::string& name, const std::string& text) const
  {
    std::string path = (dir / name).string();
    EXPECT_TRUE(support::WriteFile(path, text)) << path;
    return path;
  }
};

}  // namespace

TEST(VornRcCheckTest, ProgramScriptCompilesAndIsSummarised)
{
  std::string script = std::string(TARVO_SOURCE_DIR) + "/resources/vorn.rc";
  RunResult run = RunCheck(Quoted(script));
  ASSERT_EQ(run.status, 0) << run.output;
  int texts = -1, menus = -1, accels = -1, toolbars = -1, dialogs = -1, icons = -1;
  std::string summary = run.output.substr(run.output.find(": ") + 2);
  // Six conversions prove the wording up to the last number only; sscanf doesn't report a mismatch
  // in the text after it.
  ASSERT_EQ(std::sscanf(summary.c_str(),
                        "%d texts, %d menus, %d accelerator tables, %d tool bars, %d dialogs, %d icons", &texts, &menus,
                        &accels, &toolbars, &dialogs, &icons),
            6)
      << run.output;
  EXPECT_GT(texts, 0);
  EXPECT_GT(menus, 0);
  EXPECT_GT(accels, 0);
  EXPECT_GT(toolbars, 0);
  EXPECT_GT(dialogs, 0);
  EXPECT_GT(icons, 0);
  // The first line break must also be the last character, so a second line fails.
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line only: " << run.output;
}

TEST(VornRcCheckTest, SummaryCountsEveryKind)
{
  ScriptDir dir;
  // MainMenu, MainAccel and the two dialogs are names the tool insists on; without them it would
  // exit with 1 and print no summary.
  std::string path = dir.write("all.rc", "A = text(\"a\") B = text(\"b\")\n"
                                         "MainMenu = menu(item(id=cmdA))\n"
                                         "MainAccel = acceltable(cmdA(key=VK_F5))\n"
                                         "T = toolbar(item(id=cmdA))\n"
                                         "DlgFileNameReaderStatus = dialog()(pushbutton(id=DLG_OK))\n"
                                         "DlgExitWorker = dialog()(pushbutton(id=DLG_OK))\n"
                                         "I = icon(width=1 height=1 pixels(000000))\n");
  RunResult run = RunCheck(Quoted(path));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, path + ": 2 texts, 1 menus, 1 accelerator tables, 1 tool bars, 2 dialogs, 1 icons\n");
}

// A script that compiles but lacks what the program needs (the menu bar,
// the keys, the dialogs of reading and of the exit) would start a program
// nobody can quit by key: it fails, naming each missing resource.
TEST(VornRcCheckTest, AScriptWithoutTheResourcesTheProgramNeedsFails)
{
  struct Case {
    const char* script;
    // The expected list in the tool's own order: menu, accelerator table, then dialogs.
    const char* missing;
  } cases[] = {
      {"", "menu MainMenu, accelerator table MainAccel, dialog DlgFileNameReaderStatus, dialog DlgExitWorker"},
      {"MainMenu = menu(item(id=cmdA))\nDlgExitWorker = dialog()(pushbutton(id=DLG_OK))\n",
       "accelerator table MainAccel, dialog DlgFileNameReaderStatus"},
  };
  for (const Case& c : cases) {
    ScriptDir dir;
    std::string path = dir.write("part.rc", c.script);
    RunResult run = RunCheck(Quoted(path));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, path + ": error: the program needs resources the script lacks: " + c.missing + "\n");
  }
}

// Each broken script must be reported at the file and line of the fault,
// with the line as written and a non-zero status.
TEST(VornRcCheckTest, ErrorsNameFileLineAndSource)
{
  struct Case {
    const char* name;
    const char* mainScript;
    const char* includedScript;  // Written as "part.rc" when not null.
    const char* faultFile;
    int line;
    const char* message;
    const char* source;
  } cases[] = {
      {"unknown token", "Ok = text(\"fine\")\n\nBad = text(\"x\" nonsense)\n", nullptr, "main.rc", 3,
       "error 9: Unknown token: nonsense", "Bad = text(\"x\" nonsense)"},
      {"duplicate text", "T = text(\"one\")\nT = text(\"two\")\n", nullptr, "main.rc", 2,
       "error 25:", "T = text(\"two\")"},
      {"fault in an included file", "#include \"part.rc\"\n", "A = text(\"a\")\nI = icon(width=0)\n", "part.rc", 2,
       "error 33: WIDTH must be larger than zero!", "I = icon(width=0)"},
      {"missing included file", "A = text(\"a\")\n#include \"absent.rc\"\n", nullptr, "main.rc", 2,
       "error 7:", "#include \"absent.rc\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptDir dir;
    std::string mainPath = dir.write("main.rc", c.mainScript);
    if (c.includedScript != nullptr)
      dir.write("part.rc", c.includedScript);
    RunResult run = RunCheck(Quoted(mainPath));
    EXPECT_EQ(run.status, 1) << run.output;
    std::string where = (dir.dir / c.faultFile).string() + ":" + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can only match at the very start, so the output must
    // begin with file and line.
    EXPECT_EQ(run.output.rfind(where, 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // The line breaks on both sides make sure the source stands alone on its line, indented by
    // four spaces and otherwise unchanged.
    EXPECT_NE(run.output.find("\n    " + std::string(c.source) + "\n"), std::string::npos) << run.output;
    if (c.includedScript != nullptr) {
      EXPECT_NE(run.output.find("included from " + mainPath), std::string::npos) << run.output;
    }
  }
}

TEST(VornRcCheckTest, WrongCommandLinesFail)
{
  ScriptDir dir;
  EXPECT_EQ(RunCheck("").status, 2);
  // Left unquoted so that the shell passes two arguments. Status 2 rather than 1 shows that their
  // number is rejected, not the absent files.
  EXPECT_EQ(RunCheck("a.rc b.rc").status, 2);
  RunResult missing = RunCheck(Quoted((dir.dir / "none.rc").string()));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("none.rc"), std::string::npos) << missing.output;
  // A directory exists as a path but can't be compiled, so it must fail like a missing script.
  RunResult directory = RunCheck(Quoted(dir.dir.string()));
  EXPECT_EQ(directory.status, 1) << directory.output;
}
