// A fresh directory mapped as drive V: for the virtual-file-system tests,
// with a program object whose TMP points at its folder tmp, so that every
// temporary file an extraction makes can be counted.
#ifndef TESTS_QUOR_VFS_VFSTESTDRIVE_H
#define TESTS_QUOR_VFS_VFSTESTDRIVE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "os2.h"
#include "quor/TestProgram.h"
#include "quor/vfs/GFile.h"

class VfsTestDrive : public ::testing::Test
{
private:
  std::unique_ptr<TestProgram> program;
  GString savedDir;

protected:
  std::filesystem::path root;

  void SetUp() override
  {
    std::random_device random;
    root = std::filesystem::temp_directory_path() /
           ("tarvo-vfs-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(root / "tmp");
    root = std::filesystem::canonical(root);
    ASSERT_EQ(NO_ERROR, LxMapDrive('V', root.c_str()));
    // The log goes to a test file before the program object could name one.
    (void)TestLogFile::Open();
    program = std::make_unique<TestProgram>();
    program->setEnvironmentVar("TMP=V:\\tmp");
    program->setEnvironmentVar("TEMP=");
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    // The library caches each drive's current directory; leave V: at its
    // root and the process where it was.
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("V:\\"));
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('V', nullptr));
    program.reset();
    GLog::SetFilterLevel(GLog::PROD);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  void writeFile(const std::string& relative, const std::string& content)
  {
    std::filesystem::path p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
  }

  static std::string ReadNative(const std::filesystem::path& p)
  {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The content of a file named by an OS/2 path.
  static std::string ReadOs2(const GString& os2Path)
  {
    char native[4096];
    if (LxToNativePath(os2Path.cstring(), native, sizeof native) != NO_ERROR)
      return "<unmapped>";
    return ReadNative(native);
  }

  int temporaryFileCount() const
  {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(root / "tmp")) {
      (void)e;
      n++;
    }
    return n;
  }
};

#endif
