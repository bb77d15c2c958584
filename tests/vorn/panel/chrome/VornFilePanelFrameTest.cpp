// The panels' chrome in the running program on the headless display: the
// frames' widths and section names, the header's text, colours, layout and
// side commands, the info bar's texts and the column sort commands.

#include "vorn/panel/chrome/VornFilePanelFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "os2/lxtest.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/VornFixture.h"

namespace {

using View = VornFilePanelViewOptions;
using Sort = VornFilePanelSortOptions;

// The fixture puts one directory and two files on the test drive, starts the program and hands out
// its live frames and panels. Most tests write a panel's option fields directly and then ask the
// header, info bar or columns bar what it now shows or how much room it wants. Neither that nor
// starting the program makes a panel list the test files, so a test that needs them calls
// readDrive first. The sort helpers skip a leading type key, so that a test sees the key the user
// chose.
class VornFilePanelFrameTest : public vorntest::VornDriveFixture
{
protected:
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    std::filesystem::create_directories(root / "sub");
    // The size is long enough to need a thousands separator, and together with the one byte of
    // small.txt it gives the 3,001 that the tag totals are checked against.
    std::ofstream(root / "big.dat") << std::string(3000, 'x');
    std::ofstream(root / "small.txt") << "y";
    start();
  }

  VornPanelsParent& panels() { return vorn->getVornMainWindow().getClient().getPanelsParent(); }
  VornFilePanelFrame& leftFrame() { return panels().getLeftFrame(); }
  VornFilePanelFrame& rightFrame() { return panels().getRightFrame(); }

  // Only the program's two panel pointers change places. The frames and their panels stay where
  // they are, so whatever differs afterwards was derived from those pointers when it was asked
  // for. leftFrame() still returns the same frame.
  void swapPanels() { std::swap(vorn->leftPanel, vorn->rightPanel); }

  // Type sorting stays the first key; the column's key comes after it.
  static int keyPos(const VornFilePanel& panel) { return panel.sortOptions.what[0] == Sort::SORT_BY_TYPE ? 1 : 0; }
  // With the keys {type, size} keyPos gives 1 and this returns size; with {size, ...} it gives 0
  // and returns size as well. firstHow reads the direction at the same position, so the two must
  // keep using the same index.
  static Sort::SORT_WHAT firstKey(const VornFilePanel& panel) { return panel.sortOptions.what[keyPos(panel)]; }
  static Sort::SORT_HOW firstHow(const VornFilePanel& panel) { return panel.sortOptions.how[keyPos(panel)]; }

  // A failed assertion in here leaves only this helper, not the test that called it, so the test
  // goes on with a panel that was not read.
  void readDrive(VornFilePanel& panel)
  {
    ASSERT_TRUE(panel.activateDir("W:\\"));
    pump();
  }
};

TEST_F(VornFilePanelFrameTest, FramesShareTheWidthAndTheLeftPanelKeepsFrame1)
{
  // An odd width shows where the rounding goes: a share of 500 is half, 801 / 2 gives the left
  // panel 400, and the right one takes the remaining 401, so no pel is lost between them.
  vorn->options.Panel1RelWidth = 500;
  ASSERT_TRUE(WinSetWindowPos(panels().getHWND(), NULLHANDLE, 0, 0, 801, 400, SWP_SIZE | SWP_SHOW));
  EXPECT_EQ(400, leftFrame().getPreferredWidth());
  EXPECT_EQ(401, rightFrame().getPreferredWidth());
  EXPECT_EQ(GString("Frame1"), leftFrame().getName());
  EXPECT_EQ(GString("Frame2"), rightFrame().getName());
  swapPanels();
  // The second frame now holds the left panel: its settings and its width
  // are the left panel's.
  EXPECT_EQ(GString("Frame1"), rightFrame().getName());
  EXPECT_EQ(GString("Frame2"), leftFrame().getName());
  EXPECT_EQ(400, rightFrame().getPreferredWidth());
  EXPECT_EQ(401, leftFrame().getPreferredWidth());
}

TEST_F(VornFilePanelFrameTest, TheUpAndRootButtonsAreDisabledAtTheRootOnly)
{
  VornFilePanel& panel = leftFrame().getPanel();
  VornFilePanelHeader& header = leftFrame().header;
  // The root comes first and the subdirectory second, so the same buttons are seen going from
  // disabled to enabled as the directory changes.
  readDrive(panel);
  EXPECT_FALSE(header.upDirButton->isEnabled());
  EXPECT_FALSE(header.rootButton->isEnabled());
  ASSERT_TRUE(panel.activateDir("W:\\sub"));
  pump();
  EXPECT_TRUE(header.upDirButton->isEnabled());
  EXPECT_TRUE(header.rootButton->isEnabled());
}

