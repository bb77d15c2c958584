// The full view in the running program on the headless display: each head
// of the columns bar paints its column's cell of every row, the heads move
// with the horizontally scrolled rows, and a column resize, a split change
// or a new panel height lays the rows, the heads and the scroll range out
// again.

#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/gui/GScrollbar.h"
#include "quor/resource/GAbstractCommand.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

using View = VornFilePanelViewOptions;
using Button = VornFilePanelColumnsBar::Button;

// Long enough that the name column is wider than the panel.
const std::string LongName = "a-file-whose-name-is-long-enough-to-need-a-horizontal-scroll-bar-in-the-full-view";

class FullViewTest : public vorntest::VornDriveFixture
{
protected:
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    std::filesystem::create_directories(root / "sub.d");
    std::ofstream(root / "big.dat") << std::string(3000, 'x');
    std::ofstream(root / "small.txt") << "y";
    startShown(900, 600);
    if (HasFatalFailure())
      return;
    panel().viewOptions.showIcons = true;
    panel().viewOptions.showColumnsbar = true;
    ASSERT_TRUE(panel().activateDir("W:\\"));
    pump();
    panel().setViewMode(View::VIEWMODE_FULL, true);
    ASSERT_EQ(View::VIEWMODE_FULL, panel().viewOptions.mode);
    present();
  }

  VornPanelsParent& panels() { return vorn->getVornMainWindow().getClient().getPanelsParent(); }
  VornFilePanelFrame& frame() { return panels().getLeftFrame(); }
  VornFilePanel& panel() { return frame().getPanel(); }
  VornFilePanelColumnsBar& bar() { return frame().panelParent.columnsBar; }

  void present()
  {
    (void)WinUpdateWindow(vorn->getVornMainWindow().getHWND());
    pump();
  }

  // A file of the long name, so that the row is wider than the panel.
  void addLongName()
  {
    std::ofstream(root / LongName) << "z";
    ASSERT_TRUE(panel().reRead(true, 0));
    pump();
    bar().updateTheColumnsbar();
    present();
    ASSERT_GT(panel().columns[0].width, panel().itemsRect.width + 100);
  }

  int pel(int x, int y) { return static_cast<int>(LxQueryPresentedPel(panel().getHWND(), x, y)); }

  GRectangle rowOf(const char* fileName)
  {
    GRectangle r;
    EXPECT_TRUE(panel().calcItemRect(panel().items.findItem(fileName), r)) << fileName;
    return r;
  }

  // For every x of the row, whether any pel of its column (inside the
  // cursor's frame) differs from the background.
  std::vector<bool> inkOf(const GRectangle& row, const GColor& bck)
  {
    std::vector<bool> ink(static_cast<size_t>(panel().itemsRect.width), false);
    for (int x = 0; x < panel().itemsRect.width; x++)
      for (int y = row.y + 1; y < row.y + row.height - 1; y++)
        if (pel(x, y) != static_cast<int>(bck.getValue()))
          ink[static_cast<size_t>(x)] = true;
    return ink;
  }

  struct Span {
    int first = -1;
    int last = -1;
  };
  static Span spanOf(const std::vector<bool>& ink, int from, int to)
  {
    Span s;
    for (int x = std::max(0, from); x < to && x < static_cast<int>(ink.size()); x++)
      if (ink[static_cast<size_t>(x)]) {
        if (s.first < 0)
          s.first = x;
        s.last = x;
      }
    return s;
  }

  // The pels of the panel as presented.
  std::vector<int> picture()
  {
    std::vector<int> p;
    const GDimension size = panel().getWindowSize();
    for (int y = 0; y < size.height; y++)
      for (int x = 0; x < size.width; x++)
        p.push_back(pel(x, y));
    return p;
  }

  // What the panel shows is what a whole repaint shows: no gap, nothing
  // stale where pels were moved or a strip uncovered.
  void expectAsRepainted()
  {
    const std::vector<int> shown = picture();
    panel().invalidateAll(false);
    present();
    EXPECT_EQ(shown, picture());
  }

  // The heads stand side by side from the row's scrolled start.
  void expectHeadsLinedUp()
  {
    int x = panel().firstColumnOffset;
    for (int i = 0; i < bar().getColumnsCount(); i++) {
      Button& b = bar().getColumnButton(i);
      if (!b.isVisible())
        continue;
      EXPECT_EQ(x, b.getWindowPos().x) << i;
      x += b.getWindowSize().width;
    }
    EXPECT_EQ(x - panel().firstColumnOffset, panel().columns[0].width);
  }

  GScrollbar& hbar() { return *panel().getHScrollBar(); }

  // Glyph edges blend into the background; their cores have the colour.
  static bool near(int pel, const GColor& color)
  {
    const int want = static_cast<int>(color.getValue());
    for (int shift : {0, 8, 16})
      if (std::abs(((pel >> shift) & 0xff) - ((want >> shift) & 0xff)) > 8)
        return false;
    return true;
  }
};

