/*
 * Compares what a scroll bar reports through its methods with the 16-bit numbers carried by its
 * scroll-bar messages. RecordingBar notes the range, thumb size and position messages before the
 * base class handles them, and the tests then look up the newest one of a kind. The cases cover
 * ranges that fit, ranges that must be scaled down, and amounts that need bounding.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quor/gui/GScrollbar.h"
#include "quor/gui/GuiFixture.h"

namespace {

// A bar that records the scroll-bar messages it is sent.
class RecordingBar : public GScrollbar
{
public:
  struct Sent {
    ULONG id;
    int lo1, hi1, lo2, hi2;
  };
  std::vector<Sent> sent;

  RecordingBar(GWindow& parent, bool vertical) : GScrollbar("Bar", "", parent, vertical) {}
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override
  {
    if (msg.getID() == SBM_SETSCROLLBAR || msg.getID() == SBM_SETTHUMBSIZE || msg.getID() == SBM_SETPOS)
      sent.push_back({msg.getID(), msg.getParam1LoUShort(), msg.getParam1HiUShort(), msg.getParam2LoUShort(),
                      msg.getParam2HiUShort()});
    return GScrollbar::handleWindowMessage(msg);
  }
  // Searches from the back, so the newest message with that ID is found, or null if none came. The
  // pointer leads into the vector and is good only until the next message is recorded, which may
  // move the elements.
  const Sent* last(ULONG id) const
  {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->id == id)
        return &*it;
    return nullptr;
  }
};

using GScrollbarTest = guitest::GuiTest;

TEST_F(GScrollbarTest, ARangeThatFitsIsPassedUnchanged)
{
  GWindow top("Top", "", nullptr);
  RecordingBar bar(top, true);
  bar.setScrollValues(400, 1000, 100);
  const RecordingBar::Sent* range = bar.last(SBM_SETSCROLLBAR);
  ASSERT_NE(nullptr, range);
  EXPECT_EQ(400, range->lo1);
  EXPECT_EQ(0, range->lo2);
  EXPECT_EQ(1000, range->hi2);
  const RecordingBar::Sent* thumb = bar.last(SBM_SETTHUMBSIZE);
  ASSERT_NE(nullptr, thumb);
  EXPECT_EQ(100, thumb->lo1);
  // The second number is the total: range 1000 plus visible amount 100.
  EXPECT_EQ(1100, thumb->hi1);
  EXPECT_EQ(400, bar.querySystemPos());
  EXPECT_EQ(400, bar.getScrollPos());
  for (int p : {0, 1, 999, 1000})
    EXPECT_EQ(p, bar.unscalePosition(bar.scalePosition(p))) << p;
}

TEST_F(GScrollbarTest, ALargeRangeIsCompressedIntoSixteenBits)
{
  GWindow top("Top", "", nullptr);
  RecordingBar bar(top, false);
  bar.setScrollValues(0, 100000, 0);
  const RecordingBar::Sent* range = bar.last(SBM_SETSCROLLBAR);
  ASSERT_NE(nullptr, range);
  EXPECT_EQ(32767, range->hi2);
  EXPECT_EQ(100000, bar.unscalePosition(32767));
  // 100000 * 16384 / 32767 = 50001.5, truncated: one more than half.
  EXPECT_EQ(50001, bar.unscalePosition(16384));
  EXPECT_EQ(0, bar.unscalePosition(-5));
  EXPECT_EQ(16384, bar.scalePosition(50001));
  EXPECT_EQ(0, bar.scalePosition(-1));

  bar.setScrollPos(75000);
  // 75000 * 32767 / 100000 = 24575.25 goes down to 24575, while 50001 above gives 16383.8 and goes
  // up to 16384: scaling rounds to the nearest step, unscaling truncates. One step is worth about
  // 3.05 program units, hence the tolerance of 4 on the way back.
  EXPECT_EQ(24575, bar.querySystemPos());
  EXPECT_NEAR(75000, bar.getScrollPos(), 4);

  // A total whose product with a position does not fit in 32 bits.
  bar.setScrollRange(2000000000, 0);
  EXPECT_EQ(2000000000, bar.unscalePosition(32767));
  EXPECT_EQ(0, bar.getScrollPos());
}

TEST_F(GScrollbarTest, RangeAndVisibleAmountAreKeptWithinTheirBounds)
{
  GWindow top("Top", "", nullptr);
  GScrollbar bar("Bar", "", top, true);
  struct Case {
    int range, visible, wantRange, wantVisible;
  };
  // The visible amount is bounded by the corrected range, not by the one passed in: {-3, 4} ends
  // as 0 and 0.
  const Case cases[] = {{5, 20, 5, 5}, {-3, 4, 0, 0}, {10, -2, 10, 0}, {100, 30, 100, 30}};
  for (const Case& c : cases) {
    bar.setScrollValues(10, c.range, c.visible);
    EXPECT_EQ(c.wantRange, bar.getScrollRange()) << c.range << " " << c.visible;
    EXPECT_EQ(c.wantVisible, bar.getVisibleAmount()) << c.range << " " << c.visible;
    bar.setScrollRange(c.range, c.visible);
    EXPECT_EQ(c.wantRange, bar.getScrollRange()) << c.range << " " << c.visible;
    EXPECT_EQ(c.wantVisible, bar.getVisibleAmount()) << c.range << " " << c.visible;
    EXPECT_EQ(0, bar.getScrollPos());
  }
}

TEST_F(GScrollbarTest, TheThumbKeepsItsShareWhenTheTotalDoesNotFit)
{
  GWindow top("Top", "", nullptr);
  RecordingBar bar(top, true);
  struct Case {
    int range, visible;
  };
  // Half the program range visible is a third of the total, however large.
  for (const Case& c : {Case{2000, 1000}, Case{200000, 100000}, Case{30000, 15000}}) {
    bar.setScrollValues(0, c.range, c.visible);
    const RecordingBar::Sent* thumb = bar.last(SBM_SETTHUMBSIZE);
    ASSERT_NE(nullptr, thumb);
    // With 30000 and 15000 the range alone fits in 32767 but the total of 45000 does not, so both
    // numbers must shrink together.
    EXPECT_LE(thumb->hi1, 32767) << c.range;
    EXPECT_NEAR(1.0 / 3, double(thumb->lo1) / thumb->hi1, 0.001) << c.range;
  }
}

}  // namespace
