// Under a real X server, as a user: a directory stored in slot 3 and
// recalled from elsewhere with its key and through the quick list; a second
// instance on the same panels whose end leaves the first one's settings
// alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "VornX11Support.h"
#include "os2.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

namespace {

using namespace vornx11;

using VornX11StoredDirsTest = LeftSubProgram;

TEST_F(VornX11StoredDirsTest, SlotThreeTakesThePanelBackByItsKeyAndThroughTheQuickList)
{
  support::Child vorn;
  std::string window = startOnLeftSub(vorn);
  ASSERT_FALSE(window.empty());
  // Into the first free slot four times: slots 0 to 3.
  for (int i = 0; i < 4; i++)
    ASSERT_TRUE(Press(window, "ctrl+shift+s"));
  // Up to "left", then back with Alt+3.
  ASSERT_TRUE(Press(window, "ctrl+Prior"));
  ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  ASSERT_TRUE(Press(window, "alt+3"));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);

  // Up again; the quick list, where the digit 3 goes to its slot at once.
  ASSERT_TRUE(Press(window, "ctrl+Prior"));
  ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  ASSERT_TRUE(Press(window, "ctrl+shift+d"));
  const std::string list = WaitForWindowMatching("^Quick Directory List");
  ASSERT_FALSE(list.empty());
  ASSERT_TRUE(Press(list, "3"));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);

  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc) << vorn.output;
  EXPECT_NE(std::string::npos, settings().find("04=")) << settings();
}

// Ctrl+Shift+digit arrives from X as the shifted sign ('#' for 3); the key
// is still the digit's.
TEST_F(VornX11StoredDirsTest, CtrlShiftDigitStoresIntoThatSlot)
{
  support::Child vorn;
  std::string window = startOnLeftSub(vorn);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(Press(window, "ctrl+shift+3"));
  ASSERT_TRUE(Press(window, "ctrl+Prior"));
  ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  ASSERT_TRUE(Press(window, "alt+3"));
  EXPECT_TRUE(WaitForTitle(window, "\\left\\sub")) << Title(window);
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc) << vorn.output;
  EXPECT_NE(std::string::npos, settings().find("03=")) << settings();
}

TEST_F(VornX11StoredDirsTest, TheCloneComesUpOnTheSamePanelsAndItsEndLeavesTheFirstsSettings)
{
  const std::filesystem::path run = std::filesystem::path(dir.path()) / "run";
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  support::ScopedEnv runtime("XDG_RUNTIME_DIR", run.c_str());
  support::Child vorn;
  std::string window = startOnLeftSub(vorn);
  ASSERT_FALSE(window.empty());
  const std::string before = settings();
  ASSERT_TRUE(Press(window, "ctrl+n"));
  const std::string second = WaitForWindowMatching("^Tarvo", {window}, 1500);
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(WaitForTitle(second, "\\left\\sub")) << Title(second);
  // The copy of the settings is there while the clone runs, and private.
  ASSERT_EQ(1, std::distance(std::filesystem::directory_iterator(run), {}));
  const auto copy = std::filesystem::directory_iterator(run)->path();
  EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::status(copy).permissions() & std::filesystem::perms::all);

  // The clone ends with F10: its window goes, and so does its copy.
  bool gone = false;
  for (int attempt = 0; attempt < 20 && !gone; attempt++) {
    (void)Press(second, "F10");
    for (int i = 0; i < 100 && !gone; i++) {
      gone = Output({"xdotool", "search", "--onlyvisible", "--name", "^Tarvo"}).find(second) == std::string::npos;
      usleep(20000);
    }
  }
  ASSERT_TRUE(gone);
  for (int i = 0; i < 250 && std::filesystem::exists(copy); i++)
    usleep(20000);
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_EQ(before, settings());
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc) << vorn.output;
}

}  // namespace
