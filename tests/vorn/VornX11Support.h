// Helpers of the tests that run the program on their own X server: tool
// runs, the main window and its title, keys as a user presses them, the
// settings written at F10 and the colours on the screen.

#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace vornx11 {

// The output of a short tool run, or empty when it failed.
inline std::string Output(const std::vector<std::string>& args)
{
  support::Child c;
  if (!c.start(args, false, true))
    return std::string();
  int rc = -1;
  for (int i = 0; i < 1000 && !c.finished(rc); i++)
    usleep(10000);
  return rc == 0 ? c.output : std::string();
}

// The id of the visible window titled Tarvo, once there is one.
inline std::string WaitForMainWindow()
{
  for (int i = 0; i < 1000; i++) {
    std::string found = Output({"xdotool", "search", "--onlyvisible", "--name", "^Tarvo"});
    if (!found.empty())
      return found.substr(0, found.find('\n'));
    usleep(20000);
  }
  return std::string();
}

// The visible window of exactly that title, once there is one.
inline std::string WaitForWindow(const std::string& title)
{
  for (int i = 0; i < 500; i++) {
    std::string found = Output({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (!found.empty())
      return found.substr(0, found.find('\n'));
    usleep(20000);
  }
  return std::string();
}

// Waits a generous while for the window of that title to go.
inline bool WaitGone(const std::string& title)
{
  for (int i = 0; i < 500; i++) {
    if (Output({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty())
      return true;
    usleep(20000);
  }
  return false;
}

// Waits for the start-up tip a start without settings shows, closes it with
// Esc as a user would, and answers whether it came and went.
inline bool CloseStartupTip()
{
  std::string tip;
  for (int i = 0; i < 1000 && tip.empty(); i++) {
    tip = Output({"xdotool", "search", "--onlyvisible", "--name", "^Tip of the Day"});
    if (tip.empty())
      usleep(20000);
  }
  if (tip.empty())
    return false;
  tip = tip.substr(0, tip.find('\n'));
  for (int i = 0; i < 250; i++) {
    if (support::run({"xdotool", "windowfocus", "--sync", tip}) == 0)
      (void)support::run({"xdotool", "key", "Escape"});
    for (int j = 0; j < 10; j++) {
      if (Output({"xdotool", "search", "--onlyvisible", "--name", "^Tip of the Day"}).empty())
        return true;
      usleep(20000);
    }
  }
  return false;
}

// The program's windows on the screen, its menus among them.
inline int VisibleWindows()
{
  std::istringstream ids(Output({"xdotool", "search", "--onlyvisible", "--name", ".*"}));
  std::string id;
  int n = 0;
  while (std::getline(ids, id))
    n += id.empty() ? 0 : 1;
  return n;
}

// The first visible window whose title matches the pattern and that is
// none of those given; empty when none comes within tries looks 20 ms apart.
inline std::string WaitForWindowMatching(const std::string& pattern, const std::vector<std::string>& notThese = {},
                                         int tries = 500)
{
  for (int i = 0; i < tries; i++) {
    std::istringstream found(Output({"xdotool", "search", "--onlyvisible", "--name", pattern}));
    std::string w;
    while (std::getline(found, w))
      if (!w.empty() && std::find(notThese.begin(), notThese.end(), w) == notThese.end())
        return w;
    usleep(20000);
  }
  return std::string();
}

inline std::string Geometry(const std::string& window)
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

inline bool Ends(support::Child& c, int& rc)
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
inline bool QuitWithF10(support::Child& c, const std::string& window, int& rc)
{
  for (int attempt = 0; attempt < 30; attempt++) {
    if (support::run({"xdotool", "windowfocus", "--sync", window}) != 0 || support::run({"xdotool", "key", "F10"}) != 0)
      return c.finished(rc);
    for (int i = 0; i < 200; i++) {
      if (c.finished(rc))
        return true;
      usleep(10000);
    }
  }
  return false;
}

// Ends the program with F10; empty when it ended well, else what went wrong.
inline std::string QuitAndCheck(support::Child& c, const std::string& window)
{
  int rc = -1;
  if (!QuitWithF10(c, window, rc))
    return "F10 did not end the program";
  if (rc != 0)
    return "exit " + std::to_string(rc) + ": " + c.output;
  return std::string();
}

inline std::string Title(const std::string& window)
{
  std::string name = Output({"xdotool", "getwindowname", window});
  while (!name.empty() && name.back() == '\n')
    name.pop_back();
  return name;
}

inline bool EndsWith(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Waits a generous while for the title to end so.
inline bool WaitForTitle(const std::string& window, const std::string& end)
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
inline bool HasLine(const std::string& text, const std::string& line)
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

inline bool Press(const std::string& window, const char* key)
{
  return support::run({"xdotool", "windowfocus", "--sync", window}) == 0 && support::run({"xdotool", "key", key}) == 0;
}

// Keys typed one right after the other, as a user types ahead of the
// program.
inline bool PressInARow(const std::string& window, std::initializer_list<const char*> keys)
{
  std::vector<std::string> args{"xdotool", "key", "--delay", "1"};
  args.insert(args.end(), keys.begin(), keys.end());
  return support::run({"xdotool", "windowfocus", "--sync", window}) == 0 && support::run(args) == 0;
}

// The first key of a run: pressed again while the title does not answer,
// as a key pressed before the program reads its keys is gone. Once the
// title has changed, the program reads every key. Each try waits long, since
// a key pressed again while the first is still on its way (a slow build
// under a sanitizer) is taken twice.
inline bool FirstPress(const std::string& window, const char* key, const std::string& titleEnd)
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

// The value of the key in the section of the settings text, or empty.
inline std::string Setting(const std::string& text, const std::string& section, const std::string& key)
{
  std::istringstream in(text);
  std::string l;
  bool inSection = false;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    if (!l.empty() && l[0] == '[')
      inSection = l == "[" + section + "]";
    else if (inSection && l.rfind(key + "=", 0) == 0)
      return l.substr(key.size() + 1);
  }
  return std::string();
}

// The item current in the panel whose directory ends so, as the settings
// text saves it; "?" when no panel shows that directory.
inline std::string SelectedItemIn(const std::string& text, const std::string& dirEnd)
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

// Polls done a generous while; true once it said so.
inline bool WaitFor(const std::function<bool()>& done)
{
  for (int i = 0; i < 1500; i++) {
    if (done())
      return true;
    usleep(20000);
  }
  return false;
}

// A run of one colour down a column of pixels: first row and height.
struct ColorRun {
  int y = -1;
  int height = 0;
};

// The first run of the colour from the top of the image's column.
inline ColorRun FirstRun(XImage* img, int x, uint32_t rgb)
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

// Grabs the window's picture again a generous while (a panel may paint a
// moment after its title changed) until seen says it shows what it looks
// for.
inline void LookUntil(::Display* d, Window w, const std::function<bool(XImage*)>& seen)
{
  for (int i = 0; i < 500; i++) {
    if (i > 0)
      usleep(20000);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, w, &a));
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    ASSERT_NE(nullptr, img);
    const bool done = seen(img);
    XDestroyImage(img);
    if (done)
      return;
  }
}

inline std::string FileName(int n)
{
  char name[16];
  std::snprintf(name, sizeof(name), "f%04d", n);
  return name;
}

// What every run's settings hold: archives walked into, not handed to the
// desktop, and no start-up tip over the panels the test drives.
constexpr const char* BaseSettings = "[MainWin(VfsZip)]\nsysLaunch=0\n[StartupTip]\nShow=0\n";

// A program run with private settings, archives walked into rather than
// handed to the desktop.
class Program : public ::testing::Test
{
protected:
  support::XvfbServer server;
  support::TempDir dir{"vorn-x11"};
  std::optional<support::ScopedEnv> display, state, config;
  std::string ini;

  void SetUp() override
  {
    if (!support::onPath("xdotool"))
      GTEST_SKIP() << "xdotool is not installed";
    if (!server.start())
      GTEST_SKIP() << "no X server can be started here (Xvfb)";
    display.emplace("OS2_DISPLAY", nullptr);
    state.emplace("XDG_STATE_HOME", (dir / "state").c_str());
    config.emplace("XDG_CONFIG_HOME", (dir / "config").c_str());
    std::filesystem::create_directories(dir / "config/tarvo");
    std::filesystem::permissions(dir / "config/tarvo", std::filesystem::perms::owner_all);
    ini = (dir / "config/tarvo/vorn.ini").string();
    std::ofstream(ini) << BaseSettings;
  }

  std::string settings() const
  {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The program on "left\\sub" and "right" of the test's folder, the left panel
// current.
class LeftSubProgram : public Program
{
protected:
  // Starts the program on left\sub and right; Tab makes the right panel
  // current, and again the left, as the title shows. The window, or empty
  // with the failure recorded.
  std::string startOnLeftSub(support::Child& vorn)
  {
    std::filesystem::create_directories(dir / "left/sub");
    std::filesystem::create_directories(dir / "right");
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "left/sub").string(), "-rightDir", (dir / "right").string()}, false,
                    true)) {
      ADD_FAILURE() << "the program did not start";
      return {};
    }
    std::string window = WaitForMainWindow();
    if (window.empty()) {
      ADD_FAILURE() << "the main window did not appear";
      return {};
    }
    const bool tabbed = WaitForTitle(window, "\\left\\sub") && FirstPress(window, "Tab", "\\right") &&
                        Press(window, "Tab") && WaitForTitle(window, "\\left\\sub");
    if (!tabbed) {
      ADD_FAILURE() << Title(window);
      return {};
    }
    return window;
  }
};

