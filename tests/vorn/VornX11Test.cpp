// The program as a user starts it on an X server: its window appears, F10
// ends it with status 0 and its settings written, and the next start puts
// the window where the last run left it. The keys of the panels move
// between directories, into an archive and between the panels, and move
// the cursor and tag in the brief and wide views as the screen shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <X11/Xlib.h>

#include "os2.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XPeer.h"
#include "support/XvfbServer.h"
#include "vorn/VornFilePanelColorOptions.h"
#include "vorn/VornFilePanelViewOptions.h"
#include "quor/vfs/ZipBuilder.h"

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

std::string Title(const std::string& window)
{
  std::string name = Output({"xdotool", "getwindowname", window});
  while (!name.empty() && name.back() == '\n')
    name.pop_back();
  return name;
}

bool EndsWith(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Waits a generous while for the title to end so.
bool WaitForTitle(const std::string& window, const std::string& end)
{
  for (int i = 0; i < 1500; i++) {
    if (EndsWith(Title(window), end))
      return true;
    usleep(20000);
  }
  return false;
}

// True when a line of the text reads so; the settings file may end its
// lines with CR LF.
bool HasLine(const std::string& text, const std::string& line)
{
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    if (l == line)
      return true;
  }
  return false;
}

bool Press(const std::string& window, const char* key)
{
  return xvfb::run({"xdotool", "windowfocus", "--sync", window}) == 0 && xvfb::run({"xdotool", "key", key}) == 0;
}

// The first key of a run: pressed again while the title does not answer,
// as a key pressed before the program reads its keys is gone. Once the
// title has changed, the program reads every key. Each try waits long, since
// a key pressed again while the first is still on its way (a slow build
// under a sanitizer) is taken twice.
bool FirstPress(const std::string& window, const char* key, const std::string& titleEnd)
{
  for (int attempt = 0; attempt < 4; attempt++) {
    if (!Press(window, key))
      return false;
    for (int i = 0; i < 1000; i++) {
      if (EndsWith(Title(window), titleEnd))
        return true;
      usleep(20000);
    }
  }
  return false;
}

// A sanitizer makes the program so slow that keys typed while a panel is
// read are lost, as they are for a user who types during a long read; these
// key-driven runs check the plain build only.
constexpr bool SanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// A program run with private settings, archives walked into rather than
// handed to the desktop.
class VornX11NavigateTest : public ::testing::Test
{
protected:
  xvfb::XvfbServer server;
  support::TempDir dir{"vorn-x11-navigate"};
  std::optional<support::ScopedEnv> display, state, config;
  std::string ini;

  void SetUp() override
  {
    if (SanitizedBuild())
      GTEST_SKIP() << "key-driven runs are checked in the plain build";
    if (!xvfb::onPath("xdotool"))
      GTEST_SKIP() << "xdotool is not installed";
    if (!server.start())
      GTEST_SKIP() << "no X server can be started here (Xvfb)";
    display.emplace("OS2_DISPLAY", nullptr);
    state.emplace("XDG_STATE_HOME", (dir / "state").c_str());
    config.emplace("XDG_CONFIG_HOME", (dir / "config").c_str());
    std::filesystem::create_directories(dir / "config/tarvo");
    std::filesystem::permissions(dir / "config/tarvo", std::filesystem::perms::owner_all);
    ini = (dir / "config/tarvo/vorn.ini").string();
    std::ofstream(ini) << "[MainWin(VfsZip)]\nsysLaunch=0\n";
  }

