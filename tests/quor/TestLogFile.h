#ifndef TESTLOGFILE_H
#define TESTLOGFILE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "os2.h"
#include "quor/util/GLog.h"
#include "support/TempDir.h"

// The log of this test process, in a temporary file. The log opens one file
// per process, so the first test that asks opens it for all others; where
// another test opened it first (all tests in one process), tests that read
// the log skip themselves.
class TestLogFile
{
private:
  class Option : public GLog::FileOption
  {
  public:
    GString name;
    explicit Option(const GString& name) : name(name) {}
    virtual GString resolveFileName() override { return name; }
  };

  static std::filesystem::path& Path()
  {
    static std::filesystem::path path;
    return path;
  }

public:
  // True when the log writes to a file that this helper opened.
  static bool Open()
  {
    std::filesystem::path& path = Path();
    if (!path.empty())
      return true;
    if (!GLog::GetLogFileName().isEmpty())
      return false;
    // The log stays open to the end of the process; the directory goes then.
    static support::TempDir dir("testlog");
    std::filesystem::path file = dir / "test.log";
    char buffer[CCHMAXPATH];
    if (LxFromNativePath(file.c_str(), buffer, sizeof buffer) != NO_ERROR)
      return false;
    GLog::SetFilterLevel(GLog::PROD);
    GLog::SetFileOption(new Option(GString(buffer)));
    GLog::OpenLogFile();
    if (!std::filesystem::exists(file))
      return false;
    path = file;
    return true;
  }

  static std::string Text()
  {
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static int Count(const std::string& text, const std::string& part)
  {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
      n++;
    return n;
  }
};

#define REQUIRE_TEST_LOG_()                                                            \
  do {                                                                                 \
    if (!TestLogFile::Open())                                                          \
      GTEST_SKIP() << "the log of this process belongs to another test; run it alone"; \
  } while (0)

#endif
