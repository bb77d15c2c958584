// The file panel as a window on the headless display: which panel is left,
// the main window's title, and error boxes for a directory that is gone;
// in the running program, what every reading, re-reading and sorting lays
// out and shows, and which panel the headers call current.

#include "vorn/panel/VornFilePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "os2/lxtest.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GSectionBag.h"
#include "support/TempDir.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"

namespace {

// Gives each test a temporary tree seen as drive W:, with left\sub and right in it. The panels are
// built by the tests themselves inside bare windows, without the program's own main window, so a
// test that looks at the title has to put its window into program->mainWindow first.
class VornFilePanelTest : public dialogtest::DialogTest
{
protected:
  std::filesystem::path root;
  // The current directory before the test. Activating a panel's directory can move it, so
  // TearDown() puts it back.
  GString savedDir;
  VornOptions options;

  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    root = support::MakeTempDir("panel");
    // An empty root would turn the paths below into relative ones and create the directories
    // wherever the test happens to run. A fatal failure here ends SetUp() and skips the test body.
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right");
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    // The order matters. OS/2 keeps a current directory for each drive, so W: is first taken out
    // of any subdirectory a panel entered, then the saved directory is restored. Only then is the
    // drive unmapped and the tree removed.
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\"));
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    support::RemoveTree(root);
    dialogtest::DialogTest::TearDown();
  }
};

TEST_F(VornFilePanelTest, FirstPanelIsLeftAndTheTitleFollowsTheDirectory)
{
  GWindow main("Main", GString::Empty, nullptr);
  // Each panel lives in a parent of its own, under the one name "List".
  GWindow leftParent("Left", GString::Empty, &main);
  GWindow rightParent("Right", GString::Empty, &main);
  // The count belongs to the class and goes on over all tests in the process, so the test compares
  // with the value it finds instead of with 0.
  int before = VornFilePanel::GetConstructionCount();
  VornFilePanel first(leftParent, GString::Empty, &options);
  VornFilePanel second(rightParent, GString::Empty, &options);
  EXPECT_EQ(before + 2, VornFilePanel::GetConstructionCount());
  // Being left depends on how many panels were built before. Only with a count of 0 is this the
  // process's first panel; after other tests have built some, the claim would not hold. The second
  // panel is not the left one in either case.
  if (before == 0) {
    EXPECT_TRUE(first.isLeftPanel());
  }
  EXPECT_FALSE(second.isLeftPanel());
  EXPECT_EQ(GString("List"), first.getName());

  // The title is written to the window registered here. It is a local, so the pointer is cleared
  // again at the end, before the window goes.
  program->mainWindow = &main;
  ASSERT_TRUE(first.activateDir("W:\\left\\sub"));
  EXPECT_EQ(GString("Tarvo - W:\\left\\sub"), main.getText());
  // The title follows whichever panel was activated last, not the left one.
  ASSERT_TRUE(second.activateDir("W:\\right"));
  EXPECT_EQ(GString("Tarvo - W:\\right"), main.getText());
  EXPECT_TRUE(toolkit.boxes.empty());
  program->mainWindow = nullptr;
}

TEST_F(VornFilePanelTest, DirectoryThatIsGoneGivesOneErrorBoxAndTheDriveRoot)
{
  GWindow main("Main", GString::Empty, nullptr);
  VornFilePanel panel(main, GString::Empty, &options);
  ASSERT_TRUE(panel.activateDir("W:\\left\\sub"));
  // Removed through the host's file system, behind the panel's back, so the panel still believes
  // in W:\left\sub when it reads again.
  std::filesystem::remove_all(root / "left");
  // Set only after the first activation, so the title checked below can only come from the
  // re-read.
  program->mainWindow = &main;
  // The re-read still counts as a success: it reports the lost directory once and then shows the
  // drive's root instead. Activating a directory that was never there returns false.
  EXPECT_TRUE(panel.reRead(false, -1));
  // ASSERT, because the next line takes the first box.
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GProgram::MB_TYPE_ERROR, toolkit.boxes[0].type);
  EXPECT_EQ(GString("W:\\"), panel.getCurrentSysDirectory(true));
  EXPECT_EQ(GString("Tarvo - W:\\"), main.getText());
  program->mainWindow = nullptr;
}

