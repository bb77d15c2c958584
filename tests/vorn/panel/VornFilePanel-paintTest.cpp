// Painting of a file panel on the headless display: the colours of the
// current, tagged and plain rows, the drop emphasis, and the text colours.

#include <gtest/gtest.h>

#include "vorn/PanelViewFixture.h"
#include "quor/gui/GGraphics.h"

namespace {

using panelview::PanelViewTest;
using V = VornFilePanelViewOptions;

// These tests compare pixels of the presented picture with the panel's own colour options, so no
// colour value is fixed in them. SetUp puts a laid-out panel on a visible top window. A test then
// changes the cursor, tags or options directly, has the rows drawn or invalidated, and calls
// present() before it reads any pixel. Without that call it would read the picture from before the
// change.
class PaintTest : public PanelViewTest
{
protected:
  std::unique_ptr<GWindow> top;
  std::unique_ptr<VornFilePanel> panel;

  void SetUp() override
  {
    PanelViewTest::SetUp();
    // A directory with an archive's extension, beside the real file c.zip, lets the colour test
    // tell the kind of an item from its name.
    std::filesystem::create_directories(root / "p/data.zip");
    for (const char* name : {"a.txt", "b.txt", "c.zip", "d.txt"})
      std::ofstream(root / "p" / name) << "x";
    top = std::make_unique<GWindow>("Top", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                    GWindow::OPT_NATIVE_Y);
    top->setWindowBounds(0, 0, 400, 300);
    panel = std::make_unique<VornFilePanel>(*top, GString::Empty, &options);
    panel->viewOptions.mode = V::VIEWMODE_WIDE;
    panel->viewOptions.showIcons = false;
    panel->setWindowBounds(0, 0, 300, 200);
    ASSERT_TRUE(panel->activateDir("W:\\p"));
    panel->layout();
  }

  void TearDown() override
  {
    // The panel goes before the top window it was built on.
    panel.reset();
    top.reset();
    PanelViewTest::TearDown();
  }

  void present()
  {
    (void)WinUpdateWindow(top->getHWND());
    pump();
  }

  // Coordinates are the panel's own with y counted up from the bottom, so a y of 2 lies just above
  // the lower edge.
  int pel(int x, int y) const { return static_cast<int>(LxQueryPresentedPel(panel->getHWND(), x, y)); }

  // A pixel near the right end of an item's row, where no text reaches.
  int rowPel(int index) const
  {
    // In a row from x 0 and 300 wide the pixel is at x 296, halfway up the row and so clear of the
    // frame on its edge.
    GRectangle r;
    EXPECT_TRUE(panel->calcItemRect(index, r));
    return pel(r.x + r.width - 4, r.y + r.height / 2);
  }
};

TEST_F(PaintTest, RowsShowTheCursorTagsAndBackground)
{
  const VornFilePanelColorOptions& c = panel->colorOptions;
  // The cursor is set as a bare field, which repaints nothing by itself, hence the invalidateAll
  // below.
  panel->curItem = 0;
  panel->tagItem(2, true, false);
  panel->tagItem(3, true, false);
  panel->invalidateAll(false);
  present();
  // The test does not make the panel current, so the expected colours follow whichever state it is
  // in.
  const bool active = panel->isCurrentPanel();
  EXPECT_EQ((active ? c.itemSelectedBckActive : c.itemSelectedBckInactive).getValue(), rowPel(0));
  EXPECT_EQ(c.itemBck.getValue(), rowPel(1));
  EXPECT_EQ(c.itemBckMarked.getValue(), rowPel(2));
  // Below the last row the area is background.
  EXPECT_EQ(c.itemBck.getValue(), pel(150, 2));

  // A tagged current row: the marked colours, and the cursor's frame.
  panel->curItem = 3;
  // Only the row the cursor left and the one it came to are drawn; row 0 must lose the cursor
  // colour.
  panel->drawItem(0);
  panel->drawItem(3);
  present();
  EXPECT_EQ(c.itemBck.getValue(), rowPel(0));
  // On an inactive panel a tagged current row has the same background as any tagged row, so only
  // the frame checked below shows the cursor.
  EXPECT_EQ((active ? c.itemSelectedBckActiveMarked : c.itemBckMarked).getValue(), rowPel(3));
  GRectangle r;
  ASSERT_TRUE(panel->calcItemRect(3, r));
  EXPECT_EQ((active ? c.itemSelectedThinActive : c.itemSelectedThinInactive).getValue(), pel(r.x + 40, r.y));
}

TEST_F(PaintTest, PaintingStopsAtTheLastLaidOutColumnAndKeepsWhatItDrew)
{
  panel->viewOptions.mode = V::VIEWMODE_BRIEF;
  panel->layout();
  ASSERT_EQ(1, panel->columns.getCount());
  // One row a column: the items ask for more columns than are laid out.
  panel->itemsPerColumn = 1;
  {
    GGraphics g(*panel);
    // The answer is the width drawn. With one column laid out it must be that column's width,
    // though the item count asks for more.
    EXPECT_EQ(panel->columns[0].width, panel->drawColumns(g, 0, -1));
  }
  panel->invalidateAll(false);
  present();
  EXPECT_NE(static_cast<int>(panel->colorOptions.itemBck.getValue()), rowPel(0));
}

TEST_F(PaintTest, DropEmphasisDrawnTwiceLeavesThePicture)
{
  present();
  GRectangle r;
  const int index = panel->items.findItem("data.zip");
  ASSERT_TRUE(panel->calcItemRect(index, r));
  auto frameRow = [&] {
    std::vector<int> row;
    // Samples run along the row's edge, where the frame lies, one every 7 pixels: a row 300 wide
    // gives 43 of them.
    for (int x = r.x; x < r.x + r.width; x += 7)
      row.push_back(pel(x, r.y));
    return row;
  };
  const std::vector<int> before = frameRow();
  {
    // The graphics object lives in its own block, so it is gone before the picture is presented.
    GGraphics g(*panel);
    panel->drawItem(index, g, r, true);
  }
  present();
  EXPECT_NE(before, frameRow());
  {
    GGraphics g(*panel);
    panel->drawItem(index, g, r, true);
  }
  present();
  EXPECT_EQ(before, frameRow());
}

TEST_F(PaintTest, TextColoursFollowTheKindOfItem)
{
  const VornFilePanelColorOptions& c = panel->colorOptions;
  VornFileItem& dir = panel->items.getItem(panel->items.findItem("data.zip"));
  EXPECT_EQ(c.itemDirTxt, panel->getItemTextColor(dir)) << "a directory named like an archive";
  EXPECT_EQ(c.itemArchiveTxt, panel->getItemTextColor(panel->items.getItem(panel->items.findItem("c.zip"))));
  EXPECT_EQ(c.itemFileTxt, panel->getItemTextColor(panel->items.getItem(panel->items.findItem("a.txt"))));
  panel->viewOptions.iconType = V::SHOWICON_INTERNAL;
  EXPECT_EQ(panel->iconDir, panel->getItemIcon(dir));
}

TEST_F(PaintTest, DroppedColoursBecomeTheItemColours)
{
  // The two values differ in every byte, so a mix-up of background and text would show.
  panel->setBackgroundColor(GColor(0x102030));
  panel->setForegroundColor(GColor(0x405060));
  EXPECT_EQ(GColor(0x102030), panel->colorOptions.itemBck);
  EXPECT_EQ(GColor(0x405060), panel->colorOptions.itemFileTxt);
}

}  // namespace
