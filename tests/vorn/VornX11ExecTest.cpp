// Running commands as a user on an X server: a listing shows in the console
// monitor while the panels stay, a program that reads its input turns the
// command line yellow and gets the typed line, the break command stops a
// running program through the selector, and a program that needs a
// terminal gets one or a clear error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/XvfbServer.h"
#include "vorn/console/CmdLineX11Program.h"

namespace {

using namespace vornx11;

constexpr uint32_t Yellow = 0xFFFF00;

class VornX11ExecTest : public CmdLineProgram
{
protected:
  // How many pixels of the window's lowest fifth (the command line and the
  // bars under it, not the panels' icons) have the colour.
  int pixelsOf(uint32_t rgb)
  {
    ::Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
      return -1;
    XWindowAttributes a;
    int count = -1;
    const Window w = Window(std::stoul(window));
    if (XGetWindowAttributes(d, w, &a)) {
      if (XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
        count = 0;
        for (int y = img->height * 4 / 5; y < img->height; y++)
          for (int x = 0; x < img->width; x++)
            count += (uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF) == rgb ? 1 : 0;
        XDestroyImage(img);
      }
    }
    XCloseDisplay(d);
    return count;
  }

  // Whether the colour covers a whole command line more than at the start
  // (other parts of the window may have it too, and change a little as
  // lines and figures come), or well below a command line more.
  bool waitForPixels(uint32_t rgb, bool present, int baseline)
  {
    for (int i = 0; i < 500; i++) {
      const int n = pixelsOf(rgb);
      if (present ? n > baseline + 1000 : (n >= 0 && n < baseline + 500))
        return true;
      usleep(20000);
    }
    return false;
  }

  static bool running(const char* pattern) { return support::run({"pgrep", "-f", pattern}) == 0; }
};

TEST_F(VornX11ExecTest, OutputInputBreakAndTerminalsAsAUserMeetsThem)
{
  if (!support::onPath("xclip") || !support::onPath("pgrep"))
    GTEST_SKIP() << "xclip or pgrep is not installed";
  support::Child vorn;
  ASSERT_TRUE(startOnWork(vorn)) << "the program did not come up on the directory";

  // A listing goes to the monitor; the panels stay on their directory.
  // (The monitor is read at the end: its selection would change the
  // colours counted here.)
  ASSERT_TRUE(typeLine("ls -l"));
  EXPECT_TRUE(WaitForTitle(window, "\\work"));

  // A program that reads its input turns the line yellow; the typed line
  // reaches it, and the yellow goes.
  const int baseline = pixelsOf(Yellow);
  ASSERT_GE(baseline, 0);
  ASSERT_TRUE(typeLine("sh -c 'read x; echo got $x'"));
  EXPECT_TRUE(waitForPixels(Yellow, true, baseline))
      << "the command line did not turn yellow: " << baseline << " then " << pixelsOf(Yellow);
  ASSERT_TRUE(typeLine("hi"));
  EXPECT_TRUE(waitForPixels(Yellow, false, baseline))
      << "the command line stayed yellow: " << baseline << " then " << pixelsOf(Yellow);
  const std::string text = consoleHolding("got hi");
  EXPECT_NE(std::string::npos, text.find("got hi")) << text;
  EXPECT_NE(std::string::npos, text.find("alpha.txt")) << text;

  // The break command offers the running program; OK interrupts it.
  ASSERT_TRUE(Press(window, "Escape"));
  ASSERT_TRUE(typeLine("sleep 4321"));
  for (int i = 0; i < 250 && !running("sleep 4321"); i++)
    usleep(20000);
  ASSERT_TRUE(running("sleep 4321"));
  ASSERT_TRUE(Press(window, "ctrl+c"));
  const std::string selector = WaitForWindow("^Interrupt a Program$");
  ASSERT_FALSE(selector.empty()) << "the selector did not open";
  ASSERT_EQ(0, support::run({"xdotool", "key", "Return"}));
  for (int i = 0; i < 250 && running("sleep 4321"); i++)
    usleep(20000);
  EXPECT_FALSE(running("sleep 4321"));

  // vi needs a terminal: it gets one, or the monitor says why not.
  const bool haveTerminal =
      std::getenv("TERMINAL") != nullptr || support::onPath("x-terminal-emulator") || support::onPath("xterm");
  ASSERT_TRUE(typeLine("vi"));
  if (haveTerminal) {
    for (int i = 0; i < 250 && !running("vi$"); i++)
      usleep(20000);
    EXPECT_TRUE(running("vi$"));
    (void)support::run({"pkill", "-f", "-x", "vi"});
  } else {
    EXPECT_NE(std::string::npos, consoleHolding("in a terminal window").find("in a terminal window"));
  }
  quit(vorn);
}

}  // namespace
