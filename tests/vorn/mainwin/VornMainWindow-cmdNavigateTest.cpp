// The main window's commands on the panels, through the keys of the main
// key table: Enter into and out of directories and archives, Tab to the
// other panel, walking up and to the root, re-reading, the cursor keys and
// tagging.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "quor/gui/GMenu.h"
#include "quor/gui/GStatusbar.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/vfs/GFile.h"
#include "quor/vfs/ZipBuilder.h"
#include "support/ShellOpener.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

// Runs the whole program on a drive W: mapped to a directory of the test. SetUp builds the tree
// and the settings, startIn starts the program with a directory for each panel and makes the left
// one current, and press sends keys to the frame and lets them take effect. Tests then compare the
// panels' paths, cursors and tags, and mostly check that no message box came up.
class VornNavigateTest : public vorntest::VornFixture
{
protected:
  std::filesystem::path root;
  // The process's directory from before a panel moved it; startIn and TearDown both go back to it.
  GString savedDir;
  std::string iniSwitch;

  void SetUp() override
  {
    vorntest::VornFixture::SetUp();
    root = dir / "drive";
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right/deep");
    // The stream is a temporary, closed at the end of the statement, so the archive is complete
    // before a panel reads it. It has one member at the top and one below docs, which gives the
    // tests a directory inside the archive to walk into.
    std::ofstream(root / "left/a.zip", std::ios::binary)
        << ziptest::Build({{"inside.txt", "text", 0}, {"docs/readme.txt", "more", 0}});
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
    // The panels move the process to drive W:, so the settings file is
    // named with its drive.
    char os2Ini[4096];
    // Turns the native path into one with a drive letter. Without the drive it would be looked up
    // on W: once a panel has made that the current drive.
    ASSERT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    iniSwitch = std::string(" -iniFile \"") + os2Ini + "\"";
    // Archives are walked into, not handed to the desktop.
    writeSettings("[MainWin(VfsZip)]\nsysLaunch=0\n");
  }

  void TearDown() override
  {
    vorntest::VornFixture::TearDown();
    // The process has to leave W: before the mapping is taken away in the next step.
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
  }

  // Can be called again in one test after vorn.reset(). The reference returned belongs to the
  // running program, so it must not be used past that reset.
  VornMainWindow& startIn(const char* left, const char* right)
  {
    // The panels moved the process to drive W:, where the resource script's
    // path would not resolve.
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    // For example: -leftDir W:\left -rightDir W:\right -iniFile "...". The directories are not
    // quoted, so they must not contain blanks.
    std::string line = std::string("-leftDir ") + left + " -rightDir " + right + iniSwitch;
    start(line.c_str());
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_EQ(0, runToEnd());
    VornMainWindow& mw = vorn->getVornMainWindow();
    mw.setVisible(true);
    // Set directly, so a test starts on the left panel whatever the program chose at startup.
    vorn->curPanel = vorn->leftPanel;
    mw.ensureFocusOK();
    pump();
    return mw;
  }

  // The key goes to the frame, as the main key table is meant to see it first. Messages are pumped
  // before returning, so the caller can check the result at once.
  void press(ULONG vk, ULONG scan, ULONG flags = 0)
  {
    guitest::InjectKey(vorn->getVornMainWindow().getFrameHandle(), flags, vk, scan);
    pump();
  }

  void pressEnter() { press(VK_NEWLINE, 0x1C); }

  // The path through the whole stack of file systems, so it can be compared for a panel on the
  // drive and for one that has just left an archive.
  static GString Dir(VornFilePanel& panel) { return panel.vfsStack.getFullVirtualPath(); }
};

