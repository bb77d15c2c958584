// The file panel as a window on the headless display: which panel is left,
// the main window's title, and error boxes for a directory that is gone.

#include "vorn/VornFilePanel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "quor/gui/GuiFixture.h"
#include "support/TempDir.h"

namespace {

// Maps W: to a temporary tree with left\sub and right, so that the panels see short, known paths
// wherever the tree really lies.
class VornFilePanelTest : public guitest::GuiTest
{
protected:
  std::filesystem::path root;
  GString savedDir;
  VornOptions options;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    root = support::MakeTempDir("panel");
    // Stops here because an empty root would make the paths below relative, and the folders would
    // appear in the current directory.
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right");
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    // W: goes back to its root and the saved directory becomes current before the drive is
    // unmapped; the tree is removed last, when nothing refers to it.
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\"));
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    support::RemoveTree(root);
    guitest::GuiTest::TearDown();
  }
};

TEST_F(VornFilePanelTest, FirstPanelIsLeftAndTheTitleFollowsTheDirectory)
{
  GWindow main("Main", GString::Empty, nullptr);
  // Each panel lives in a parent of its own, under the one name "List".
  GWindow leftParent("Left", GString::Empty, &main);
  GWindow rightParent("Right", GString::Empty, &main);
  // The count runs on through the whole process, so earlier tests may have raised it. Only when it
  // is still 0 can the first panel here be the left one; the second is not left in either case.
  int before = VornFilePanel::GetConstructionCount();
  VornFilePanel first(leftParent, GString::Empty, &options);
  VornFilePanel second(rightParent, GString::Empty, &options);
  EXPECT_EQ(before + 2, VornFilePanel::GetConstructionCount());
  if (before == 0) {
    EXPECT_TRUE(first.isLeftPanel());
  }
  EXPECT_FALSE(second.isLeftPanel());
  EXPECT_EQ(GString("List"), first.getName());

  program->mainWindow = &main;
  ASSERT_TRUE(first.activateDir("W:\\left\\sub"));
  EXPECT_EQ(GString("Tarvo - W:\\left\\sub"), main.getText());
  ASSERT_TRUE(second.activateDir("W:\\right"));
  EXPECT_EQ(GString("Tarvo - W:\\right"), main.getText());
  EXPECT_TRUE(toolkit.boxes.empty());
  // main is local to the test, so the program must not keep its address.
  program->mainWindow = nullptr;
}

TEST_F(VornFilePanelTest, DirectoryThatIsGoneGivesOneErrorBoxAndTheDriveRoot)
{
  GWindow main("Main", GString::Empty, nullptr);
  VornFilePanel panel(main, GString::Empty, &options);
  ASSERT_TRUE(panel.activateDir("W:\\left\\sub"));
  // The parent goes as well, so the drive's root is the nearest directory left for the panel.
  std::filesystem::remove_all(root / "left");
  // Set only now, so the title checked below comes from the reading again and not from the first
  // activation.
  program->mainWindow = &main;
  EXPECT_TRUE(panel.reRead(false, -1));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GProgram::MB_TYPE_ERROR, toolkit.boxes[0].type);
  EXPECT_EQ(GString("W:\\"), panel.getCurrentSysDirectory(true));
  EXPECT_EQ(GString("Tarvo - W:\\"), main.getText());
  program->mainWindow = nullptr;
}

}  // namespace
