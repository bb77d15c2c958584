// The options dialog as a user opens it on an X server: the options menu's
// items open it at their pages, Ctrl+PageDown and Ctrl+PageUp turn the
// pages, and Escape leaves it. The page shown last is in the settings the
// program writes at F10. The pages' edits reach the program at once: a
// program chosen through the file dialog, an archive option.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os2.h"
#include "quor/vfs/ZipBuilder.h"
#include "support/ScopedEnv.h"
#include "support/XvfbServer.h"
#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

class VornX11OptionsTest : public Program
{
protected:
  support::Child vorn;
  std::string window;

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    std::filesystem::create_directories(dir / "left");
    std::filesystem::create_directories(dir / "right");
    std::ofstream(dir / "left/a.txt") << std::string(50, 'a');
    std::ofstream(dir / "left/b.txt") << std::string(5, 'b');
  }

  // Starts the program and waits until it reads keys.
  bool startProgram()
  {
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "left").string(), "-rightDir", (dir / "right").string()}, false,
                    true))
      return false;
    window = WaitForMainWindow();
    return !window.empty() && WaitForTitle(window, "\\left") && FirstPress(window, "Tab", "\\right") &&
           Press(window, "Tab") && WaitForTitle(window, "\\left");
  }

  // Ends the program with F10 and answers the page the settings name.
  std::string quitAndReadPage()
  {
    int rc = -1;
    if (!QuitWithF10(vorn, window, rc))
      return "F10 did not end the program";
    if (rc != 0)
      return "exit " + std::to_string(rc);
    std::istringstream in(settings());
    std::string line, section;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      if (!line.empty() && line[0] == '[')
        section = line;
      else if (section == "[DlgOptions]" && line.rfind("recentTab=", 0) == 0)
        return line.substr(10);
    }
    return "(none)";
  }

  // Starts the program on drive Z: (box) with the options dialog set to open
  // at the page, and opens it from the options menu's first item.
  std::string openPageOnDriveZ(const char* page)
  {
    std::filesystem::create_directories(dir / "right");
    std::ofstream(ini) << "[StartupTip]\nShow=0\n[DlgOptions]\nrecentTab=" << page << "\n";
    char right[4096];
    if (LxFromNativePath((dir / "right").c_str(), right, sizeof(right)) != NO_ERROR)
      return std::string();
    if (!vorn.start({TARVO_VORN, "-leftDir", "Z:\\", "-rightDir", right}, false, true))
      return std::string();
    window = WaitForMainWindow();
    if (window.empty() || !WaitForTitle(window, "Z:\\") || !FirstPress(window, "Tab", "\\right") ||
        !Press(window, "Tab") || !WaitForTitle(window, "Z:\\"))
      return std::string();
    for (const char* key : {"alt", "Right", "Right", "Right", "Down", "Return"})
      if (!Press(window, key))
        return std::string();
    return WaitForWindow("Options");
  }
};

TEST_F(VornX11OptionsTest, TheOptionsMenusItemsOpenTheDialogAtTheirPages)
{
  // The item's place in the menu, separators not counted, and its page; the
  // first item opens at the first page of a dialog never shown.
  const struct {
    int downs;
    const char* page;
  } items[] = {{0, "LStartup"}, {1, "Confirm"}, {4, "ViewCmn"}, {5, "ViewStyle"}, {6, "FontCmn"}};
  for (const auto& item : items) {
    ASSERT_TRUE(startProgram()) << item.page;
    // Alt enters the menu bar; Options is its fourth item.
    std::vector<const char*> keys{"alt", "Right", "Right", "Right", "Down"};
    for (int i = 0; i < item.downs; i++)
      keys.push_back("Down");
    keys.push_back("Return");
    for (const char* key : keys)
      ASSERT_TRUE(Press(window, key)) << key;
    const std::string dlg = WaitForWindow("Options");
    ASSERT_FALSE(dlg.empty()) << "no options dialog for " << item.page;
    ASSERT_TRUE(Press(dlg, "Escape"));
    ASSERT_TRUE(WaitGone("Options")) << item.page;
    EXPECT_EQ(item.page, quitAndReadPage());
  }
}

TEST_F(VornX11OptionsTest, CtrlPageKeysTurnThePagesAndASortKeyChosenThereIsThePanels)
{
  ASSERT_TRUE(startProgram());
  ASSERT_TRUE(Press(window, "ctrl+F10"));
  std::string dlg = WaitForWindow("Options");
  ASSERT_FALSE(dlg.empty()) << "Ctrl+F10 opened no options dialog";
  // The first key's list has the focus: sort by size.
  ASSERT_TRUE(PressInARow(dlg, {"ctrl+Down", "ctrl+Down", "ctrl+Down", "ctrl+Down", "ctrl+Down"}));
  ASSERT_TRUE(PressInARow(dlg, {"ctrl+Next", "ctrl+Next", "ctrl+Prior"}));
  ASSERT_TRUE(Press(dlg, "Escape"));
  ASSERT_TRUE(WaitGone("Options"));
  EXPECT_EQ("RSort", quitAndReadPage());
  const std::string text = settings();
  const size_t sort = text.find("Frame1.Panel.Container.List(Sorting)]");
  ASSERT_NE(std::string::npos, sort) << text;
  EXPECT_EQ(text.find("What0=6", sort), text.find("What0=", sort)) << text.substr(sort, 200);
}

