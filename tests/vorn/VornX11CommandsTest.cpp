// The main window's commands as a user gives them on an X server: F9 and
// the arrows in the menu bar, a menu item still to come, Ctrl+O, the keys
// of the panels' widths and the console's height, Ctrl+U, the key bar's
// and the tool bar's buttons, and the context menu on the Menu key.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

const std::string Panels = "MainWin.Client.FilePanels";
const std::string LeftView = Panels + ".Frame1.Panel.Container.List(View)";
const std::string RightView = Panels + ".Frame2.Panel.Container.List(View)";
const std::string LeftList = Panels + ".Frame1.Panel.Container.List";

// The program on two folders, "left" with a subfolder and a file and
// "right", in a window of a fixed size; the layout, the view modes and the
// directories are written at F10.
class VornX11CommandsTest : public Program
{
protected:
  static constexpr int Width = 700;
  static constexpr int Height = 500;
  support::Child vorn;
  std::string window;

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    std::filesystem::create_directories(dir / "left/sub");
    std::filesystem::create_directories(dir / "right");
    std::ofstream(dir / "left/a.txt") << "a";
  }

  // Starts the program and waits until it reads keys; empty when it does.
  std::string start()
  {
    std::ofstream(ini, std::ios::trunc) << BaseSettings << "[MainWin(SaveSettingsOnExit)]\nVisibilityStates=1\n"
                                        << "PanelModesAndSortOptions=1\nCurDir=1\n"
                                        << "[" << LeftView << "]\nMode=0\n"
                                        << "[" << RightView << "]\nMode=0\n";
    if (support::run({"xdotool", "mousemove", "1020", "760"}) != 0)
      return "no pointer";
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "left").string(), "-rightDir", (dir / "right").string()}, false,
                    true))
      return "not started";
    window = WaitForMainWindow();
    if (window.empty())
      return "no window";
    if (support::run({"xdotool", "windowsize", "--sync", window, std::to_string(Width), std::to_string(Height)}) != 0 ||
        !WaitForTitle(window, "\\left"))
      return "no title: " + Title(window);
    if (!FirstPress(window, "Tab", "\\right") || !Press(window, "Tab") || !WaitForTitle(window, "\\left"))
      return "keys not read: " + Title(window);
    return std::string();
  }

  // The keys are read in order, so a round trip of the title through Tab
  // shows that every key before it was handled.
  bool settled()
  {
    return Press(window, "Tab") && WaitForTitle(window, "\\right") && Press(window, "Tab") &&
           WaitForTitle(window, "\\left");
  }

  std::string quit() { return QuitAndCheck(vorn, window); }

  bool click(int x, int y) const
  {
    return support::run(
               {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}) == 0;
  }

  // The key bar's key Fn: ten keys of one width share the row above the
  // status bar.
  bool clickKeybar(int n) const { return click((2 * n - 1) * Width / 20, Height - 41); }

  // A message box of the program: a second window with a title, beside the
  // main window.
  static bool BoxShown()
  {
    std::istringstream ids(Output({"xdotool", "search", "--onlyvisible", "--name", "."}));
    std::string id;
    while (std::getline(ids, id)) {
      if (!id.empty() && Title(id).rfind("Tarvo - ", 0) != 0)
        return true;
    }
    return false;
  }

  static bool WaitForWindows(int n)
  {
    for (int i = 0; i < 1000; i++) {
      if (VisibleWindows() == n)
        return true;
      usleep(20000);
    }
    return false;
  }

  // A key for the window or menu that has the keyboard: a menu that is up
  // holds it, so the focus is not moved.
  static bool Key(const char* key) { return support::run({"xdotool", "key", key}) == 0; }

  static bool WaitForBox(bool shown)
  {
    for (int i = 0; i < 1000; i++) {
      if (BoxShown() == shown)
        return true;
      usleep(20000);
    }
    return false;
  }

  // The colour in the middle of the left panel, once it differs from
  // before or a generous while has passed.
  uint32_t leftPanelColour(uint32_t before)
  {
    uint32_t colour = before;
    ::Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
      return colour;
    LookUntil(d, Window(std::stoul(window)), [&](XImage* img) {
      colour = uint32_t(XGetPixel(img, Width / 4, Height / 2 - 40)) & 0xFFFFFF;
      return colour != before;
    });
    XCloseDisplay(d);
    return colour;
  }

  // The colour once every key sent was handled and five looks a tenth of a
  // second apart agree: a slow start may still be painting the panel.
  uint32_t steadyLeftPanelColour()
  {
    (void)settled();
    uint32_t colour = leftPanelColour(0x1000000);
    for (int i = 0, same = 0; i < 200 && same < 4; i++) {
      usleep(100000);
      const uint32_t again = leftPanelColour(0x1000000);
      same = again == colour ? same + 1 : 0;
      colour = again;
    }
    return colour;
  }
};

