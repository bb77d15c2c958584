// The command line's own commands as a user types them on an X server: CALC
// prints its value into the console, CD moves the current panel, SET and
// ECHO answer there, and the typed commands are the history after F10 and
// a restart. The console's text is read through the clipboard.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/XvfbServer.h"
#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

class VornX11InternalCommandsTest : public Program
{
protected:
  std::string window;

  bool startOnWork(support::Child& vorn)
  {
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "other");
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "work").string(), "-rightDir", (dir / "other").string()}, false,
                    true))
      return false;
    window = WaitForMainWindow();
    return !window.empty() && WaitForTitle(window, "\\work") && FirstPress(window, "Tab", "\\other") &&
           Press(window, "Tab") && WaitForTitle(window, "\\work");
  }

  bool typeLine(const char* text)
  {
    return support::run({"xdotool", "windowfocus", "--sync", window}) == 0 &&
           support::run({"xdotool", "type", "--delay", "20", text}) == 0 && Press(window, "Return");
  }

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

  // The console's whole text once it holds the expected text: a click into
  // the console (in the lower third of the window), select all, copy; its
  // lines end in line feeds.
  std::string consoleHolding(const std::string& expected)
  {
    const std::string geometry = Geometry(window);
    const auto x = geometry.find('x');
    if (x == std::string::npos)
      return "(no geometry)";
    const int width = std::stoi(geometry.substr(geometry.rfind(' ', x) + 1));
    const int height = std::stoi(geometry.substr(x + 1));
    std::string text;
    for (int percent : {72, 68, 76, 64, 80}) {
      if (support::run({"xdotool", "mousemove", "--window", window, std::to_string(width / 2),
                        std::to_string(height * percent / 100), "click", "1"}) != 0)
        return "(no click)";
      (void)Press(window, "ctrl+a");
      text = clipboardAfter("ctrl+Insert", expected);
      if (text.find(expected) != std::string::npos)
        break;
    }
    std::string lines;
    for (char c : text)
      if (c != '\r')
        lines += c;
    return lines;
  }

  void quit(support::Child& vorn)
  {
    int rc = -1;
    ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
    EXPECT_EQ(0, rc) << vorn.output;
  }
};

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