TEST_F(VornFilePanelTest, ReadingRunsAsAJobBehindTheReadingDialog)
{
  GDialogToolkit::Install();
  // The status dialog is loaded from this resource text by name, so it has to be registered before
  // the first reading starts.
  addResources("DlgFileNameReaderStatus = dialog(text=\"Reading\" width=44 height=5)(\n"
               "  statictext(id=101 text=\"\" xpos=2 ypos=1 width=40)\n"
               "  statictext(id=102 text=\"\" xpos=2 ypos=2 width=40)\n"
               "  pushbutton(id=DLG_CANCEL text=\"Cancel\" xpos=16 ypos=3.5 width=14 escape default)\n"
               ")\n");
  // The files are made before the panel exists, so the first reading sees them all. The panel
  // lists one entry more than there are files: 300 give 301, and one more file gives 302.
  for (int i = 0; i < 300; i++)
    std::ofstream(root / "right" / ("f" + std::to_string(i)));
  GWindow main("Main", GString::Empty, nullptr);
  VornFilePanel panel(main, GString::Empty, &options);
  ASSERT_TRUE(panel.activateDir("W:\\right"));
  EXPECT_EQ(301, panel.items.getItemCount());
  // activateDir() comes back only when the job has finished, which is why the items can be counted
  // straight after it.
  EXPECT_FALSE(panel.isReading());
  // Again, with the same job and dialog.
  std::ofstream(root / "right" / "more");
  ASSERT_TRUE(panel.reRead(true, -1));
  EXPECT_EQ(302, panel.items.getItemCount());
}

}  // namespace

namespace {

using View = VornFilePanelViewOptions;

// The program in a shown main window over drive W: with directories of
// short names, of long names and of many sub-directories.
class PanelReadTest : public vorntest::VornDriveFixture
{
protected:
  // The tree is filled before the program starts, so its first reading cannot meet half of it.
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    for (const char* d : {"short", "long", "dirs"})
      std::filesystem::create_directories(root / d);
    // The files in short grow from 0 to 59 bytes. The numbers in the long names start at 100 to
    // have three digits throughout, so sorting by name gives the numeric order.
    for (int i = 0; i < 60; i++) {
      std::ofstream(root / "short" / ("s" + std::to_string(i))) << std::string(static_cast<size_t>(i), 'x');
      std::ofstream(root / "long" / ("a-name-long-enough-to-widen-its-column-" + std::to_string(100 + i) + ".txt"));
    }
    for (int i = 0; i < 200; i++)
      std::filesystem::create_directories(root / "dirs" / ("d" + std::to_string(100 + i)));
    startShown(900, 600);
    // A fatal failure inside startShown() returns only from that function. Without this check the
    // set-up would go on with a window that may not exist.
    if (HasFatalFailure())
      return;
    pump();
  }

  VornPanelsParent& panels() { return vorn->getVornMainWindow().getClient().getPanelsParent(); }
  VornFilePanel& left() { return panels().getLeftPanel(); }
  VornFilePanel& right() { return panels().getRightPanel(); }
  // The frame is dereferenced unchecked, so this is only for panels that sit in a frame, as the
  // program's two do.
  VornFilePanelFrame& frameOf(VornFilePanel& panel) { return *panel.findFrame(); }

  // Has to run before any test reads pels: it has the main window's pending painting done at once
  // and then runs the message loop for what is still queued.
  void present()
  {
    (void)WinUpdateWindow(vorn->getVornMainWindow().getHWND());
    pump();
  }

  // The brief view's columns are those its items ask for: as many as the
  // rows need, each its widest item's width and 15.
  static ::testing::AssertionResult ColumnsFitTheItems(const VornFilePanel& p)
  {
    const int n = p.items.getItemCount();
    // Used as a divisor, so the panel must have been laid out with room for at least one row.
    const int rows = p.itemsPerColumn;
    // Rounds up: 62 items in rows of 20 give (62 + 19) / 20 = 4 columns, the last with 2 items. An
    // empty panel still has one column.
    const int count = std::max(1, (n + rows - 1) / rows);
    if (p.columns.getCount() != count)
      return ::testing::AssertionFailure() << p.columns.getCount() << " columns for " << n << " items";
    for (int c = 0; c < count; c++) {
      int widest = 0;
      // The last column may be only partly filled, so the end is cut at the item count. A column
      // without items comes out 15 wide.
      for (int i = c * rows; i < std::min(n, (c + 1) * rows); i++)
        widest = std::max(widest, p.items.getItem(i).itemWidth);
      if (p.columns[c].width != widest + 15)
        return ::testing::AssertionFailure() << "column " << c << " is " << p.columns[c].width << " wide";
    }
    return ::testing::AssertionSuccess();
  }

