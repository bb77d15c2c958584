// Drives mapped to fresh directories for the library's file tests: T: for
// one test (the layer's fixture), and V: with a program object whose TMP
// points at its folder tmp, so that every temporary file an extraction makes
// can be counted.
#ifndef TESTS_SUPPORT_LIBRARYDRIVES_H
#define TESTS_SUPPORT_LIBRARYDRIVES_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "os2.h"
#include "quor/TestProgram.h"
#include "quor/primitives/GString.h"
#include "quor/vfs/GFile.h"
#include "support/DriveFixture.h"
#include "support/TempDir.h"

namespace support {

// Drive T: for the library's tests, which name files by GString.
using LibraryTestDrive = BasicTestDrive<GString>;

// Drive V: for the virtual-file-system tests, with the program's TMP at
// V:\tmp.
class VfsTestDrive : public ::testing::Test
{
private:
  std::unique_ptr<TestProgram> program;
  GString savedDir;

protected:
  std::filesystem::path root;

  void SetUp() override
  {
    std::string dir = support::MakeTempDir("vfs");
    ASSERT_FALSE(dir.empty());
    root = dir;
    std::filesystem::create_directories(root / "tmp");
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
    support::RemoveTree(root);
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

}  // namespace support

#endif
