// The program on an X server, driven at its command line: started on
// dir/work (the right panel on dir/other), lines typed and run, and what the
// command line and the console hold read back through the clipboard.
#ifndef TESTS_VORN_CONSOLE_CMDLINEX11PROGRAM_H
#define TESTS_VORN_CONSOLE_CMDLINEX11PROGRAM_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/XvfbServer.h"
#include "vorn/VornX11Support.h"

namespace vornx11 {

class CmdLineProgram : public Program
{
protected:
  std::string window;

  // The program on dir/work, which holds "alpha.txt" and "beta file", its
  // window up, the title showing it and keys read.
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

  bool typeLine(const char* text) { return type(text) && Press(window, "Return"); }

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

  // The console's whole text once it holds the expected text, its lines
  // ended by line feeds: a click puts the focus into the console, which
  // lies in the lower third of the window, above the command line and the
  // bars; then select all and copy.
  std::string consoleHolding(const std::string& expected)
  {
    const std::string geometry = Geometry(window);
    const auto x = geometry.find('x');
    if (x == std::string::npos)
      return "(no geometry: " + geometry + ")";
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

}  // namespace vornx11

#endif
