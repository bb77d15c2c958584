// The viewer and the editor command as a user meets them, on an X server of
// the test's own: F3 opens a viewer window on the file or archive member
// under the cursor, its copy reaches the clipboard, Esc
// closes it; F4 starts VISUAL with the file's path as its one argument.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "os2.h"
#include "quor/vfs/ZipBuilder.h"
#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

class VornX11ViewerTest : public ::testing::Test
{
protected:
  support::XvfbServer server;
  support::TempDir dir{"vorn-x11-viewer"};
  std::optional<support::ScopedEnv> display, state, config;

  void SetUp() override
  {
    if (!support::onPath("xdotool") || !support::onPath("xclip"))
      GTEST_SKIP() << "xdotool or xclip is not installed";
    if (!server.start())
      GTEST_SKIP() << "no X server can be started here (Xvfb)";
    display.emplace("OS2_DISPLAY", nullptr);
    state.emplace("XDG_STATE_HOME", (dir / "state").c_str());
    config.emplace("XDG_CONFIG_HOME", (dir / "config").c_str());
  }

  // The first visible window whose title ends with the text.
  static std::string WaitForWindow(const std::string& titleEnd)
  {
    for (int i = 0; i < 500; i++) {
      std::string found = Output({"xdotool", "search", "--onlyvisible", "--name", titleEnd + "$"});
      if (!found.empty())
        return found.substr(0, found.find('\n'));
      usleep(20000);
    }
    return std::string();
  }

  static bool WaitGone(const std::string& window)
  {
    for (int i = 0; i < 500; i++) {
      std::string visible = Output({"xdotool", "search", "--onlyvisible", "--name", "."});
      if (visible.find(window + "\n") == std::string::npos)
        return true;
      usleep(20000);
    }
    return false;
  }

  static std::string Clipboard()
  {
    for (int i = 0; i < 100; i++) {
      std::string text = Output({"xclip", "-o", "-selection", "clipboard"});
      if (!text.empty())
        return text;
      usleep(20000);
    }
    return std::string();
  }

  static bool Keys(const std::string& window, std::initializer_list<const char*> keys)
  {
    for (const char* k : keys) {
      if (!Press(window, k))
        return false;
      usleep(50000);
    }
    return true;
  }

  // Starts the program on the drive with the panels' focus on its first item.
  bool startOn(support::Child& vorn, const std::filesystem::path& box, std::string& window)
  {
    char right[4096];
    std::filesystem::create_directories(dir / "right");
    // Settings without the tip of the day, unless the test wrote its own.
    const std::filesystem::path ini = dir / "config/tarvo/vorn.ini";
    std::filesystem::create_directories(ini.parent_path());
    if (!std::filesystem::exists(ini))
      std::ofstream(ini) << BaseSettings;
    if (LxFromNativePath((dir / "right").c_str(), right, sizeof(right)) != NO_ERROR)
      return false;
    if (!vorn.start({TARVO_VORN, "-leftDir", "Z:\\", "-rightDir", right}, false, true))
      return false;
    (void)box;
    window = WaitForMainWindow();
    if (window.empty() || !WaitForTitle(window, "Z:\\"))
      return false;
    return FirstPress(window, "Tab", "\\right") && Press(window, "Tab") && WaitForTitle(window, "Z:\\");
  }

  // Starts the program on a drive holding notes.txt and views it with F3;
  // the viewer window has the focus.
  bool viewNotes(support::Child& vorn, std::string& main, std::string& viewer)
  {
    std::filesystem::create_directories(dir / "box");
    std::ofstream(dir / "box/notes.txt") << "alpha one\nbeta one\ngamma\ndelta line\nbeta two\n";
    support::ScopedEnv drive("OS2_DRIVE_Z", (dir / "box").c_str());
    if (!startOn(vorn, dir / "box", main) || !Press(main, "F3"))
      return false;
    viewer = WaitForWindow("notes.txt");
    return !viewer.empty() && support::run({"xdotool", "windowfocus", "--sync", viewer}) == 0;
  }
};

