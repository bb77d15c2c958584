// The command line's own commands as a user types them on an X server: CALC
// prints its value into the console, CD moves the current panel, SET and
// ECHO answer there, and the typed commands are the history after F10 and
// a restart. The console's text is read through the clipboard.

#include <gtest/gtest.h>

#include <string>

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
