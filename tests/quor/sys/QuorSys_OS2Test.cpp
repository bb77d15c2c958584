#include "quor/sys/QuorSys_OS2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include "support/TempDir.h"

namespace {

// Runs the start-up probe in a process of its own, as a user starts a
// program: its exit code and what it wrote to the standard error stream.
class StartupRun : public ::testing::Test
{
protected:
  support::TempDir scratch{"startup"};
  std::filesystem::path dir;
  int exitCode = -1;
  std::string err;

  void SetUp() override { dir = scratch.path(); }

  // The program's own form of a file in the test's directory.
  std::string os2Path(const std::string& name) const
  {
    char buffer[CCHMAXPATH];
    std::filesystem::path native = dir / name;
    if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR)
      return native.string();
    return buffer;
  }

  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

  // environment: extra "NAME=value" words; args: the probe's command line.
  // The probe runs in the test's directory, and its settings go there too
  // unless the test names them itself.
  void run(const std::string& mode, const std::string& args, const std::string& environment = "",
           bool ownSettings = false)
  {
    std::filesystem::path errFile = dir / "stderr.txt";
    std::string settings = ownSettings ? "" : " -iniFile " + Quoted(os2Path("probe.ini"));
    std::string command = "cd " + Quoted(dir.string()) + " && env TARVO_PROBE_MODE=" + mode + " " + environment + " " +
                          Quoted(TARVO_STARTUP_PROBE) + settings + " " + args + " >/dev/null 2>" +
                          Quoted(errFile.string());
    int status = std::system(command.c_str());
    // A wait status: the low seven bits hold a signal, the next byte the code.
    ASSERT_EQ(status & 0x7F, 0) << "the probe ended by a signal: " << command;
    exitCode = (status >> 8) & 0xFF;
    err = Text(errFile);
  }

  static std::string Text(const std::filesystem::path& file)
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

const int ExitMinusOne = 255;

}  // namespace

TEST_F(StartupRun, OldPlatformIsRefusedWithABoxAndMinusOne)
{
  run("platform-1030", "");
  EXPECT_EQ(exitCode, ExitMinusOne);
  EXPECT_NE(err.find("Error: Unsupported OS/2 platform: OS/2 2.11"), std::string::npos) << err;
}

TEST_F(StartupRun, WarpThreeAndLaterStartTheApplication)
{
  for (const char* mode : {"platform-1040", "normal"}) {
    run(mode, "");
    EXPECT_EQ(exitCode, 0) << mode;
    EXPECT_EQ(err, "") << mode;
  }
}

TEST_F(StartupRun, ExitCodeIsTheApplicationsResult)
{
  run("exit-7", "");
  EXPECT_EQ(exitCode, 7);
}

// A bad script or file is an error of the input, not a crash: the box
// shows its message alone.
TEST_F(StartupRun, MissingResourceScriptEndsWithItsMessage)
{
  run("resources", "-rcFile " + Quoted(os2Path("missing.rc")));
  EXPECT_EQ(exitCode, ExitMinusOne);
  EXPECT_EQ(err.find("Unhandled exception"), std::string::npos) << err;
  EXPECT_NE(err.find("Can't open or find resource script file"), std::string::npos) << err;
  EXPECT_NE(err.find("missing.rc"), std::string::npos) << err;
}

TEST_F(StartupRun, ExceptionFromTheProgramIsShownWithItsText)
{
  run("throw", "");
  EXPECT_EQ(exitCode, ExitMinusOne);
  EXPECT_NE(err.find("Error: The probe failed on purpose."), std::string::npos) << err;
  EXPECT_EQ(err.find("Unhandled exception"), std::string::npos) << err;
}

TEST_F(StartupRun, TrapInTheMainThreadLogsReportThrowAndUnhandledInOrder)
{
  const struct {
    const char* mode;
    const char* message;
  } cases[] = {{"trap-in-constructor", "System trap in main thread."},
               {"trap-in-run", "System trap in application main thread."}};
  for (const auto& c : cases) {
    std::string log = std::string(c.mode) + ".log";
    // The trap abandons the frames of the program object with everything it
    // owns; under the leak checker that alone would change the exit code.
    run(c.mode, "-logFile " + Quoted(os2Path(log)), "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(exitCode, ExitMinusOne) << c.mode;
    EXPECT_NE(err.find(std::string("Error: Unhandled exception: GException: ") + c.message), std::string::npos) << err;

    std::string text = Text(dir / log);
    size_t report = text.find("Exception information as follows:");
    ASSERT_NE(report, std::string::npos) << c.mode << "\n" << text;
    size_t thrown = text.find(c.message, report);
    ASSERT_NE(thrown, std::string::npos) << c.mode << "\n" << text;
    size_t unhandled = text.find(std::string("Unhandled exception: GException: ") + c.message, report);
    ASSERT_NE(unhandled, std::string::npos) << c.mode << "\n" << text;
    EXPECT_LT(thrown, unhandled) << c.mode;
  }
}

TEST_F(StartupRun, TrapBeforeAnyProgramObjectStillEndsWithMinusOne)
{
  run("trap-in-entry", "");
  EXPECT_EQ(exitCode, ExitMinusOne);
  EXPECT_NE(err.find("Error: Unhandled exception: GException: System trap in main thread."), std::string::npos) << err;
}

TEST_F(StartupRun, LogFileComesFromSwitchThenVariable)
{
  std::string variable = "startup_probe_logFile=" + Quoted(os2Path("variable.log"));
  run("normal", "-logFilter debug", variable);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "variable.log"));

  run("normal", "-logFilter debug -logFile " + Quoted(os2Path("switch.log")),
      "startup_probe_logFile=" + Quoted(os2Path("ignored.log")));
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "switch.log"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ignored.log"));
}

TEST_F(StartupRun, LogFilterComesFromTheVariableWhenTheSwitchIsLast)
{
  run("normal", "-logFile " + Quoted(os2Path("filter.log")) + " -logFilter", "STARTUP_PROBE_LOGFILTER=debug");
  EXPECT_EQ(exitCode, 0);
  std::string text = Text(dir / "filter.log");
  // Method-entry traces are level 1: only DEBUG writes them.
  EXPECT_NE(text.find("runTheProgram()"), std::string::npos) << text;
}

TEST_F(StartupRun, SettingsFileComesFromSwitchThenVariableRelativeToTheCurrentDirectory)
{
  const struct {
    const char* args;
    const char* environment;
    const char* written;
  } cases[] = {
      {"-iniFile switch.ini", "startup_probe_iniFile=variable.ini", "switch.ini"},
      {"-iniFile", "STARTUP_PROBE_INIFILE=variable.ini", "variable.ini"},
      {"-iniFile -logFilter prod", "startup_probe_iniFile=sub/../variable2.ini", "variable2.ini"},
      {"-iniFile 'sub\\..\\relative.ini'", "", "relative.ini"},
  };
  std::filesystem::create_directories(dir / "sub");
  for (const auto& c : cases) {
    run("save-settings", c.args, c.environment, true);
    EXPECT_EQ(exitCode, 0) << c.args << " " << err;
    EXPECT_TRUE(std::filesystem::exists(dir / c.written)) << c.args;
    EXPECT_NE(Text(dir / c.written).find("Saved=yes"), std::string::npos) << c.args;
  }
}