TEST_F(VornX11OptionsTest, AnEditorChosenThroughTheFileDialogIsWhatF4Starts)
{
  std::filesystem::create_directories(dir / "box");
  std::filesystem::create_directories(dir / "bin");
  std::ofstream(dir / "box/note.txt") << "edit me\n";
  const std::filesystem::path marker = dir / "edited.txt";
  const std::filesystem::path script = dir / "bin/edit.sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << marker.string() << ".part'\nmv '"
                        << marker.string() << ".part' '" << marker.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // A configured editor runs in a terminal of its own: here one that runs
  // the program without a window.
  const std::filesystem::path terminal = dir / "terminal.sh";
  std::ofstream(terminal) << "#!/bin/sh\nwhile [ $# -gt 0 ] && [ \"$1\" != -e ]; do shift; done\nshift\nexec \"$@\"\n";
  std::filesystem::permissions(terminal, std::filesystem::perms::owner_all);
  support::ScopedEnv term("TERMINAL", terminal.c_str());
  support::ScopedEnv box("OS2_DRIVE_Z", (dir / "box").c_str());
  support::ScopedEnv bin("OS2_DRIVE_Y", (dir / "bin").c_str());
  // Without the page's program F4 would start one of these.
  support::ScopedEnv visual("VISUAL", nullptr);
  support::ScopedEnv editor("EDITOR", nullptr);
  const std::string dlg = openPageOnDriveZ("ProgEdit");
  ASSERT_FALSE(dlg.empty()) << "no options dialog";
  ASSERT_TRUE(Press(dlg, "alt+b"));
  const std::string chooser = WaitForWindow("Choose a Program");
  ASSERT_FALSE(chooser.empty()) << "Browse opened no file dialog";
  ASSERT_EQ(0, support::run({"xdotool", "windowfocus", "--sync", chooser}));
  ASSERT_EQ(0, support::run({"xdotool", "type", "--delay", "20", "Y:\\edit.sh"}));
  ASSERT_TRUE(Press(chooser, "Return"));
  ASSERT_TRUE(WaitGone("Choose a Program"));
  ASSERT_TRUE(Press(dlg, "Escape"));
  ASSERT_TRUE(WaitGone("Options"));
  ASSERT_TRUE(Press(window, "F4"));
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); i++)
    usleep(20000);
  ASSERT_TRUE(std::filesystem::exists(marker)) << "the chosen editor was not started";
  std::ifstream in(marker);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ((dir / "box/note.txt").string() + "\n", text);
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc);
  EXPECT_EQ("Y:\\edit.sh", Setting(settings(), "Programs.Editor", "ProgPath")) << settings();
}

TEST_F(VornX11OptionsTest, WithSystemLaunchSwitchedOffEnterWalksIntoAZipFile)
{
  std::filesystem::create_directories(dir / "box");
  std::ofstream(dir / "box/a.zip", std::ios::binary) << ziptest::Build({{"member.txt", "text", 0}});
  support::ScopedEnv box("OS2_DRIVE_Z", (dir / "box").c_str());
  const std::string dlg = openPageOnDriveZ("VfsZip");
  ASSERT_FALSE(dlg.empty()) << "no options dialog";
  // The page's only box has the focus.
  ASSERT_TRUE(Press(dlg, "space"));
  ASSERT_TRUE(Press(dlg, "Escape"));
  ASSERT_TRUE(WaitGone("Options"));
  ASSERT_TRUE(Press(window, "Return"));
  usleep(500000);
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc);
  // Inside the archive the first item is its way out.
  const std::string text = settings();
  EXPECT_TRUE(HasLine(text, "SelectedItem=..")) << text;
  EXPECT_EQ("0", Setting(text, "MainWin(VfsZip)", "sysLaunch")) << text;
}

// Running the alias is the command line's; here the page stores it.
TEST_F(VornX11OptionsTest, AnAliasTypedOnItsPageIsInTheSettings)
{
  std::filesystem::create_directories(dir / "box");
  support::ScopedEnv box("OS2_DRIVE_Z", (dir / "box").c_str());
  const std::string dlg = openPageOnDriveZ("Aliases");
  ASSERT_FALSE(dlg.empty()) << "no options dialog";
  // From the list to the name, the value and the store button.
  ASSERT_TRUE(Press(dlg, "Tab"));
  ASSERT_EQ(0, support::run({"xdotool", "type", "--delay", "20", "ll"}));
  ASSERT_TRUE(Press(dlg, "Tab"));
  ASSERT_EQ(0, support::run({"xdotool", "type", "--delay", "20", "ls -l"}));
  ASSERT_TRUE(PressInARow(dlg, {"Tab", "space"}));
  ASSERT_TRUE(Press(dlg, "Escape"));
  ASSERT_TRUE(WaitGone("Options"));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc);
  const std::string text = settings();
  EXPECT_TRUE(HasLine(text, "LL=ls -l")) << text;
}

}  // namespace