TEST_F(FullViewTest, EachCellStandsUnderItsHeadAlignedAsItsColumnAsks)
{
  const VornFilePanelColorOptions& c = panel().colorOptions;
  const int index = panel().items.findItem("big.dat");
  ASSERT_GE(index, 0);
  ASSERT_NE(index, panel().curItem);
  const GRectangle row = rowOf("big.dat");
  const std::vector<bool> ink = inkOf(row, c.itemBck);
  const VornFileItem& item = panel().items.getItem(index);
  const GTimeStamp stamp = item.timeWrite.toTimeStamp();
  struct Case {
    Button* head;
    GString text;  // empty for the icon
    bool right;
  } cases[] = {
      {&bar().iconButton, GString::Empty, false},
      {&bar().nameButton, "big", false},
      {&bar().extButton, ".dat", false},
      {&bar().sizeButton, GString::Empty, true},
      {&bar().dateButton, stamp.getDateString(), true},
      {&bar().timeButton, stamp.getTimeString(true), true},
  };
  for (const Case& k : cases) {
    const int x = k.head->getWindowPos().x;
    const int w = k.head->getWindowSize().width;
    SCOPED_TRACE(k.head->getCommandID().cstring());
    // Nothing in the two pels on either side of a cell.
    const Span gapLeft = spanOf(ink, x, x + 2);
    const Span gapRight = spanOf(ink, x + w - 2, x + w);
    EXPECT_EQ(-1, gapLeft.first);
    EXPECT_EQ(-1, gapRight.first);
    const Span s = spanOf(ink, x + 2, x + w - 2);
    ASSERT_GE(s.first, 0) << "the cell is empty";
    if (k.right) {
      EXPECT_GE(s.last, x + w - 2 - 3) << "right-aligned";
    } else if (k.head == &bar().iconButton) {
      EXPECT_GE(s.first, x + 2 + 4);
      EXPECT_LE(s.first, x + 2 + 6);
    } else {
      EXPECT_LE(s.first, x + 2 + 2) << "left-aligned";
    }
    if (!k.text.isEmpty()) {
      const int width = panel().getWidthOfString(k.text);
      EXPECT_NEAR(width, s.last - s.first + 1, 3) << k.text.cstring();
    }
  }
}

TEST_F(FullViewTest, TheCurrentRowAndTheKindOfItemGiveTheCellsTheirColours)
{
  const VornFilePanelColorOptions& c = panel().colorOptions;
  const int index = panel().items.findItem("sub.d");
  ASSERT_GE(index, 0);
  panel().curItem = index;
  panel().invalidateAll(false);
  present();
  const GRectangle row = rowOf("sub.d");
  const bool active = panel().isCurrentPanel();
  const GColor& bck = active ? c.itemSelectedBckActive : c.itemSelectedBckInactive;
  const GColor& frame = active ? c.itemSelectedThinActive : c.itemSelectedThinInactive;
  // The name cell of a directory: the directory's colour on the cursor's.
  int dirInk = 0;
  const int x0 = bar().nameButton.getWindowPos().x + 2;
  for (int x = x0; x < x0 + bar().nameButton.getWindowSize().width - 4; x++)
    for (int y = row.y + 1; y < row.y + row.height - 1; y++)
      dirInk += near(pel(x, y), c.itemDirTxt);
  EXPECT_GT(dirInk, 3);
  // The cursor's background between the cells and its frame at the edge.
  const int gap = bar().extButton.getWindowPos().x;
  EXPECT_EQ(static_cast<int>(bck.getValue()), pel(gap, row.y + row.height / 2));
  EXPECT_EQ(static_cast<int>(frame.getValue()), pel(gap, row.y));
  // A directory has no extension cell; its name keeps the ".d".
  const std::vector<bool> ink = inkOf(row, bck);
  EXPECT_EQ(-1, spanOf(ink, gap + 2, gap + bar().extButton.getWindowSize().width - 2).first);
  const Span name = spanOf(ink, x0, x0 + bar().nameButton.getWindowSize().width - 4);
  EXPECT_NEAR(panel().getWidthOfString("sub.d"), name.last - name.first + 1, 3);
}

