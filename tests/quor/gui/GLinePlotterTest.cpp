#include "quor/gui/GLinePlotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "os2/lxtest.h"
#include "quor/gui/GuiFixture.h"

namespace {

class GLinePlotterTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> top;
  std::unique_ptr<GLinePlotter> plotter;
  int fh = 0;

  void SetUp() override
  {
    GuiTest::SetUp();
    top = std::make_unique<GWindow>("PlotTop", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                    GWindow::OPT_NATIVE_Y);
    top->setWindowBounds(50, 50, 400, 300);
    plotter = std::make_unique<GLinePlotter>("Plot", GString::Empty, top.get(), WS_VISIBLE);
    resize(200, 100);
    fh = plotter->getFontHeight();
  }
  void TearDown() override
  {
    plotter.reset();
    top.reset();
    GuiTest::TearDown();
  }

  void resize(int w, int h) { plotter->setWindowBounds(0, 0, w, h); }
  // The row of a value as the plotter computes it for its current height.
  int rowOf(double value, double maximum) const
  {
    const int plotHeight = static_cast<int>(double(plotter->getWindowSize().height) - 2 * fh - 0.5);
    return static_cast<int>(value / maximum * plotHeight + fh);
  }
  const GLinePlotter::Pt& at(int i) const { return plotter->getPoints()->get(i); }
  LONG pel(int x, int y) const { return LxQueryPresentedPel(plotter->getHWND(), x, y); }
};

TEST_F(GLinePlotterTest, TheFirstValueMakesAHistoryOfOnePointPerColumn)
{
  EXPECT_EQ(nullptr, plotter->getPoints());
  plotter->addValue(0.5);
  ASSERT_NE(nullptr, plotter->getPoints());
  EXPECT_EQ(172, plotter->getPointCount());
  EXPECT_EQ(172, plotter->getPoints()->getCount());
  EXPECT_EQ(1, plotter->getPointsUsed());
  EXPECT_EQ(0.5, at(0).value);
  EXPECT_EQ(rowOf(0.5, 1.0), at(0).y);
  EXPECT_EQ(1.0, plotter->getMaximum());
}

TEST_F(GLinePlotterTest, TheScaleGrowsWithALargerValueAndRescalesEveryPoint)
{
  for (double v : {0.25, 1.0, 1.0})
    plotter->addValue(v);
  EXPECT_EQ(1.0, plotter->getMaximum());
  EXPECT_EQ(rowOf(1.0, 1.0), at(2).y);
  plotter->addValue(2.0);
  EXPECT_EQ(2.0, plotter->getMaximum());
  const double values[] = {0.25, 1.0, 1.0, 2.0};
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(rowOf(values[i], 2.0), at(i).y) << i;
  // The scale never shrinks.
  plotter->addValue(0.1);
  EXPECT_EQ(2.0, plotter->getMaximum());
}

TEST_F(GLinePlotterTest, AFullHistoryDropsItsOldestValue)
{
  for (int i = 0; i < 172; i++)
    plotter->addValue(i / 1000.0);
  ASSERT_EQ(172, plotter->getPointsUsed());
  plotter->addValue(0.9);
  EXPECT_EQ(172, plotter->getPoints()->getCount());
  EXPECT_EQ(172, plotter->getPointsUsed());
  EXPECT_EQ(0.001, at(0).value);
  EXPECT_EQ(0.171, at(170).value);
  EXPECT_EQ(0.9, at(171).value);
  EXPECT_EQ(rowOf(0.9, 1.0), at(171).y);
}

TEST_F(GLinePlotterTest, ANewWidthKeepsTheOldestPointsThatFit)
{
  struct Case {
    int fromWidth, used, toWidth;
    int length, usedAfter, newestAt;
    double firstValue;
  } cases[] = {
      // Wider: the 50 points stay, the value of the call goes into entry 50.
      {200, 50, 300, 272, 51, 50, 0.0},
      // Narrower: the oldest 172 stay, then the call drops the first of them.
      {300, 272, 200, 172, 172, 171, 0.001},
  };
  for (const Case& c : cases) {
    plotter->clearPoints();
    resize(c.fromWidth, 100);
    for (int i = 0; i < c.used; i++)
      plotter->addValue(i / 1000.0);
    ASSERT_EQ(c.used, plotter->getPointsUsed());
    resize(c.toWidth, 100);
    plotter->addValue(0.75);
    EXPECT_EQ(c.length, plotter->getPoints()->getCount()) << c.toWidth;
    EXPECT_EQ(c.usedAfter, plotter->getPointsUsed()) << c.toWidth;
    EXPECT_EQ(0.75, at(c.newestAt).value) << c.toWidth;
    EXPECT_EQ(c.firstValue, at(0).value) << c.toWidth;
    EXPECT_EQ((c.newestAt - 1) / 1000.0 + c.firstValue, at(c.newestAt - 1).value) << c.toWidth;
  }
}