TEST_F(VornNavigateTest, EnterWalksIntoADirectoryAndDotDotBackWithItCurrent)
{
  VornMainWindow& mw = startIn("W:\\left\\sub", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // The first Enter relies on the cursor starting on "..", and the second on it standing on "sub"
  // after the walk up, which leads back to where the test began.
  ASSERT_EQ(GString(".."), left.getCurItemName());
  pressEnter();
  EXPECT_EQ(GString("W:\\left"), Dir(left));
  EXPECT_EQ(GString("sub"), left.getCurItemName());
  EXPECT_EQ(GString("Tarvo - W:\\left"), mw.getText());
  // The process follows the panel, for the programs it starts.
  EXPECT_EQ(GString("W:\\left"), GFile::GetCurrentDir(0));
  pressEnter();
  EXPECT_EQ(GString("W:\\left\\sub"), Dir(left));
  // The other panel has not moved through either step.
  EXPECT_EQ(GString("W:\\right"), Dir(*vorn->rightPanel));
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
}

TEST_F(VornNavigateTest, EnterOnAnArchiveShowsItsMembersAndWalkingUpLeavesItOnTheArchive)
{
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // selectItem gives the index of the name, and a negative one means that it was not found.
  ASSERT_LE(0, left.selectItem(GString("a.zip")));
  pressEnter();
  // The box list can be empty when this fails, so the message looks before it takes the first
  // text.
  ASSERT_FALSE(left.vfsStack.isRootVfsOnly()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
  EXPECT_GE(left.items.findItem("inside.txt"), 0);
  // The archive stores only docs/readme.txt, so the docs directory is derived from that member's
  // path.
  EXPECT_GE(left.items.findItem("docs"), 0);
  ASSERT_LE(0, left.selectItem(GString("docs")));
  pressEnter();
  EXPECT_GE(left.items.findItem("readme.txt"), 0);
  // Ctrl+PageUp twice: to the archive's top, then out of it.
  press(VK_PAGEUP, 0x49, KC_CTRL);
  // Walking up puts the cursor on the directory just left, inside an archive as on the drive.
  EXPECT_EQ(GString("docs"), left.getCurItemName());
  press(VK_PAGEUP, 0x49, KC_CTRL);
  EXPECT_TRUE(left.vfsStack.isRootVfsOnly());
  EXPECT_EQ(GString("W:\\left"), Dir(left));
  EXPECT_EQ(GString("a.zip"), left.getCurItemName());
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
}

TEST_F(VornNavigateTest, EnterOnAnArchiveWithSystemLaunchHandsItToTheDesktop)
{
  support::ShellOpener opener(dir.path());
  // Written before startIn, so the program starts with this value in place of the one from SetUp.
  writeSettings("[MainWin(VfsZip)]\nsysLaunch=1\n");
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  ASSERT_LE(0, left.selectItem(GString("a.zip")));
  pressEnter();
  // Handing the archive over must not also walk into it: the panel stays on the drive, in the same
  // directory.
  EXPECT_TRUE(left.vfsStack.isRootVfsOnly());
  EXPECT_EQ(GString("W:\\left"), Dir(left));
  // The desktop gets the native path, not W:\left\a.zip. The opener's record is waited for, as it
  // need not be there when the key returns.
  EXPECT_EQ("1|" + (root / "left/a.zip").string() + "\n", opener.waitForLines(1));
}

TEST_F(VornNavigateTest, EnterWithTextOnTheCommandLineLeavesTheItemAlone)
{
  VornMainWindow& mw = startIn("W:\\left\\sub", "W:\\right");
  ASSERT_TRUE(mw.isCommandLineVisible());
  // The cursor is on "..", so an Enter that reached the panel would show as a move up to W:\left.
  mw.getClient().getCmdContainer().getCmdLine().getEntry().setText("ls");
  pressEnter();
  EXPECT_EQ(GString("W:\\left\\sub"), Dir(*vorn->leftPanel));
  // Hidden, the command line does not count.
  mw.getClient().getCmdContainer().getCmdLine().setVisible(false);
  ASSERT_FALSE(mw.isCommandLineVisible());
  // The text is still in the entry; only its visibility has changed, and now Enter walks up.
  pressEnter();
  EXPECT_EQ(GString("W:\\left"), Dir(*vorn->leftPanel));
}

TEST_F(VornNavigateTest, TabMakesTheOtherPanelCurrentWithItsDirectory)
{
  VornMainWindow& mw = startIn("W:\\left\\sub", "W:\\right\\deep");
  // Three things have to follow the switch together: the current panel, the title and the
  // directory of the process.
  press(VK_TAB, 0x0F);
  EXPECT_EQ(vorn->rightPanel, vorn->curPanel);
  EXPECT_EQ(GString("Tarvo - W:\\right\\deep"), mw.getText());
  EXPECT_EQ(GString("W:\\right\\deep"), GFile::GetCurrentDir(0));
  // Enter now acts on the right panel.
  pressEnter();
  EXPECT_EQ(GString("W:\\right"), Dir(*vorn->rightPanel));
  // The left panel was not current during Enter, so it is still where it started.
  EXPECT_EQ(GString("W:\\left\\sub"), Dir(*vorn->leftPanel));
  press(VK_TAB, 0x0F);
  EXPECT_EQ(vorn->leftPanel, vorn->curPanel);
  EXPECT_EQ(GString("Tarvo - W:\\left\\sub"), mw.getText());
}

TEST_F(VornNavigateTest, TabIntoAPanelInsideAnArchiveGivesTheTitleItsDirectory)
{
  VornMainWindow& mw = startIn("W:\\left", "W:\\right\\deep");
  VornFilePanel& left = *vorn->leftPanel;
  ASSERT_LE(0, left.selectItem(GString("a.zip")));
  pressEnter();
  ASSERT_FALSE(left.vfsStack.isRootVfsOnly()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
  // The title names the drive directory that holds the archive, not a path inside it, and has to
  // read the same when Tab comes back to this panel.
  EXPECT_EQ(GString("Tarvo - W:\\left"), mw.getText());
  press(VK_TAB, 0x0F);
  EXPECT_EQ(GString("Tarvo - W:\\right\\deep"), mw.getText());
  press(VK_TAB, 0x0F);
  EXPECT_EQ(&left, vorn->curPanel);
  EXPECT_EQ(GString("Tarvo - W:\\left"), mw.getText());
}

TEST_F(VornNavigateTest, WalkCommandsActOnTheirPanel)
{
  // Both directories are expected in each case, so a command that moves the wrong panel, or both,
  // fails. The commands without a side act on the left panel, which startIn makes current.
  struct Case {
    const char* command;
    const char* left;
    const char* right;
  } cases[] = {
      {"cmdWalkDirectoryUp", "W:\\left", "W:\\right\\deep"},
      {"cmdLeftWalkDirectoryUp", "W:\\left", "W:\\right\\deep"},
      {"cmdRightWalkDirectoryUp", "W:\\left\\sub", "W:\\right"},
      {"cmdWalkRootDirectory", "W:\\", "W:\\right\\deep"},
      {"cmdLeftWalkRootDirectory", "W:\\", "W:\\right\\deep"},
      {"cmdRightWalkRootDirectory", "W:\\left\\sub", "W:\\"},
  };
  for (const Case& c : cases) {
    // A fresh start for each case puts the panels back in sub and deep, so no case depends on the
    // one before.
    VornMainWindow& mw = startIn("W:\\left\\sub", "W:\\right\\deep");
    GAbstractCommand cmd(c.command, GString::Empty);
    EXPECT_TRUE(mw.executeAbstractCommand(&cmd)) << c.command;
    EXPECT_EQ(GString(c.left), Dir(*vorn->leftPanel)) << c.command;
    EXPECT_EQ(GString(c.right), Dir(*vorn->rightPanel)) << c.command;
    // Ends the program before the next startIn. The window reference above is invalid from here
    // on, which is why it lives inside the loop.
    vorn.reset();
  }
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
}

TEST_F(VornNavigateTest, WalkingUpAtTheRootStaysAndTheRootCommandLeavesAnArchive)
{
  startIn("W:\\", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // There is nothing above W:\, so the key must leave the path as it is.
  press(VK_PAGEUP, 0x49, KC_CTRL);
  EXPECT_EQ(GString("W:\\"), Dir(left));
  ASSERT_TRUE(left.activateDir("W:\\left"));
  ASSERT_LE(0, left.selectItem(GString("a.zip")));
  pressEnter();
  ASSERT_FALSE(left.vfsStack.isRootVfsOnly()) << (toolkit.boxes.empty() ? GString() : toolkit.boxes[0].message);
  // From inside the archive one command has to do two things: drop the archive from the stack and
  // go to the top of the drive.
  GAbstractCommand cmd("cmdWalkRootDirectory", GString::Empty);
  EXPECT_TRUE(vorn->getVornMainWindow().executeAbstractCommand(&cmd));
  EXPECT_TRUE(left.vfsStack.isRootVfsOnly());
  EXPECT_EQ(GString("W:\\"), Dir(left));
  // Finding "left" shows that the items were read again for the root, beyond the path having
  // changed.
  EXPECT_GE(left.items.findItem("left"), 0);
}

TEST_F(VornNavigateTest, RereadShowsNewFilesAndKeepsTheCurrentItem)
{
  // The flags say which panel should notice its new file. Both directories get one, so a command
  // that rereads too much is caught as well.
  struct Case {
    const char* command;
    bool leftChanges;
    bool rightChanges;
  } cases[] = {
      {"cmdCurPanelReread", true, false},
      {"cmdLeftReread", true, false},
      {"cmdRightReread", false, true},
  };
  for (const Case& c : cases) {
    VornMainWindow& mw = startIn("W:\\left", "W:\\right");
    ASSERT_LE(0, vorn->leftPanel->selectItem(GString("sub")));
    // Counted before the files are made. The left panel starts with 3 items, so cmdLeftReread must
    // bring it to 4 while the right count stays.
    int leftCount = vorn->leftPanel->items.getItemCount();
    int rightCount = vorn->rightPanel->items.getItemCount();
    // Opening the stream is enough to make an empty file.
    std::ofstream(root / "left" / "new.txt");
    std::ofstream(root / "right" / "new.txt");
    mw.setStatusbarText("busy");
    GAbstractCommand cmd(c.command, GString::Empty);
    EXPECT_TRUE(mw.executeAbstractCommand(&cmd));
    EXPECT_EQ(leftCount + (c.leftChanges ? 1 : 0), vorn->leftPanel->items.getItemCount()) << c.command;
    EXPECT_EQ(rightCount + (c.rightChanges ? 1 : 0), vorn->rightPanel->items.getItemCount()) << c.command;
    // The new entry may shift positions in the list, so the cursor is checked by name and not by
    // index.
    EXPECT_EQ(GString("sub"), vorn->leftPanel->getCurItemName()) << c.command;
    vorn.reset();
    // Left in place, the files would already be counted at the start of the next case, and its
    // reread would add nothing.
    std::filesystem::remove(root / "left" / "new.txt");
    std::filesystem::remove(root / "right" / "new.txt");
  }
}

TEST_F(VornNavigateTest, CursorKeysMoveInTheCurrentPanelWhileThePanelsShow)
{
  // W:\\left holds "..", "sub" and "a.zip", in this order.
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  ASSERT_EQ(3, left.items.getItemCount());
  using View = VornFilePanelViewOptions;
  // The steps build on each other: cur is the index after the key, starting from 0. The third Down
  // finds the cursor on the last index, 2, and must leave it there. With three items a page key
  // reaches the end of the list at once.
  struct Step {
    View::VIEWMODE mode;
    ULONG vk;
    ULONG scan;
    int cur;
  } steps[] = {
      {View::VIEWMODE_BRIEF, VK_DOWN, 0x50, 1},  {View::VIEWMODE_BRIEF, VK_DOWN, 0x50, 2},
      {View::VIEWMODE_BRIEF, VK_DOWN, 0x50, 2},  {View::VIEWMODE_BRIEF, VK_HOME, 0x47, 0},
      {View::VIEWMODE_BRIEF, VK_END, 0x4F, 2},   {View::VIEWMODE_BRIEF, VK_UP, 0x48, 1},
      {View::VIEWMODE_WIDE, VK_PAGEUP, 0x49, 0}, {View::VIEWMODE_WIDE, VK_PAGEDOWN, 0x51, 2},
      {View::VIEWMODE_WIDE, VK_UP, 0x48, 1},     {View::VIEWMODE_WIDE, VK_PAGEDOWN, 0x51, 2},
  };
  for (const Step& s : steps) {
    // Only a change of mode is set, so the wide view is entered once and the keys after it act on
    // the same view.
    if (left.viewOptions.mode != s.mode)
      left.setViewMode(s.mode, false);
    press(s.vk, s.scan);
    EXPECT_EQ(s.cur, left.curItem) << s.mode << " " << s.vk;
  }
  EXPECT_EQ(0, vorn->rightPanel->curItem);
  // Hidden, the panels keep their cursor.
  vorn->options.PanelsVisible = false;
  // The table ended with the cursor on 2. Up would give 1 and Home 0, so a 2 afterwards shows that
  // neither key reached the panel.
  press(VK_UP, 0x48);
  press(VK_HOME, 0x47);
  EXPECT_EQ(2, left.curItem);
}

TEST_F(VornNavigateTest, CursorKeysScrollTheInfoViewAndLeaveTheCursors)
{
  VornMainWindow& mw = startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // With the cursor on the middle item, a move in either direction would show.
  left.selectItem(1);
  left.setViewMode(VornFilePanelViewOptions::VIEWMODE_INFO, false);
  // Small enough that the lines overflow both ways.
  ASSERT_TRUE(WinSetWindowPos(mw.getHWND(), NULLHANDLE, 0, 0, 420, 320, SWP_SIZE | SWP_SHOW));
  // The limits below depend on the window's size, so the resize has to be handled first.
  pump();
  const int hLast = left.calcInfoScrollLimit(true);
  const int vLast = left.calcInfoScrollLimit(false);
  const int line = left.getInfoLineHeight();
  // With less room than one line down, or 10 to the right, a step would stop at the limit and the
  // values in the table would not hold.
  ASSERT_GT(vLast, line);
  ASSERT_GT(hLast, 10);
  // Expected offsets after each key. Each move is undone by the next key, so the one after it
  // starts from 0 again. A page is the height of the item area, cut to the last offset if the text
  // is shorter than that.
  struct Step {
    ULONG vk, scan;
    int h, v;
  } steps[] = {
      {VK_DOWN, 0x50, 0, line},
      {VK_UP, 0x48, 0, 0},
      {VK_END, 0x4F, 0, vLast},
      {VK_HOME, 0x47, 0, 0},
      {VK_RIGHT, 0x4D, 10, 0},
      {VK_LEFT, 0x4B, 0, 0},
      {VK_PAGEDOWN, 0x51, 0, std::min(vLast, left.itemsRect.height)},
  };
  for (const Step& s : steps) {
    press(s.vk, s.scan);
    EXPECT_EQ(s.h, left.infoPanel.hScrollPos) << s.vk;
    EXPECT_EQ(s.v, left.infoPanel.vScrollPos) << s.vk;
    // In this view the keys scroll only, and the item cursor stays where it was.
    EXPECT_EQ(1, left.curItem) << s.vk;
  }
  EXPECT_EQ(0, vorn->rightPanel->curItem);
}

TEST_F(VornNavigateTest, InsertTagsAndMovesDownAndStaysOnTheLastItem)
{
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // ".." takes no tag, and the cursor still moves.
  press(VK_INSERT, 0x52);
  EXPECT_EQ(1, left.curItem);
  EXPECT_EQ(0, left.numTagged);
  // Starting on index 1, the first of these tags "sub" and moves to 2; the second tags "a.zip" and
  // has no further item to go to.
  press(VK_INSERT, 0x52);
  press(VK_INSERT, 0x52);
  EXPECT_EQ(2, left.curItem);
  EXPECT_EQ(2, left.numTagged);
  EXPECT_TRUE(left.items.getItem(2).isTagged());
  // Again on the last item: untagged, still there.
  press(VK_INSERT, 0x52);
  EXPECT_EQ(2, left.curItem);
  // Only "sub" is still tagged: Insert flips the tag, and numTagged follows in both directions.
  EXPECT_EQ(1, left.numTagged);
  EXPECT_FALSE(left.items.getItem(2).isTagged());
}

TEST_F(VornNavigateTest, CtrlSpaceFlipsTheTagInPlaceButNotInTheInfoView)
{
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // Index 1 is "sub"; ".." at 0 would take no tag.
  left.selectItem(1);
  press(VK_SPACE, 0x39, KC_CTRL);
  EXPECT_EQ(1, left.curItem);
  EXPECT_TRUE(left.items.getItem(1).isTagged());
  press(VK_SPACE, 0x39, KC_CTRL);
  EXPECT_FALSE(left.items.getItem(1).isTagged());
  left.viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_INFO;
  press(VK_SPACE, 0x39, KC_CTRL);
  press(VK_INSERT, 0x52);
  // Neither key may tag here, and Insert may not move the cursor either.
  EXPECT_EQ(0, left.numTagged);
  EXPECT_EQ(1, left.curItem);
}

}  // namespace

// One run goes through all the cases, so each row gives the state that the next one starts from.
// cmdCurPanelModeFull shows the return: the left panel goes from wide to full, and the same
// command again brings back wide.
TEST_F(VornNavigateTest, ViewModeCommandsSetTheirPanelsModeAndTheSameAgainGivesTheOneBefore)
{
  using Mode = VornFilePanelViewOptions;
  VornMainWindow& mw = startIn("W:\\left\\sub", "W:\\right\\deep");
  // When the left panel takes the info view near the end, the right one gives it up for full. The
  // last row then finds it in the current panel, which returns to brief while the right panel
  // keeps full.
  struct Case {
    const char* command;
    int left;
    int right;
  } cases[] = {
      {"cmdLeftModeWide", Mode::VIEWMODE_WIDE, Mode::VIEWMODE_BRIEF},
      {"cmdRightModeFull", Mode::VIEWMODE_WIDE, Mode::VIEWMODE_FULL},
      {"cmdCurPanelModeFull", Mode::VIEWMODE_FULL, Mode::VIEWMODE_FULL},
      {"cmdCurPanelModeFull", Mode::VIEWMODE_WIDE, Mode::VIEWMODE_FULL},
      {"cmdRightModeInfo", Mode::VIEWMODE_WIDE, Mode::VIEWMODE_INFO},
      {"cmdLeftModeBrief", Mode::VIEWMODE_BRIEF, Mode::VIEWMODE_INFO},
      // The info view comes and goes in the other panel, or goes from the
      // current one.
      {"cmdOppositePanelInfo", Mode::VIEWMODE_BRIEF, Mode::VIEWMODE_FULL},
      {"cmdOppositePanelInfo", Mode::VIEWMODE_BRIEF, Mode::VIEWMODE_INFO},
      {"cmdLeftModeInfo", Mode::VIEWMODE_INFO, Mode::VIEWMODE_FULL},
      {"cmdOppositePanelInfo", Mode::VIEWMODE_BRIEF, Mode::VIEWMODE_FULL},
  };
  // Both start from brief whatever the settings gave, as the first row expects the right panel
  // unchanged.
  vorn->leftPanel->viewOptions.mode = Mode::VIEWMODE_BRIEF;
  vorn->rightPanel->viewOptions.mode = Mode::VIEWMODE_BRIEF;
  for (const Case& c : cases) {
    GAbstractCommand cmd(c.command, GString::Empty);
    EXPECT_TRUE(mw.executeAbstractCommand(&cmd)) << c.command;
    EXPECT_EQ(c.left, vorn->leftPanel->viewOptions.mode) << c.command;
    EXPECT_EQ(c.right, vorn->rightPanel->viewOptions.mode) << c.command;
  }
}

// ---- Esc, the command line and the menus ----

class VornConsoleCommandsTest : public VornNavigateTest
{
protected:
  // Runs a command by its name, past the key table. The result tells that the command was known
  // and handled; it is also true where the command has nothing to do in the current state.
  bool run(const char* id)
  {
    GAbstractCommand cmd(id, GString::Empty);
    return vorn->getVornMainWindow().executeAbstractCommand(&cmd);
  }

  // Looked up on each call, so it refers to the window of the program running now.
  VornCmdLineEntry& entry() { return vorn->getVornMainWindow().getClient().getCmdContainer().getCmdLine().getEntry(); }
};

TEST_F(VornConsoleCommandsTest, EscapeClosesTheSearchThenEmptiesTheLineThenTogglesThePanels)
{
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  ASSERT_TRUE(left.startDynamicSearch(GString("s")));
  ASSERT_TRUE(left.isDynamicSearchActive());
  // Now the search, the text and the visible panels are all there for Esc to act on. Each call may
  // undo only the first of them that applies, so the later ones are checked as unchanged each
  // time.
  entry().setText("ls -l");
  EXPECT_TRUE(run("cmdEscape"));
  EXPECT_FALSE(left.isDynamicSearchActive());
  EXPECT_EQ(GString("ls -l"), entry().getText());
  EXPECT_TRUE(vorn->options.PanelsVisible);
  EXPECT_TRUE(run("cmdEscape"));
  EXPECT_EQ(GString(""), entry().getText());
  EXPECT_TRUE(vorn->options.PanelsVisible);
  EXPECT_TRUE(run("cmdEscape"));
  EXPECT_FALSE(vorn->options.PanelsVisible);
  // With no search and an empty line, Esc works as a switch and brings the panels back.
  EXPECT_TRUE(run("cmdEscape"));
  EXPECT_TRUE(vorn->options.PanelsVisible);
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, WithThePanelsHiddenUpRecallsThePreviousCommandAndLeftDoesNothing)
{
  startIn("W:\\left", "W:\\right");
  VornFilePanel& left = *vorn->leftPanel;
  // A known start, so a key that still reached the hidden panel would show as a change of index.
  ASSERT_EQ(0, left.selectItem(0));
  run("cmdTogglePanels");
  ASSERT_FALSE(vorn->options.PanelsVisible);
  for (const char* id : {"cmdNavigateLeft", "cmdNavigateRight", "cmdNavigateHome", "cmdNavigateEnd"}) {
    EXPECT_TRUE(run(id));
    EXPECT_EQ(0, left.curItem) << id;
  }
  EXPECT_TRUE(toolkit.boxes.empty());
  // Up walks the command history; the panel's cursor stays.
  entry().setText("first");
  // Enter takes the text off the line and into the history, which is where Up gets it from.
  EXPECT_TRUE(run("cmdNavigateEnter"));
  EXPECT_TRUE(entry().getText().isEmpty());
  EXPECT_TRUE(run("cmdNavigateUp"));
  EXPECT_EQ(GString("first"), entry().getText());
  EXPECT_EQ(0, left.curItem);
  EXPECT_TRUE(toolkit.boxes.empty());
  // Shown again, the keys move in the panel.
  run("cmdTogglePanels");
  // The same kind of key now goes to the panel: the cursor moves from 0 to 1.
  EXPECT_TRUE(run("cmdNavigateDown"));
  EXPECT_EQ(1, left.curItem);
}

TEST_F(VornConsoleCommandsTest, InsertingTheItemQuotesANameWithABlankAndAddsOneBlank)
{
  // Both files are made before startIn, so the panel lists them without a reread.
  std::ofstream(root / "right/my file.txt") << "x";
  std::ofstream(root / "right/plain.txt") << "y";
  startIn("W:\\left", "W:\\right");
  VornFilePanel& right = *vorn->rightPanel;
  vorn->curPanel = &right;
  ASSERT_LE(0, right.selectItem(GString("my file.txt")));
  // The text ends in a blank of its own, and the insertion adds one after the name, so the next
  // name can follow directly.
  entry().setText("cat ");
  EXPECT_TRUE(run("cmdInsertItemNameInCmdLine"));
  // Quoted for the shell that reads the line.
  EXPECT_EQ(GString("cat 'my file.txt' "), entry().getText());
  ASSERT_LE(0, right.selectItem(GString("plain.txt")));
  EXPECT_TRUE(run("cmdInsertItemNameInCmdLine"));
  // The second name goes in after the first, and without a blank in it, it needs no quotes.
  EXPECT_EQ(GString("cat 'my file.txt' plain.txt "), entry().getText());
  // The path goes in with the panels hidden as well.
  entry().setText(GString::Empty);
  run("cmdTogglePanels");
  EXPECT_TRUE(run("cmdInsertItemPathInCmdLine"));
  // This path has no blank but is quoted all the same: outside quotes a shell would take the
  // backslashes as escapes.
  EXPECT_EQ(GString("'W:\\right\\plain.txt' "), entry().getText());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, EndOfInputWithoutAWaitingChildChangesNothing)
{
  startIn("W:\\left", "W:\\right");
  vorn->conMon->appendText("line\n");
  // The count and the typed text are both noted, so the command can be seen to touch neither the
  // console nor the line.
  const int lines = vorn->conMon->getLinesCount();
  entry().setText("typed");
  EXPECT_TRUE(run("cmdAppendEndOfStream"));
  EXPECT_EQ(lines, vorn->conMon->getLinesCount());
  // The monitor's last line is the open one after the line end.
  EXPECT_EQ(GString("line"), vorn->conMon->getLine(lines - 2));
  EXPECT_EQ(GString("typed"), entry().getText());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, ConsoleCommandsDoNothingInFullScreen)
{
  startIn("W:\\left", "W:\\right");
  run("cmdToggleFullScreen");
  ASSERT_TRUE(vorn->options.PanelsFullScreen);
  // Each command reports success, yet no dialog opens and nothing gets selected.
  for (const char* id : {"cmdSearch", "cmdSearchNext", "cmdSelectAll", "cmdCopy", "cmdGotoLineNum"})
    EXPECT_TRUE(run(id)) << id;
  EXPECT_TRUE(toolkit.boxes.empty());
  EXPECT_FALSE(vorn->conMon->isAnySelectedText());
  // Taking away a console selection works in every state.
  vorn->conMon->appendText("some output\n");
  // Called on the monitor itself, since the main window's command was just seen to select nothing
  // in this state.
  vorn->conMon->cmdSelectAll();
  ASSERT_TRUE(vorn->conMon->isAnySelectedText());
  EXPECT_TRUE(run("cmdUnselectInConMon"));
  EXPECT_FALSE(vorn->conMon->isAnySelectedText());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, TheConsolesCommandsFromTheMainWindowActOnTheMonitor)
{
  startIn("W:\\left", "W:\\right");
  vorn->conMon->appendText("first line\nsecond line\n");
  ASSERT_FALSE(vorn->conMon->isAnySelectedText());
  // Outside full screen the same command, sent through the main window, does reach the monitor.
  EXPECT_TRUE(run("cmdSelectAll"));
  EXPECT_TRUE(vorn->conMon->isAnySelectedText());
  EXPECT_TRUE(run("cmdUnselectInConMon"));
  EXPECT_FALSE(vorn->conMon->isAnySelectedText());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, TabOfTheConsoleMovesTheFocusBetweenConsoleAndCommandLine)
{
  VornMainWindow& mw = startIn("W:\\left", "W:\\right");
  VornConsoleMonitor& monitor = mw.getClient().getCmdContainer().getConsoleMonitor();
  // The command goes to whichever of the two lacks the focus, so the test has to begin on a known
  // side.
  entry().grabFocus(true);
  pump();
  // The focus messages are pumped after each run, before asking who has the focus.
  EXPECT_TRUE(run("cmdNavigateBetwConAndCmdLine"));
  pump();
  EXPECT_TRUE(monitor.containsFocusedWindow());
  EXPECT_TRUE(run("cmdNavigateBetwConAndCmdLine"));
  pump();
  EXPECT_TRUE(entry().containsFocusedWindow());
  // In full screen the console is not shown, so the focus stays.
  run("cmdToggleFullScreen");
  pump();
  EXPECT_TRUE(run("cmdNavigateBetwConAndCmdLine"));
  pump();
  EXPECT_FALSE(monitor.containsFocusedWindow());
}

TEST_F(VornConsoleCommandsTest, PullDownOpensTheMenuBarAtTheCurrentPanelsMenu)
{
  VornMainWindow& mw = startIn("W:\\left", "W:\\right");
  showMainWindow(800, 600);
  pump();
  GMenu* bar = mw.getMenubar();
  ASSERT_NE(nullptr, bar);
  HWND menu = WinWindowFromID(mw.getFrameHandle(), FID_MENU);
  ASSERT_NE(NULLHANDLE, menu);
  // The right panel comes first, so the first round differs from the left panel that startIn made
  // current.
  for (VornFilePanel* panel : {vorn->rightPanel, vorn->leftPanel}) {
    vorn->curPanel = panel;
    const char* expected = panel == vorn->rightPanel ? "RIGHTPANELMENU" : "LEFTPANELMENU";
    // The name must map to a real id, or the comparison below could match for the wrong reason.
    ASSERT_GT(bar->getCommandMapID(expected), 0) << expected;
    EXPECT_TRUE(run("cmdPullDownMenu"));
    pump();
    // The menu window itself is asked which entry is selected, and the answer is compared with the
    // id from the menu's own map.
    USHORT selected = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, MPFROMSHORT(FALSE), 0));
    EXPECT_EQ(bar->getCommandMapID(expected), int(selected)) << expected;
    // Esc ends the menu mode.
    (void)WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(MIT_NONE, FALSE), 0);
    pump();
  }
}

