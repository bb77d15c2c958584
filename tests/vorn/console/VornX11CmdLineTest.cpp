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

#include "support/XvfbServer.h"
#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

class VornX11CmdLineTest : public Program
{
protected:
  std::string window;

  // The program on dir/work (the right panel on dir/other), its window up,
  // the title showing it and keys read.
  bool startOnWork(support::Child& vorn)
  {
    std::filesystem::create_directories(dir / "work");
    for (const char* name : {"alpha.txt", "beta file"})
      std::ofstream(dir / "work" / name) << name;
    std::filesystem::create_directories(dir / "other");
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "work").string(), "-rightDir", (dir / "other").string()}, false,
                    true))
      return false;
    window = WaitForMainWindow();
    // Tab there and back: the program reads keys before anything is typed.
    return !window.empty() && WaitForTitle(window, "\\work") && FirstPress(window, "Tab", "\\other") &&
           Press(window, "Tab") && WaitForTitle(window, "\\work");
  }

  bool type(const char* text)
  {
    return support::run({"xdotool", "windowfocus", "--sync", window}) == 0 &&
           support::run({"xdotool", "type", "--delay", "20", text}) == 0;
  }

  // The clipboard once it holds what is expected, or its last text.
  std::string clipboardAfter(const char* key, const std::string& expected)
  {
    (void)support::run({"xclip", "-selection", "clipboard", "/dev/null"});
    std::string text;
    if (!Press(window, key))
      return "(key failed)";
    for (int i = 0; i < 200; i++) {
      text = Output({"xclip", "-o", "-selection", "clipboard"});
      if (text == expected || (expected.size() > 1 && text.find(expected) != std::string::npos))
        return text;
      usleep(20000);
    }
    return text;
  }

  std::string commandLine(const std::string& expected) { return clipboardAfter("ctrl+alt+c", expected); }

  bool windowNamed(const char* title)
  {
    for (int i = 0; i < 250; i++) {
      if (!Output({"xdotool", "search", "--onlyvisible", "--name", title}).empty())
        return true;
      usleep(20000);
    }
    return false;
  }

  void quit(support::Child& vorn)
  {
    int rc = -1;
    ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
    EXPECT_EQ(0, rc) << vorn.output;
  }
};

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

  // A click puts the focus into the monitor, whose text can be selected
  // and copied. The monitor lies in the lower third of the window, above
  // the command line and the bars.
  std::string geometry = Geometry(window);
  const auto x = geometry.find('x');
  ASSERT_NE(std::string::npos, x) << geometry;
  const int width = std::stoi(geometry.substr(geometry.rfind(' ', x) + 1));
  const int height = std::stoi(geometry.substr(x + 1));
  std::string monitorText;
  for (int percent : {72, 68, 76, 64, 80}) {
    ASSERT_EQ(0, support::run({"xdotool", "mousemove", "--window", window, std::to_string(width / 2),
                               std::to_string(height * percent / 100), "click", "1"}));
    (void)Press(window, "ctrl+a");
    monitorText = clipboardAfter("ctrl+Insert", ">cat 'beta file'");
    if (monitorText.find(">cat 'beta file'") != std::string::npos)
      break;
  }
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
