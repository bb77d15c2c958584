// The program object: start switches, exit switches, console numbering, the
// settings save and the version line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "quor/gui/GStatusbar.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GVfsLocal.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/dialogs/VornDlgAbout.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"

namespace {

using vorntest::VornFixture;

// Gives the expected value for directories the program reports in OS/2 form. A failed conversion
// is recorded as a failure of the calling test.
GString Os2Path(const std::string& native)
{
  char buffer[4096];
  EXPECT_EQ(NO_ERROR, LxFromNativePath(native.c_str(), buffer, sizeof(buffer)));
  return buffer;
}

TEST(VornSwitchesTest, StartDirectoriesComeFromTheTwoSwitches)
{
  struct Case {
    const char* commandLine;
    const char* left;
    // Further rules in these rows: upper and lower case do not matter, a switch at the end without
    // a value leaves its side empty, the last of two equal switches wins, other words are passed
    // over, and quotes keep a value with a blank together.
    const char* right;
  } cases[] = {
      {"-leftDir D1 -rightDir D2", "D1", "D2"},
      {"-LEFTDIR /home/me", "/home/me", ""},
      {"-rightdir x -leftDir", "", "x"},
      {"-leftDir", "", ""},
      // The value is taken as it stands, also when it looks like a switch.
      {"-leftDir -rightDir", "-rightDir", ""},
      {"-leftDir a -leftDir b", "b", ""},
      {"other -leftDir \"C:\\My Files\" more", "C:\\My Files", ""},
  };
  for (const Case& c : cases) {
    Vorn::StartDirs dirs = Vorn::ParseStartDirs(GCmdLineParameters(GString(c.commandLine)));
    EXPECT_EQ(GString(c.left), dirs.left) << c.commandLine;
    EXPECT_EQ(GString(c.right), dirs.right) << c.commandLine;
  }
}

TEST(VornSwitchesTest, AStartDirectoryMayBeALinuxPathOrRelative)
{
  support::TempDir dir("vorn-start-dir");
  std::filesystem::create_directories(dir / "sub");
  GVfsLocal fs;
  // Set with a Linux path but read back in OS/2 form, hence the conversion of the expected value.
  Vorn::SetupInitialDir(fs, dir.path().c_str());
  EXPECT_EQ(Os2Path(dir.path()), fs.getCurrentDirectory(false));
  // Relative to the directory made current just before, so the order of these calls matters.
  Vorn::SetupInitialDir(fs, "sub");
  EXPECT_EQ(Os2Path((dir / "sub").string()), fs.getCurrentDirectory(false));
  // A directory that cannot be made current leaves the one there was.
  Vorn::SetupInitialDir(fs, (dir / "missing").c_str());
  EXPECT_EQ(Os2Path((dir / "sub").string()), fs.getCurrentDirectory(false));
}

// The other panel's switch comes after the first one made another drive
// current; a Linux path must still name the same directory.
TEST(VornSwitchesTest, ALinuxStartDirectoryDoesNotFollowTheCurrentDrive)
{
  support::TempDir mapped("vorn-start-drive");
  support::TempDir dir("vorn-start-linux");
  ASSERT_EQ(NO_ERROR, LxMapDrive('Q', mapped.path().c_str()));
  // The default disk holds for the whole process. Its number is kept here and set again at the
  // end, so later tests do not start on Q.
  ULONG saved = 0, map = 0;
  ASSERT_EQ(NO_ERROR, DosQueryCurrentDisk(&saved, &map));
  // Disks count from 1 for A, so 'Q' - 'A' + 1 is 17.
  ASSERT_EQ(NO_ERROR, DosSetDefaultDisk('Q' - 'A' + 1));
  GVfsLocal fs;
  Vorn::SetupInitialDir(fs, dir.path().c_str());
  EXPECT_EQ(Os2Path(dir.path()), fs.getCurrentDirectory(false));
  (void)DosSetDefaultDisk(saved);
  (void)LxMapDrive('Q', "");
}

class VornProgramTest : public VornFixture
{};

TEST_F(VornProgramTest, HelpShowsTheSwitchesAndWritesNoSettings)
{
  // With All on, an ordinary exit would save the settings. The unchanged text below therefore
  // shows that the help run skips the save.
  writeSettings("[MainWin(SaveSettingsOnExit)]\nAll=1\n");
  start("/?");
  EXPECT_EQ(0, runToEnd());
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GProgram::MB_TYPE_LOGO, toolkit.boxes[0].type);
  EXPECT_NE(-1, toolkit.boxes[0].message.indexOf("-leftDir"));
  EXPECT_EQ("[MainWin(SaveSettingsOnExit)]\nAll=1\n", settingsText());
  EXPECT_FALSE(vorn->getVornMainWindow().isVisible());
}