TEST_F(VornConsoleCommandsTest, TheMenuKeyAndShiftF10OpenTheCurrentItemsMenu)
{
  startIn("W:\\left", "W:\\right");
  showMainWindow(800, 600);
  VornFilePanel& left = *vorn->leftPanel;
  // The item's menu belongs to the panel, so the panel gets the focus before the keys are sent.
  left.grabFocus(true);
  pump();
  ASSERT_EQ(0, left.selectItem(0));
  // Two ways to the same menu: F10 with Shift, and the menu key alone.
  struct Key {
    ULONG flags;
    ULONG vk;
    ULONG scan;
  } keys[] = {{KC_SHIFT, VK_F10, 0x44}, {0, VK_LX_MENU, 0x7C}};
  for (const Key& k : keys) {
    press(k.vk, k.scan, k.flags);
    EXPECT_TRUE(left.isVisiblePopupMenu()) << k.vk;
    // Esc has to close the menu, also so that the second key starts without one open.
    press(VK_ESC, 0x01);
    EXPECT_FALSE(left.isVisiblePopupMenu()) << k.vk;
  }
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, TheUserMenuOpensAboveTheBars)
{
  VornMainWindow& mw = startIn("W:\\left", "W:\\right");
  showMainWindow(800, 600);
  pump();
  EXPECT_TRUE(run("cmdUserMenu"));
  // This menu belongs to the main window, where the item's menu above is asked for at the panel.
  EXPECT_TRUE(mw.isVisiblePopupMenu());
  press(VK_ESC, 0x01);
  EXPECT_FALSE(mw.isVisiblePopupMenu());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornConsoleCommandsTest, TheNameAndPathGoOntoTheClipboardAsTheyAreWhileThePanelsShow)
{
  std::ofstream(root / "right/my file.txt") << "x";
  startIn("W:\\left", "W:\\right");
  // The clipboard is the process's: what it held comes back at the end.
  struct Restore {
    GString text = GSystem::GetClipboardText();
    // A destructor also runs when a failed ASSERT leaves the test early, so the text is put back
    // then too.
    ~Restore() { (void)GSystem::CopyTextToClipboard(text); }
  } restore;
  VornFilePanel& right = *vorn->rightPanel;
  vorn->curPanel = &right;
  ASSERT_LE(0, right.selectItem(GString("my file.txt")));
  EXPECT_TRUE(run("cmdCopyCurFileName"));
  // No quotes here despite the blank, unlike the insertion into the command line.
  EXPECT_EQ(GString("my file.txt"), GSystem::GetClipboardText());
  EXPECT_TRUE(run("cmdCopyCurFilePath"));
  EXPECT_EQ(GString("W:\\right\\my file.txt"), GSystem::GetClipboardText());
  // Hidden panels show no item to take.
  ASSERT_TRUE(GSystem::CopyTextToClipboard("before"));
  run("cmdTogglePanels");
  EXPECT_TRUE(run("cmdCopyCurFileName"));
  EXPECT_TRUE(run("cmdCopyCurFilePath"));
  EXPECT_EQ(GString("before"), GSystem::GetClipboardText());
}