TEST_F(GLinePlotterTest, ANewHeightAloneKeepsTheHistoryAndMovesEveryPoint)
{
  for (double v : {0.2, 0.4, 0.6})
    plotter->addValue(v);
  const GArray<GLinePlotter::Pt>* before = plotter->getPoints();
  resize(200, 160);
  plotter->addValue(0.8);
  EXPECT_EQ(before, plotter->getPoints());
  EXPECT_EQ(4, plotter->getPointsUsed());
  const double values[] = {0.2, 0.4, 0.6, 0.8};
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(rowOf(values[i], 1.0), at(i).y) << i;
}

TEST_F(GLinePlotterTest, TheMeterLightsTheCellsUpToTheLevelAndTheGraphEndsAtTheRightEdge)
{
  plotter->addValue(35);
  plotter->addValue(35);
  plotter->addValue(100);
  plotter->addValue(35);
  pump();
  ASSERT_EQ(100.0, plotter->getMaximum());
  // 100 rows: cells of 10, 10, then 9 pels, from row 4 up, each less its
  // top row.
  struct Cell {
    int row;
    LONG color;
  } cells[] = {{4, 0x00FF00},  {12, 0x00FF00}, {13, 0x000000}, {14, 0x00FF00}, {40, 0x00FF00},
               {41, 0x000000}, {42, 0x006400}, {94, 0x006400}, {95, 0x000000}};
  for (const Cell& c : cells)
    EXPECT_EQ(c.color, pel(10, c.row)) << c.row;
  // The newest segment, from 100 down to 35, is the run in the column left
  // of the right edge from the lower point up to one below the higher.
  const int edge = GLinePlotter::ScaleWidth + 172 - 1;
  EXPECT_EQ(0xFFFF00, pel(edge - 1, at(3).y));
  EXPECT_EQ(0xFFFF00, pel(edge - 1, at(2).y - 1));
  EXPECT_NE(0xFFFF00, pel(edge, at(3).y));
  // The frame, in the grid colour.
  EXPECT_EQ(0x2E8B57, pel(GLinePlotter::ScaleWidth, 50));
}

TEST_F(GLinePlotterTest, TheVerticalGridMovesOnePelLeftOnEveryPaint)
{
  // 172 columns give a grid step of 11; the first paint draws at offset 11.
  const int stepX = 172 / 15;
  const int row = 7;  // between two horizontal grid lines
  const int first = GLinePlotter::ScaleWidth + stepX;
  for (int paint = 0; paint < 3; paint++) {
    plotter->invalidateAll(false);
    pump();
    EXPECT_EQ(stepX - 1 - paint, plotter->getGridOffset()) << paint;
    EXPECT_EQ(0x2E8B57, pel(first - paint, row)) << paint;
    EXPECT_EQ(0x2E8B57, pel(first - paint + stepX, row)) << paint;
    EXPECT_EQ(0x000000, pel(first - paint + 1, row)) << paint;
  }
}

TEST_F(GLinePlotterTest, ATinyWindowKeepsOnlyTheLastValueAndStillPaints)
{
  resize(28, 12);
  plotter->addValue(3.0);
  EXPECT_EQ(nullptr, plotter->getPoints());
  EXPECT_EQ(3.0, plotter->getLastValue());
  EXPECT_EQ(1.0, plotter->getMaximum());
  // Grid steps of 0 in both directions: the paint must end.
  plotter->invalidateAll(false);
  pump();
  resize(0, 0);
  plotter->addValue(4.0);
  pump();
  EXPECT_EQ(nullptr, plotter->getPoints());
}

TEST_F(GLinePlotterTest, ValuesThatAreNoNumbersAreIgnoredAndHugeOnesStayInRange)
{
  plotter->addValue(0.5);
  plotter->addValue(std::numeric_limits<double>::quiet_NaN());
  plotter->addValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(1, plotter->getPointsUsed());
  EXPECT_EQ(0.5, plotter->getLastValue());
  EXPECT_EQ(1.0, plotter->getMaximum());
  // Far below the scale: the row stays where a segment to it is cheap to draw.
  plotter->addValue(-1e300);
  EXPECT_EQ(-32768, at(1).y);
  plotter->invalidateAll(false);
  pump();
}

TEST_F(GLinePlotterTest, ClearingForgetsTheHistoryAndTheScale)
{
  for (double v : {5.0, 6.0})
    plotter->addValue(v);
  plotter->clearPoints();
  EXPECT_EQ(nullptr, plotter->getPoints());
  EXPECT_EQ(0, plotter->getPointsUsed());
  EXPECT_EQ(1.0, plotter->getMaximum());
  EXPECT_EQ(0.0, plotter->getLastValue());
  plotter->addValue(0.5);
  EXPECT_EQ(1, plotter->getPointsUsed());
  EXPECT_EQ(rowOf(0.5, 1.0), at(0).y);
}

}  // namespace
