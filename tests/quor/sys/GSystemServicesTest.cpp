// The shell, configuration and profile services of GSystem.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "os2.h"
#include "quor/primitives/GVArgs.h"
#include "quor/vfs/GFile.h"
#include "quor/TestProgram.h"
#include "quor/sys/GSystem.h"
#include "quor/util/ProfileFixture.h"
#include "support/ScopedEnv.h"
#include "support/ShellOpener.h"
#include "support/TempDir.h"

namespace {

// A failed conversion is recorded with the native path and the test goes on: EXPECT is used
// because ASSERT cannot stand in a function that returns a value.
GString Os2(const std::string& native)
{
  char buffer[PATH_MAX * 2];
  EXPECT_EQ(NO_ERROR, LxFromNativePath(native.c_str(), buffer, sizeof buffer)) << native;
  return buffer;
}

// A directory with a desktop and an opener that records its arguments.
class GSystemShellTest : public ::testing::Test
{
protected:
  // The order of these members matters: root is read from dir, opener is built on root, and
  // desktop refers into opener. Destruction runs the other way, so opener goes before the
  // directory.
  support::TempDir dir{"system-shell"};
  const std::string root = dir.path();
  support::ShellOpener opener{root};
  const std::string& desktop = opener.desktop;

  // The log once the first call is in, and a while after, so that a second
  // call would be in it too.
  std::string WaitForLog()
  {
    (void)opener.waitForLines(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return opener.read();
  }
};

TEST_F(GSystemShellTest, OpenShellObjectDropsATrailingBackslashButNotARootsOne)
{
  // Hides the fixture's member of the same name within this test.
  std::string dir = root + "/TEMP";
  ASSERT_EQ(0, mkdir(dir.c_str(), 0755));
  EXPECT_TRUE(GSystem::OpenShellObject(Os2(dir) + "\\"));
  // Compares the whole log, so both a backslash left on the path and a second opening would fail
  // here.
  EXPECT_EQ("1|" + dir + "\n", WaitForLog()) << "opened once, surfaced by the second call";
  EXPECT_FALSE(GSystem::OpenShellObject(Os2(root + "/missing")));
  // A root needs its backslash, since "C:" alone means the current directory of that drive.
  EXPECT_NE(0u, WinQueryObject("C:\\"));
}

TEST_F(GSystemShellTest, ProgramFileBecomesADesktopEntryWithItsPathIntact)
{
  // The semicolon separates values in a setup string, so this name would be cut at "run" if it
  // were passed on unescaped.
  std::string prog = root + "/run;me";
  std::ofstream(prog) << "#!/bin/sh\n";
  // The execute bit and the "#!" line set this file apart from the plain notes.txt in the next
  // test, which becomes a link instead of an entry.
  ASSERT_EQ(0, chmod(prog.c_str(), 0755));
  GSystem::CreateSystemShellObject(Os2(prog), Os2(root), "Runner");
  std::string entry = support::ReadFile(desktop + "/Runner.desktop");
  EXPECT_NE(std::string::npos, entry.find("Exec=\"" + prog + "\"\n")) << entry;
  EXPECT_NE(std::string::npos, entry.find("Path=" + root + "\n")) << entry;
}

TEST_F(GSystemShellTest, OtherFileBecomesAShadow)
{
  std::string doc = root + "/notes.txt";
  std::ofstream(doc) << "x";
  GSystem::CreateSystemShellObject(Os2(doc), Os2(root), "Notes");
  char target[PATH_MAX] = {};
  // readlink writes no terminating null. The zeroed buffer and the size less one guarantee it. The
  // link bears the file's name, not the title "Notes".
  ASSERT_GT(readlink((desktop + "/notes.txt").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(doc, target);
  GSystem::CreateSystemShellObject(Os2(root + "/gone"), Os2(root), "Gone");  // silent
}

TEST(GSystemTest, SetupValuesEscapeSeparators)
{
  // The caret is the escape character, so it is doubled itself, while backslashes stay as they
  // are.
  EXPECT_EQ("C:\\A^;B^^C", GSystem::EscapeSetupValue("C:\\A;B^C"));
  EXPECT_EQ("plain", GSystem::EscapeSetupValue("plain"));
}

class GSystemConfigTest : public ::testing::Test
{
protected:
  std::string file;

  void SetUp() override
  {
    std::string pattern = support::TempRoot() + "/tarvo-system-config-XXXXXX";
    // mkstemp replaces the X characters in place, so it needs the writable buffer of pattern,
    // which must live until the name is copied into file.
    char* tmpl = pattern.data();
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    file = tmpl;
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // a test reads it. The lines set traps for the search: a remark naming LIBPATH, a longer name
    // that starts with it, blanks and tabs around the name, and a second LIBPATH.
    std::ofstream(file, std::ios::binary) << "REM LIBPATH=no\r\n"
                                             "LIBPATHSTRICT=T\r\n"
                                             "SET PATH=C:\\OS2\r\n"
                                             "\r\n"
                                             "  \t libpath \t=  .;C:\\OS2\\DLL;  \r\n"
                                             "LIBPATH=second\r\n"
                                             "SET HELP=C:\\HELP";
  }

  void TearDown() override { (void)unlink(file.c_str()); }
};

TEST_F(GSystemConfigTest, ScanFindsNameAtLineStartInAnyCase)
{
  // The first match wins over "LIBPATH=second". Blanks after the equals sign are dropped, but the
  // two at the end of the line are kept.
  EXPECT_EQ(".;C:\\OS2\\DLL;  ", GSystem::ScanConfigFile(Os2(file), "LIBPATH"));
  EXPECT_EQ("T", GSystem::ScanConfigFile(Os2(file), "LIBPATHSTRICT"));
  EXPECT_EQ("", GSystem::ScanConfigFile(Os2(file), "PATH")) << "SET PATH is not PATH";
  EXPECT_EQ("C:\\OS2", GSystem::ScanConfigFile(Os2(file), "SET PATH"));
  EXPECT_EQ("", GSystem::ScanConfigFile(Os2(file), "NOSUCH"));
  // A missing file gives the same empty result as a missing name, so callers cannot tell them
  // apart.
  EXPECT_EQ("", GSystem::ScanConfigFile(Os2(file + ".missing"), "LIBPATH"));
}

TEST(GSystemTest, ThereIsNoSystemConfiguration)
{
  EXPECT_EQ("", GSystem::ScanSystemConfig("LIBPATH"));
  EXPECT_EQ("", GSystem::GetLibPath());
}

class GSystemProfileTest : public ProfileFixture
{};

TEST_F(GSystemProfileTest, RegistryStringReadsTheUserProfile)
{
  std::ofstream(profilePath) << "[Tarvo]\nkey=value\n";
  EXPECT_EQ("value", GSystem::GetSystemRegistryString("Tarvo", "key", "def"));
  // The default is returned both for a missing key and for a missing section.
  EXPECT_EQ("def", GSystem::GetSystemRegistryString("Tarvo", "missing", "def"));
  EXPECT_EQ("def", GSystem::GetSystemRegistryString("Other", "key", "def"));
}

TEST(GSystemTest, UserDirectoriesAreTarvoInTheXdgDirectoriesMadeOnlyOnRequest)
{
  support::TempDir scratch("gsystem-userdirs");
  support::ScopedEnv home("HOME", (scratch / "home").c_str());
  // Without this variable the configuration directory falls back to .config under HOME, while the
  // state directory follows XDG_STATE_HOME as set below.
  support::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  support::ScopedEnv state("XDG_STATE_HOME", (scratch / "state").c_str());
  TestProgram program;
  char os2Home[4096];
  ASSERT_EQ(NO_ERROR, LxFromNativePath((scratch / "home").c_str(), os2Home, sizeof(os2Home)));
  char os2State[4096];
  ASSERT_EQ(NO_ERROR, LxFromNativePath((scratch / "state").c_str(), os2State, sizeof(os2State)));

  EXPECT_EQ(GString("%s\\.config\\tarvo\\", GVArgs(os2Home)), GSystem::GetUserApplicationDataDirectory());
  EXPECT_EQ(GString("%s\\tarvo\\", GVArgs(os2State)), GSystem::GetUserStateDirectory());
  // Asking for both paths has created nothing so far; the next call, with true, makes the whole
  // chain of directories.
  EXPECT_FALSE(std::filesystem::exists(scratch / "home"));
  GSystem::GetUserApplicationDataDirectory(true);
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "home/.config/tarvo"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "state"));
}

TEST(GSystemTest, BreakProcessKillsOnlyTheProcessAndRefusesUnknownTypes)
{
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child sleeps until a signal arrives. _exit keeps it from running the exit handlers
    // inherited from the test program, should pause ever return.
    pause();
    _exit(0);
  }
  // The refused type must leave the child alive, or the SIGTERM checked below would not be what
  // ended it.
  EXPECT_FALSE(GSystem::BreakProcess(static_cast<PID>(child), static_cast<GSystem::BreakType>(7), false));
  EXPECT_TRUE(GSystem::BreakProcess(static_cast<PID>(child), GSystem::BT_Exit, false));
  int status = 0;
  // Also reaps the child, so no zombie stays behind.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGTERM, WTERMSIG(status));
  // To kill(), process 0 means the caller's whole process group, which here includes the test
  // itself.
  EXPECT_FALSE(GSystem::BreakProcess(0, GSystem::BT_CtrlC, false));
}

TEST(GSystemTest, BeepWaitsForTheTone)
{
  auto start = std::chrono::steady_clock::now();
  GSystem::Beep(400, 50);
  // Allows 5 ms less than the tone's 50 for differences between timers.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  GSystem::Beep(10, 10);  // outside the speaker's range: traced, no effect
}

}  // namespace
