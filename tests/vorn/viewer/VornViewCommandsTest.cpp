// The view and edit commands of the main window: archive members prepared
// once as private copies, the internal viewer on them, and programs started
// from an argument vector whatever the file names hold.

#include "vorn/viewer/VornViewCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "quor/vfs/GFile.h"
#include "quor/vfs/ZipBuilder.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFileItem.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornVfsFilePreparator.h"
#include "vorn/viewer/VornInternalViewer.h"

namespace {

using Macros = VornViewCommands::MacroValues;

// A name that a shell would read as a command, a quote and a separator.
const char* const HostileName = "a b;$(touch x)'\"";

// Turns the expanded arguments into plain strings, so that a whole list can be compared with the
// expected one in a single check.
std::vector<std::string> Strings(const std::vector<GString>& v)
{
  std::vector<std::string> out;
  for (const GString& s : v)
    out.push_back(s.cstring());
  return out;
}

TEST(VornViewCommandsMacroTest, EachWordStaysOneArgumentWhateverTheValuesHold)
{
  // The left value holds a space and the current one holds spaces, quotes and a semicolon, so any
  // splitting or unquoting done after the values are put in would change the number or the text of
  // the arguments.
  Macros m;
  m.current = HostileName;
  m.left = "/l eft";
  m.right = "/right";
  m.directory = "/d";
  // Words are split on the template alone: "!l !r" gives two arguments although the first contains
  // a space, and quotes join "two words" into one. An escaped quote becomes a plain one, an
  // unknown "!x" and a lone "!" stay as written, and an empty template gives no arguments at all.
  struct Case {
    const char* params;
    std::vector<std::string> args;
  } cases[] = {
      {"!p", {HostileName}},
      {"!l !r", {"/l eft", "/right"}},
      {"--file=!p", {std::string("--file=") + HostileName}},
      {"\"two words\" !D", {"two words", "/d"}},
      {"a\\\"b !x !", {"a\"b", "!x", "!"}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.args, Strings(VornViewCommands::ExpandParameters(c.params, m))) << c.params;
}

// SetUp only lays out the directories, the archive and the settings; the program starts when a
// test calls startIn. Files that a test wants in the panel's first listing therefore have to be
// written before that call. Static viewer state is cleared in TearDown, windows first, because
// closing one records options for its file.
class VornViewCommandsTest : public vorntest::VornDriveFixture
{
protected:
  // Built in SetUp and appended to the command line in startIn, hence its leading space.
  std::string iniSwitch;

  void SetUp() override
  {
    VornDriveFixture::SetUp();
    std::filesystem::create_directories(root / "left");
    std::filesystem::create_directories(root / "right");
    std::ofstream(root / "left/a.zip", std::ios::binary)
        << ziptest::Build({{"inside.txt", "one\ntwo\n", 8}, {"empty.txt", "", 0}});
    std::ofstream(root / "left/plain.txt") << "plain\n";
    std::ofstream(root / "left" / HostileName) << "hostile\n";
    char os2Ini[4096];
    // The command line takes paths in drive-letter form, so the native path of the settings file
    // is converted, and quoted in case it holds spaces.
    ASSERT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    iniSwitch = std::string(" -iniFile \"") + os2Ini + "\"";
    writeSettings("[MainWin(VfsZip)]\nsysLaunch=0\n");
  }

  void TearDown() override
  {
    VornInternalViewer::CloseAll();
    VornInternalViewer::ForgetFileOptions();
    VornDriveFixture::TearDown();
  }

  VornMainWindow& startIn()
  {
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    std::string line = "-leftDir W:\\left -rightDir W:\\right" + iniSwitch;
    start(line.c_str());
    EXPECT_EQ(0, runToEnd());
    VornMainWindow& mw = vorn->getVornMainWindow();
    // The view and edit commands work on the current panel, so the left one is made current before
    // a test selects items in it.
    vorn->curPanel = vorn->leftPanel;
    pump();
    return mw;
  }

  VornFilePanel& left() { return *vorn->leftPanel; }

  void enterArchive()
  {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(left().selectItem(GString("a.zip")));
    ASSERT_TRUE(left().walkDir("a.zip"));
    // Shows that the panel now stands inside the archive, so that later selections name members
    // and not files on disk.
    ASSERT_FALSE(left().vfsStack.isRootVfsOnly());
  }

  static std::string Slurp(const std::filesystem::path& p)
  {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(VornViewCommandsTest, AMemberIsExtractedOnceIntoAPrivateDirectoryAndForgottenOnReRead)
{
  VornMainWindow& mw = startIn();
  enterArchive();
  ASSERT_TRUE(left().selectItem(GString("inside.txt")));
  // Declared outside the block because the prepared file outlives the preparator that made it.
  GVfs::File* first = nullptr;
  {
    VornVfsFilePreparator preparator(left());
    first = preparator.prepareCurItem(mw);
  }
  ASSERT_NE(nullptr, first);
  char native[4096];
  // The physical path is in drive-letter form and must be converted before the standard library
  // can open it.
  ASSERT_EQ(NO_ERROR, LxToNativePath(first->physicalPath.cstring(), native, sizeof(native)));
  const std::filesystem::path copy(native);
  EXPECT_EQ("inside.txt", copy.filename().string());
  EXPECT_EQ("one\ntwo\n", Slurp(copy));
  // The copy's directory and the program's directory above it are the
  // user's alone.
  struct stat st {};
  // The first directory belongs to this one copy, the second is shared by the program's copies.
  // The mask drops the file type bits, leaving 0700: full access for the owner and none for
  // others.
  for (const std::filesystem::path& d : {copy.parent_path(), copy.parent_path().parent_path()}) {
    ASSERT_EQ(0, stat(d.c_str(), &st)) << d;
    EXPECT_EQ(0700u, st.st_mode & 0777u) << d;
  }
  {
    VornVfsFilePreparator again(left());
    // A new preparator returns the very same object, so the result is kept with the panel's item
    // and a second extraction is avoided.
    EXPECT_EQ(first, again.prepareCurItem(mw));
  }

  // The empty member: no division by zero, an empty copy.
  ASSERT_TRUE(left().selectItem(GString("empty.txt")));
  VornVfsFilePreparator empty(left());
  GVfs::File* none = empty.prepareCurItem(mw);
  ASSERT_NE(nullptr, none);
  // Reusing the buffer does not disturb copy, which holds its own string.
  ASSERT_EQ(NO_ERROR, LxToNativePath(none->physicalPath.cstring(), native, sizeof(native)));
  EXPECT_EQ("", Slurp(native));

  // Reading the panel again drops the prepared files, and with them both the copy and the
  // directory made for it.
  ASSERT_TRUE(left().reRead(true, -1));
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(copy.parent_path()));
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
}

TEST_F(VornViewCommandsTest, ACancelledExtractionLeavesNothingAndOpensNoViewer)
{
  // Large enough that Cancel comes long before the end, small in the archive.
  std::ofstream(root / "left/big.zip", std::ios::binary) << ziptest::Build({{"big.txt", std::string(64 << 20, 'z')}});
  VornMainWindow& mw = startIn();
  // The copies and the partial file go to a directory of this test's own.
  VornVfsFilePreparator::RemovePrivateDirectory();
  std::filesystem::create_directories(root / "tmp");
  // Set after the start, when the environment can be changed through vorn, and before the
  // extraction that picks its directory from it.
  vorn->setEnvironmentVar("TMP=W:\\tmp");
  ASSERT_TRUE(left().selectItem(GString("big.zip")));
  ASSERT_TRUE(left().walkDir("big.zip"));
  ASSERT_TRUE(left().selectItem(GString("big.txt")));
  // A job's dialog is made only once its delay has passed, later than this
  // extraction needs: shown at once, its Cancel can be pressed.
  struct NoDelay {
    // The delay is static and would carry over into later tests. The destructor puts it back even
    // when an assertion leaves the test early.
    NoDelay() { VornVfsFilePreparator::DialogDelayMillis = 0; }
    ~NoDelay() { VornVfsFilePreparator::DialogDelayMillis = VornVfsFilePreparator::StayInvisibleMillis; }
  } noDelay;
  vorntest::DialogActor actor;
  actor.play({[](GDialogPanel& dlg) { vorntest::DialogActor::Press(dlg, "DLG_CANCEL"); }});
  const auto started = std::chrono::steady_clock::now();
  // The call returns only when the extraction is over, with its dialog run inside it, so the
  // results can be checked directly.
  mw.cmdViewFile();
  EXPECT_FALSE(actor.timedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_TRUE(VornInternalViewer::GetOpenViewers().empty());
  // The item must not remember a prepared file, or a later view would take the cancelled copy for
  // a finished one.
  EXPECT_EQ(nullptr, left().getCurItem()->getPreparedFile());
  std::vector<std::string> leftOver;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "tmp"))
    leftOver.push_back(e.path().string());
  // The private directory may have been made; it holds nothing.
  EXPECT_LE(leftOver.size(), 1u);
  for (const std::string& p : leftOver)
    EXPECT_TRUE(std::filesystem::is_directory(p)) << p;
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
  // Drops the directory placed under this test's own tmp, so that no later test is pointed at it.
  VornVfsFilePreparator::RemovePrivateDirectory();
}

TEST_F(VornViewCommandsTest, ViewingAMemberOrALocalFileOpensTheInternalViewerOnIt)
{
  VornMainWindow& mw = startIn();
  ASSERT_TRUE(left().selectItem(GString("plain.txt")));
  mw.cmdViewFile();
  ASSERT_EQ(1u, VornInternalViewer::GetOpenViewers().size());
  // A local file is viewed where it is.
  EXPECT_EQ(GString("W:\\left\\plain.txt"), VornInternalViewer::GetOpenViewers()[0]->getFilePath());

  enterArchive();
  ASSERT_TRUE(left().selectItem(GString("inside.txt")));
  mw.cmdViewFile();
  ASSERT_EQ(2u, VornInternalViewer::GetOpenViewers().size());
  // The viewer on plain.txt is still open at index 0; new viewers are added behind it.
  VornInternalViewer& v = *VornInternalViewer::GetOpenViewers()[1];
  EXPECT_EQ(2, v.getViewer().getLinesCount());
  // Only the end of the path is fixed, as the private directory in front of it is chosen at run
  // time.
  EXPECT_TRUE(v.getFilePath().endsWith("\\inside.txt")) << v.getFilePath().cstring();
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
}

TEST_F(VornViewCommandsTest, ViewingADirectoryOrItsParentOpensNothing)
{
  std::filesystem::create_directories(root / "left/sub");
  VornMainWindow& mw = startIn();
  // The first item, "..", answers 0.
  ASSERT_EQ(0, left().selectItem(GString("..")));
  mw.cmdViewFile();
  ASSERT_TRUE(left().selectItem(GString("sub")));
  mw.cmdViewFile();
  enterArchive();
  // The item ".." inside an archive is also first and answers index 0, so it is compared with 0
  // instead of being tested for truth.
  ASSERT_EQ(0, left().selectItem(GString("..")));
  mw.cmdViewFile();
  EXPECT_TRUE(VornInternalViewer::GetOpenViewers().empty());
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
}

TEST_F(VornViewCommandsTest, TheEditorGetsTheFilesLinuxPathAsItsOneArgumentWhateverTheName)
{
  // The script records its arguments, one a line, and the directory it ran in.
  const std::filesystem::path script = dir / "record.sh";
  const std::filesystem::path out = dir / "args.txt";
  // The output is written under another name and then renamed within the same directory, so the
  // polling test never sees args.txt half written.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                        << ".part'\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
  // The script is started as a program and needs the execute permission.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  VornMainWindow& mw = startIn();
  GProgram::GetProgram().getEnvironment().setEnvironmentVar(GString("VISUAL=") + script.c_str());
  char os2Name[256];
  // The panel lists names in the program's own encoding, so the native name is converted before it
  // is selected.
  ASSERT_EQ(NO_ERROR, LxNameFromNative(HostileName, os2Name, sizeof(os2Name)));
  ASSERT_TRUE(left().selectItem(GString(os2Name)));
  mw.cmdEditFile();
  // The editor runs on its own after the command returns, so its result is awaited for at most 500
  // times 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(out)) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
  // The script prints one line per argument, so a name broken at its spaces would give several
  // lines here.
  EXPECT_EQ((root / "left" / HostileName).string() + "\n", Slurp(out));
  // Had a shell read the name, its embedded command would have created a file x, either beside the
  // hostile file or in the current directory.
  EXPECT_FALSE(std::filesystem::exists(root / "left/x"));
  EXPECT_FALSE(std::filesystem::exists("x"));
  // Waits, again for about 5 seconds at most, until the launch is no longer counted, so that it
  // does not run on into the fixture's teardown or the next test's count.
  for (int i = 0; i < 500 && VornViewCommands::GetRunningLaunchCount() > 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(VornViewCommandsTest, ARecordWithoutAProgramNamesItsOptionPageAndStartsNothing)
{
  VornMainWindow& mw = startIn();
  mw.cmdFindFile();
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_NE(-1, toolkit.boxes[0].message.indexOf("File finder")) << toolkit.boxes[0].message.cstring();
  EXPECT_EQ(0, VornViewCommands::GetRunningLaunchCount());

  // The editor always has one: VISUAL, else EDITOR in a terminal, else the
  // desktop's opener.
  GEnvironment& env = GProgram::GetProgram().getEnvironment();
  // An empty variable counts as unset, so the rows step down from VISUAL to EDITOR to the opener.
  // Only the program name is taken from "gvim -f", and only the terminal editor asks for a new
  // session.
  struct Case {
    const char* visual;
    const char* editor;
    const char* program;
    bool newSession;
  } cases[] = {
      {"gvim -f", "vi", "gvim", false},
      {"", "nano", "nano", true},
      {"", "", "xdg-open", false},
  };
  for (const Case& c : cases) {
    // Both variables are set in every round, so no row inherits a value from the one before.
    env.setEnvironmentVar(GString("VISUAL=") + c.visual);
    env.setEnvironmentVar(GString("EDITOR=") + c.editor);
    VornViewCommands::Launch launch;
    Macros m;
    m.current = "/f";
    ASSERT_TRUE(VornViewCommands::MakeLaunch(vorn->options.editor, true, m, launch)) << c.program;
    EXPECT_EQ(GString(c.program), launch.program);
    EXPECT_EQ(c.newSession, launch.newSession) << c.program;
    // The file comes last, behind any options the variable carried.
    EXPECT_EQ(GString("/f"), launch.arguments.back()) << c.program;
  }
  VornViewCommands::Launch launch;
  // A record with no program configured makes no launch and answers false, which is the case that
  // cmdFindFile reports in its box above.
  EXPECT_FALSE(VornViewCommands::MakeLaunch(vorn->options.cclean, false, Macros(), launch));
}

TEST(VornVfsFilePreparatorTest, ProgressAndCopyNamesStayInBounds)
{
  // A total of 0 gives 0 instead of dividing, and a count above the total is held at 1000: 200 of
  // 100 is not shown as 2000.
  EXPECT_EQ(0, VornVfsFilePreparator::ProgressPerMille(0, 0));
  EXPECT_EQ(0, VornVfsFilePreparator::ProgressPerMille(5, 0));
  EXPECT_EQ(500, VornVfsFilePreparator::ProgressPerMille(50, 100));
  EXPECT_EQ(1000, VornVfsFilePreparator::ProgressPerMille(200, 100));
  // 2^62 of 2^63 is one half, so 500. Multiplying the count by 1000 first would overflow 64 bits.
  EXPECT_EQ(500, VornVfsFilePreparator::ProgressPerMille(0x4000000000000000LL, 0x8000000000000000ULL));
  // The name is what follows the last separator, with both "/" and "\" counting as one. If that
  // leaves nothing, "." or "..", the result is empty; "../../etc/passwd" becomes "passwd", so the
  // copy stays in its own directory.
  struct Case {
    const char* member;
    const char* name;
  } cases[] = {
      {"docs/readme.txt", "readme.txt"},
      {"a.txt", "a.txt"},
      {"../../etc/passwd", "passwd"},
      {"dir/..", ""},
      {".", ""},
      {"x\\..", ""},
      {"dir/", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GString(c.name), VornVfsFilePreparator::SafeCopyName(c.member)) << c.member;
}

}  // namespace