TEST_F(VornX11ViewerTest, F3ViewsAFileItsCopyReachesTheClipboardAndEscClosesIt)
{
  support::Child vorn;
  std::string main, viewer;
  ASSERT_TRUE(viewNotes(vorn, main, viewer)) << vorn.output;

  // The selection reaches the clipboard unchanged.
  ASSERT_TRUE(Keys(viewer, {"Down", "Home", "shift+End", "ctrl+c"}));
  EXPECT_EQ("beta one", Clipboard());

  ASSERT_TRUE(Keys(viewer, {"Escape"}));
  EXPECT_TRUE(WaitGone(viewer));
  // The keyboard goes to the main window again (no window manager here to
  // name an active window).
  std::string focus;
  for (int i = 0; i < 100 && focus != main + "\n"; i++) {
    focus = Output({"xdotool", "getwindowfocus"});
    usleep(20000);
  }
  EXPECT_EQ(main + "\n", focus);
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, main, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

// The viewer's own keys open its dialogs; what is typed then reaches them,
// with no window manager to hand the focus on.
TEST_F(VornX11ViewerTest, TheViewersSearchAndGoToLineDialogsTakeTheKeysTyped)
{
  support::Child vorn;
  std::string main, viewer;
  ASSERT_TRUE(viewNotes(vorn, main, viewer)) << vorn.output;
  usleep(300000);

  // Keys go where the program puts the focus: no windowfocus from here on.
  auto type = [](std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
      if (support::run({"xdotool", "key", k}) != 0)
        return false;
      usleep(50000);
    }
    return true;
  };
  ASSERT_TRUE(type({"ctrl+f"}));
  const std::string find = WaitForWindow("Find");
  ASSERT_FALSE(find.empty()) << "no search dialog";
  ASSERT_EQ(0, support::run({"xdotool", "type", "--delay", "30", "delta"}));
  ASSERT_TRUE(type({"Return"}));
  EXPECT_TRUE(WaitGone(find));
  ASSERT_TRUE(type({"ctrl+c"}));
  EXPECT_EQ("delta", Clipboard());

  // Go to line 2, then select it.
  ASSERT_TRUE(type({"ctrl+g"}));
  const std::string gotoLine = WaitForWindow("Go to Line");
  ASSERT_FALSE(gotoLine.empty()) << "no go-to-line dialog";
  ASSERT_TRUE(type({"End", "shift+Home", "2", "Return"}));
  EXPECT_TRUE(WaitGone(gotoLine));
  ASSERT_EQ(0, support::run({"xclip", "-selection", "clipboard", "/dev/null"}));
  ASSERT_TRUE(type({"Home", "shift+End", "ctrl+c"}));
  EXPECT_EQ("beta one", Clipboard());

  ASSERT_TRUE(type({"Escape"}));
  EXPECT_TRUE(WaitGone(viewer));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, main, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

TEST_F(VornX11ViewerTest, F3OnAnArchiveMemberViewsIt)
{
  std::filesystem::create_directories(dir / "box");
  std::ofstream(dir / "box/a.zip", std::ios::binary) << ziptest::Build({{"member.txt", "inside the archive\n", 8}});
  support::ScopedEnv drive("OS2_DRIVE_Z", (dir / "box").c_str());
  // Archives are walked into, not handed to the desktop.
  std::filesystem::create_directories(dir / "config/tarvo");
  std::ofstream(dir / "config/tarvo/vorn.ini") << BaseSettings;
  support::Child vorn;
  std::string main;
  ASSERT_TRUE(startOn(vorn, dir / "box", main)) << vorn.output;
  ASSERT_TRUE(Keys(main, {"Return"}));
  usleep(500000);
  ASSERT_TRUE(Keys(main, {"Down", "F3"}));
  std::string viewer = WaitForWindow("member.txt");
  ASSERT_FALSE(viewer.empty()) << "no viewer window";
  ASSERT_EQ(0, support::run({"xdotool", "windowfocus", "--sync", viewer}));
  ASSERT_TRUE(Keys(viewer, {"Home", "shift+End", "ctrl+c"}));
  EXPECT_EQ("inside the archive", Clipboard());
  ASSERT_TRUE(Keys(viewer, {"Escape"}));
  EXPECT_TRUE(WaitGone(viewer));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, main, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

TEST_F(VornX11ViewerTest, F4StartsVisualWithTheFilesPathAsItsOneArgument)
{
  const std::string hostile = "a b;$(touch x)'\"";
  std::filesystem::create_directories(dir / "box");
  std::ofstream(dir / "box" / hostile) << "edit me\n";
  const std::filesystem::path script = dir / "visual.sh";
  const std::filesystem::path out = dir / "args.txt";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                        << ".part'\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  support::ScopedEnv visual("VISUAL", script.c_str());
  support::ScopedEnv drive("OS2_DRIVE_Z", (dir / "box").c_str());
  support::Child vorn;
  std::string main;
  ASSERT_TRUE(startOn(vorn, dir / "box", main)) << vorn.output;
  ASSERT_TRUE(Keys(main, {"F4"}));
  for (int i = 0; i < 500 && !std::filesystem::exists(out); i++)
    usleep(20000);
  ASSERT_TRUE(std::filesystem::exists(out)) << "the editor was not started";
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ((dir / "box" / hostile).string() + "\n", text);
  EXPECT_FALSE(std::filesystem::exists(dir / "box/x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "right/x"));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, main, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

}  // namespace