TEST_F(VornFilePanelFrameTest, HeaderButtonsIssueTheCommandsOfTheirSideAtTheTimeOfUse)
{
  VornFilePanelHeader& header = leftFrame().header;
  struct Case {
    VornFilePanelHeader::Button* button;
    const char* left;
    const char* right;
  } cases[] = {
      {header.driveButton, "cmdLeftChooseDrive", "cmdRightChooseDrive"},
      {header.upDirButton, "cmdLeftWalkDirectoryUp", "cmdRightWalkDirectoryUp"},
      {header.rootButton, "cmdLeftWalkRootDirectory", "cmdRightWalkRootDirectory"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, c.button);
    // The command is worked out on this call from the side the frame's panel is on at that moment,
    // which is why it is called again after the swap below.
    c.button->updateCommandID();
    EXPECT_EQ(GString(c.left), c.button->getCommandID());
  }
  // The cases still point at the left frame's buttons. A command fixed when the button was made
  // would keep its left name here and act on the wrong panel.
  swapPanels();
  for (const Case& c : cases) {
    c.button->updateCommandID();
    EXPECT_EQ(GString(c.right), c.button->getCommandID());
  }
}

TEST_F(VornFilePanelFrameTest, HeaderTextDropsTheDriveOnlyWhileTheDriveButtonShowsIt)
{
  VornFilePanel& panel = leftFrame().getPanel();
  readDrive(panel);
  VornFilePanelHeader& header = leftFrame().header;
  panel.viewOptions.showDriveButton = true;
  EXPECT_EQ(GString("\\"), header.getDisplayText());
  EXPECT_EQ(GString("W:"), header.driveButton->getText());
  panel.viewOptions.showDriveButton = false;
  EXPECT_EQ(GString("W:\\"), header.getDisplayText());
  panel.viewOptions.mode = View::VIEWMODE_INFO;
  EXPECT_EQ(GString("Information"), header.getDisplayText());
}

TEST_F(VornFilePanelFrameTest, HeaderHeightAndTextAreaFollowTheViewOptions)
{
  VornFilePanel& panel = leftFrame().getPanel();
  VornFilePanelHeader& header = leftFrame().header;
  panel.viewOptions.showHeaderbar = false;
  EXPECT_EQ(0, header.getPreferredHeight());
  panel.viewOptions.showHeaderbar = true;
  EXPECT_GT(header.getPreferredHeight(), 7);
  // A fixed size gives the layout known room to share out, whatever width the frame got at the
  // start.
  ASSERT_TRUE(WinSetWindowPos(header.getHWND(), NULLHANDLE, 0, 0, 300, 24, SWP_SIZE | SWP_SHOW));
  const GRectangle inner = header.getInnerRect();
  struct Case {
    bool drive, up, root;
    int dx;     // text area start beyond the inner left edge
    int wLess;  // text area width less than the inner width
  };
  const int wDrive = header.driveButton->getPreferredWidth();
  const int wUp = header.upDirButton->getPreferredWidth();
  const int wRoot = header.rootButton->getPreferredWidth();
  // With no button on a side the text keeps a margin of one pel there, and a button takes the
  // margin's place. With a drive button 20 pels wide and nothing on the right, the text starts at
  // 20 and is 21 narrower than the inner width: 20 for the button, 1 for the right margin. With
  // buttons on both sides no margin is left.
  const Case cases[] = {
      {false, false, false, 1, 2},
      {true, false, false, wDrive, wDrive + 1},
      {false, true, true, 1, 1 + wUp + wRoot},
      {true, true, true, wDrive, wDrive + wUp + wRoot},
  };
  for (const Case& c : cases) {
    panel.viewOptions.showDriveButton = c.drive;
    panel.viewOptions.showUpDirButton = c.up;
    panel.viewOptions.showRootDirButton = c.root;
    // The options are only read when the header is laid out; until then textRect and the button
    // widths are those of the case before.
    header.layout();
    EXPECT_EQ(inner.x + c.dx, header.textRect.x) << c.drive << c.up << c.root;
    EXPECT_EQ(inner.width - c.wLess, header.textRect.width) << c.drive << c.up << c.root;
    // Hidden buttons keep their windows, with no width.
    EXPECT_EQ(c.drive ? wDrive : 0, header.driveButton->getWindowSize().width);
    EXPECT_EQ(c.root ? wRoot : 0, header.rootButton->getWindowSize().width);
  }
  // The info view shows no buttons.
  panel.viewOptions.mode = View::VIEWMODE_INFO;
  header.layout();
  EXPECT_EQ(0, header.driveButton->getWindowSize().width);
  EXPECT_EQ(0, header.upDirButton->getWindowSize().width);
}

