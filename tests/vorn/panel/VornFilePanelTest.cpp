// The file panel as a window on the headless display: which panel is left,
// the main window's title, and error boxes for a directory that is gone.

#include "vorn/panel/VornFilePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"
#include "support/TempDir.h"

namespace {

class VornFilePanelTest : public dialogtest::DialogTest
{
protected:
  std::filesystem::path root;
  GString savedDir;
  VornOptions options;

  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    root = support::MakeTempDir("panel");
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right");
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\"));
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    support::RemoveTree(root);
    dialogtest::DialogTest::TearDown();
  }
};

TEST_F(VornFilePanelTest, FirstPanelIsLeftAndTheTitleFollowsTheDirectory)
{
  GWindow main("Main", GString::Empty, nullptr);
  // Each panel lives in a parent of its own, under the one name "List".
  GWindow leftParent("Left", GString::Empty, &main);
  GWindow rightParent("Right", GString::Empty, &main);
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
  program->mainWindow = nullptr;
}

TEST_F(VornFilePanelTest, DirectoryThatIsGoneGivesOneErrorBoxAndTheDriveRoot)
{
  GWindow main("Main", GString::Empty, nullptr);
  VornFilePanel panel(main, GString::Empty, &options);
  ASSERT_TRUE(panel.activateDir("W:\\left\\sub"));
  std::filesystem::remove_all(root / "left");
  program->mainWindow = &main;
  EXPECT_TRUE(panel.reRead(false, -1));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GProgram::MB_TYPE_ERROR, toolkit.boxes[0].type);
  EXPECT_EQ(GString("W:\\"), panel.getCurrentSysDirectory(true));
  EXPECT_EQ(GString("Tarvo - W:\\"), main.getText());
  program->mainWindow = nullptr;
}

TEST_F(VornFilePanelTest, ReadingRunsAsAJobBehindTheReadingDialog)
{
  GDialogToolkit::Install();
  addResources("DlgFileNameReaderStatus = dialog(text=\"Reading\" width=44 height=5)(\n"
               "  statictext(id=101 text=\"\" xpos=2 ypos=1 width=40)\n"
               "  statictext(id=102 text=\"\" xpos=2 ypos=2 width=40)\n"
               "  pushbutton(id=DLG_CANCEL text=\"Cancel\" xpos=16 ypos=3.5 width=14 escape default)\n"
               ")\n");
  for (int i = 0; i < 300; i++)
    std::ofstream(root / "right" / ("f" + std::to_string(i)));
  GWindow main("Main", GString::Empty, nullptr);
  VornFilePanel panel(main, GString::Empty, &options);
  ASSERT_TRUE(panel.activateDir("W:\\right"));
  EXPECT_EQ(301, panel.items.getItemCount());
  EXPECT_FALSE(panel.isReading());
  // Again, with the same job and dialog.
  std::ofstream(root / "right" / "more");
  ASSERT_TRUE(panel.reRead(true, -1));
  EXPECT_EQ(302, panel.items.getItemCount());
}

}  // namespace
