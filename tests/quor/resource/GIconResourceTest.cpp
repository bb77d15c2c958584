/*
 * Compiles small icon scripts through CompileScript and checks the GIconResource that the table
 * returns: its colour mode, its palette and its pixel list. Without colour bits the pixels are RGB
 * values; with 4 or 8 bits they are indexes into a palette, either the default one or one given in
 * the script. In both modes -1 marks a pixel that has no colour. Scripts that must fail go through
 * RcErrorCode, which yields the number of the raised error.
 */
#include <gtest/gtest.h>

#include <string>

#include "RcTestSupport.h"
#include "quor/resource/GIconResource.h"

namespace {

// Copies the pixels in stored order into a std::vector, so that a test can compare a whole icon in
// one EXPECT_EQ and see the full list when it fails.
std::vector<int> Pixels(const GIconResource& icon)
{
  std::vector<int> out;
  for (int i = 0; i < icon.getPixels().getCount(); i++)
    out.push_back(icon.getPixels().get(i));
  return out;
}

}  // namespace

TEST(GIconResourceTest, ParseRGB)
{
  EXPECT_EQ(GIconResource::ParseRGB("FF0000"), 0xFF0000);
  EXPECT_EQ(GIconResource::ParseRGB("00ff7f"), 0x00FF7F);
  // Anything but six characters is refused. "-10000" does have six, so a check of the length alone
  // would let it through to a number parser that accepts a sign.
  EXPECT_EQ(GIconResource::ParseRGB("FF00"), -1);
  EXPECT_EQ(GIconResource::ParseRGB("FF00001"), -1);
  EXPECT_EQ(GIconResource::ParseRGB("GG0000"), -1);
  EXPECT_EQ(GIconResource::ParseRGB("-10000"), -1);
  EXPECT_EQ(GIconResource::ParseRGB("......"), -1);
}

TEST(GIconResourceTest, DefaultPalettes)
{
  const GVector<int>& p16 = GIconResource::GetDefaultPalette16();
  ASSERT_EQ(p16.getCount(), 16);
  EXPECT_EQ(p16.get(1), 0x00007F);
  EXPECT_EQ(p16.get(7), 0xCCCCCC);
  EXPECT_EQ(p16.get(8), 0x7F7F7F);
  EXPECT_EQ(p16.get(15), 0xFFFFFF);
  const GVector<int>& p256 = GIconResource::GetDefaultPalette256();
  ASSERT_EQ(p256.getCount(), 256);
  EXPECT_EQ(p256.get(12), 0xFF0000);
  EXPECT_EQ(p256.get(16), 0x090909);
  EXPECT_EQ(p256.get(22), 0x444444);
  EXPECT_EQ(p256.get(39), 0xECECEC);
  EXPECT_EQ(p256.get(40), 0x000000);
  // From index 40 on the palette is a cube of 6 x 6 x 6 colours in steps of 0x33, with blue
  // running fastest. Red 5, green 2 and blue 1 give index 233 and the colour FF 66 33. The cube's
  // 216 entries end exactly at index 255, which is white.
  EXPECT_EQ(p256.get(40 + 36 * 5 + 6 * 2 + 1), 0xFF6633);
  EXPECT_EQ(p256.get(255), 0xFFFFFF);
}

TEST(GIconResourceTest, RgbIcon)
{
  aptr<GResourceTable> table = CompileScript("I = icon(width=2, height=2 pixels(FF0000 00FF00 0000FF ......))");
  GIconResource* icon = table->getIconResource("I");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getColorBits(), 0);
  EXPECT_EQ(icon->getPalette().getCount(), 0);
  EXPECT_EQ(Pixels(*icon), std::vector<int>({0xFF0000, 0x00FF00, 0x0000FF, -1}));
}

