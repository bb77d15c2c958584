/*
 * Checks how GColor stores, compares, brightens, prints and parses colours. The parsing tests pass
 * 0x123456 as the default, a value that no readable text here stands for, so a fallback cannot
 * pass for a parsed result.
 */
#include <gtest/gtest.h>

#include "quor/gui/GColor.h"

namespace {

TEST(GColorTest, ComponentsKeepOnlyTheirLowByte)
{
  GColor c(300, 0, 0);
  // 300 is 256 + 44, so 44 is left in the low byte.
  EXPECT_EQ(44, c.getRed());
  EXPECT_EQ(0, c.getGreen());
  EXPECT_EQ(0, c.getBlue());
  EXPECT_EQ(0x123456, GColor(0x12, 0x34, 0x56).getValue());
}

TEST(GColorTest, OneIntegerKeepsAllBitsAndEqualityComparesThem)
{
  GColor c(static_cast<int>(0x01FF0000));
  EXPECT_EQ(0x01FF0000, c.getValue());
  // getRGB drops the top byte that getValue and the comparison keep, so this colour differs from
  // LIGHTRED although it prints the same six digits.
  EXPECT_EQ(0xFF0000, c.getRGB());
  EXPECT_NE(GColor::LIGHTRED, c);
  EXPECT_EQ("0xFF0000", c.toString());
}

TEST(GColorTest, BrighterAndDarkerClampOrWrap)
{
  // Wrapping goes by 255, not 256: 255 + 64 - 255 gives 64, and below 0 - 32 + 255 gives 223.
  EXPECT_EQ(GColor(64, 64, 64), GColor::WHITE.getBrighter(64, true));
  EXPECT_EQ(GColor::WHITE, GColor::WHITE.getBrighter(64, false));
  EXPECT_EQ(GColor(223, 223, 223), GColor::BLACK.getDarker(32, true));
  EXPECT_EQ(GColor::BLACK, GColor::BLACK.getDarker(32, false));
  // Components are clamped one by one: 230 + 40 stops at 255, while 10 and 0 become 50 and 40.
  EXPECT_EQ(GColor(255, 50, 40), GColor(230, 10, 0).getBrighter(40, false));
}

TEST(GColorTest, ToStringGivesPaletteNameElseSixHexDigits)
{
  EXPECT_EQ("Brown", GColor(0x7F7F00).toString());
  EXPECT_EQ("0x00FF80", GColor(0, 255, 128).toString());
  EXPECT_EQ("0x000001", GColor(1).toString());
  EXPECT_EQ("PaleGray", GColor::PALEGRAY.toString());
  EXPECT_EQ("Black", GColor::UNDEFINED.toString());
}

TEST(GColorTest, ToStringReadsBackAsTheSameColour)
{
  const int values[] = {0x000000, 0x00007F, 0x7F7F00, 0xCCCCCC, 0xFFFFFF, 0x00FF80, 0x000001, 0xABCDEF};
  // 0x7F7F00 goes out as a name and 0x00FF80 as digits; ParseColor must read both forms.
  for (int v : values)
    EXPECT_EQ(v, GColor::ParseColor(GColor(v).toString(), GColor(0x123456)).getValue()) << v;
}

TEST(GColorTest, ParseColorAcceptsNamesInAnyCaseAndSpacing)
{
  const GColor def(0x123456);
  EXPECT_EQ(GColor::DARKBLUE, GColor::ParseColor("dblue", def));
  EXPECT_EQ(GColor::DARKBLUE, GColor::ParseColor("DARKBLUE", def));
  EXPECT_EQ(GColor::DARKBLUE, GColor::ParseColor(" Dark Blue ", def));
  // Some colours answer to several names: dark yellow is BROWN, and plain gray is PALEGRAY.
  EXPECT_EQ(GColor::BROWN, GColor::ParseColor("DarkYellow", def));
  EXPECT_EQ(GColor::BROWN, GColor::ParseColor("dyellow", def));
  EXPECT_EQ(GColor::PALEGRAY, GColor::ParseColor("gray", def));
  EXPECT_EQ(GColor::LIGHTRED, GColor::ParseColor("Red\r\n", def));
}

TEST(GColorTest, ParseColorReadsNumbersAndTriples)
{
  const GColor def(0x123456);
  EXPECT_EQ(0xFF0000, GColor::ParseColor("0xFF0000", def).getValue());
  EXPECT_EQ(0xFF0000, GColor::ParseColor("16711680", def).getValue());
  EXPECT_EQ(GColor(255, 128, 0), GColor::ParseColor("255,128,0", def));
  EXPECT_EQ(GColor(255, 128, 0), GColor::ParseColor("255;128;0", def));
  EXPECT_EQ(GColor(255, 128, 0), GColor::ParseColor("255/128/0", def));
  // A fourth number is ignored, and components are cut to their low byte as in the constructor.
  EXPECT_EQ(GColor(1, 2, 3), GColor::ParseColor("1,2,3,4", def));
  EXPECT_EQ(GColor(44, 0, 0), GColor::ParseColor("300,0,0", def));
}

TEST(GColorTest, ParseColorGivesTheDefaultForWhatItCannotRead)
{
  const GColor def(0x123456);
  // A triple with a missing or unreadable part gives the whole default, not a partly filled
  // colour.
  const char* texts[] = {"", "   ", "NoColour", "1,2", "1,x,3", "0xZZ", "1,,"};
  for (const char* t : texts)
    EXPECT_EQ(def, GColor::ParseColor(t, def)) << '"' << t << '"';
}

}  // namespace