  // The current item lies whole inside the item area.
  static ::testing::AssertionResult CurrentIsShown(const VornFilePanel& p)
  {
    GRectangle r;
    if (!p.calcItemRect(p.curItem, r))
      return ::testing::AssertionFailure() << "item " << p.curItem << " has no place";
    // In the brief view the item's right edge must lie inside the area. In the other views the
    // added r.width cancels out, so only the left edge has to, since a row may be wider than the
    // panel and scrolled sideways. The height must fit in every view.
    if (r.x < 0 || r.x + r.width > p.itemsRect.width + (p.viewOptions.mode == View::VIEWMODE_BRIEF ? 0 : r.width) ||
        r.y < 0 || r.y + r.height > p.itemsRect.height)
      return ::testing::AssertionFailure() << "item " << p.curItem << " at " << r.x << "," << r.y;
    return ::testing::AssertionSuccess();
  }

  static GString InfoName(VornFilePanel& p) { return p.findFrame()->infoBar.getMainText(); }

  // Goes the way of a command given to the main window, so the test also covers the command's
  // lookup by its id. The result tells whether it was carried out.
  bool command(const char* id)
  {
    GAbstractCommand cmd(id, GString::Empty);
    return vorn->getVornMainWindow().executeAbstractCommand(&cmd);
  }
};

TEST_F(PanelReadTest, TheBriefColumnsFollowEveryReadingAndTheEndKeyReachesTheLastItem)
{
  VornFilePanel& p = left();
  ASSERT_EQ(View::VIEWMODE_BRIEF, p.viewOptions.mode);
  // ColumnsFitTheItems() divides by this, and several rows are needed for a column to have a
  // widest item worth finding.
  ASSERT_GT(p.itemsPerColumn, 5);
  // Short names first, then long ones, so columns left over from the previous directory would be
  // too narrow and fail.
  for (const char* dir : {"W:\\short", "W:\\long"}) {
    ASSERT_TRUE(p.activateDir(dir));
    EXPECT_TRUE(ColumnsFitTheItems(p)) << dir;
  }
  // The long names' columns are wider together than the panel: the last
  // item is reached by scrolling.
  ASSERT_GT(p.columns[p.columns.getCount() - 1].x, p.itemsRect.width);
  ASSERT_EQ(p.items.getItemCount() - 1, p.selectItem(VornFilePanel::NAVIGATE_END));
  EXPECT_TRUE(CurrentIsShown(p));
  // Walking up lays the parent out and shows the directory left.
  ASSERT_TRUE(p.walkUpDir());
  EXPECT_TRUE(ColumnsFitTheItems(p));
  EXPECT_EQ(GString("long"), p.getCurItemName());
  // A sort keeps the columns to the new order.
  ASSERT_TRUE(p.activateDir("W:\\long"));
  // SORT_TOGGLE turns the order round, which puts other items in each column and so changes which
  // one is the widest.
  p.sortBy(VornFilePanelSortOptions::SORT_BY_NAME, VornFilePanelSortOptions::SORT_TOGGLE);
  EXPECT_TRUE(ColumnsFitTheItems(p));
}

