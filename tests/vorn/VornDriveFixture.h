// The program object over a private drive W:, the folder "drive" of the
// fixture's folder, with its two panels at hand. A test fills the folder
// and then starts the program.
#ifndef TESTS_VORN_VORNDRIVEFIXTURE_H
#define TESTS_VORN_VORNDRIVEFIXTURE_H

#include <filesystem>

#include "quor/vfs/GFile.h"
#include "vorn/VornFixture.h"
#include "vorn/VornMainWindow.h"
#include "vorn/VornPanelsParent.h"
#include "vorn/VornSubClient.h"

namespace vorntest {

class VornDriveFixture : public VornFixture
{
protected:
  std::filesystem::path root;
  GString savedDir;

  void SetUp() override
  {
    VornFixture::SetUp();
    root = dir / "drive";
    std::filesystem::create_directories(root);
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    vorn.reset();
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    VornFixture::TearDown();
  }

  VornPanelsParent& panels() { return vorn->getVornMainWindow().getClient().getPanelsParent(); }
  VornFilePanel& left() { return panels().getLeftPanel(); }
  VornFilePanel& right() { return panels().getRightPanel(); }
};

}  // namespace vorntest

#endif