TEST_F(FullViewTest, ANarrowNameCellCutsTheNameAndKeepsTheHiddenMarkInside)
{
  addLongName();
  const VornFilePanelColorOptions& c = panel().colorOptions;
  const int index = panel().items.findItem(LongName.c_str());
  ASSERT_GE(index, 0);
  panel().curItem = panel().items.findItem("big.dat");
  panel().items.getItem(index).attributes |= FILE_HIDDEN;
  Button& name = bar().nameButton;
  name.setCustomizedWidth(120, true);
  present();
  ASSERT_EQ(120, name.getWindowSize().width);
  const GRectangle row = rowOf(LongName.c_str());
  const std::vector<bool> ink = inkOf(row, c.itemBck);
  const int x = name.getWindowPos().x;
  const int mark = panel().hiddenIndicatorWidth;
  ASSERT_GT(mark, 0);
  // The name runs up to the mark's room, the mark stands right of it, and
  // nothing reaches the extension cell.
  const Span text = spanOf(ink, x + 2, x + 120 - 2 - mark - 3);
  EXPECT_LE(text.first, x + 4);
  EXPECT_GE(text.last, x + 120 - 2 - mark - 3 - 4);
  const Span hash = spanOf(ink, x + 120 - 2 - mark - 2, x + 120 - 2);
  EXPECT_GE(hash.first, 0);
  EXPECT_EQ(-1, spanOf(ink, x + 120 - 2, x + 120 + 2).first);

  // With the extension column hidden, the name cell shows the whole name.
  GAbstractCommand hide("cmdColumnsbarButtonHide", GString::Empty);
  const int index2 = panel().items.findItem("big.dat");
  ASSERT_TRUE(bar().extButton.executeCommandFromMap(&hide));
  present();
  const GRectangle row2 = rowOf("small.txt");
  ASSERT_NE(index2, panel().items.findItem("small.txt"));
  const std::vector<bool> ink2 = inkOf(row2, c.itemBck);
  const Span whole = spanOf(ink2, x + 2, x + 120 - 2);
  EXPECT_NEAR(panel().getWidthOfString("small.txt"), whole.last - whole.first + 1, 3);
  expectHeadsLinedUp();
}

TEST_F(FullViewTest, ANameOfManyByteCharactersFitsItsDefaultColumn)
{
  // Two-byte characters: a width taken per byte would be far off.
  const std::string name = "\xc3\x84\xc3\x96\xc3\x9c\xc3\x84\xc3\x96\xc3\x9c\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f";
  std::ofstream(root / (name + ".txt")) << "u";
  ASSERT_TRUE(panel().reRead(true, 0));
  pump();
  bar().updateTheColumnsbar();
  present();
  const GRectangle row = rowOf((name + ".txt").c_str());
  const std::vector<bool> ink = inkOf(row, panel().colorOptions.itemBck);
  Button& head = bar().nameButton;
  const int x = head.getWindowPos().x;
  const int w = head.getWindowSize().width;
  const Span text = spanOf(ink, x + 2, x + w - 2);
  ASSERT_GE(text.first, 0);
  const int width = panel().getWidthOfString(name.c_str());
  EXPECT_NEAR(width, text.last - text.first + 1, 3);
  // The default width holds the name, the indicator's room and a margin.
  EXPECT_GE(w, width + panel().hiddenIndicatorWidth + 15);
}

TEST_F(FullViewTest, ANameTooWideForItsCellLosesWholeCharacters)
{
  // Wide two-byte letters; the cell ends in the middle of the ninth.
  std::string name;
  for (int i = 0; i < 16; i++)
    name += "\xd0\x96";
  std::ofstream(root / (name + ".txt")) << "u";
  ASSERT_TRUE(panel().reRead(true, 0));
  pump();
  const int eight = panel().getWidthOfString(name.substr(0, 16).c_str());
  const int nine = panel().getWidthOfString(name.substr(0, 18).c_str());
  ASSERT_GT(nine - eight, 5);
  Button& head = bar().nameButton;
  head.setCustomizedWidth(eight + (nine - eight) / 2 + 4, true);
  present();
  const GRectangle row = rowOf((name + ".txt").c_str());
  const std::vector<bool> ink = inkOf(row, panel().colorOptions.itemBck);
  const int x = head.getWindowPos().x;
  const Span text = spanOf(ink, x + 2, x + head.getWindowSize().width - 2);
  ASSERT_GE(text.first, 0);
  EXPECT_NEAR(eight, text.last - x - 2 + 1, 2) << "eight whole letters, no part of the ninth";
}