TEST(GIconResourceTest, SixteenColourIconGetsTheDefaultPalette)
{
  std::string rows;
  // Row 3 differs from the others: its digits are upper case and its last pixel is a dot, so index
  // 3 * 16 + 15 = 63 must read -1.
  for (int r = 0; r < 16; r++)
    rows += r == 3 ? "0123456789ABCDE. " : "0123456789abcdef ";
  std::string script = "I = icon(width=16 height=16 colorbits=4 pixels(" + rows + "))";
  aptr<GResourceTable> table = CompileScript(script.c_str());
  GIconResource* icon = table->getIconResource("I");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getPalette().getCount(), 16);
  EXPECT_EQ(icon->getPixels().getCount(), 256);
  EXPECT_EQ(icon->getPixels().get(15), 15);
  EXPECT_EQ(icon->getPixels().get(3 * 16 + 15), -1);
  // Seventeen characters in one row are seventeen pixels.
  EXPECT_EQ(RcErrorCode("I = icon(width=16 height=1 colorbits=4 pixels(0123456789ABCDEF0))"), 38);
}

TEST(GIconResourceTest, EightBitIconPixels)
{
  aptr<GResourceTable> table = CompileScript("I = icon(width=4 height=1 colorbits=8 pixels(FF XX 100 ZZ))");
  GIconResource* icon = table->getIconResource("I");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getPalette().getCount(), 256);
  // Hexadecimal 100 is 256, one past the last palette index, and becomes -1 just like the words
  // that are no numbers.
  EXPECT_EQ(Pixels(*icon), std::vector<int>({255, -1, -1, -1}));
}

TEST(GIconResourceTest, OwnPaletteAndSpecialCharactersInPixels)
{
  aptr<GResourceTable> table =
      CompileScript("I = icon(colorbits=4 palette(0 1 2 3 4 5 6 7 8 9 A B C D E FFFFFF) width=2 height=3\n"
                    "  pixels(F0 -, +1))");
  GIconResource* icon = table->getIconResource("I");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getPalette().get(15), 0xFFFFFF);
  // A special character is a token of its own but still counts as one pixel. "F0 -, +1" therefore
  // gives F, 0, minus, comma, plus and 1, the six pixels that 2 x 3 needs.
  EXPECT_EQ(Pixels(*icon), std::vector<int>({15, 0, -1, -1, -1, 1}));
}

// Colour bits that come after the pixels would make colours read as palette
// indexes; the icon keeps the mode in which its pixels were read.
TEST(GIconResourceTest, ColourBitsAfterPixelsKeepTheIconInRgbMode)
{
  aptr<GResourceTable> table = CompileScript("I = icon(width=1 height=1 pixels(123456) colorbits=8)");
  GIconResource* icon = table->getIconResource("I");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getColorBits(), 0);
  EXPECT_EQ(icon->getPixels().get(0), 0x123456);
}

TEST(GIconResourceTest, EnormousSizesAreErrors)
{
  EXPECT_EQ(RcErrorCode("I = icon(width=100000 height=100000 pixels(0))"), 33);
  EXPECT_EQ(RcErrorCode("I = icon(width=1 height=2147483647 pixels(0))"), 34);
  // Both sides pass the size checks here; the error comes from the count, one pixel against 1024 *
  // 1024.
  EXPECT_EQ(RcErrorCode("I = icon(width=1024 height=1024 pixels(000000))"), 38);
}

TEST(GIconResourceTest, ErrorMessagesNameTheIcon)
{
  std::string message;
  EXPECT_EQ(RcErrorCode("Logo = icon(width=1 height=1)", &message), 37);
  EXPECT_EQ(RcErrorLine(message), "Icon 'Logo' contains none PIXELS!");
  EXPECT_EQ(RcErrorCode("Logo = icon(width=2 height=1 pixels(000000))", &message), 38);
  EXPECT_EQ(RcErrorLine(message), "Illegal number of PIXELS defined in icon 'Logo'!");
  // The palette is also far too short, yet the error is 98 and not 97: a bad entry is reported as
  // it is read, before the entries are counted.
  EXPECT_EQ(RcErrorCode("Logo = icon(colorbits=4 palette(0 X1))", &message), 98);
  EXPECT_EQ(RcErrorLine(message), "Not a hexadecimal integer: \"X1\".");
}
