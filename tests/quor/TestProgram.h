#ifndef TESTPROGRAM_H
#define TESTPROGRAM_H

#include <gtest/gtest.h>

#include <functional>

#include "quor/GProgram.h"
#include "quor/TestLogFile.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GLog.h"

// A program object whose main procedure the test supplies.
class TestProgram : public GProgram
{
public:
  std::function<int()> body;
  int profileWrites = 0;

  explicit TestProgram(bool loadIniFile = false, bool loadResourceScript = false, bool loadLocaleScript = false)
      : GProgram(loadIniFile, loadResourceScript, loadLocaleScript)
  {}

  virtual GWindow* getMainWindow() override { return nullptr; }
  virtual int mainStart() override { return body ? body() : 0; }
  virtual void writeUserProfile() override
  {
    profileWrites++;
    GProgram::writeUserProfile();
  }
};

// Publishes a command line for the lifetime of the object.
class TestCommandLine
{
private:
  GCmdLineParameters params;

public:
  explicit TestCommandLine(const GString& text) : params(text) { GProgram::SetCmdLineParameters(&params); }
  ~TestCommandLine() { GProgram::SetCmdLineParameters(nullptr); }
  TestCommandLine(const TestCommandLine&) = delete;
  TestCommandLine& operator=(const TestCommandLine&) = delete;
};

// The log goes to a temporary file before any program object hands over
// its own option, and the filter is back at PROD after every test.
class ProgramTest : public ::testing::Test
{
protected:
  bool ownLog = false;

  void SetUp() override { ownLog = TestLogFile::Open(); }
  void TearDown() override
  {
    GProgram::SetCmdLineParameters(nullptr);
    GLog::SetFilterLevel(GLog::PROD);
  }
};

#endif