  std::string settings() const
  {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(VornX11NavigateTest, EnterTabAndWalkingUpMoveThePanelsAsTheTitleShows)
{
  std::filesystem::create_directories(dir / "left/sub");
  std::filesystem::create_directories(dir / "right");
  xvfb::Child vorn;
  ASSERT_TRUE(vorn.start({TARVO_VORN, "-leftDir", (dir / "left/sub").string(), "-rightDir", (dir / "right").string()},
                         false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  ASSERT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);

  // Tab: the right panel is current, and again the left.
  ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
  ASSERT_TRUE(Press(window, "Tab"));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);
  // Enter on "..", the first item, goes up; "sub" is then current, so a
  // second Enter goes back into it.
  ASSERT_TRUE(Press(window, "Return"));
  EXPECT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  ASSERT_TRUE(Press(window, "Return"));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);
  // Ctrl+PageUp walks up twice.
  ASSERT_TRUE(Press(window, "ctrl+Prior"));
  EXPECT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  ASSERT_TRUE(Press(window, "ctrl+Prior"));
  EXPECT_TRUE(WaitForTitle(window, "\\" + std::filesystem::path(dir.path()).filename().string())) << Title(window);

  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
  // The left panel ended on the directory it came up from.
  EXPECT_TRUE(HasLine(settings(), "SelectedItem=left")) << settings();
}

TEST_F(VornX11NavigateTest, EnterOnAnArchiveShowsItsMembers)
{
  // A drive whose root holds only the archive, so that it is the first item.
  std::filesystem::create_directories(dir / "box");
  std::filesystem::create_directories(dir / "right");
  std::ofstream(dir / "box/a.zip", std::ios::binary) << ziptest::Build({{"member.txt", "text", 0}});
  support::ScopedEnv drive("OS2_DRIVE_Z", (dir / "box").c_str());
  xvfb::Child vorn;
  // After "-leftDir Z:\" a Linux path would be taken on drive Z:, so the
  // other directory is named with its drive.
  char right[4096];
  ASSERT_EQ(NO_ERROR, LxFromNativePath((dir / "right").c_str(), right, sizeof(right)));
  ASSERT_TRUE(vorn.start({TARVO_VORN, "-leftDir", "Z:\\", "-rightDir", right}, false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  ASSERT_TRUE(WaitForTitle(window, "Z:\\")) << Title(window);
  ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "Z:\\")) << Title(window);
  ASSERT_TRUE(Press(window, "Return"));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
  // Inside the archive the first item is its way out, which the drive's
  // root does not have.
  std::string text = settings();
  EXPECT_TRUE(HasLine(text, "CurDir=Z:\\")) << text;
  EXPECT_TRUE(HasLine(text, "SelectedItem=..")) << text;
}

// The item current in the panel whose directory ends so, as the settings
// text saves it; "?" when no panel shows that directory.
std::string SelectedItemIn(const std::string& text, const std::string& dirEnd)
{
  std::istringstream in(text);
  std::string l, dir, item = "?";
  bool found = false;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    if (!l.empty() && l[0] == '[') {
      if (found)
        return item;
      dir.clear();
      item = "?";
    } else if (l.rfind("CurDir=", 0) == 0) {
      dir = l.substr(7);
      found = EndsWith(dir, dirEnd);
    } else if (l.rfind("SelectedItem=", 0) == 0)
      item = l.substr(13);
  }
  return found ? item : "?";
}

// A run of one colour down a column of pixels: first row and height.
struct ColorRun {
  int y = -1;
  int height = 0;
};

// The first run of the colour from the top of the image's column.
ColorRun FirstRun(XImage* img, int x, uint32_t rgb)
{
  ColorRun r;
  for (int y = 0; y < img->height; y++) {
    const bool hit = (uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF) == rgb;
    if (hit && r.y < 0)
      r.y = y;
    if (hit)
      r.height++;
    else if (r.y >= 0)
      break;
  }
  return r;
}

std::string FileName(int n)
{
  char name[16];
  std::snprintf(name, sizeof(name), "f%04d", n);
  return name;
}

// A panel of 1,000 files, f0000 to f0999, below its "..": item i is the
// file i - 1. The window has a fixed size, so that a column and a page
// hold the same number of items in every run.
class VornX11CursorTest : public VornX11NavigateTest
{
protected:
  void SetUp() override
  {
    VornX11NavigateTest::SetUp();
    if (IsSkipped())
      return;
    std::filesystem::create_directories(dir / "many");
    std::filesystem::create_directories(dir / "right");
    for (int i = 0; i < 1000; i++)
      std::ofstream(dir / "many" / FileName(i)) << i;
  }

  // The name of item i.
  static std::string item(int i) { return i == 0 ? std::string("..") : FileName(i - 1); }

  // Starts the program on fresh settings that give the left panel the
  // view mode, presses the keys on that panel and ends with F10; the item then
  // current. Looks at the screen first when look is given.
  std::string run(int mode, const std::vector<const char*>& keys,
                  const std::function<void(::Display*, Window)>& look = nullptr)
  {
    std::ofstream(ini, std::ios::trunc) << "[MainWin(VfsZip)]\nsysLaunch=0\n"
                                        << "[MainWin.Client.FilePanels.Frame1.Panel.Container.List(View)]\nMode="
                                        << mode << "\n";
    xvfb::Child vorn;
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "many").string(), "-rightDir", (dir / "right").string()}, false,
                    true))
      return "not started";
    std::string window = WaitForMainWindow();
    if (window.empty())
      return "no window";
    if (xvfb::run({"xdotool", "windowsize", "--sync", window, "700", "500"}) != 0 || !WaitForTitle(window, "\\many"))
      return "no title: " + Title(window);
    // Tab and back: once the title answers, the program reads every key.
    if (!FirstPress(window, "Tab", "\\right") || !Press(window, "Tab") || !WaitForTitle(window, "\\many"))
      return "keys not read: " + Title(window);
    bool pressed = true;
    for (const char* key : keys)
      pressed = pressed && Press(window, key);
    if (!pressed)
      return "a key was not pressed";
    if (look) {
      // The keys are read in order, so a window title round trip shows
      // that every key before it was handled.
      if (!Press(window, "Tab") || !WaitForTitle(window, "\\right") || !Press(window, "Tab") ||
          !WaitForTitle(window, "\\many"))
        return "keys not read: " + Title(window);
      ::Display* d = XOpenDisplay(nullptr);
      if (d == nullptr)
        return "no display";
      look(d, Window(std::stoul(window)));
      XCloseDisplay(d);
    }
    int rc = -1;
    if (!QuitWithF10(vorn, window, rc))
      return "F10 did not end the program";
    if (rc != 0)
      return "exit " + std::to_string(rc) + ": " + vorn.output;
    return SelectedItemIn(settings(), "\\many");
  }

  // The items a column (brief) or a page (wide) holds, from the step of
  // one key.
  int step(int mode, const char* key)
  {
    const std::string name = run(mode, {key});
    return name.size() == 5 && name[0] == 'f' ? std::stoi(name.substr(1)) + 1 : -1;
  }
};