TEST_F(PanelReadTest, PaintingShowsEveryColumnAndNeverWipesWhatItDrew)
{
  VornFilePanel& p = left();
  ASSERT_TRUE(p.activateDir("W:\\short"));
  // Two readings without painting in between, so what is presented has to come from the second one
  // alone.
  ASSERT_TRUE(p.activateDir("W:\\long"));
  present();
  // The background right of the last column only: every column's names
  // are on screen.
  const GColor& bck = p.colorOptions.itemBck;
  // Stops at the first column that starts beyond the right edge, as nothing of it can be on
  // screen.
  for (int c = 0; c < p.columns.getCount() && p.calcColumnXPos(c) < p.itemsRect.width; c++) {
    const int x0 = p.calcColumnXPos(c);
    int ink = 0;
    // Looks at every pel across and every second row down, and counts those that are not
    // background. A column wiped after its names were drawn would have next to none; more than 100
    // is taken as text.
    for (int x = x0; x < std::min(x0 + p.columns[c].width, p.itemsRect.width); x++)
      for (int y = 0; y < p.itemsRect.height; y += 2)
        ink += LxQueryPresentedPel(p.getHWND(), x, y) != static_cast<LONG>(bck.getValue()) ? 1 : 0;
    EXPECT_GT(ink, 100) << "column " << c;
  }
}

TEST_F(PanelReadTest, ReReadingWalkingUpAndSortingShowTheCurrentItemAndTellTheInfoBar)
{
  VornFilePanel& p = left();
  // One item to a row makes the list long enough to scroll down.
  p.setViewMode(View::VIEWMODE_WIDE, true);
  ASSERT_EQ(View::VIEWMODE_WIDE, p.viewOptions.mode);
  ASSERT_TRUE(p.activateDir("W:\\dirs"));
  // Makes sure item 150 cannot be in view without scrolling; otherwise the checks below would pass
  // even if the panel never scrolled.
  ASSERT_LT(p.itemsPerColumn, 150);
  // Deep in the list: a re-read keeps the item, in view and in the info bar.
  ASSERT_EQ(150, p.selectItem(150));
  // Kept as a name because the index does not survive a new order.
  const GString name = p.getCurItemName();
  ASSERT_TRUE(p.reRead(true, -1));
  EXPECT_EQ(name, p.getCurItemName());
  EXPECT_TRUE(CurrentIsShown(p));
  EXPECT_EQ(name, InfoName(p));
  // A reversed order keeps it by name, somewhere else.
  p.reverseSortOrder();
  EXPECT_EQ(name, p.getCurItemName());
  EXPECT_TRUE(CurrentIsShown(p));
  EXPECT_EQ(name, InfoName(p));
  // Walking up from a sub-directory deep in the list shows the one left.
  p.reverseSortOrder();
  // There are 180 directories from d100 up to d279 ahead of this one, so it too lies beyond the
  // first screen.
  ASSERT_TRUE(p.activateDir("W:\\dirs\\d280"));
  ASSERT_TRUE(p.walkUpDir());
  EXPECT_EQ(GString("d280"), p.getCurItemName());
  EXPECT_TRUE(CurrentIsShown(p));
  EXPECT_EQ(GString("d280"), InfoName(p));
}

// The same panel is restored three times, so each pass must also take away the bar the one before
// had: from full to brief the vertical one has to go.
TEST_F(PanelReadTest, APanelRestoredInARowViewHasTheVerticalScrollBar)
{
  struct Case {
    View::VIEWMODE mode;
    bool horizontal, vertical;
  } cases[] = {
      {View::VIEWMODE_WIDE, false, true}, {View::VIEWMODE_FULL, true, true}, {View::VIEWMODE_BRIEF, true, false}};
  // Writes into the program's own settings, under a section name used only by this test, and then
  // has the panel read them back as at a start.
  GSectionBag& ini = vorn->getIniProperties();
  const GString section = "Test.List";
  for (const Case& c : cases) {
    ini.putInt(section + "(View)", "Mode", int(c.mode));
    ini.putBool(section + "(View)", "Scrollbar", true);
    left().queryProfile(section);
    // If the mode was not taken over, the scroll bars would say nothing about the case, so the
    // test ends here.
    ASSERT_EQ(c.mode, left().viewOptions.mode);
    EXPECT_EQ(c.horizontal, left().isHScrollBarVisible()) << int(c.mode);
    EXPECT_EQ(c.vertical, left().isVScrollBarVisible()) << int(c.mode);
  }
}

