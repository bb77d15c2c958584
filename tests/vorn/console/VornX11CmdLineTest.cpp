// The command line as a user meets it on an X server: typed text goes into
// it, keys insert the current item's name and complete file names, Enter
// runs the line into the console monitor, whose text can be selected and
// copied, Alt+F8 opens the command history, and with the panels hidden Up
// and Down walk the history. What the command line holds is read through
// the clipboard (Ctrl+Alt+C copies all of it).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vorn/console/CmdLineX11Program.h"

namespace {

using namespace vornx11;

class VornX11CmdLineTest : public CmdLineProgram
{};

TEST_F(VornX11CmdLineTest, TypingNamingCompletingAndRunningGoThroughTheCommandLine)
{
  if (!support::onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  support::Child vorn;
  ASSERT_TRUE(startOnWork(vorn)) << "the program did not come up on the directory";

  // Letters typed over the panels go into the command line.
  ASSERT_TRUE(type("ls -l"));
  EXPECT_EQ("ls -l", commandLine("ls -l"));

  // Ctrl+Enter adds the current item's name, quoted for the shell: ".."
  // first, then "beta file" (sorted by extension) one down.
  ASSERT_TRUE(Press(window, "Escape"));
  ASSERT_TRUE(Press(window, "Home"));
  ASSERT_TRUE(Press(window, "Down"));
  ASSERT_TRUE(Press(window, "ctrl+Return"));
  EXPECT_EQ("'beta file' ", commandLine("'beta file' "));

  // Ctrl+Shift+Space completes a name of the panel, quoted for the shell.
  ASSERT_TRUE(Press(window, "Escape"));
  ASSERT_TRUE(type("cat be"));
  ASSERT_TRUE(Press(window, "ctrl+shift+space"));
  EXPECT_EQ("cat 'beta file'", commandLine("cat 'beta file'"));

  // Enter runs the line: the monitor shows it, and Alt+F8 lists it.
  ASSERT_TRUE(Press(window, "Return"));
  EXPECT_EQ("", commandLine(""));
  ASSERT_TRUE(Press(window, "alt+F8"));
  EXPECT_TRUE(windowNamed("^Command History$")) << "the history dialog did not open";
  ASSERT_TRUE(support::run({"xdotool", "key", "Return"}) == 0);
  EXPECT_EQ("cat 'beta file'", commandLine("cat 'beta file'"));

  // The monitor's text can be selected and copied.
  const std::string monitorText = consoleHolding(">cat 'beta file'");
  EXPECT_NE(std::string::npos, monitorText.find(">cat 'beta file'")) << monitorText;
  quit(vorn);
}

TEST_F(VornX11CmdLineTest, UpAndDownWalkTheHistoryWhenThePanelsAreHidden)
{
  if (!support::onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  std::ofstream(ini, std::ios::app) << "[MainWin.Client.FilePanels]\nPanelsVisible=0\n";
  support::Child vorn;
  ASSERT_TRUE(startOnWork(vorn)) << "the program did not come up on the directory";
  ASSERT_TRUE(type("first"));
  ASSERT_TRUE(Press(window, "Return"));
  ASSERT_TRUE(type("second"));
  ASSERT_TRUE(Press(window, "Return"));
  EXPECT_EQ("", commandLine(""));
  ASSERT_TRUE(Press(window, "Up"));
  EXPECT_EQ("second", commandLine("second"));
  ASSERT_TRUE(Press(window, "Up"));
  EXPECT_EQ("first", commandLine("first"));
  ASSERT_TRUE(Press(window, "Down"));
  EXPECT_EQ("second", commandLine("second"));
  ASSERT_TRUE(Press(window, "Down"));
  EXPECT_EQ("", commandLine(""));
  quit(vorn);
}

}  // namespace