TEST_F(VornFilePanelFrameTest, HeaderColoursAndDroppedColoursFollowTheCurrentPanel)
{
  VornFilePanel& left = leftFrame().getPanel();
  VornFilePanel& right = rightFrame().getPanel();
  // A known current panel is needed first, since each header picks its active or inactive colours
  // by comparing its own panel with the current one.
  panels().setLeftPanelCurrent(true);
  EXPECT_EQ(left.colorOptions.headerActiveBck, leftFrame().header.getApplicableBackground());
  EXPECT_EQ(right.colorOptions.headerInactiveTxt, rightFrame().header.getApplicableText());
  // A click on the other header makes its panel current.
  WinSendMsg(rightFrame().header.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), 0);
  EXPECT_EQ(&right, vorn->curPanel);
  EXPECT_EQ(right.colorOptions.headerActiveBck, rightFrame().header.getApplicableBackground());
  const GColor dropped(1, 2, 3);
  // The left panel is made current again so that the right header is inactive when the colour
  // arrives. The colour goes into the option for the state the header is in, here the inactive
  // text, and not into the active one.
  WinSendMsg(leftFrame().header.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), 0);
  rightFrame().header.setForegroundColor(dropped);
  EXPECT_EQ(dropped, right.colorOptions.headerInactiveTxt);
}

TEST_F(VornFilePanelFrameTest, InfoBarTellsTheCurrentItemTheTagsOrThatThereIsNothing)
{
  VornFilePanel& panel = leftFrame().getPanel();
  VornFilePanelInfoBar& bar = leftFrame().infoBar;
  readDrive(panel);
  ASSERT_LE(0, panel.selectItem(GString("big.dat")));
  bar.updateInfo();
  EXPECT_EQ(GString("big.dat"), bar.getMainText());
  EXPECT_EQ(GString("3,000"), bar.getCellWindow("FileSize")->getText());
  EXPECT_EQ(GString(""), bar.getHintText());

  // The index is kept because the cursor moves on to small.txt below, while this item has to be
  // found again to take its tag off.
  const int big = panel.curItem;
  panel.tagItem(big, true, false);
  // A tagged item outranks the cursor: the name disappears from the main text and the total
  // appears in the hint, although the cursor is still on big.dat.
  bar.updateInfo();
  EXPECT_EQ(GString(""), bar.getMainText());
  EXPECT_EQ(GString("Tagged: 3,000 in 1 file"), bar.getHintText());
  ASSERT_LE(0, panel.selectItem(GString("small.txt")));
  panel.tagItem(panel.curItem, true, false);
  bar.updateInfo();
  EXPECT_EQ(GString("Tagged: 3,001 in 2 files"), bar.getHintText());

  // Both tags have to go before the cursor is taken away, since with one left the bar would still
  // show the total.
  panel.tagItem(big, false, false);
  panel.tagItem(panel.curItem, false, false);
  // An index of -1 stands for no current item. The list still has its files, so the text differs
  // from the one for an empty list further down.
  panel.curItem = -1;
  bar.updateInfo();
  EXPECT_EQ(GString("No file under the cursor"), bar.getMainText());
  EXPECT_EQ(GString(""), bar.getHintText());

  panel.items.freeItems();
  bar.updateInfo();
  EXPECT_EQ(GString("No files"), bar.getMainText());
  // The cells have to be emptied as well, or they would go on showing the size and date of an item
  // that is gone.
  for (const char* cell : {"FileSize", "FileAttrs", "FileDate", "FileTime"})
    EXPECT_EQ(GString(""), bar.getCellWindow(cell)->getText()) << cell;
}

