/*
 * Checks how a status bar arranges its cells, when it asks for a new layout, and how hints take
 * the place of the cells for a while. The fixture puts a bar 600 wide and 24 high into a host
 * window, and the tests add named text cells and look at their windows. Hints work through the
 * timers ShowHint and ClearHint, so those tests pump messages until the change is seen.
 */
#include "quor/gui/GStatusbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/GProgram.h"
#include "quor/gui/GuiFixture.h"
#include "quor/util/GSectionBag.h"

namespace {

class GStatusbarTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> host;
  std::unique_ptr<GStatusbar> bar;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    host = std::make_unique<GWindow>("Host", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                     GWindow::OPT_NATIVE_Y);
    host->setWindowBounds(10, 10, 600, 200);
    bar = std::make_unique<GStatusbar>("StatusBar", "", *host);
    bar->setWindowBounds(0, 0, 600, 24);
  }
  void TearDown() override
  {
    // The bar was created inside the host, so it is destroyed before it.
    bar.reset();
    host.reset();
    guitest::GuiTest::TearDown();
  }

  // Adds a cell that shows its own ID. The 0 means no fixed width: the cell's size follows its
  // text, on which the layout test for changed values relies.
  GStaticText& text(const char* id, GStatusbar::CellPos pos)
  {
    GStaticText& t = bar->addTextCell(id, 0, pos);
    t.setText(id);
    return t;
  }
  // getCellWindow gives the text window inside a cell; the cell that the bar positions is its
  // parent.
  int xOf(const char* id) const { return bar->getCellWindow(id)->getParentWindow()->getWindowPos().x; }
  // Both conditions matter: a hint that is up while the main cell is still visible does not count
  // as shown.
  bool hintShown() const { return bar->getHintCell().isVisible() && !bar->getMainCell().isVisible(); }
};

TEST_F(GStatusbarTest, RightCellsKeepTheirOrderAtTheRightEndAndLeftCellsReverseIt)
{
  text("A", GStatusbar::RIGHT);
  text("B", GStatusbar::RIGHT);
  text("C", GStatusbar::RIGHT);
  text("L1", GStatusbar::LEFT);
  text("L2", GStatusbar::LEFT);
  text("L3", GStatusbar::LEFT);
  bar->setText("Main");
  bar->layout();
  EXPECT_LT(xOf("A"), xOf("B"));
  EXPECT_LT(xOf("B"), xOf("C"));
  const GWindow& c = *bar->getCellWindow("C")->getParentWindow();
  EXPECT_EQ(600, c.getWindowPos().x + c.getWindowSize().width);
  // The left cell added last stands at the very edge, so the whole row reads L3, L2, L1, main
  // text, A, B, C.
  EXPECT_EQ(0, xOf("L3"));
  EXPECT_LT(xOf("L3"), xOf("L2"));
  EXPECT_LT(xOf("L2"), xOf("L1"));
  // The main text takes what lies between.
  const GWindow& l1 = *bar->getCellWindow("L1")->getParentWindow();
  const GWindow& main = bar->getMainCell();
  EXPECT_EQ(l1.getWindowPos().x + l1.getWindowSize().width, main.getWindowPos().x);
  EXPECT_EQ(xOf("A"), main.getWindowPos().x + main.getWindowSize().width);
  // The cells fill the height below the top inset of 2.
  EXPECT_EQ(0, main.getWindowPos().y);
  EXPECT_EQ(22, main.getWindowSize().height);
  EXPECT_EQ(GString("Main"), bar->getMainText());
  // The main text cannot be reached as a named cell; it has getMainCell and getMainText instead.
  EXPECT_EQ(nullptr, bar->getCellWindow("MainText"));
}

TEST_F(GStatusbarTest, ATextCellOfFixedWidthCountsAverageCharacters)
{
  GStaticText& t = bar->addTextCell("Count", 8, GStatusbar::RIGHT);
  bar->layout();
  const GString& sample = GWindow::SampleTextForAverageCharWidth;
  // The average is truncated before it is multiplied by 8, so the expected width has to be worked
  // out in the same order. The cell itself is 4 pels wider than its text.
  const int average = bar->getWidthOfString(sample) / sample.length();
  EXPECT_EQ(average * 8, t.getPreferredWidth());
  EXPECT_EQ(average * 8 + 4, t.getParentWindow()->getWindowSize().width);
  EXPECT_EQ(bar->getBackgroundColor().getDarker(32, true), t.getBackgroundColor());
}

TEST_F(GStatusbarTest, ASecondCellOfTheSameNameIsRefusedAndTheBarUnchanged)
{
  text("Pos", GStatusbar::LEFT);
  try {
    (void)bar->addTextCell("Pos", 4, GStatusbar::RIGHT);
    FAIL() << "no exception";
  } catch (const GIllegalArgumentException& e) {
    EXPECT_EQ(GString("Name of specified window already in use in the statusbar: 'Pos'"), e.getMessage());
  }
  // The refused cell left nothing behind. The count also shows that the main and hint cells are
  // not included.
  EXPECT_EQ(1, bar->getCellCount());
}