// A script without the menu bar or the keys would start a program nobody
// can quit by key: the program refuses it and names what is missing.
TEST_F(VornProgramTest, AScriptWithoutTheResourcesTheProgramNeedsIsRefused)
{
  const std::string script = (dir / "part.rc").string();
  // The script has the menu and one dialog, so the message can be checked both ways: it names what
  // is absent and does not mention MainMenu, which is there.
  std::ofstream(script) << "MainMenu = menu(item(id=cmdA))\nDlgExitWorker = dialog()(pushbutton(id=DLG_OK))\n";
  // Has to be set before start(), which loads the resources.
  rcPath = script;
  try {
    start();
    // Reached only if start() did not throw.
    ADD_FAILURE() << "the program started";
  } catch (GException& e) {
    EXPECT_TRUE(e.isExpected());
    const std::string message = e.getMessage().cstring();
    EXPECT_NE(std::string::npos, message.find("part.rc")) << message;
    EXPECT_NE(std::string::npos, message.find("accelerator table MainAccel, dialog DlgFileNameReaderStatus"))
        << message;
    EXPECT_EQ(std::string::npos, message.find("MainMenu")) << message;
  }
}

TEST_F(VornProgramTest, DelIniRemovesTheSettingsFileAfterTheLastWrite)
{
  // The second command line joins the switch with the help, which by itself writes no settings:
  // the file is removed in that case too, and the switch's case is ignored.
  for (const char* commandLine : {"-delIni", "/? -DELINI"}) {
    writeSettings("[MainWin(SaveSettingsOnExit)]\nAll=1\n");
    start(commandLine);
    EXPECT_EQ(0, runToEnd()) << commandLine;
    EXPECT_FALSE(std::filesystem::exists(iniPath)) << commandLine;
    // Ends this program before the next turn starts another one.
    vorn.reset();
  }
}

TEST_F(VornProgramTest, ExitWithOnlyMainWinPosWritesTheFlagsAndThePosition)
{
  // All must be off explicitly, because it is on by default and would bring the other groups into
  // the file.
  writeSettings("[MainWin(SaveSettingsOnExit)]\nAll=0\nMainWinPos=1\n");
  start();
  EXPECT_EQ(0, runToEnd());
  GSectionBag ini(iniPath.c_str(), true);
  GKeyBag<GString>* flags = ini.getSectionBag("MainWin(SaveSettingsOnExit)");
  ASSERT_NE(nullptr, flags);
  EXPECT_EQ(13, flags->getCount());
  // The position is stored in the plain "MainWin" group, outside the groups that the options
  // record writes.
  EXPECT_FALSE(ini.getString("MainWin", "Pos").isEmpty());
  // A null bag means that the group is not in the file at all, which is stricter than finding it
  // empty.
  for (const char* group : {"MainWin(Global)", "MainWin(Confirm)", "MainWin(StoredDirs)", "Programs.Editor"})
    EXPECT_EQ(nullptr, ini.getSectionBag(group)) << group;
}