TEST_F(VornFilePanelFrameTest, InfoBarLettersAndSizesOfItems)
{
  struct Case {
    int attributes;
    const char* letters;
  } cases[] = {
      {0, "...."},
      {FILE_ARCHIVED | FILE_READONLY | FILE_HIDDEN, "arh."},
      {FILE_SYSTEM, "...s"},
      {FILE_ARCHIVED | FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM, "arhs"},
  };
  // Each letter has its own fixed place in the order a, r, h, s, and a dot fills the place of an
  // attribute that is not set. The system attribute alone therefore gives "...s", not "s".
  for (const Case& c : cases) {
    VornFileItem item("x", 1, 1);
    item.attributes = c.attributes;
    EXPECT_EQ(GString(c.letters), VornFilePanelInfoBar::AttributeLetters(item)) << c.attributes;
  }
  // The entry for the parent is a directory too, so its name has to be looked at before the
  // attribute, or it would read <Dir>.
  VornFileItem up("..", 2, 2);
  up.attributes = FILE_DIRECTORY;
  EXPECT_EQ(GString("<Up>"), VornFilePanelInfoBar::SizeText(up));
  VornFileItem dir("sub", 3, 3);
  dir.attributes = FILE_DIRECTORY;
  // The size is set from the start to show that a number in the field is not enough: the directory
  // reads <Dir> until the flag says that the size is known.
  dir.size = 5000;
  EXPECT_EQ(GString("<Dir>"), VornFilePanelInfoBar::SizeText(dir));
  // The copy's mark is not a calculated size.
  dir.setFlags(VornFileItem::FLAG_COPY_PENDING | VornFileItem::FLAG_EMPHASIS);
  EXPECT_EQ(GString("<Dir>"), VornFilePanelInfoBar::SizeText(dir));
  // Once its size was calculated, a directory shows it.
  dir.setFlags(VornFileItem::FLAG_SIZE_KNOWN);
  EXPECT_EQ(GString("5,000"), VornFilePanelInfoBar::SizeText(dir));
}

TEST_F(VornFilePanelFrameTest, InfoBarHasNoHeightWhenOffOrInTheInfoView)
{
  VornFilePanel& panel = leftFrame().getPanel();
  VornFilePanelInfoBar& bar = leftFrame().infoBar;
  panel.viewOptions.showInfobar = true;
  panel.viewOptions.mode = View::VIEWMODE_BRIEF;
  EXPECT_GT(bar.getPreferredHeight(), 0);
  panel.viewOptions.mode = View::VIEWMODE_INFO;
  EXPECT_EQ(0, bar.getPreferredHeight());
  // The view goes back to one that has an info bar, so that the zero below can only come from the
  // switched-off option.
  panel.viewOptions.mode = View::VIEWMODE_BRIEF;
  panel.viewOptions.showInfobar = false;
  EXPECT_EQ(0, bar.getPreferredHeight());
}

TEST_F(VornFilePanelFrameTest, ColumnSortCommandsSortThePanelUnderThemNotTheCurrentOne)
{
  // The left panel is current while the commands go to the right frame, so a command that sorted
  // the current panel would leave the right panel's key unchanged and fail here.
  panels().setLeftPanelCurrent(true);
  VornFilePanel& right = rightFrame().getPanel();
  readDrive(right);
  struct Case {
    const char* command;
    Sort::SORT_WHAT what;
  } cases[] = {
      {"cmdSortBySize", Sort::SORT_BY_SIZE},           {"cmdSortByName", Sort::SORT_BY_NAME},
      {"cmdSortByExtension", Sort::SORT_BY_EXTENSION}, {"cmdSortByDate", Sort::SORT_BY_DATE},
      {"cmdSortByTime", Sort::SORT_BY_TIME},
  };
  // Each command names a different column from the one before, so each has to change the key. The
  // list ends with the time, which the repeated command below relies on.
  for (const Case& c : cases) {
    GAbstractCommand cmd(c.command, GString::Empty);
    EXPECT_TRUE(rightFrame().panelParent.executeCommandFromMap(&cmd)) << c.command;
    EXPECT_EQ(c.what, firstKey(right)) << c.command;
  }
  // A second click on the same column reverses its order.
  const Sort::SORT_HOW how = firstHow(right);
  GAbstractCommand again("cmdSortByTime", GString::Empty);
  // The time is already the first key, so the command keeps the key and turns the direction round.
  EXPECT_TRUE(rightFrame().panelParent.executeCommandFromMap(&again));
  EXPECT_NE(how, firstHow(right));
  EXPECT_EQ(&leftFrame().getPanel(), vorn->curPanel);
  // A command that is no concern of the panel parent is reported as not handled, so that the
  // caller can pass it on.
  GAbstractCommand other("cmdCopy", GString::Empty);
  EXPECT_FALSE(rightFrame().panelParent.executeCommandFromMap(&other));
}