TEST_F(GStatusbarTest, CellValuesRelayTheBarOnlyWhenTheirWidthChanges)
{
  text("Pos", GStatusbar::LEFT);
  // Adding the cell asks for a layout too; doing it here gives the checks below a clean start.
  bar->layout();
  // Neither the text already shown nor an unknown cell name asks for a layout, and the unknown
  // name raises no error.
  bar->setCellValue("Pos", "Pos");
  bar->setCellValue("NoSuchCell", "Something");
  EXPECT_FALSE(bar->isLayoutPending());
  bar->setCellValue("Pos", "Pas");
  EXPECT_EQ(GString("Pas"), bar->getCellWindow("Pos")->getText());
  EXPECT_FALSE(bar->isLayoutPending()) << "same width";
  bar->setCellValue("Pos", "Position 1234");
  EXPECT_TRUE(bar->isLayoutPending());
}

TEST_F(GStatusbarTest, HintsComeAndGoAfterTheirDelayAndANewHintCancelsTheClearing)
{
  text("Pos", GStatusbar::LEFT);
  bar->layout();
  // No hint to clear: no timer.
  bar->setHintText("");
  EXPECT_FALSE(bar->isTimerStarted("ClearHint"));
  EXPECT_FALSE(bar->isTimerStarted("ShowHint"));
  bar->setHintText("Copies the files");
  // The new text can be queried at once, although the hint becomes visible only when its timer has
  // run.
  EXPECT_EQ(GString("Copies the files"), bar->getHintText());
  EXPECT_FALSE(hintShown());
  ASSERT_TRUE(pumpUntil([&] { return hintShown(); }));
  EXPECT_FALSE(bar->getCellWindow("Pos")->getParentWindow()->isVisible());
  // A visible hint takes the full width of the bar, which is why the other cells are hidden.
  EXPECT_EQ(600, bar->getHintCell().getWindowSize().width);
  // Leaving the item clears the hint later; moving to another keeps it up.
  bar->setHintText("");
  EXPECT_TRUE(bar->isTimerStarted("ClearHint"));
  // While a hint is up, a new one replaces it without a gap: the pending clearing is cancelled and
  // the cells do not come back in between.
  bar->setHintText("Moves the files");
  EXPECT_FALSE(bar->isTimerStarted("ClearHint"));
  EXPECT_TRUE(hintShown());
  bar->setHintText("");
  EXPECT_TRUE(hintShown());
  ASSERT_TRUE(pumpUntil([&] { return !hintShown(); }));
  EXPECT_EQ(GString(""), bar->getHintText());
  EXPECT_TRUE(bar->getMainCell().isVisible());
  EXPECT_TRUE(bar->getCellWindow("Pos")->getParentWindow()->isVisible());
}

TEST_F(GStatusbarTest, WithClearHintImmediatelyAnEmptyHintRestoresTheCellsAtOnce)
{
  bar->setClearHintImmediately(true);
  bar->setHintText("A hint");
  // Only the clearing is immediate. Showing a hint is still delayed, so the test has to wait for
  // it.
  ASSERT_TRUE(pumpUntil([&] { return hintShown(); }));
  bar->setHintText("");
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(bar->isTimerStarted("ClearHint"));
  EXPECT_EQ(GString(""), bar->getHintText());
}

TEST_F(GStatusbarTest, TheProfileKeepsTheVisibilityAndForcedWritingStoresIt)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  ini.putBool("Bar", "Visible", false);
  bar->queryProfile("Bar");
  EXPECT_FALSE(bar->isVisible());
  bar->setVisible(true);
  bar->writeProfile("Bar", true);
  // The section held false before, and false is also the fallback, so true can only come from the
  // forced write.
  EXPECT_TRUE(ini.getBool("Bar", "Visible", false));
  // Without a visible flag in the section the bar stays as it is.
  bar->queryProfile("NoSuchSection");
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(GStatusbarTest, TheMainTextAndAFontReachEveryTextWindow)
{
  GStaticText& pos = text("Pos", GStatusbar::LEFT);
  bar->setText("Ready");
  EXPECT_EQ(GString("Ready"), bar->getMainText());
  // Set after the cells exist, so the bar has to hand the font on to windows that were created
  // earlier.
  bar->setFontNameSize("10.Courier");
  EXPECT_EQ(GString("10.Courier"), pos.getFontNameSize());
  EXPECT_EQ(GString("10.Courier"), bar->getMainCell().getContentWindow().getFontNameSize());
  EXPECT_EQ(GString("10.Courier"), bar->getHintCell().getContentWindow().getFontNameSize());
}

TEST_F(GStatusbarTest, AHiddenBarTakesNoRoom)
{
  // A visible bar asks for the height of its text plus 10 pels.
  EXPECT_EQ(bar->getHeightOfString("X") + 10, bar->getPreferredHeight());
  bar->setVisible(false);
  EXPECT_EQ(0, bar->getPreferredHeight());
}

}  // namespace
