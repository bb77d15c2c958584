#ifndef TESTS_QUOR_VFS_TESTDRIVE_H
#define TESTS_QUOR_VFS_TESTDRIVE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os2.h"
#include "quor/primitives/GString.h"

// A fresh directory mapped as drive T: for one test. Files are made and
// inspected through their Linux paths (native) and used through the
// library by their OS/2 paths (os2).
class TestDrive : public ::testing::Test
{
protected:
  static constexpr char Letter = 'T';
  std::filesystem::path root;
  ULONG savedDrive = 0;

  void SetUp() override
  {
    std::random_device rd;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           (std::string("tarvo-files-") + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root);
    ASSERT_EQ(LxMapDrive(Letter, root.c_str()), 0u);
    ULONG map = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&savedDrive, &map), 0u);
  }

  void TearDown() override
  {
    // A test that made T: current gives the process its drive back first.
    ULONG current = 0, map = 0;
    if (DosQueryCurrentDisk(&current, &map) == 0 && current != savedDrive)
      (void)DosSetDefaultDisk(savedDrive);
    (void)LxMapDrive(Letter, "");
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
  }

  std::filesystem::path native(const std::string& relative) const { return root / relative; }

  // "T:\" followed by the relative path with '\' separators.
  static GString os2(const std::string& relative)
  {
    std::string p = std::string(1, Letter) + ":\\" + relative;
    for (char& c : p)
      if (c == '/')
        c = '\\';
    return GString(p.c_str());
  }

  void writeFile(const std::string& relative, const std::string& content) const
  {
    std::filesystem::create_directories(native(relative).parent_path());
    std::ofstream out(native(relative), std::ios::binary);
    out << content;
  }

  std::string readFile(const std::string& relative) const
  {
    std::ifstream in(native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void makeDir(const std::string& relative) const { std::filesystem::create_directories(native(relative)); }

  bool exists(const std::string& relative) const
  {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(native(relative), ignored));
  }
};

#endif