TEST_F(VornFilePanelFrameTest, CyclingIconTypesStepsThroughTheKindsThenTurnsIconsOff)
{
  VornFilePanel& panel = rightFrame().getPanel();
  panel.viewOptions.showIcons = true;
  panel.viewOptions.iconType = View::SHOWICON_INTERNAL;
  GAbstractCommand cycle("cmdCycleIconTypes", GString::Empty);
  // From the internal icons the cycle goes to small, large, off and back to internal. The step
  // that turns the icons off leaves the type at large; only the next one sets it to internal while
  // turning them on again.
  struct Step {
    bool show;
    View::SHOWICON type;
  } steps[] = {{true, View::SHOWICON_SMALL},
               {true, View::SHOWICON_LARGE},
               {false, View::SHOWICON_LARGE},
               {true, View::SHOWICON_INTERNAL}};
  for (const Step& s : steps) {
    EXPECT_TRUE(rightFrame().panelParent.executeCommandFromMap(&cycle));
    EXPECT_EQ(s.show, panel.viewOptions.showIcons);
    EXPECT_EQ(s.type, panel.viewOptions.iconType);
  }
}

}  // namespace

namespace {

// These tests work on the left frame's columns bar, with the panel's options set so that the bar
// is wanted and its icon column has a width. The options are written straight to the fields, which
// lays nothing out, so a test that looks at window sizes has to call layout itself. Stored
// settings are put into the program's own settings under a section used only here.
class VornFilePanelColumnsBarTest : public VornFilePanelFrameTest
{
protected:
  VornFilePanelColumnsBar& bar() { return leftFrame().panelParent.columnsBar; }
  GSectionBag& ini() { return vorn->getIniProperties(); }
  // The bar is given this prefix and each head reads a section of its own, named by the prefix, a
  // dot and the head's command ID.
  static constexpr const char* Section = "Test.ColumnsBar";