TEST_F(FullViewTest, EveryReadingAndSortingLaysTheHeadsOutAndRepaintsThem)
{
  // A sort by size moves the sort arrow from the name head to the size
  // head: what the bar shows is what it shows when painted anew.
  auto barPicture = [this] {
    std::vector<int> p;
    const GDimension size = bar().getWindowSize();
    for (int y = 0; y < size.height; y++)
      for (int x = 0; x < std::min(size.width, panel().itemsRect.width); x++)
        p.push_back(static_cast<int>(LxQueryPresentedPel(bar().getHWND(), x, y)));
    return p;
  };
  const std::vector<int> byName = barPicture();
  GAbstractCommand sort("cmdSortBySize", GString::Empty);
  ASSERT_TRUE(frame().panelParent.executeAbstractCommand(&sort));
  present();
  ASSERT_EQ(bar().sortAscendingIcon, bar().sizeButton.getIcon());
  const std::vector<int> shown = barPicture();
  EXPECT_NE(byName, shown);
  bar().invalidateAll(true);
  present();
  EXPECT_EQ(barPicture(), shown);
  // Scrolled, then a longer name comes: the heads widen from the row's
  // start, as wide as the row, with nobody asking the bar.
  const int nameWidth = bar().nameButton.getWindowSize().width;
  panel().scrollHorizontal(20);
  std::ofstream(root / LongName) << "z";
  ASSERT_TRUE(panel().reRead(true, 0));
  pump();
  present();
  EXPECT_GT(bar().nameButton.getWindowSize().width, nameWidth + 100);
  EXPECT_EQ(0, panel().firstColumnOffset);
  expectHeadsLinedUp();
}

TEST_F(FullViewTest, AHorizontalScrollMovesRowsAndHeadsTogether)
{
  addLongName();
  expectHeadsLinedUp();
  const int rowWidth = panel().columns[0].width;
  const int area = panel().itemsRect.width;
  EXPECT_EQ(rowWidth - area, hbar().getScrollRange());
  std::vector<int> heads;
  for (int i = 0; i < bar().getColumnsCount(); i++)
    heads.push_back(bar().getColumnButton(i).getWindowPos().x);
  struct Case {
    int dx;
    int pos;  // the scroll position after it
  } cases[] = {{37, 37}, {-10, 27}, {100000, rowWidth - area + 1}, {-100000, 0}, {-5, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dx);
    panel().scrollHorizontal(k.dx);
    present();
    EXPECT_EQ(k.pos, panel().calcBriefHorScrollPos());
    EXPECT_EQ(std::min(k.pos, hbar().getScrollRange()), hbar().getScrollPos());
    for (int i = 0; i < bar().getColumnsCount(); i++)
      EXPECT_EQ(heads[static_cast<size_t>(i)] - k.pos, bar().getColumnButton(i).getWindowPos().x) << i;
    expectAsRepainted();
  }
}

TEST_F(FullViewTest, AVerticalScrollPaintsTheUncoveredRowsCellByCell)
{
  for (int i = 0; i < 60; i++)
    std::ofstream(root / ("f" + std::to_string(100 + i) + ".txt")) << std::string(static_cast<size_t>(i), 'x');
  ASSERT_TRUE(panel().reRead(true, 0));
  pump();
  present();
  ASSERT_LT(panel().itemsPerColumn, panel().items.getItemCount());
  for (int dy : {5, 1, -3, 1000, -1000}) {
    SCOPED_TRACE(dy);
    panel().scrollVertical(dy);
    present();
    expectAsRepainted();
  }
  EXPECT_EQ(0, panel().firstVisibleItem);
}

