// The whole built-in self-test as a user runs it on an X server: from the
// Help menu's self-test items, its monitor up while it works, its box at
// the end, and its report in the console monitor, read through the
// clipboard.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

const std::string OkLine = "OK - Everything that was tested seems to work just fine.";

class VornX11SelfTestTest : public LeftSubProgram
{
protected:
  std::string window;

  bool key(const char* k) { return support::run({"xdotool", "key", "--delay", "60", k}) == 0; }

  // The monitor's whole text, once it holds the expected part, or its
  // last text. A click puts the focus into the monitor, in the lower third
  // of the window above the command line and the bars.
  std::string monitorTextWith(const std::string& expected)
  {
    std::string geometry = Geometry(window);
    const auto x = geometry.find('x');
    if (x == std::string::npos)
      return "(no geometry) " + geometry;
    const int width = std::stoi(geometry.substr(geometry.rfind(' ', x) + 1));
    const int height = std::stoi(geometry.substr(x + 1));
    std::string text;
    for (int percent : {72, 68, 76, 64, 80}) {
      if (support::run({"xdotool", "mousemove", "--window", window, std::to_string(width / 2),
                        std::to_string(height * percent / 100), "click", "1"}) != 0)
        return "(click failed)";
      (void)Press(window, "ctrl+a");
      (void)support::run({"xclip", "-selection", "clipboard", "/dev/null"});
      if (!Press(window, "ctrl+Insert"))
        return "(key failed)";
      for (int i = 0; i < 100; i++) {
        text = Output({"xclip", "-o", "-selection", "clipboard"});
        if (text.find(expected) != std::string::npos)
          return text;
        usleep(20000);
      }
    }
    return text;
  }
};

}  // namespace

TEST_F(VornX11SelfTestTest, AllTestsFromTheHelpMenuEndWithOkInTheConsoleMonitor)
{
  if (!support::onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  support::Child vorn;
  window = startOnLeftSub(vorn);
  ASSERT_FALSE(window.empty());

  // F9 opens the current panel's menu; Esc keeps the bar, Left wraps to
  // Help, Down opens it; four items down is the self-test's submenu, whose
  // first item runs every test.
  const int windows = VisibleWindows();
  ASSERT_TRUE(Press(window, "F9"));
  bool opened = false;
  for (int i = 0; i < 500 && !opened; i++) {
    opened = VisibleWindows() > windows;
    usleep(20000);
  }
  ASSERT_TRUE(opened) << "the menu did not open";
  ASSERT_TRUE(key("Escape") && key("Left") && key("Down"));
  ASSERT_TRUE(key("Down") && key("Down") && key("Down") && key("Down") && key("Right") && key("Return"));
  const std::string monitor = WaitForWindow("Self-test");
  ASSERT_FALSE(monitor.empty()) << "the self-test's monitor did not appear";

  // The run ends with its box; Enter closes it and with it the monitor.
  std::string box;
  int rc = -1;
  for (int i = 0; i < 120 && box.empty(); i++) {
    // A program that ended can show no box.
    ASSERT_FALSE(vorn.finished(rc)) << "the program ended with " << rc << ":\n" << vorn.output;
    std::istringstream ids(Output({"xdotool", "search", "--onlyvisible", "--name", "."}));
    std::string id;
    while (std::getline(ids, id)) {
      if (!id.empty() && id != window && id != monitor && !Title(id).empty())
        box = id;
    }
    if (box.empty())
      sleep(1);
  }
  ASSERT_FALSE(box.empty()) << "the self-test did not end with a box";
  ASSERT_EQ(0, support::run({"xdotool", "windowfocus", "--sync", box}));
  ASSERT_TRUE(key("Return"));
  EXPECT_TRUE(WaitGone("Self-test"));

  const std::string text = monitorTextWith(OkLine);
  EXPECT_NE(std::string::npos, text.find(OkLine)) << text;
  EXPECT_EQ(std::string::npos, text.find("ERROR - Self Test Failed")) << text;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}