// A panel of 1,000 files, f0000 to f0999, below its "..": item i is the
// file i - 1. The window has a fixed size, so that a column and a page
// hold the same number of items in every run.
class ManyFiles : public Program
{
protected:
  void SetUp() override
  {
    Program::SetUp();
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
    std::ofstream(ini, std::ios::trunc) << BaseSettings
                                        << "[MainWin.Client.FilePanels.Frame1.Panel.Container.List(View)]\nMode="
                                        << mode << "\n";
    support::Child vorn;
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "many").string(), "-rightDir", (dir / "right").string()}, false,
                    true))
      return "not started";
    std::string window = WaitForMainWindow();
    if (window.empty())
      return "no window";
    if (support::run({"xdotool", "windowsize", "--sync", window, "700", "500"}) != 0 || !WaitForTitle(window, "\\many"))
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

// The program on two fresh directories, left and right, with the left
// panel current and its cursor on "..", for tests of a job's dialogs and
// questions. jobWindows matches their titles: without a window manager to
// say which window is active, the titles tell.
class JobRun : public Program
{
protected:
  std::unique_ptr<support::Child> vorn;
  std::string window;
  const std::string jobWindows;

  explicit JobRun(const char* jobWindows) : jobWindows(jobWindows) {}

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    std::filesystem::create_directories(dir / "left");
    std::filesystem::create_directories(dir / "right");
  }

  void TearDown() override
  {
    if (!window.empty()) {
      int rc = -1;
      EXPECT_TRUE(QuitWithF10(*vorn, window, rc)) << "F10 did not end the program";
      EXPECT_EQ(0, rc) << vorn->output;
    }
  }

  void start(const std::string& extraSettings)
  {
    std::ofstream(ini, std::ios::trunc) << BaseSettings << extraSettings;
    std::vector<std::string> args{TARVO_VORN, "-leftDir", (dir / "left").string(), "-rightDir",
                                  (dir / "right").string()};
    vorn = std::make_unique<support::Child>();
    ASSERT_TRUE(vorn->start(args, false, true));
    window = WaitForMainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    ASSERT_EQ(0, support::run({"xdotool", "windowsize", "--sync", window, "700", "500"}));
    ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
    ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
    ASSERT_TRUE(Press(window, "Tab"));
    ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
    ASSERT_TRUE(Press(window, "Home"));
  }

  // A visible window of the job other than the one given; empty when none
  // comes.
  std::string waitForJobWindow(const std::string& notThis = std::string())
  {
    return WaitForWindowMatching(jobWindows, {window, notThis}, 250);
  }

  bool backToMain()
  {
    for (int i = 0; i < 250; i++) {
      if (Output({"xdotool", "search", "--onlyvisible", "--name", jobWindows}).empty())
        return true;
      usleep(20000);
    }
    return false;
  }

  // Answers every dialog and question with Enter until the main window is
  // active again; the number answered.
  int answerAllWithEnter()
  {
    int answered = 0;
    std::string last;
    for (int i = 0; i < 40; i++) {
      const std::string w = waitForJobWindow(last);
      if (w.empty() || !Press(w, "Return"))
        break;
      answered++;
      last = w;
    }
    return answered;
  }
};

}  // namespace vornx11