  void SetUp() override
  {
    VornFilePanelFrameTest::SetUp();
    VornFilePanel& panel = leftFrame().getPanel();
    panel.viewOptions.mode = View::VIEWMODE_FULL;
    panel.viewOptions.showColumnsbar = true;
    panel.viewOptions.showIcons = true;
  }
};

TEST_F(VornFilePanelColumnsBarTest, SettingsThatHideEveryColumnButTheIconGiveAllAtDefaultWidths)
{
  for (int i = 0; i < bar().getColumnsCount(); i++) {
    GString section = GString(Section) + "." + bar().getColumnButton(i).getCommandID();
    // Column 0 is the icon column, so only that one is stored as visible. Rows without any text
    // column would be of no use, and such settings are dropped as a whole, the stored width of 77
    // included.
    ini().putBool(section, "visible", i == 0);
    ini().putInt(section, "width", 77);
  }
  bar().queryProfile(Section);
  for (int i = 0; i < bar().getColumnsCount(); i++) {
    VornFilePanelColumnsBar::Button& b = bar().getColumnButton(i);
    EXPECT_TRUE(b.isVisible()) << i;
    // A customized width of 0 means that the user has set none, and the preferred width is then
    // the calculated default.
    EXPECT_EQ(0, b.customizedWidth) << i;
    EXPECT_EQ(b.calcDefaultWidth(), b.getPreferredWidth()) << i;
  }
}

TEST_F(VornFilePanelColumnsBarTest, StoredWidthsAreTakenAsTheyAreButTheIconColumnsNever)
{
  for (int i = 0; i < bar().getColumnsCount(); i++)
    ini().putInt(GString(Section) + "." + bar().getColumnButton(i).getCommandID(), "width", 3);
  bar().queryProfile(Section);
  EXPECT_EQ(0, bar().iconButton.customizedWidth);
  // A stored width below the minimum is the user's own; only widths set
  // later are raised.
  EXPECT_EQ(3, bar().nameButton.customizedWidth);
  EXPECT_EQ(3, bar().nameButton.getPreferredWidth());
  // The icon column's width is written all the same.
  bar().iconButton.customizedWidth = 55;
  // A single head takes the full section name here, whereas the bar's queryProfile takes the
  // prefix and adds the command ID itself.
  bar().iconButton.writeProfile("Out.cmdSortByType", true);
  EXPECT_EQ(55, ini().getInt("Out.cmdSortByType", "width", -1));
}

TEST_F(VornFilePanelColumnsBarTest, StoredWidthsBeyondAnyScreenOrBelowZeroAreBroughtIntoRange)
{
  // The values are stored as text, so the limits apply to what is read back. The range is 0 to
  // 10000: 10001 becomes 10000 and -5 becomes 0, which then counts as no width of the user's own.
  struct Case {
    const char* stored;
    int width;
  } cases[] = {{"2147483647", 10000}, {"10001", 10000}, {"-5", 0}, {"-2147483648", 0}, {"640", 640}};
  const GString section = GString(Section) + "." + bar().nameButton.getCommandID();
  for (const Case& c : cases) {
    ini().putString(section, "width", c.stored);
    bar().queryProfile(Section);
    EXPECT_EQ(c.width, bar().nameButton.customizedWidth) << c.stored;
  }
}

TEST_F(VornFilePanelColumnsBarTest, CustomizedWidthsNeverFallBelowTheMinimum)
{
  VornFilePanelColumnsBar::Button& name = bar().nameButton;
  const int minimum = name.getMinimumWidth();
  ASSERT_GT(minimum, 12);
  struct Case {
    int set;
    int customized;
  } cases[] = {{1, minimum}, {minimum - 1, minimum}, {minimum + 40, minimum + 40}, {0, 0}};
  // Both 1 and one below the minimum are raised to it. 0 is let through unraised, since it is not
  // a width but the way back to the default.
  for (const Case& c : cases) {
    name.setCustomizedWidth(c.set, false);
    EXPECT_EQ(c.customized, name.customizedWidth) << c.set;
  }
  GAbstractCommand minAll("cmdColumnsbarButtonMinWidthAll", GString::Empty);
  EXPECT_TRUE(bar().executeCommandFromMap(&minAll));
  // The command for all columns passes over the icon column, which keeps following its default.
  EXPECT_EQ(0, bar().iconButton.customizedWidth);
  EXPECT_EQ(bar().sizeButton.getMinimumWidth(), bar().sizeButton.getPreferredWidth());
  EXPECT_THROW(bar().getColumnButton(6), GArrayIndexOutOfBoundsException);
}

TEST_F(VornFilePanelColumnsBarTest, HeightEdgesAndHidingFollowTheView)
{
  VornFilePanel& panel = leftFrame().getPanel();
  EXPECT_GT(bar().getPreferredHeight(), 5);
  panel.viewOptions.mode = View::VIEWMODE_BRIEF;
  EXPECT_EQ(0, bar().getPreferredHeight());
  panel.viewOptions.mode = View::VIEWMODE_FULL;
  panel.viewOptions.showColumnsbar = false;
  EXPECT_EQ(0, bar().getPreferredHeight());
  panel.viewOptions.showColumnsbar = true;

  // Hiding the icon column turns the icons off; the head stays.
  GAbstractCommand hide("cmdColumnsbarButtonHide", GString::Empty);
  EXPECT_TRUE(bar().iconButton.executeCommandFromMap(&hide));
  EXPECT_FALSE(panel.viewOptions.showIcons);
  EXPECT_TRUE(bar().iconButton.isVisible());
  EXPECT_EQ(0, bar().iconButton.getPreferredWidth());
  // With the icon column at no width, the name head is the first visible:
  // its left edge is an ordinary press. The extension head's is an edge.
  bar().iconButton.setVisible(false);
  // The head gets a known width of 60, so the points are clear: 2 lies at the left edge, 57 is 3
  // pels from the right end, and 30 is in the middle, away from both.
  ASSERT_TRUE(WinSetWindowPos(bar().extButton.getHWND(), NULLHANDLE, 0, 0, 60, 16, SWP_SIZE | SWP_SHOW));
  EXPECT_FALSE(bar().nameButton.isAtLeft(2, 5));
  EXPECT_TRUE(bar().extButton.isAtLeft(2, 5));
  EXPECT_TRUE(bar().extButton.isAtRight(57, 5));
  EXPECT_FALSE(bar().extButton.isAtRight(30, 5));
  // The extension hidden, the name column makes room for the extensions.
  panel.maxNameWidth = 200;
  panel.maxExtWidth = 30;
  // The width is taken while the extension column is still visible. Hiding it has to add just the
  // 30 of the widest extension, because the name cell then shows names such as small.txt in full.
  const int before = bar().nameButton.calcDefaultWidth();
  EXPECT_TRUE(bar().extButton.executeCommandFromMap(&hide));
  EXPECT_FALSE(bar().extButton.isVisible());
  EXPECT_EQ(0, bar().extButton.getPreferredWidth());
  EXPECT_EQ(before + 30, bar().nameButton.calcDefaultWidth());
}

// The bar's room follows a change of view at once, as the panel parent lays
// it out again; the panel sits lower in its own container, so laying out
// only that one would leave the bar standing over another view.
TEST_F(VornFilePanelColumnsBarTest, SwitchingTheViewGivesOrTakesTheBarsRoom)
{
  VornFilePanel& panel = leftFrame().getPanel();
  // The set-up changed the view without a layout, so the bar gets its height only here; this
  // height is what each return to the full view must bring back.
  leftFrame().panelParent.layout();
  const int height = bar().getWindowSize().height;
  ASSERT_GT(height, 5);
  // The panel is in the full view already, so starting with the info view makes each step a real
  // change, and the bar's room is taken and given back twice.
  for (View::VIEWMODE mode : {View::VIEWMODE_INFO, View::VIEWMODE_FULL, View::VIEWMODE_BRIEF, View::VIEWMODE_FULL}) {
    panel.setViewMode(mode, false);
    EXPECT_EQ(mode == View::VIEWMODE_FULL ? height : 0, bar().getWindowSize().height) << int(mode);
  }
}

TEST_F(VornFilePanelColumnsBarTest, TheSortArrowSitsOnTheFirstKeyAfterType)
{
  // Without the icons the comparisons below would hold null against null and pass without proving
  // anything.
  if (bar().sortDummyIcon == nullptr || bar().sortDescendingIcon == nullptr)
    GTEST_SKIP() << "the resource script has no sort icons";
  VornFilePanel& panel = leftFrame().getPanel();
  // Type in first place gets no arrow of its own, and the icon head has no icon at all. The arrow
  // belongs to the next key, the name, while the other heads carry the dummy icon.
  panel.sortOptions.what[0] = Sort::SORT_BY_TYPE;
  panel.sortOptions.what[1] = Sort::SORT_BY_NAME;
  panel.sortOptions.how[1] = Sort::SORT_DESCENDING;
  EXPECT_EQ(bar().sortDescendingIcon, bar().nameButton.getIcon());
  EXPECT_EQ(bar().sortDummyIcon, bar().sizeButton.getIcon());
  EXPECT_EQ(nullptr, bar().iconButton.getIcon());
  // The name is still in second place, but an unsorted first key ends the search, so no head shows
  // an arrow.
  panel.sortOptions.what[0] = Sort::SORT_UNSORTED;
  for (int i = 1; i < bar().getColumnsCount(); i++)
    EXPECT_EQ(bar().sortDummyIcon, bar().getColumnButton(i).getIcon()) << i;
}

TEST_F(VornFilePanelColumnsBarTest, FullViewRowIsAsWideAsTheVisibleButtons)
{
  VornFilePanel& panel = leftFrame().getPanel();
  ASSERT_EQ(&bar(), panel.findColumnsBar());
  // The heads' windows get their widths from this layout, and the sum below is taken from the
  // windows, not from the preferred widths.
  bar().layout();
  int width = 0;
  for (int i = 0; i < bar().getColumnsCount(); i++)
    if (bar().getColumnButton(i).isVisible())
      width += bar().getColumnButton(i).getWindowSize().width;
  EXPECT_EQ(width, panel.getFullRowWidth());
  panel.calcDefaultColumnWidths();
  // The panel takes these widths from the heads' own calculation, so that a column and its head
  // cannot come to differ.
  EXPECT_EQ(bar().sizeButton.calcDefaultWidth(), panel.sizeColumnWidth);
  EXPECT_EQ(bar().timeButton.calcDefaultWidth(), panel.timeColumnWidth);
}

}  // namespace

