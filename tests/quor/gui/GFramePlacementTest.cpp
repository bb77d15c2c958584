// A frame's stored place: what is taken from the text and how it is brought
// onto a screen of 1000 x 800 pels with a title bar of 20.
#include "quor/gui/GFramePlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(GFramePlacementTest, OnlyFiveIntegersWithASizeAreAPlace)
{
  GFramePlacement p;
  for (const char* bad : {"", "1 2 3 4", "1 2 3 x 1", "1 2 0 4 1", "1 2 3 -4 1", "1 2 3 4 99999999999"})
    EXPECT_FALSE(GFramePlacement::Parse(bad, p)) << bad;
  ASSERT_TRUE(GFramePlacement::Parse(" 10\t-20\n300 400 2 trailing", p));
  EXPECT_EQ(10, p.x);
  EXPECT_EQ(-20, p.y);
  EXPECT_EQ(300, p.width);
  EXPECT_EQ(400, p.height);
  EXPECT_EQ(2, p.state);
  // A number in another base, as an editor of the file may write it, reads
  // in that base rather than ending the program.
  ASSERT_TRUE(GFramePlacement::Parse("0x10 0X20 640 480 1", p));
  EXPECT_EQ(16, p.x);
  EXPECT_EQ(32, p.y);
  EXPECT_FALSE(GFramePlacement::Parse("0X\"000 2 3 4 1", p));
}

TEST(GFramePlacementTest, ThePlaceIsBroughtOntoTheScreen)
{
  struct Case {
    GFramePlacement in;
    bool fits;
    GFramePlacement out;
  };
  const Case cases[] = {
      // On the screen: unchanged.
      {{100, 50, 640, 480, 1}, true, {100, 50, 640, 480, 1}},
      // Larger than the screen, reaching into it from below left.
      {{-5000, -5000, 99999, 99999, 7}, true, {-667, 0, 1000, 800, 7}},
      {{0, 0, 2000000000, 2000000000, 1}, true, {0, 0, 1000, 800, 1}},
      // Most of it off to the right and above: a third of the width and
      // the title bar stay on the screen.
      {{990, 790, 300, 200, 1}, true, {900, 600, 300, 200, 1}},
      // Only its bottom row on the screen: the title bar comes down.
      {{-290, -199, 300, 200, 1}, true, {-200, -180, 300, 200, 1}},
      // Wholly off the screen, also where the edges overflow an int.
      {{-5000, -5000, 640, 480, 1}, false, {-5000, -5000, 640, 480, 1}},
      {{2147483000, 10, 2147483000, 10, 1}, false, {2147483000, 10, 2147483000, 10, 1}},
      {{10, 800, 10, 10, 1}, false, {10, 800, 10, 10, 1}},
  };
  for (const Case& c : cases) {
    GFramePlacement p = c.in;
    EXPECT_EQ(c.fits, p.fitToScreen(1000, 800, 20)) << c.in.x << " " << c.in.y;
    EXPECT_EQ(c.out.x, p.x) << c.in.x << " " << c.in.y;
    EXPECT_EQ(c.out.y, p.y) << c.in.x << " " << c.in.y;
    EXPECT_EQ(c.out.width, p.width) << c.in.x << " " << c.in.y;
    EXPECT_EQ(c.out.height, p.height) << c.in.x << " " << c.in.y;
    EXPECT_EQ(c.out.state, p.state) << c.in.x << " " << c.in.y;
  }
}

TEST(GFramePlacementTest, AnUnknownScreenBoundsTheSizeOnly)
{
  GFramePlacement p{-100, 20, 2000000000, 300, 1};
  EXPECT_TRUE(p.fitToScreen(0, 0, 20));
  EXPECT_EQ(-100, p.x);
  EXPECT_EQ(32767, p.width);
  EXPECT_EQ(300, p.height);
}

}  // namespace