TEST_F(PanelReadTest, AFirstStartKeepsTheHeaderColoursAndTheCurrentPanelsHeaderFollowsTab)
{
  // Built without a colour, so its inactive header comes from the system's dialog background just
  // as the panels' own should.
  const VornFilePanelColorOptions defaults;
  for (VornFilePanel* p : {&left(), &right()}) {
    EXPECT_EQ(defaults.headerActiveBck, p->colorOptions.headerActiveBck);
    EXPECT_EQ(defaults.headerActiveTxt, p->colorOptions.headerActiveTxt);
    EXPECT_EQ(defaults.headerInactiveBck, p->colorOptions.headerInactiveBck);
    EXPECT_EQ(defaults.headerInactiveTxt, p->colorOptions.headerInactiveTxt);
  }
  // The pels below tell the current panel from the other by these two colours, which works only if
  // they differ.
  ASSERT_NE(defaults.headerActiveBck, defaults.headerInactiveBck);
  // A pel of each header's text area right of the path.
  auto headerPel = [this](VornFilePanel& p) {
    VornFilePanelHeader& h = frameOf(p).header;
    // Four pels in from the right edge and half way down, where a short path leaves plain
    // background.
    return LxQueryPresentedPel(h.getHWND(), h.textRect.x + h.textRect.width - 4, h.textRect.y + h.textRect.height / 2);
  };
  const LONG blue = static_cast<LONG>(defaults.headerActiveBck.getValue());
  const LONG grey = static_cast<LONG>(defaults.headerInactiveBck.getValue());
  // The current panel is set directly, without the activation that would repaint the headers, so
  // the whole window is invalidated by hand.
  vorn->curPanel = &left();
  vorn->getVornMainWindow().invalidateAll(true);
  present();
  ASSERT_EQ(blue, headerPel(left()));
  ASSERT_EQ(grey, headerPel(right()));
  // Two rounds, so the headers are checked once after going to the right panel and once after
  // coming back.
  for (int tab = 0; tab < 2; tab++) {
    ASSERT_TRUE(command("cmdActivateOppositePanel"));
    present();
    // Read again after each command, since the command changes it.
    VornFilePanel& current = *vorn->curPanel;
    VornFilePanel& other = current.getOppositePanel();
    EXPECT_EQ(blue, headerPel(current)) << tab;
    EXPECT_EQ(grey, headerPel(other)) << tab;
  }
}

TEST_F(PanelReadTest, AClickOnAHeaderMakesItsPanelCurrentWithItsDirectory)
{
  ASSERT_TRUE(left().activateDir("W:\\short"));
  ASSERT_TRUE(right().activateDir("W:\\long"));
  // Which panel is current at this point is left open. One switch, or two, ends on the left panel
  // through the real command, so the title and the current directory are set by it too.
  ASSERT_TRUE(command("cmdActivateOppositePanel"));
  if (vorn->curPanel != &left()) {
    ASSERT_TRUE(command("cmdActivateOppositePanel"));
  }
  VornMainWindow& mw = vorn->getVornMainWindow();
  ASSERT_EQ(GString("Tarvo - W:\\short"), mw.getText());
  // WinSendMsg() returns after the message has been handled, so the effects can be checked at once
  // without running the message loop.
  WinSendMsg(frameOf(right()).header.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), 0);
  EXPECT_EQ(&right(), vorn->curPanel);
  EXPECT_EQ(GString("Tarvo - W:\\long"), mw.getText());
  // The process's current directory moves with the panel, not only the title.
  EXPECT_EQ(GString("W:\\long"), GFile::GetCurrentDir(0));
  // A click on the current panel's header leaves it current.
  WinSendMsg(frameOf(right()).header.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), 0);
  EXPECT_EQ(&right(), vorn->curPanel);
}

TEST_F(PanelReadTest, APanelsErrorBoxIsOwnedByTheMainWindow)
{
  EXPECT_FALSE(left().activateDir("W:\\not-there"));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GProgram::MB_TYPE_ERROR, toolkit.boxes[0].type);
  // The owner is recorded for each box, so exactly one is expected here before it is compared. It
  // must be the main window and not the panel that failed.
  ASSERT_EQ(1u, dialogs.owners.size());
  EXPECT_EQ(&vorn->getVornMainWindow(), dialogs.owners[0]);
}

}  // namespace
