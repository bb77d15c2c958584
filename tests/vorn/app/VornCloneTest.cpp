// A second instance with this one's settings: its command line, where the
// private copy of the settings goes, what happens when the copy cannot be
// made, and the two settings commands beside it.

#include "vorn/app/VornClone.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GSectionBag.h"
#include "support/TempDir.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"

namespace {

// Turns a native path into the drive-letter form that the program's own functions take and return.
// A failed conversion is recorded as a test failure but does not stop the caller.
std::string Os2Path(const std::filesystem::path& native)
{
  char os2[CCHMAXPATH];
  EXPECT_EQ(NO_ERROR, LxFromNativePath(native.c_str(), os2, sizeof os2));
  return os2;
}

TEST(VornCloneLine, TheProgramIsQuotedOnlyWithABlankAndThePathsAlways)
{
  // An empty rc or localeRc must drop its option together with the value, so the second case ends
  // after -rcFile and the third after -delIni.
  struct Case {
    const char* program;
    const char* rc;
    const char* localeRc;
    const char* line;
  } cases[] = {
      {"C:\\bin\\vorn", "C:\\bin\\vorn.rc", "C:\\bin\\de.rc",
       "C:\\bin\\vorn -iniFile \"T:\\vornab12.tmp\" -delIni -rcFile \"C:\\bin\\vorn.rc\" -rcFileLocale "
       "\"C:\\bin\\de.rc\""},
      {"C:\\my apps\\vorn", "C:\\bin\\vorn.rc", "",
       "\"C:\\my apps\\vorn\" -iniFile \"T:\\vornab12.tmp\" -delIni -rcFile \"C:\\bin\\vorn.rc\""},
      {"C:\\bin\\vorn", "", "", "C:\\bin\\vorn -iniFile \"T:\\vornab12.tmp\" -delIni"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(c.line),
              VornClone::CommandLine(c.program, VornClone::Arguments("T:\\vornab12.tmp", c.rc, c.localeRc)).cstring())
        << c.program;
}

// Each candidate is tried only when the one before it is empty or, as the second case shows for
// the runtime directory, names a directory that does not exist. With nothing set the result is
// empty.
TEST(VornCloneLine, TheCopyGoesToTheRuntimeDirectoryElseTempElseTmp)
{
  support::TempDir runtime("vorn-runtime");
  struct Case {
    // The runtime directory is given as a native path and comes back in drive-letter form; TEMP
    // and TMP are expected back exactly as given.
    std::string runtime, temp, tmp, expected;
  } cases[] = {
      {runtime.path(), "T:\\temp", "T:\\tmp", Os2Path(runtime.path())},
      {runtime.path() + "/gone", "T:\\temp", "T:\\tmp", "T:\\temp"},
      {"", "", "T:\\tmp", "T:\\tmp"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", c.runtime}, {"TEMP", c.temp}, {"TMP", c.tmp}};
    // The lambda stands in for the process environment, so the cases do not depend on the
    // variables of the machine running the test.
    const GString dir = VornClone::SettingsDirectory([&](const char* name) { return GString(env[name].c_str()); });
    EXPECT_EQ(c.expected, std::string(dir.cstring())) << c.runtime << "|" << c.temp;
  }
}

TEST(VornCloneStart, EachArgumentReachesTheProgramAsItStandsWithoutAShell)
{
  support::TempDir tmp("vorn-clone-start");
  // The blank in the script's name checks that the program path, too, is passed on as one piece.
  const std::filesystem::path script = std::filesystem::path(tmp.path()) / "echo args";
  const std::filesystem::path out = std::filesystem::path(tmp.path()) / "out";
  // The script writes to a .part file and renames it when done, so the wait below cannot see a
  // half-written result. The temporary stream closes the script at the end of this statement,
  // before it is run.
  std::ofstream(script) << "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > '" << out.string() << ".part'\nmv '"
                        << out.string() << ".part' '" << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The second argument holds a blank, a backslash before a quote, a semicolon and a command
  // substitution: a shell or a careless split would change it or break it up.
  const std::vector<GString> args{"-iniFile", "C:\\a b\\\"q\";$(x).tmp", "-delIni"};
  ASSERT_TRUE(VornClone::StartProgram(Os2Path(script).c_str(), args));
  // Waits at most 500 times 10 ms, about five seconds, for the script's output.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); i++)
    usleep(10000);
  std::ifstream in(out);
  std::vector<std::string> got;
  // The script prints one argument per line, so an argument split at its blank would show up as an
  // extra entry.
  for (std::string line; std::getline(in, line);)
    got.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"-iniFile", "C:\\a b\\\"q\";$(x).tmp", "-delIni"}), got);
}

// Runs Clone and the settings commands against a started instance, with a recorder in place of the
// real program start, so no second process is launched.
class VornCloneTest : public vorntest::VornFixture
{
protected:
  support::TempDir copies{"vorn-copies"};
  VornMainWindow* mw = nullptr;
  int starts = 0;
  GString startedProgram;
  std::vector<GString> startedArgs;