TEST_F(VornX11CommandsTest, F9OpensTheCurrentPanelsMenuAndTheArrowsWalkIt)
{
  ASSERT_EQ("", start());
  const int windows = VisibleWindows();
  // The left panel's menu opens at its first item: Down and Enter take the
  // wide view.
  ASSERT_TRUE(Press(window, "F9"));
  ASSERT_TRUE(WaitForWindows(windows + 1));
  ASSERT_TRUE(Key("Down") && Key("Return"));
  ASSERT_TRUE(WaitForWindows(windows));
  ASSERT_TRUE(settled());
  // With the right panel current, F9 opens the right panel's menu.
  ASSERT_TRUE(Press(window, "Tab") && WaitForTitle(window, "\\right"));
  ASSERT_TRUE(Press(window, "F9"));
  ASSERT_TRUE(WaitForWindows(windows + 1));
  ASSERT_TRUE(Key("Down") && Key("Down") && Key("Return"));
  ASSERT_TRUE(WaitForWindows(windows));
  ASSERT_TRUE(Press(window, "Tab") && WaitForTitle(window, "\\left"));
  ASSERT_EQ("", quit());
  EXPECT_EQ("1", Setting(settings(), LeftView, "Mode")) << settings();
  EXPECT_EQ("2", Setting(settings(), RightView, "Mode")) << settings();
}

TEST_F(VornX11CommandsTest, AMenuItemThatCannotActSaysSoInABox)
{
  ASSERT_EQ("", start());
  const int windows = VisibleWindows();
  ASSERT_FALSE(BoxShown());
  // Esc closes the left panel's menu and keeps the bar; Right twice goes to
  // Commands, Down opens it at its first item, Find file, whose program is
  // not set yet, which a box says.
  ASSERT_TRUE(Press(window, "F9"));
  ASSERT_TRUE(WaitForWindows(windows + 1));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitForWindows(windows));
  ASSERT_TRUE(Key("Right") && Key("Right") && Key("Down"));
  ASSERT_TRUE(WaitForWindows(windows + 1));
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(WaitForBox(true));
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(WaitForBox(false));
  // The main window has its keys back.
  ASSERT_TRUE(settled());
  ASSERT_EQ("", quit());
}

TEST_F(VornX11CommandsTest, CtrlOHidesAndShowsThePanelsAndTheLayoutKeysChangeTheShares)
{
  ASSERT_EQ("", start());
  const uint32_t shown = steadyLeftPanelColour();
  ASSERT_TRUE(Press(window, "ctrl+o"));
  const uint32_t hidden = leftPanelColour(shown);
  EXPECT_NE(shown, hidden);
  ASSERT_TRUE(Press(window, "ctrl+o"));
  EXPECT_EQ(shown, leftPanelColour(hidden));
  // Two steps wider; the console grows until the panels go.
  ASSERT_TRUE(PressInARow(window, {"ctrl+shift+Right", "ctrl+shift+Right"}));
  ASSERT_TRUE(settled());
  for (int i = 0; i < 10; i++)
    ASSERT_TRUE(Press(window, "ctrl+shift+Up"));
  EXPECT_NE(shown, leftPanelColour(shown));
  ASSERT_TRUE(settled());
  ASSERT_EQ("", quit());
  EXPECT_EQ("600", Setting(settings(), Panels, "Panel1RelWidth")) << settings();
  EXPECT_EQ("0", Setting(settings(), Panels, "PanelsVisible")) << settings();
}

TEST_F(VornX11CommandsTest, CtrlUAndTheToolBarsButtonSwapThePanels)
{
  ASSERT_EQ("", start());
  ASSERT_TRUE(PressInARow(window, {"ctrl+shift+Right", "ctrl+shift+Right", "ctrl+u"}));
  ASSERT_TRUE(settled());
  ASSERT_EQ("", quit());
  // The left side's settings now hold the right folder, at its own width.
  EXPECT_TRUE(EndsWith(Setting(settings(), LeftList, "CurDir"), "\\right")) << settings();
  EXPECT_EQ("400", Setting(settings(), Panels, "Panel1RelWidth")) << settings();

  // The tool bar's swap button, the second of its fourth group.
  ASSERT_EQ("", start());
  ASSERT_TRUE(click(375, 59));
  ASSERT_TRUE(settled());
  ASSERT_EQ("", quit());
  EXPECT_TRUE(EndsWith(Setting(settings(), LeftList, "CurDir"), "\\right")) << settings();
}

TEST_F(VornX11CommandsTest, TheKeyBarsButtonsDoWhatTheirKeysDo)
{
  ASSERT_EQ("", start());
  // F9 on the key bar opens the left panel's menu as the key does.
  const int windows = VisibleWindows();
  ASSERT_TRUE(clickKeybar(9));
  ASSERT_TRUE(WaitForWindows(windows + 1));
  ASSERT_TRUE(Key("Down") && Key("Return"));
  ASSERT_TRUE(WaitForWindows(windows));
  ASSERT_TRUE(settled());
  // F7 on the key bar asks for the new directory's name as the key does.
  ASSERT_TRUE(clickKeybar(7));
  ASSERT_TRUE(WaitForBox(true));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitForBox(false));
  ASSERT_TRUE(settled());
  ASSERT_EQ("", quit());
  EXPECT_EQ("1", Setting(settings(), LeftView, "Mode")) << settings();
}

TEST_F(VornX11CommandsTest, TheMenuKeyOpensTheCurrentItemsMenu)
{
  ASSERT_EQ("", start());
  // On "sub": the menu's first item opens it.
  const int windows = VisibleWindows();
  ASSERT_TRUE(Press(window, "Down") && Press(window, "Menu"));
  ASSERT_TRUE(WaitForWindows(windows + 1));
  ASSERT_TRUE(Key("Down") && Key("Return"));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);
  ASSERT_EQ("", quit());
}

}  // namespace
