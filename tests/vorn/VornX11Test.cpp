// The program as a user starts it on an X server: its window appears, F10
// ends it with status 0 and its settings written, and the next start puts
// the window where the last run left it. The keys of the panels move
// between directories, into an archive and between the panels, and move
// the cursor and tag in the brief, wide and full views as the screen shows,
// and scroll the info view.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <X11/Xlib.h>

#include "os2.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XPeer.h"
#include "support/XvfbServer.h"
#include "VornX11Support.h"
#include "vorn/panel/VornFilePanelColorOptions.h"
#include "vorn/panel/VornFilePanelViewOptions.h"
#include "quor/vfs/ZipBuilder.h"

namespace {

using namespace vornx11;

TEST(VornX11Test, F10EndsTheRunWithTheSettingsWrittenAndTheNextStartKeepsThePlace)
{
  if (!support::onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  support::XvfbServer server;
  if (!server.start())
    GTEST_SKIP() << "no X server can be started here (Xvfb)";
  support::TempDir dir("vorn-x11");
  support::ScopedEnv display("OS2_DISPLAY", nullptr);
  support::ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
  support::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  const std::string ini = (dir / "config/tarvo/vorn.ini").string();

  std::string placed;
  {
    support::Child vorn;
    ASSERT_TRUE(vorn.start({TARVO_VORN}, false, true));
    std::string window = WaitForMainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    // A first start shows a tip over the panels.
    ASSERT_TRUE(CloseStartupTip()) << "no start-up tip came, or Esc did not close it";
    ASSERT_EQ(0, support::run({"xdotool", "windowmove", "--sync", window, "120", "80"}));
    ASSERT_EQ(0, support::run({"xdotool", "windowsize", "--sync", window, "700", "500"}));
    placed = Geometry(window);
    int rc = -1;
    ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
    EXPECT_EQ(0, rc) << vorn.output;
  }
  ASSERT_TRUE(std::filesystem::exists(ini));
  // The settings folder is the user's own.
  EXPECT_EQ(std::filesystem::perms::owner_all,
            std::filesystem::status(dir / "config/tarvo").permissions() & std::filesystem::perms::all);

  support::Child again;
  ASSERT_TRUE(again.start({TARVO_VORN}, false, true));
  std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(CloseStartupTip());
  EXPECT_EQ(placed, Geometry(window));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(again, window, rc));
  EXPECT_EQ(0, rc) << again.output;
}

using VornX11NavigateTest = LeftSubProgram;

TEST_F(VornX11NavigateTest, EnterTabAndWalkingUpMoveThePanelsAsTheTitleShows)
{
  support::Child vorn;
  std::string window = startOnLeftSub(vorn);
  ASSERT_FALSE(window.empty());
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

TEST_F(VornX11NavigateTest, KeysTypedDuringAReadActOnTheNewDirectory)
{
  std::filesystem::create_directories(dir / "left/sub");
  for (const char* name : {"a", "b", "c"})
    std::ofstream(dir / "left/sub" / name) << name;
  support::Child vorn;
  std::string window = startOnLeftSub(vorn);
  ASSERT_FALSE(window.empty());

  // Up on "..", back into "sub", where it is current, and two down, each
  // typed before the read before it has ended.
  ASSERT_TRUE(PressInARow(window, {"Return", "Return", "Down", "Down"}));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc)) << "F10 did not end the program";
  EXPECT_EQ(0, rc) << vorn.output;
  EXPECT_EQ("b", SelectedItemIn(settings(), "\\sub")) << settings();
}

