// The program as a user starts it on an X server: its window appears, F10
// ends it with status 0 and its settings written, and the next start puts
// the window where the last run left it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

namespace {

// The output of a short tool run, or empty when it failed.
std::string Output(const std::vector<std::string>& args)
{
  xvfb::Child c;
  if (!c.start(args, false, true))
    return std::string();
  int rc = -1;
  for (int i = 0; i < 1000 && !c.finished(rc); i++)
    usleep(10000);
  return rc == 0 ? c.output : std::string();
}

// The id of the visible window titled Tarvo, once there is one.
std::string WaitForMainWindow()
{
  for (int i = 0; i < 1000; i++) {
    std::string found = Output({"xdotool", "search", "--onlyvisible", "--name", "^Tarvo"});
    if (!found.empty())
      return found.substr(0, found.find('\n'));
    usleep(20000);
  }
  return std::string();
}

std::string Geometry(const std::string& window)
{
  std::string out = Output({"xdotool", "getwindowgeometry", window});
  std::istringstream in(out);
  std::string line, position, size;
  while (std::getline(in, line)) {
    if (line.find("Position:") != std::string::npos)
      position = line.substr(line.find(':') + 2, line.find(" (") - line.find(':') - 2);
    if (line.find("Geometry:") != std::string::npos)
      size = line.substr(line.find(':') + 2);
  }
  return position + " " + size;
}

bool Ends(xvfb::Child& c, int& rc)
{
  for (int i = 0; i < 3000; i++) {
    if (c.finished(rc))
      return true;
    usleep(10000);
  }
  return false;
}

// Presses F10 on the window until the program ends: a window can be
// visible before the program reads its keys (a slow build still starts
// up), and a key pressed then is gone. Once the exit runs, a second F10
// changes nothing.
bool QuitWithF10(xvfb::Child& c, const std::string& window, int& rc)
{
  for (int attempt = 0; attempt < 30; attempt++) {
    if (xvfb::run({"xdotool", "windowfocus", "--sync", window}) != 0 || xvfb::run({"xdotool", "key", "F10"}) != 0)
      return c.finished(rc);
    for (int i = 0; i < 200; i++) {
      if (c.finished(rc))
        return true;
      usleep(10000);
    }
  }
  return false;
}

TEST(VornX11Test, F10EndsTheRunWithTheSettingsWrittenAndTheNextStartKeepsThePlace)
{
  if (!xvfb::onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  xvfb::XvfbServer server;
  if (!server.start())
    GTEST_SKIP() << "no X server can be started here (Xvfb)";
  support::TempDir dir("vorn-x11");
  support::ScopedEnv display("OS2_DISPLAY", nullptr);
  support::ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
  support::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  const std::string ini = (dir / "config/tarvo/vorn.ini").string();

  std::string placed;
  {
    xvfb::Child vorn;
    ASSERT_TRUE(vorn.start({TARVO_VORN}, false, true));
    std::string window = WaitForMainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    ASSERT_EQ(0, xvfb::run({"xdotool", "windowmove", "--sync", window, "120", "80"}));
    ASSERT_EQ(0, xvfb::run({"xdotool", "windowsize", "--sync", window, "700", "500"}));
    placed = Geometry(window);
    int rc = -1;
    ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
    EXPECT_EQ(0, rc) << vorn.output;
  }
  ASSERT_TRUE(std::filesystem::exists(ini));
  // The settings folder is the user's own.
  EXPECT_EQ(std::filesystem::perms::owner_all,
            std::filesystem::status(dir / "config/tarvo").permissions() & std::filesystem::perms::all);

  xvfb::Child again;
  ASSERT_TRUE(again.start({TARVO_VORN}, false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(placed, Geometry(window));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(again, window, rc));
  EXPECT_EQ(0, rc) << again.output;
}

TEST(VornX11Test, WithoutADisplayTheProgramSaysItNeedsOne)
{
  support::ScopedEnv display("DISPLAY", nullptr);
  support::ScopedEnv os2("OS2_DISPLAY", nullptr);
  support::TempDir dir("vorn-no-display");
  support::ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
  support::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  xvfb::Child vorn;
  ASSERT_TRUE(vorn.start({TARVO_VORN}, false, true));
  int rc = -1;
  ASSERT_TRUE(Ends(vorn, rc));
  EXPECT_EQ(1, rc);
  // Nothing was written.
  EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

}  // namespace
