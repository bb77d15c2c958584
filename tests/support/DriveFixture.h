// A fresh directory mapped as drive T: for one test. Files are made and
// inspected through their Linux paths (native) and used through the layer
// or the library by their OS/2 paths (os2).
#ifndef TESTS_SUPPORT_DRIVEFIXTURE_H
#define TESTS_SUPPORT_DRIVEFIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os2.h"
#include "support/OwnMount.h"
#include "support/TempDir.h"

namespace support {

// WriteFile as a test step: a file that cannot be written fails the test.
inline void MakeFile(const std::string& path, const std::string& content, mode_t mode = 0644)
{
  ASSERT_TRUE(WriteFile(path, content, mode)) << path;
}

// Text is the string type the test hands OS/2 paths on in: std::string for
// the layer, GString for the library.
template <class Text>
class BasicTestDrive : public ::testing::Test
{
protected:
  static constexpr char Letter = 'T';
  std::string root;
  ULONG savedDrive = 0;

  void SetUp() override
  {
    root = MakeTempDir("drive");
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(NO_ERROR, LxMapDrive(Letter, root.c_str()));
    ULONG map = 0;
    ASSERT_EQ(NO_ERROR, DosQueryCurrentDisk(&savedDrive, &map));
  }

  void TearDown() override
  {
    // A test that made T: current gives the process its drive back first.
    ULONG current = 0, map = 0;
    if (DosQueryCurrentDisk(&current, &map) == NO_ERROR && current != savedDrive) {
      EXPECT_EQ(NO_ERROR, DosSetDefaultDisk(savedDrive));
    }
    EXPECT_EQ(NO_ERROR, LxMapDrive(Letter, nullptr));
    RemoveTree(root);
  }

  std::string native(const std::string& relative) const { return root + "/" + relative; }

  // "T:\" followed by the relative path with '\' separators.
  static Text os2(const std::string& relative)
  {
    std::string p = std::string(1, Letter) + ":\\" + relative;
    for (char& c : p)
      if (c == '/')
        c = '\\';
    return Text(p.c_str());
  }

  // By relative path; writeFile makes missing parent directories. None of
  // these fails the test itself: the test's own checks say what went wrong.
  void writeFile(const std::string& relative, const std::string& content) const
  {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(native(relative)).parent_path(), ignored);
    (void)WriteFile(native(relative), content);
  }

  std::string readFile(const std::string& relative) const
  {
    std::string content = ReadFile(native(relative));
    return content == "<missing>" ? std::string() : content;
  }

  void makeDir(const std::string& relative) const { std::filesystem::create_directories(native(relative)); }

  bool exists(const std::string& relative) const { return Exists(native(relative)); }
};

using TestDrive = BasicTestDrive<std::string>;

}  // namespace support

#endif
