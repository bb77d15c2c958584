// Under a real X server, as a user: a directory stored in slot 3 and
// recalled from elsewhere with its key and through the quick list.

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
  xvfb::Child vorn;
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

}  // namespace
