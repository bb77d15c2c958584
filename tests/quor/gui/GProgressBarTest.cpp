/*
 * Tests a progress bar from its arithmetic to its pels: how a length is split into a filled part
 * and a rest, how values are clamped and read from text, and what appears on the screen. The
 * painting test reads single pels of the presented window, so it pumps messages after each change
 * of the value. The dialog test at the end creates bars from script definitions and checks the
 * values they start with.
 */
#include <gtest/gtest.h>

#include "os2/lxtest.h"
#include "quor/gui/ControlFixture.h"
#include "quor/gui/GProgressBar.h"

namespace {

using guitest::Counting;

class GProgressBarTest : public guitest::ControlTest
{};

constexpr LONG Fg = 0x7F0000;
constexpr LONG Bg = 0xFFFFFF;

TEST_F(GProgressBarTest, SplitInHalfPercents)
{
  struct {
    int length, minimum, maximum, current, filled, rest;
  } cases[] = {
      {100, 0, 3, 1, 33, 66},
      {100, 50, 100, 50, 0, 99},
      {100, 50, 100, 100, 100, 0},
      {10, 0, 100, 55, 5, 4},
      {100, -2147483647 - 1, 2147483647, 0, 50, 49},
  };
  for (const auto& c : cases) {
    // Fractions are cut off: 55 percent of 10 is 5.5 and fills 5. The rest is the length less the
    // filled part less 1, here 4, but 0 for a full bar. The last case spans the whole int range,
    // whose width no longer fits in an int.
    const GProgressBar::Split s = GProgressBar::ComputeSplit(c.length, c.minimum, c.maximum, c.current);
    EXPECT_EQ(c.filled, s.filled) << c.current;
    EXPECT_EQ(c.rest, s.rest) << c.current;
  }
}

TEST_F(GProgressBarTest, RangeAndClamping)
{
  // The two ends are given the wrong way round, 100 before 0, and the bar is expected to put them
  // in order.
  GProgressBar bar("Bar", "", *top, WS_VISIBLE, 0, 100, 0);
  EXPECT_EQ(0, bar.getMinValue());
  EXPECT_EQ(100, bar.getMaxValue());
  EXPECT_EQ(0, bar.getCurrentValue());
  struct {
    int given, stored;
  } cases[] = {{50, 50}, {101, 100}, {-1, 0}};
  for (const auto& c : cases) {
    bar.setCurrentValue(c.given);
    EXPECT_EQ(c.stored, bar.getCurrentValue()) << c.given;
  }
  // The current value is not moved into a new range, and a minimum above
  // the maximum wins.
  bar.setMinValue(200);
  EXPECT_EQ(0, bar.getCurrentValue());
  // The range now runs from 200 to 100. Cutting 150 to the maximum gives 100, and raising that to
  // the minimum gives 200; with the two steps swapped the result would be 100.
  bar.setCurrentValue(150);
  EXPECT_EQ(200, bar.getCurrentValue());
  EXPECT_FALSE(bar.isEmpty());
}

TEST_F(GProgressBarTest, ValueFromText)
{
  Counting<GProgressBar> bar("Bar", "", *top, WS_VISIBLE, 0, 0, 100);
  // Hexadecimal text is accepted, but the value is given back in decimal.
  bar.changeValue("0x10", true);
  EXPECT_EQ(16, bar.getCurrentValue());
  EXPECT_STREQ("16", bar.queryValue().cstring());
  EXPECT_EQ(1, bar.reports);
  // Text that is not a number leaves the value alone and sends no report, even though notification
  // is asked for.
  bar.changeValue("abc", true);
  EXPECT_EQ(16, bar.getCurrentValue());
  EXPECT_EQ(1, bar.reports);
  bar.changeValue("40", false);
  EXPECT_EQ(40, bar.getCurrentValue());
  EXPECT_EQ(1, bar.reports);
}

TEST_F(GProgressBarTest, PaintsTheShareFromTheLeftOrTheBottom)
{
  // Window 22 x 12: border 1, inner rectangle from 1 to 20 wide, 1 to 10 high.
  GProgressBar horizontal("H", "", *top, WS_VISIBLE, 0, 50, 100, true);
  place(horizontal, 22, 12);
  const HWND h = horizontal.getHWND();
  // The range starts at 50, and a bar without any progress must not fill even its first column.
  EXPECT_NE(Fg, LxQueryPresentedPel(h, 1, 5));
  EXPECT_EQ(Bg, LxQueryPresentedPel(h, 1, 5));
  // 75 is halfway between 50 and 100, so half of the 20 inner columns are filled: 1 to 10, with 11
  // the first empty one.
  horizontal.setCurrentValue(75);
  pump();
  EXPECT_EQ(Fg, LxQueryPresentedPel(h, 1, 5));
  EXPECT_EQ(Fg, LxQueryPresentedPel(h, 10, 5));
  EXPECT_EQ(Bg, LxQueryPresentedPel(h, 11, 5));
  horizontal.setCurrentValue(100);
  pump();
  EXPECT_EQ(Fg, LxQueryPresentedPel(h, 1, 5));
  EXPECT_EQ(Fg, LxQueryPresentedPel(h, 20, 5));
  // Row 10 is the topmost inner row, so the filled part reaches over the full height.
  EXPECT_EQ(Fg, LxQueryPresentedPel(h, 10, 10));

  GProgressBar vertical("V", "", *top, WS_VISIBLE, 0, 0, 10, false);
  place(vertical, 12, 22);
  vertical.setCurrentValue(5);
  pump();
  const HWND v = vertical.getHWND();
  // System rows count from the bottom: the bar grows upwards.
  EXPECT_EQ(Fg, LxQueryPresentedPel(v, 5, 1));
  EXPECT_EQ(Fg, LxQueryPresentedPel(v, 5, 10));
  EXPECT_EQ(Bg, LxQueryPresentedPel(v, 5, 11));
}

}  // namespace

namespace {

class GProgressBarInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GProgressBarInDialogTest, ADialogCreatesBarsFromTheScript)
{
  GDialogPanel& panel = this->panel();
  struct {
    const char* definition;
    int minimum, maximum, current;
    bool horizontal;
  } cases[] = {
      {"progressbar(id=A)", 0, 100, 0, true},
      {"progressbar(id=B MINVALUE=10 MAXVALUE=20 text=\"15\" VERTICAL)", 10, 20, 15, false},
      {"progressbar(id=C text=\"0x20\")", 0, 100, 32, true},
      {"progressbar(id=D text=\"lots\")", 0, 100, 0, true},
  };
  // Text that is no number, as in D, leaves the bar at its minimum, while "0x20" in C gives 32.
  for (const auto& c : cases) {
    GProgressBar* b = dynamic_cast<GProgressBar*>(&panel.addComponent(c.definition));
    ASSERT_NE(nullptr, b) << c.definition;
    EXPECT_EQ(c.minimum, b->getMinValue()) << c.definition;
    EXPECT_EQ(c.maximum, b->getMaxValue()) << c.definition;
    EXPECT_EQ(c.current, b->getCurrentValue()) << c.definition;
    EXPECT_EQ(c.horizontal, b->isHorizontal()) << c.definition;
  }
}

}  // namespace