TEST_F(FullViewTest, AColumnResizeKeepsTheScrollInsideTheNewRow)
{
  addLongName();
  Button& name = bar().nameButton;
  const int wide = name.getWindowSize().width;
  panel().scrollHorizontal(60);
  present();
  struct Case {
    int width;
    int pos;  // the scroll position kept, as far as the row allows
  } cases[] = {{wide + 50, 60}, {wide - 50, 60}, {name.getMinimumWidth(), 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    name.setCustomizedWidth(k.width, true);
    present();
    EXPECT_EQ(k.width, name.getWindowSize().width);
    expectHeadsLinedUp();
    const int range = std::max(0, panel().columns[0].width - panel().itemsRect.width);
    EXPECT_EQ(range, hbar().getScrollRange());
    EXPECT_EQ(std::min(k.pos, range + 1), panel().calcBriefHorScrollPos());
    EXPECT_EQ(panel().calcBriefHorScrollPos(), hbar().getScrollPos());
    expectAsRepainted();
  }
}

TEST_F(FullViewTest, ASplitChangeOrANewHeightLaysRowsHeadsAndRangeOutAgain)
{
  addLongName();
  struct Case {
    const char* what;
    int split;   // the split's position, 0: change the height instead
    int height;  // of the main window
  } cases[] = {{"split", 300, 600}, {"height", 0, 500}, {"split back", 450, 500}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    panel().scrollHorizontal(40);
    present();
    ASSERT_EQ(40, panel().calcBriefHorScrollPos());
    const int width = panel().itemsRect.width;
    if (k.split > 0) {
      frame().setPanelsSplit(k.split);
      EXPECT_NE(width, panel().itemsRect.width);
    } else {
      VornMainWindow& mw = vorn->getVornMainWindow();
      ASSERT_TRUE(WinSetWindowPos(mw.getHWND(), NULLHANDLE, 0, 0, 900, k.height, SWP_SIZE | SWP_SHOW));
      mw.layout();
    }
    present();
    // The rows start at the left again, and so do the heads.
    EXPECT_EQ(0, panel().calcBriefHorScrollPos());
    expectHeadsLinedUp();
    EXPECT_EQ(panel().columns[0].width - panel().itemsRect.width, hbar().getScrollRange());
    EXPECT_EQ(std::min(panel().itemsRect.width, hbar().getScrollRange()), hbar().getVisibleAmount());
    expectAsRepainted();
  }
}

TEST_F(FullViewTest, HidingTheIconColumnTurnsTheIconsOffAndTheRowsFollow)
{
  const int withIcons = panel().itemHeight;
  ASSERT_GT(panel().iconSize, 0);
  GAbstractCommand hide("cmdColumnsbarButtonHide", GString::Empty);
  ASSERT_TRUE(bar().iconButton.executeCommandFromMap(&hide));
  present();
  EXPECT_FALSE(panel().viewOptions.showIcons);
  EXPECT_EQ(0, panel().iconSize);
  EXPECT_LE(panel().itemHeight, withIcons);
  EXPECT_EQ(0, bar().iconButton.getWindowSize().width);
  EXPECT_EQ(0, bar().nameButton.getWindowPos().x);
  expectHeadsLinedUp();
  expectAsRepainted();
}

TEST_F(FullViewTest, TheBarHasRoomOnlyInTheFullViewAndItsHeadsPaintEvenWhenItIsOff)
{
  EXPECT_GT(bar().getWindowSize().height, 5);
  panel().setViewMode(View::VIEWMODE_BRIEF, true);
  EXPECT_EQ(0, bar().getWindowSize().height);
  panel().setViewMode(View::VIEWMODE_FULL, true);
  EXPECT_EQ(bar().getPreferredHeight(), bar().getWindowSize().height);
  expectHeadsLinedUp();

  // Without the bar on screen its heads still lay out and paint the cells.
  panel().viewOptions.showColumnsbar = false;
  frame().panelParent.layout();
  present();
  EXPECT_EQ(0, bar().getWindowSize().height);
  expectHeadsLinedUp();
  const std::vector<bool> ink = inkOf(rowOf("big.dat"), panel().colorOptions.itemBck);
  Button& size = bar().sizeButton;
  const Span s = spanOf(ink, size.getWindowPos().x + 2, size.getWindowPos().x + size.getWindowSize().width - 2);
  EXPECT_GE(s.last, size.getWindowPos().x + size.getWindowSize().width - 2 - 3);
}

}  // namespace

namespace {

using FullViewStartTest = vorntest::VornFixture;

TEST_F(FullViewStartTest, APanelThatStartsInTheFullViewShowsItsHeadsOverItsRows)
{
  writeSettings("[MainWin.Client.FilePanels.Frame1.Panel.Container.List(View)]\nMode=2\n");
  start();
  ASSERT_EQ(0, runToEnd());
  VornFilePanelFrame& frame = vorn->getVornMainWindow().getClient().getPanelsParent().getLeftFrame();
  VornFilePanel& panel = frame.getPanel();
  VornFilePanelColumnsBar& bar = frame.panelParent.columnsBar;
  ASSERT_EQ(View::VIEWMODE_FULL, panel.viewOptions.mode);
  EXPECT_GT(bar.getWindowSize().height, 5);
  int width = 0;
  for (int i = 0; i < bar.getColumnsCount(); i++) {
    EXPECT_EQ(width, bar.getColumnButton(i).getWindowPos().x) << i;
    width += bar.getColumnButton(i).getWindowSize().width;
  }
  ASSERT_EQ(1, panel.columns.getCount());
  EXPECT_EQ(width, panel.columns[0].width);
}

}  // namespace
