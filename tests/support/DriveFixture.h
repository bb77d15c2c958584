// A fresh directory mapped as drive T: for the file-layer tests, and a way to
// run a check on a file system mounted for it alone.
#ifndef TESTS_SUPPORT_DRIVEFIXTURE_H
#define TESTS_SUPPORT_DRIVEFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "os2.h"
#include "support/OwnMount.h"
#include "support/TempDir.h"

namespace testdrive {

using support::Exists;
using support::ReadFile;
using support::RemoveTree;

inline void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644)
{
  ASSERT_TRUE(support::WriteFile(path, content, mode)) << path;
}

// Drive T: is a new directory for every test; the current drive is C: again
// afterwards.
class TestDrive : public ::testing::Test
{
protected:
  std::string root;

  void SetUp() override
  {
    root = support::MakeTempDir("drive");
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(NO_ERROR, LxMapDrive('T', root.c_str()));
  }

  void TearDown() override
  {
    EXPECT_EQ(NO_ERROR, DosSetDefaultDisk(3));
    EXPECT_EQ(NO_ERROR, LxMapDrive('T', nullptr));
    RemoveTree(root);
  }

  std::string native(const std::string& rel) const { return root + "/" + rel; }
};

using support::RunOnOwnMount;

}  // namespace testdrive

#endif
