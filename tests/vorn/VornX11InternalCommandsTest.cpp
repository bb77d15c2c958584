// The command line's own commands as a user types them on an X server: CALC
// prints its value into the console, CD moves the current panel, SET and
// ECHO answer there, and the typed commands are the history after F10 and
// a restart; the listings of HIST, HELP and WHICH reach the console from
// their launcher, an alias runs its program, and CD with part of a name
// goes to the one directory of the cache that holds it. The console's text
// is read through the clipboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScopedEnv.h"
#include "vorn/console/CmdLineX11Program.h"

namespace {

using namespace vornx11;

class VornX11InternalCommandsTest : public CmdLineProgram
{};

TEST_F(VornX11InternalCommandsTest, OwnCommandsAnswerInTheConsoleAndMoveThePanel)
{
  if (!support::onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  support::Child vorn;
  ASSERT_TRUE(startOnWork(vorn)) << "the program did not come up on the directory";

  ASSERT_TRUE(typeLine("cd /tmp"));
  EXPECT_TRUE(WaitForTitle(window, "\\tmp")) << "cd did not move the panel";
  ASSERT_TRUE(typeLine("calc 2*(3+4)"));
  ASSERT_TRUE(typeLine("set tarvo_x11=1"));
  ASSERT_TRUE(typeLine("set tarvo_x11"));
  ASSERT_TRUE(typeLine("echo"));
  const std::string text = consoleHolding("Echo is on.");
  EXPECT_NE(std::string::npos, text.find("\n= 14\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\ntarvo_x11=1\n")) << text;
  EXPECT_NE(std::string::npos, text.find("Echo is on.")) << text;
  quit(vorn);
}

TEST_F(VornX11InternalCommandsTest, ListingsAliasesAndTheDirectoryCacheAnswerAtTheCommandLine)
{
  if (!support::onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  // The cache of drive C: knows a directory the panel is not on; its lines
  // are in the program's path form.
  const std::filesystem::path target = dir / "deep" / "tarvo-cached-target";
  std::filesystem::create_directories(target);
  std::filesystem::create_directories(dir / "cache" / "tarvo");
  std::string form = "C:" + target.string();
  for (char& c : form)
    c = c == '/' ? '\\' : c;
  std::ofstream(dir / "cache" / "tarvo" / "vorn_dc.{c}") << "C:\\tarvo-elsewhere\n" << form << "\n";
  support::ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").c_str());

  support::Child vorn;
  ASSERT_TRUE(startOnWork(vorn)) << "the program did not come up on the directory";
  ASSERT_TRUE(typeLine("which sh"));
  ASSERT_TRUE(typeLine("alias ll=ls -l"));
  ASSERT_TRUE(typeLine("ll"));
  ASSERT_TRUE(typeLine("help"));
  ASSERT_TRUE(typeLine("hist 2"));
  const std::string text = consoleHolding("001: help");
  EXPECT_NE(std::string::npos, text.find("/sh\n")) << text;
  EXPECT_NE(std::string::npos, text.find("alpha.txt\n")) << text;
  EXPECT_NE(std::string::npos, text.find("beta file\n")) << text;
  EXPECT_NE(std::string::npos, text.find("Type a command and press Enter")) << text;
  EXPECT_NE(std::string::npos, text.find("002: ll\n001: help\n")) << text;

  ASSERT_TRUE(typeLine("cd cached-tar"));
  EXPECT_TRUE(WaitForTitle(window, "\\tarvo-cached-target")) << "cd did not go to the cached directory";
  quit(vorn);
}

TEST_F(VornX11InternalCommandsTest, TheTypedCommandsAreTheHistoryAfterARestart)
{
  if (!support::onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  {
    support::Child vorn;
    ASSERT_TRUE(startOnWork(vorn)) << "the program did not come up on the directory";
    ASSERT_TRUE(typeLine("calc 1+1"));
    ASSERT_TRUE(typeLine("calc 6*7"));
    quit(vorn);
  }
  const std::string stored = settings();
  EXPECT_TRUE(HasLine(stored, "0001=calc 1+1")) << stored;
  EXPECT_TRUE(HasLine(stored, "0002=calc 6*7")) << stored;

  support::Child vorn;
  ASSERT_TRUE(startOnWork(vorn)) << "the program did not come back";
  // The newest command comes back first from the history dialog.
  ASSERT_TRUE(Press(window, "alt+F8"));
  for (int i = 0; i < 250 && Output({"xdotool", "search", "--onlyvisible", "--name", "^Command History$"}).empty(); i++)
    usleep(20000);
  ASSERT_EQ(0, support::run({"xdotool", "key", "Return"}));
  EXPECT_EQ("calc 6*7", clipboardAfter("ctrl+alt+c", "calc 6*7"));
  quit(vorn);
}

}  // namespace