namespace {

TEST_F(VornFilePanelFrameTest, DraggingTheInnerEdgeOfEitherFrameMovesTheOneSplit)
{
  VornMainWindow& mw = vorn->getVornMainWindow();
  ASSERT_TRUE(WinSetWindowPos(mw.getHWND(), NULLHANDLE, 0, 0, 800, 600, SWP_SIZE | SWP_SHOW));
  mw.layout();
  // The split starts in the middle, which leaves room to move it either way. Setting the option
  // moves nothing until the layout that follows.
  vorn->options.Panel1RelWidth = 500;
  panels().layout();
  pump();
  struct Case {
    bool fromRight;
    std::vector<ULONG> keys;
    bool moves;
  } cases[] = {
      {false, {VK_RIGHT, VK_RIGHT, VK_NEWLINE}, true},
      {true, {VK_LEFT, VK_NEWLINE}, true},
      {false, {VK_RIGHT, VK_ESC}, false},
  };
  for (const Case& c : cases) {
    // The split is read anew for each case, since the cases before it have already moved it.
    const int before = vorn->options.Panel1RelWidth;
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, panels().getHWND()));
    panels().grabFocus();
    pump();
    // The keys are queued before the press, because WinSendMsg comes back only when the press has
    // been handled. The arrows move the edge, Enter accepts the new place and Esc gives it up.
    for (ULONG vk : c.keys) {
      LXINPUT in{LXIN_KEY, panels().getHWND(), 0, 0, 0, FALSE, 0, vk, 0, 0, 0};
      ASSERT_TRUE(LxInjectInput(&in));
    }
    VornFilePanelFrame& frame = c.fromRight ? rightFrame() : leftFrame();
    // The inner edge is the side facing the other frame: the right end of the left frame and the
    // left end of the right frame.
    const int x = c.fromRight ? 1 : frame.getWindowSize().width - 2;
    WinSendMsg(frame.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(x, 50), 0);
    pump();
    if (c.moves) {
      EXPECT_NE(before, vorn->options.Panel1RelWidth) << c.fromRight;
    } else {
      // The edge had already been moved by one step when Esc came, so this shows that the split is
      // changed only when the drag is accepted.
      EXPECT_EQ(before, vorn->options.Panel1RelWidth);
    }
    EXPECT_EQ(leftFrame().getWindowSize().width, leftFrame().getPreferredWidth());
  }
}

}  // namespace