  void SetUp() override
  {
    vorntest::VornFixture::SetUp();
    // Has to be written before start(), so that the instance comes up with these settings.
    writeSettings("[MainWin(SaveSettingsOnExit)]\nAll=0\n");
    start();
    mw = &vorn->getVornMainWindow();
  }

  // Reports success and keeps the arguments of the last start only; starts tells whether there was
  // more than one. It captures the fixture, so it must not outlive the test.
  VornClone::Starter recorder()
  {
    return [this](const GString& program, const std::vector<GString>& args) {
      starts++;
      startedProgram = program;
      startedArgs = args;
      return true;
    };
  }

  void run(const char* id)
  {
    GAbstractCommand cmd(id, "");
    EXPECT_TRUE(mw->executeAbstractCommand(&cmd)) << id;
  }
};

TEST_F(VornCloneTest, TheCopyIsPrivateHoldsEverySettingAndLeavesTheUsersFileAlone)
{
  const std::string before = settingsText();
  // Changed in memory only, after the file's text was taken: the copy must come from the live
  // options, while the user's file must not pick the change up.
  vorn->options.storedDirs.setDir(3, "W:\\kept");
  ASSERT_TRUE(VornClone::Clone(*vorn, mw, Os2Path(copies.path()).c_str(), recorder()));
  ASSERT_EQ(1, starts);
  EXPECT_EQ(vorn->getProgramPath(), startedProgram);
  ASSERT_GE(startedArgs.size(), 3u);
  EXPECT_EQ(GString("-iniFile"), startedArgs[0]);
  EXPECT_EQ(GString("-delIni"), startedArgs[2]);
  // The script given to this instance goes to the second, too.
  ASSERT_EQ(5u, startedArgs.size());
  EXPECT_EQ(GString("-rcFile"), startedArgs[3]);

  char native[CCHMAXPATH];
  // The argument carries the drive-letter form; stat and the file checks need the native path.
  ASSERT_EQ(NO_ERROR, LxToNativePath(startedArgs[1].cstring(), native, sizeof native));
  const std::filesystem::path copy(native);
  EXPECT_EQ(std::filesystem::path(copies.path()), copy.parent_path());
  const std::string name = copy.filename().string();
  // "vorn", four more characters and ".tmp" make 12, as in vornab12.tmp.
  EXPECT_EQ(12u, name.size()) << name;
  EXPECT_EQ(0u, name.find("vorn")) << name;
  EXPECT_EQ(".tmp", copy.extension().string());
  struct stat st {};
  ASSERT_EQ(0, ::stat(native, &st));
  // Only the owner may read or write the copy.
  EXPECT_EQ(0600u, st.st_mode & 0777u);
  GSectionBag read(native, true);
  // Keys count from one with two digits, so slot 3 is stored under "04".
  EXPECT_EQ(GString("W:\\kept"), read.getString("MainWin(StoredDirs)", "04"));
  EXPECT_EQ(before, settingsText());
}

TEST_F(VornCloneTest, ACopyThatCannotBeMadeIsReportedAndNothingStarts)
{
  // The directory "gone" is never created, so no file can be made in it.
  const std::string missing = Os2Path(std::filesystem::path(copies.path()) / "gone");
  EXPECT_FALSE(VornClone::Clone(*vorn, mw, missing.c_str(), recorder()));
  EXPECT_EQ(0, starts);
  ASSERT_FALSE(toolkit.boxes.empty());
  const std::string text = toolkit.boxes.back().message.cstring();
  EXPECT_EQ(0u, text.find("Could not create the file:")) << text;
  EXPECT_NE(std::string::npos, text.find(missing)) << text;
  // The message belongs to the window that was handed to Clone.
  EXPECT_EQ(mw, dialogs.owners.back());
}

TEST_F(VornCloneTest, TogglingSaveOnExitTwiceRestoresItAndWritesTheFlagEachTime)
{
  const bool initial = vorn->options.saveOnExit.All;
  // Two passes: the first flips the flag, the second brings it back, and the file must follow
  // after each one without a full save.
  for (bool expected : {!initial, initial}) {
    run("cmdToggleSaveOptionsOnExit");
    EXPECT_EQ(expected, vorn->options.saveOnExit.All);
    EXPECT_NE(std::string::npos, settingsText().find(expected ? "All=1" : "All=0")) << settingsText();
  }
  // Only the flags: the stored directories wait for a full save.
  vorn->options.storedDirs.setDir(0, "W:\\x");
  run("cmdToggleSaveOptionsOnExit");
  // Looks for the end of the section's name, so the whole section must still be absent from the
  // file.
  EXPECT_EQ(std::string::npos, settingsText().find("StoredDirs)"));
  run("cmdSaveOptions");
  // Slot 0 appears as key "01" once everything is saved.
  EXPECT_NE(std::string::npos, settingsText().find("01=W:\\x"));
}

}  // namespace
