// The options dialog as a user opens it on an X server: the options menu's
// items open it at their pages, Ctrl+PageDown and Ctrl+PageUp turn the
// pages, and Escape leaves it. The page shown last is in the settings the
// program writes at F10.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/XvfbServer.h"
#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

class VornX11OptionsTest : public Program
{
protected:
  xvfb::Child vorn;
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
};

TEST_F(VornX11OptionsTest, TheOptionsMenusItemsOpenTheDialogAtTheirPages)
{
  // The item's place in the menu, separators not counted, and its page; the
  // first item opens at the first page of a dialog never shown.
  const struct {
    int downs;
    const char* page;
  } items[] = {{0, "LStartup"}, {1, "Confirm"}, {3, "FileDel"}, {4, "ViewCmn"}, {5, "ViewStyle"}, {6, "FontCmn"}};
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

}  // namespace