namespace {

TEST_F(VornFilePanelColumnsBarTest, DraggingAColumnEdgeResizesTheColumnOnItsLeft)
{
  VornMainWindow& mw = vorn->getVornMainWindow();
  ASSERT_TRUE(WinSetWindowPos(mw.getHWND(), NULLHANDLE, 0, 0, 900, 600, SWP_SIZE | SWP_SHOW));
  // The layouts run from the outside in, as each window's size comes from the one around it: main
  // window, frame, panel parent, bar.
  mw.layout();
  leftFrame().layout();
  leftFrame().panelParent.layout();
  bar().layout();
  pump();
  VornFilePanelColumnsBar::Button& name = bar().nameButton;
  ASSERT_GT(name.getWindowSize().width, 8);
  const int before = name.getWindowSize().width;
  // A press at the left edge of the extension head is one at the name
  // head's right edge.
  struct Case {
    VornFilePanelColumnsBar::Button* pressed;
    int x;
  } cases[] = {{&bar().extButton, 1}, {&name, -2}};
  // The second drag starts from the width that the first one left, so each case is compared with
  // the one before it and both have to widen the column.
  int expected = before;
  for (const Case& c : cases) {
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, leftFrame().panelParent.getHWND()));
    leftFrame().panelParent.grabFocus();
    pump();
    for (ULONG vk : {VK_RIGHT, VK_RIGHT, VK_NEWLINE}) {
      LXINPUT in{LXIN_KEY, leftFrame().panelParent.getHWND(), 0, 0, 0, FALSE, 0, vk, 0, 0, 0};
      ASSERT_TRUE(LxInjectInput(&in));
    }
    // A negative x counts from the head's right edge as it is now.
    const int x = c.x < 0 ? c.pressed->getWindowSize().width + c.x : c.x;
    WinSendMsg(c.pressed->getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(x, 3), 0);
    pump();
    EXPECT_GT(name.customizedWidth, expected);
    expected = name.customizedWidth;
    // The new width has to reach the head's window at once, without a layout asked for by the
    // test.
    EXPECT_EQ(expected, name.getWindowSize().width);
  }
  name.writeProfile("Out.cmdSortByName", true);
  EXPECT_EQ(expected, ini().getInt("Out.cmdSortByName", "width", -1));
}

}  // namespace