TEST_F(VornProgramTest, SavingTwiceLeavesTheFileAloneTheSecondTime)
{
  start();
  EXPECT_EQ(0, runToEnd());
  ASSERT_TRUE(std::filesystem::exists(iniPath));
  // The time is needed besides the text: writing the same content again would leave the text equal
  // but move the time.
  auto written = std::filesystem::last_write_time(iniPath);
  std::string before = settingsText();
  // Having nothing to write counts as success, so the result is true although the file is not
  // touched.
  EXPECT_TRUE(vorn->writeProfile(false, false, nullptr));
  EXPECT_EQ(written, std::filesystem::last_write_time(iniPath));
  EXPECT_EQ(before, settingsText());
  GStatusbar* bar = vorn->getVornMainWindow().getStatusbar();
  ASSERT_NE(nullptr, bar);
  GString path = vorn->getIniProperties().getPath();
  // Built from the same resource text the program uses, so a new wording needs no change here.
  EXPECT_EQ(GString(GStringl("%StrStatusbar_Status_IniNotDirty", GVArgs(path))), bar->getMainText());
  // A change is written, and the bar says so.
  vorn->options.confirm.Exit = !vorn->options.confirm.Exit;
  EXPECT_TRUE(vorn->writeProfile(true, false, nullptr));
  EXPECT_NE(before, settingsText());
  EXPECT_EQ(GString(GStringl("%StrStatusbar_Status_IniSavedOk", GVArgs(path))), bar->getMainText());
}

TEST_F(VornProgramTest, ConsoleLinesAreNumberedFromOneOnceTheWindowIsUp)
{
  start();
  VornConsoleMonitor& monitor = *vorn->conMon;
  // Output before the window is up neither adds a line nor uses a number, which is why the first
  // line after it is 00001.
  vorn->printF("before %d", GVArgs(1));
  EXPECT_EQ(0, monitor.getLinesCount());
  EXPECT_EQ(0, Vorn::GetConsoleLineCount());
  EXPECT_EQ(0, runToEnd());
  // printF ends the line by itself, and the number is padded to five digits.
  vorn->printF("hello %s", GVArgs("there"));
  vorn->printF("again", GVArgs());
  // The last line stays open for the next output.
  ASSERT_EQ(3, monitor.getLinesCount());
  EXPECT_EQ(GString("00001: hello there"), monitor.getLine(0));
  EXPECT_EQ(GString("00002: again"), monitor.getLine(1));
  EXPECT_EQ(GString(""), monitor.getLine(2));
}

TEST_F(VornProgramTest, StartSwitchesMoveThePanelsAfterTheirSettings)
{
  // Both directories have to exist before the start, because one that cannot be made current
  // leaves the panel where it was.
  std::filesystem::create_directories(dir / "left");
  std::filesystem::create_directories(dir / "right");
  std::string commandLine = "-leftDir " + (dir / "left").string() + " -RIGHTDIR " + (dir / "right").string();
  start(commandLine.c_str());
  EXPECT_EQ(0, runToEnd());
  EXPECT_EQ(Os2Path((dir / "left").string()), vorn->leftPanel->getCurrentSysDirectory(false));
  EXPECT_EQ(Os2Path((dir / "right").string()), vorn->rightPanel->getCurrentSysDirectory(false));
}

TEST_F(VornProgramTest, FreeSpaceIsOfTheOtherPanelWhileTheCurrentShowsTheInfoView)
{
  start();
  vorn->curPanel = vorn->leftPanel;
  // Addresses are compared: the answer must be the panel's own root file system, not one that
  // merely equals it.
  EXPECT_EQ(&vorn->leftPanel->vfsStack.getRootVfs(), &vorn->getDriveFreeFileSystem());
  // The left panel is still the current one, but in the info view it passes the question to the
  // right panel.
  vorn->leftPanel->viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_INFO;
  EXPECT_EQ(&vorn->rightPanel->vfsStack.getRootVfs(), &vorn->getDriveFreeFileSystem());
  vorn->curPanel = vorn->rightPanel;
  // Now the right panel is current and not in the info view, so it answers for itself; the mode of
  // the left one no longer matters.
  EXPECT_EQ(&vorn->rightPanel->vfsStack.getRootVfs(), &vorn->getDriveFreeFileSystem());
}

TEST_F(VornProgramTest, VersionLineJoinsVersionAndBuildDate)
{
  start();
  // Put together from the two functions themselves, so a new version or build date needs no edit
  // and only the joining ", " and the leading word are fixed here.
  GString expected("Version %s, %s", GVArgs(VornDlgAbout::GetVersion()).add(VornDlgAbout::GetBuildDate()));
  EXPECT_EQ(expected, VornDlgAbout::getVersionString());
}

}  // namespace