TEST_F(VornX11CursorTest, TheKeysMoveTheCursorInTheBriefAndWideViews)
{
  const int brief = VornFilePanelViewOptions::VIEWMODE_BRIEF;
  const int wide = VornFilePanelViewOptions::VIEWMODE_WIDE;
  const int column = step(brief, "Right");
  ASSERT_GT(column, 2) << "Right did not move one column in the brief view";
  const int page = step(wide, "Next");
  ASSERT_GT(page, 2) << "Page Down did not move one page in the wide view";

  struct Case {
    int mode;
    std::vector<const char*> keys;
    int expected;
  };
  const Case cases[] = {
      {brief, {"Down", "Down", "Down", "Up"}, 2},
      {brief, {"Right", "Right", "Left", "Down"}, column + 1},
      // A column to the right of the last one ends on the last item.
      {brief, {"End", "Left", "Right", "Right"}, 1000},
      {brief, {"End", "Home", "Down"}, 1},
      // The brief view has no pages, the wide view no columns.
      {brief, {"Down", "Next", "Prior"}, 1},
      {wide, {"Right", "Down", "Left"}, 1},
      {wide, {"Next", "Next", "Prior", "Down"}, page + 1},
      {wide, {"End", "Prior", "Up"}, 1000 - page - 1},
      {wide, {"Down", "Insert", "Insert"}, 3},
  };
  for (const Case& c : cases) {
    std::string keys = c.mode == brief ? "brief:" : "wide:";
    for (const char* k : c.keys)
      keys += std::string(" ") + k;
    EXPECT_EQ(item(c.expected), run(c.mode, c.keys)) << keys;
  }
}

TEST_F(VornX11CursorTest, InsertTagsAndMovesDownAndTheBarIsDrawnBelowTheTaggedRows)
{
  VornFilePanelColorOptions colors;
  colors.setDefaults();
  const uint32_t bar = uint32_t(colors.itemSelectedBckActive.getRGB());
  const uint32_t tagged = uint32_t(colors.itemBckMarked.getRGB());
  ColorRun barRun, taggedRun;
  const std::string name =
      run(VornFilePanelViewOptions::VIEWMODE_WIDE, {"Down", "Down", "Insert", "Insert"}, [&](::Display* d, Window w) {
        // The panel may paint a moment after the title changed: look
        // again a generous while until both colours show.
        for (int i = 0; i < 500 && (barRun.height == 0 || taggedRun.height == 0); i++) {
          if (i > 0)
            usleep(20000);
          XWindowAttributes a;
          ASSERT_TRUE(XGetWindowAttributes(d, w, &a));
          XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
          ASSERT_NE(nullptr, img);
          // A column through the left panel's names, clear of its border.
          const int x = a.width / 4;
          barRun = FirstRun(img, x, bar);
          taggedRun = FirstRun(img, x, tagged);
          XDestroyImage(img);
        }
      });
  EXPECT_EQ(item(4), name);
  ASSERT_GT(barRun.height, 4) << "no cursor bar in the left panel";
  ASSERT_GT(taggedRun.height, 4) << "no tagged rows in the left panel";
  // Items 2 and 3 are tagged and the bar, inside its one-pixel frame, is
  // on item 4: two rows of tag colour end where the frame begins.
  const int itemHeight = barRun.height + 2;
  EXPECT_EQ(2 * itemHeight, taggedRun.height);
  EXPECT_EQ(taggedRun.y + taggedRun.height + 1, barRun.y);
  // Above the tagged rows are items 0 and 1, below the panel's top.
  EXPECT_GE(taggedRun.y, 2 * itemHeight);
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