TEST_F(VornX11NavigateTest, EnterOnAnArchiveShowsItsMembers)
{
  // A drive whose root holds only the archive, so that it is the first item.
  std::filesystem::create_directories(dir / "box");
  std::filesystem::create_directories(dir / "right");
  std::ofstream(dir / "box/a.zip", std::ios::binary) << ziptest::Build({{"member.txt", "text", 0}});
  support::ScopedEnv drive("OS2_DRIVE_Z", (dir / "box").c_str());
  support::Child vorn;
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

class VornX11CursorTest : public ManyFiles
{};

TEST_F(VornX11CursorTest, TheKeysMoveTheCursorInTheBriefWideAndFullViews)
{
  const int brief = VornFilePanelViewOptions::VIEWMODE_BRIEF;
  const int wide = VornFilePanelViewOptions::VIEWMODE_WIDE;
  const int column = step(brief, "Right");
  ASSERT_GT(column, 2) << "Right did not move one column in the brief view";
  const int page = step(wide, "Next");
  ASSERT_GT(page, 2) << "Page Down did not move one page in the wide view";
  // The full view's columns bar takes a row of its own from the page.
  const int full = VornFilePanelViewOptions::VIEWMODE_FULL;
  const int fullPage = step(full, "Next");
  ASSERT_GT(fullPage, 2) << "Page Down did not move one page in the full view";
  EXPECT_LE(fullPage, page);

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
      // Left and right scroll the full view's rows sideways and leave the
      // cursor.
      {full, {"Down", "Right", "Down", "Left"}, 2},
      {full, {"Next", "Next", "Prior", "Down"}, fullPage + 1},
      {full, {"End", "Prior", "Up"}, 1000 - fullPage - 1},
      {full, {"End", "Home", "Down", "Insert"}, 2},
  };
  for (const Case& c : cases) {
    std::string keys = c.mode == brief ? "brief:" : c.mode == wide ? "wide:" : "full:";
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
        LookUntil(d, w, [&](XImage* img) {
          // A column through the left panel's names, clear of its border.
          const int x = img->width / 4;
          barRun = FirstRun(img, x, bar);
          taggedRun = FirstRun(img, x, tagged);
          return barRun.height > 0 && taggedRun.height > 0;
        });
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

TEST_F(VornX11CursorTest, TheInfoViewScrollsWithTheKeysAndLeavesTheCursorAndNoBar)
{
  const int brief = VornFilePanelViewOptions::VIEWMODE_BRIEF;
  // Ctrl+F1 shows the info view in the left panel and, again, the view
  // before it.
  EXPECT_EQ(item(2), run(brief, {"Down", "ctrl+F1", "Down", "Next", "End", "Right", "Home", "ctrl+F1", "Down"}));
  EXPECT_FALSE(HasLine(settings(), "Mode=3")) << settings();
  EXPECT_TRUE(HasLine(settings(), "PrevMode=3")) << settings();

  VornFilePanelColorOptions colors;
  colors.setDefaults();
  const uint32_t bar = uint32_t(colors.itemSelectedBckActive.getRGB());
  const uint32_t otherBar = uint32_t(colors.itemSelectedBckInactive.getRGB());
  ColorRun left, right;
  const std::string name = run(brief, {"Down", "ctrl+F1", "Down"}, [&](::Display* d, Window w) {
    // Until the left panel has painted its info view over the items.
    LookUntil(d, w, [&](XImage* img) {
      left = FirstRun(img, img->width / 4, bar);
      // The right panel holds ".." alone, in a narrow column.
      right = ColorRun();
      for (int x = img->width / 2; x < img->width; x += 3)
        if (ColorRun r = FirstRun(img, x, otherBar); r.height > right.height)
          right = r;
      return left.height == 0 && right.height > 4;
    });
  });
  EXPECT_EQ(item(1), name);
  EXPECT_EQ(0, left.height) << "the cursor bar stayed on the info view";
  EXPECT_GT(right.height, 4) << "the other panel shows its bar";
}

TEST(VornX11Test, WithoutADisplayTheProgramSaysItNeedsOne)
{
  support::ScopedEnv display("DISPLAY", nullptr);
  support::ScopedEnv os2("OS2_DISPLAY", nullptr);
  support::TempDir dir("vorn-no-display");
  support::ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
  support::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  support::Child vorn;
  ASSERT_TRUE(vorn.start({TARVO_VORN}, false, true));
  int rc = -1;
  ASSERT_TRUE(Ends(vorn, rc));
  EXPECT_EQ(1, rc);
  // Nothing was written.
  EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

}  // namespace
