// Line type, background colour and code page of a presentation space.
#include <gtest/gtest.h>

#include "support/SpaceFixture.h"

using namespace support;

namespace {

class AttributeCallsTest : public SpaceTest
{
protected:
  void SetUp() override
  {
    // PmTest::SetUp is called directly, past SpaceTest, and the space is then opened with this
    // class's own size.
    PmTest::SetUp();
    open(120, 40);
  }

  // How many pels of a 100-pel horizontal line the line type inks.
  int inked(LONG type, LONG y)
  {
    // Wiped first, so that ink of an earlier line is not counted.
    RECTL all{0, 0, 120, 40};
    EXPECT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
    EXPECT_TRUE(GpiSetColor(hps, 0x000000));
    EXPECT_TRUE(GpiSetLineType(hps, type));
    // Both end points are drawn, so a solid line from 10 to 109 is 100 pels.
    POINTL a{10, y}, b{109, y};
    EXPECT_TRUE(GpiMove(hps, &a));
    EXPECT_EQ(GPI_OK, GpiLine(hps, &b));
    int n = 0;
    for (LONG x = 10; x <= 109; x++)
      if (pel(x, y) != 0xFFFFFF)
        n++;
    return n;
  }
};

TEST_F(AttributeCallsTest, LineTypesAreKeptAndShapeTheLine)
{
  EXPECT_EQ(100, inked(LINETYPE_SOLID, 20));
  EXPECT_EQ(LINETYPE_SOLID, GpiQueryLineType(hps));
  EXPECT_EQ(0, inked(LINETYPE_INVISIBLE, 20));
  int dotted = inked(LINETYPE_DOT, 20);
  EXPECT_GT(dotted, 0);
  EXPECT_LT(dotted, 100);
  EXPECT_EQ(LINETYPE_DOT, GpiQueryLineType(hps));
  // The default is solid.
  EXPECT_EQ(100, inked(LINETYPE_DEFAULT, 20));
  EXPECT_EQ(LINETYPE_SOLID, GpiQueryLineType(hps));

  // A type other than the default, so that a refused call which reset it would show.
  ASSERT_TRUE(GpiSetLineType(hps, LINETYPE_LONGDASH));
  // One past the last type, one below the range and one far above.
  for (LONG bad : {LINETYPE_ALTERNATE + 1, -1L, 100L}) {
    EXPECT_FALSE(GpiSetLineType(hps, bad)) << bad;
    EXPECT_EQ(ERRORID(PMERR_INV_LINE_TYPE_ATTR), ERRORIDERROR(WinGetLastError(hab))) << bad;
  }
  EXPECT_EQ(LINETYPE_LONGDASH, GpiQueryLineType(hps));
  // No space has this handle: the set fails and the query answers its error value.
  EXPECT_FALSE(GpiSetLineType(0x7FFF0, LINETYPE_DOT));
  EXPECT_EQ(LINETYPE_ERROR, GpiQueryLineType(0x7FFF0));
}

TEST_F(AttributeCallsTest, BackColourIsKeptPerPresentationSpace)
{
  ASSERT_TRUE(GpiSetBackColor(hps, 0x123456));
  EXPECT_EQ(0x123456, GpiQueryBackColor(hps));
  HPS second = WinGetPS(w);
  ASSERT_NE(second, 0u);
  // A second space on the same window starts with its own colour, so the attribute belongs to the
  // space and not to the window.
  EXPECT_NE(0x123456, GpiQueryBackColor(second));
  EXPECT_TRUE(WinReleasePS(second));
  EXPECT_FALSE(GpiSetBackColor(0x7FFF0, 0x123456));
  EXPECT_EQ(CLR_ERROR, GpiQueryBackColor(0x7FFF0));
}

TEST_F(AttributeCallsTest, TheCodePageIsUtf8)
{
  EXPECT_EQ(1208u, GpiQueryCp(hps));
  EXPECT_EQ(0u, GpiQueryCp(0x7FFF0));
}

}  // namespace
