// The drive chooser and the about box as a user opens them on an X server:
// Alt+F1 lists the drives and a typed letter moves the left panel to that
// drive; the about box opens from the Help menu and Enter closes it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "VornX11Support.h"
#include "support/ScopedEnv.h"
#include "support/XvfbServer.h"

namespace {

using namespace vornx11;

class VornX11DriveAboutTest : public Program
{
protected:
  static bool WaitGone(const std::string& title)
  {
    for (int i = 0; i < 500; i++) {
      if (Output({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty())
        return true;
      usleep(20000);
    }
    return false;
  }

  static bool Key(const char* key) { return xvfb::run({"xdotool", "key", key}) == 0; }
};

TEST_F(VornX11DriveAboutTest, AltF1MovesTheLeftPanelToTheDriveTypedAndTheAboutBoxClosesWithEnter)
{
  std::filesystem::create_directories(dir / "left");
  std::filesystem::create_directories(dir / "right");
  std::filesystem::create_directories(dir / "tdrive" / "inside");
  support::ScopedEnv drive("OS2_DRIVE_T", (dir / "tdrive").c_str());
  xvfb::Child vorn;
  ASSERT_TRUE(vorn.start({TARVO_VORN, "-leftDir", (dir / "left").string(), "-rightDir", (dir / "right").string()},
                         false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);

  ASSERT_TRUE(Press(window, "alt+F1"));
  std::string dlg = WaitForWindowMatching("^Choose Drive - Left panel$");
  ASSERT_FALSE(dlg.empty()) << "Alt+F1 opened no drive chooser";
  ASSERT_TRUE(Press(dlg, "t"));
  ASSERT_TRUE(WaitGone("Choose Drive - Left panel"));
  ASSERT_TRUE(WaitForTitle(window, "T:\\")) << Title(window);

  // The menu bar from the left panel's menu: Left goes round to Help, whose
  // last item is the about box.
  ASSERT_TRUE(Press(window, "F9"));
  usleep(300000);
  ASSERT_TRUE(Key("Escape") && Key("Left") && Key("Down"));
  usleep(300000);
  ASSERT_TRUE(Key("Up") && Key("Return"));
  dlg = WaitForWindowMatching("^About Tarvo$");
  ASSERT_FALSE(dlg.empty()) << "the Help menu opened no about box";
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(WaitGone("About Tarvo"));

  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

}  // namespace
