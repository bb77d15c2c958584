// The panel's dialogs as a user opens them on an X server: the grey plus key
// asks for a pattern and tags what matches it, the grey minus key asks for
// the pattern to untag, Alt+Enter shows the current item's details, Alt+F1
// moves the left panel to the drive typed, and the about box opens from the
// Help menu.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "VornX11Support.h"
#include "support/ScopedEnv.h"
#include "support/XvfbServer.h"
#include "vorn/panel/VornFilePanelColorOptions.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {

using namespace vornx11;

class VornX11DialogsTest : public ManyFiles
{
protected:
  static bool Type(const std::string& window, const std::string& text)
  {
    return support::run({"xdotool", "windowfocus", "--sync", window}) == 0 &&
           support::run({"xdotool", "type", "--delay", "30", text}) == 0;
  }
};

TEST_F(VornX11DialogsTest, TheGreyKeysTagByThePatternTypedAndAltEnterShowsTheDetails)
{
  std::ofstream(ini, std::ios::trunc) << BaseSettings
                                      << "[MainWin.Client.FilePanels.Frame1.Panel.Container.List(View)]\nMode="
                                      << VornFilePanelViewOptions::VIEWMODE_WIDE << "\n";
  support::Child vorn;
  ASSERT_TRUE(vorn.start({TARVO_VORN, "-leftDir", (dir / "many").string(), "-rightDir", (dir / "right").string()},
                         false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  ASSERT_EQ(0, support::run({"xdotool", "windowsize", "--sync", window, "700", "500"}));
  ASSERT_TRUE(WaitForTitle(window, "\\many")) << Title(window);
  ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "\\many")) << Title(window);

  // The pattern opens selected, so typing replaces it.
  ASSERT_TRUE(Press(window, "KP_Add"));
  std::string dlg = WaitForWindow("Select Files");
  ASSERT_FALSE(dlg.empty()) << "grey plus opened no select dialog";
  ASSERT_TRUE(Type(dlg, "f0001;f0002;f0005"));
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(WaitGone("Select Files"));
  // Untagging opens with the pattern of the last use; f0005 goes again.
  ASSERT_TRUE(Press(window, "KP_Subtract"));
  dlg = WaitForWindow("Unselect Files");
  ASSERT_FALSE(dlg.empty()) << "grey minus opened no unselect dialog";
  ASSERT_TRUE(Type(dlg, "f0005"));
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(WaitGone("Unselect Files"));
  // Escape ends the details like OK.
  ASSERT_TRUE(Press(window, "alt+Return"));
  dlg = WaitForWindow("File Details");
  ASSERT_FALSE(dlg.empty()) << "Alt+Enter opened no details dialog";
  ASSERT_TRUE(Press(dlg, "Escape"));
  ASSERT_TRUE(WaitGone("File Details"));

  // A title round trip shows that the panel reads keys again.
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "\\right")) << Title(window);
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "\\many")) << Title(window);
  VornFilePanelColorOptions colors;
  colors.setDefaults();
  const uint32_t bar = uint32_t(colors.itemSelectedBckActive.getRGB());
  const uint32_t tagged = uint32_t(colors.itemBckMarked.getRGB());
  ::Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, d);
  ColorRun barRun, taggedRun;
  // The panel may paint a moment after the dialog went: look again a
  // generous while.
  for (int i = 0; i < 500 && (barRun.height == 0 || taggedRun.height == 0); i++) {
    if (i > 0)
      usleep(20000);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, Window(std::stoul(window)), &a));
    XImage* img =
        XGetImage(d, Window(std::stoul(window)), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    ASSERT_NE(nullptr, img);
    // A column through the first column of names, right of the names
    // themselves: the first place left to right that shows both colours.
    for (int x = 8; x < a.width / 2 && (barRun.height == 0 || taggedRun.height == 0); x += 4) {
      barRun = FirstRun(img, x, bar);
      taggedRun = FirstRun(img, x, tagged);
    }
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  ASSERT_GT(barRun.height, 4) << "no cursor bar in the left panel";
  ASSERT_GT(taggedRun.height, 4) << "no tagged rows in the left panel";
  // Items 2 and 3 (f0001, f0002) are the tagged rows, below ".." with the
  // bar and f0000.
  const int itemHeight = barRun.height + 2;
  EXPECT_EQ(2 * itemHeight, taggedRun.height);
  EXPECT_GE(taggedRun.y, barRun.y + 2 * itemHeight - 1);

  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

TEST_F(VornX11DialogsTest, AltF1MovesTheLeftPanelToTheDriveTypedAndTheAboutBoxClosesWithEnter)
{
  std::filesystem::create_directories(dir / "tdrive" / "inside");
  support::ScopedEnv drive("OS2_DRIVE_T", (dir / "tdrive").c_str());
  support::Child vorn;
  ASSERT_TRUE(vorn.start({TARVO_VORN, "-leftDir", (dir / "many").string(), "-rightDir", (dir / "right").string()},
                         false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  ASSERT_TRUE(WaitForTitle(window, "\\many")) << Title(window);
  ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "\\many")) << Title(window);

  ASSERT_TRUE(Press(window, "alt+F1"));
  std::string dlg = WaitForWindow("Choose Drive - Left panel");
  ASSERT_FALSE(dlg.empty()) << "Alt+F1 opened no drive chooser";
  ASSERT_TRUE(Press(dlg, "t"));
  ASSERT_TRUE(WaitGone("Choose Drive - Left panel"));
  ASSERT_TRUE(WaitForTitle(window, "T:\\")) << Title(window);

  // The menu bar from the left panel's menu: Left goes round to Help, whose
  // last item is the about box.
  ASSERT_TRUE(Press(window, "F9"));
  usleep(300000);
  ASSERT_EQ(0, support::run({"xdotool", "key", "--delay", "100", "Escape", "Left", "Down"}));
  usleep(300000);
  ASSERT_EQ(0, support::run({"xdotool", "key", "--delay", "100", "Up", "Return"}));
  dlg = WaitForWindow("About Tarvo");
  ASSERT_FALSE(dlg.empty()) << "the Help menu opened no about box";
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(WaitGone("About Tarvo"));

  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
}

}  // namespace
