/*
 * Reads an icon from a resource script into a flat list of pixels, which are palette indexes with
 * 4 or 8 colour bits and RGB values with 0. Attribute order matters: width and height must precede
 * the pixels, and the colour bits must precede a palette, which in turn must precede the pixels. A
 * pixel that cannot be read becomes -1 instead of an error, whereas a bad palette entry throws.
 * After a successful load the pixel count equals width times height.
 */
#include "quor/resource/GIconResource.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"

namespace {

// Returns -1 for a character that is no hexadecimal digit, which the callers use as their test.
int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A hexadecimal integer without prefix, with an optional "-", in the range of
// an int: what the integer parser accepts in radix 16, read without letting it
// throw for every pixel that is no number.
bool ParseHex(const GString& text, int& value)
{
  int n = text.length();
  bool negative = n > 0 && text.charAt(0) == '-';
  int i = negative ? 1 : 0;
  if (i >= n)
    return false;
  long long v = 0;
  for (; i < n; i++) {
    int d = HexDigit(text.charAt(i));
    if (d < 0)
      return false;
    v = v * 16 + d;
    // The limit is one more than the largest int, so that "-80000000" can pass; without the sign,
    // the check after the loop rejects it. Testing at each digit also keeps v from overflowing on
    // long texts.
    if (v > 2147483648LL)
      return false;
  }
  if (negative)
    v = -v;
  if (v > 2147483647LL)
    return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace
GIconResource::GIconResource(const GString& id) : GAbstractResource(id), palette(16, -3), pixels(256, -3) {}

GIconResource::~GIconResource() {}

// Returns -1 unless the text is exactly six hexadecimal digits. "FF8000" goes through 255 and
// 65408 to 16744448, which is 0xFF8000.
int GIconResource::ParseRGB(const GString& text)
{
  if (text.length() != 6)
    return -1;
  int rgb = 0;
  // Each pair is two hexadecimal digits; a sign is no digit.
  for (int i = 0; i < 6; i += 2) {
    int hi = HexDigit(text.charAt(i));
    int lo = HexDigit(text.charAt(i + 1));
    if (hi < 0 || lo < 0)
      return -1;
    rgb = rgb * 256 + hi * 16 + lo;
  }
  return rgb;
}

const GVector<int>& GIconResource::GetDefaultPalette16()
{
  static const GVector<int> table = [] {
    GVector<int> colors(16, -3);
    for (int c : {0x000000, 0x00007F, 0x007F00, 0x007F7F, 0x7F0000, 0x7F007F, 0x7F7F00, 0xCCCCCC, 0x7F7F7F, 0x0000FF,
                  0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF})
      colors.add(c);
    return colors;
  }();
  return table;
}

const GVector<int>& GIconResource::GetDefaultPalette256()
{
  static const GVector<int> table = [] {
    GVector<int> colors(256, -3);
    // Pixels refer to colours by index, so the order of the three groups is fixed: 16 base
    // colours, 24 greys and 216 cube colours, 256 together.
    const GVector<int>& base = GetDefaultPalette16();
    for (int i = 0; i < base.getCount(); i++)
      colors.add(base.get(i));
    // Dividing by 26 leaves out both ends of the scale: the greys run from 9 to 236, and black and
    // white come from the base colours.
    const float step = 256.0f / 26.0f;
    for (int i = 1; i <= 24; i++) {
      int v = static_cast<int>(static_cast<float>(i) * step);
      colors.add((v << 16) | (v << 8) | v);
    }
    // The cube starts at index 40, and a colour stands at 40 + 36r + 6g + b. Full red, with r = 5,
    // is therefore at 220.
    static const int levels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    for (int r = 0; r < 6; r++)
      for (int g = 0; g < 6; g++)
        for (int b = 0; b < 6; b++)
          colors.add((levels[r] << 16) | (levels[g] << 8) | levels[b]);
    return colors;
  }();
  return table;
}

void GIconResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable*)
{
  GRcParamList list(tokenizer);
  // Results of an earlier load are dropped. Zero also marks width and height as not yet given,
  // which works because zero is refused as a value.
  width = 0;
  height = 0;
  colorBits = 0;
  palette.removeAll();
  pixels.removeAll();
  // The colour bits need a flag of their own, since 0 is a valid setting and cannot stand for "not
  // given".
  bool colorBitsGiven = false;
  bool pixelsRead = false;
  bool paletteRead = false;
  int pixelMode = 0;
  while (const GRcToken* token = list.next()) {
    if (*token == GRcCompiler::KwWidth) {
      if (width != 0)
        gthrow_(GRcException(tokenizer, 43));
      width = tokenizer.nextIntegerArgument();
      if (width <= 0)
        gthrow_(GRcException(tokenizer, 33));
      if (width > MaxSize)
        gthrow_(GRcException(tokenizer, GString("WIDTH must not be larger than %d!", GVArgs(MaxSize)), 33));
    } else if (*token == GRcCompiler::KwHeight) {
      if (height != 0)
        gthrow_(GRcException(tokenizer, 42));
      height = tokenizer.nextIntegerArgument();
      if (height <= 0)
        gthrow_(GRcException(tokenizer, 34));
      if (height > MaxSize)
        gthrow_(GRcException(tokenizer, GString("HEIGHT must not be larger than %d!", GVArgs(MaxSize)), 34));
    } else if (*token == GRcCompiler::KwColorBits) {
      if (colorBitsGiven)
        gthrow_(GRcException(tokenizer, 41));
      colorBits = tokenizer.nextIntegerArgument();
      colorBitsGiven = true;
      if (colorBits != 0 && colorBits != 4 && colorBits != 8)
        gthrow_(GRcException(tokenizer, 35));
    } else if (*token == GRcCompiler::KwPalette) {
      if (!colorBitsGiven)
        gthrow_(GRcException(tokenizer, 93));
      if (colorBits == 0)
        gthrow_(GRcException(tokenizer, 94));
      if (pixelsRead)
        gthrow_(GRcException(tokenizer, 95));
      if (paletteRead)
        gthrow_(GRcException(tokenizer, 96));
      readPalette(tokenizer);
      paletteRead = true;
    } else if (*token == GRcCompiler::KwPixels) {
      if (width <= 0 || height <= 0)
        gthrow_(GRcException(tokenizer, 36));
      if (pixelsRead)
        gthrow_(GRcException(tokenizer, 40));
      // Remembers the mode in which the pixels are read, because the colour bits may still follow
      // them.
      pixelMode = colorBits;
      readPixels(tokenizer);
      pixelsRead = true;
    } else {
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
  }
  if (pixels.isEmpty())
    gthrow_(GRcException(tokenizer, 37, GVArgs(getIDString())));
  // Checked at the end, as readPixels takes however many pixels the list holds.
  if (pixels.getCount() != width * height)
    gthrow_(GRcException(tokenizer, 38, GVArgs(getIDString())));
  // Colour bits given after the pixels do not change how the pixels were
  // read: they are colours, and the icon stays in the mode that read them.
  if (pixelMode == 0 && colorBits != 0) {
    colorBits = 0;
    palette.removeAll();
  }
}

void GIconResource::readPalette(GRcTokenizer& tokenizer)
{
  GRcParamList list(tokenizer, GRcParamList::NoCommas);
  int expected = (colorBits == 4) ? 16 : 256;
  palette.ensureCapacity(expected);
  while (const GRcToken* token = list.next()) {
    // Tested before adding, so a 17th entry in 4-bit mode fails here; too few entries are caught
    // after the loop.
    if (palette.getCount() >= expected)
      gthrow_(GRcException(tokenizer, 97));
    int value = 0;
    if (!ParseHex(token->getText(), value))
      gthrow_(GRcException(tokenizer, 98, GVArgs(token->getText())));
    palette.add(value);
  }
  if (palette.getCount() < expected)
    gthrow_(GRcException(tokenizer, 97));
}

void GIconResource::readPixels(GRcTokenizer& tokenizer)
{
  GRcParamList list(tokenizer, GRcParamList::NoCommas);
  // Both are at most MaxSize, so the product fits an int.
  const int expected = width * height;
  pixels.ensureCapacity(expected);
  // Pixels are checked against the palette size, so the default palette must be in place before
  // the first one is read.
  if (palette.isEmpty() && (colorBits == 4 || colorBits == 8))
    palette = (colorBits == 4) ? GetDefaultPalette16() : GetDefaultPalette256();
  const int paletteSize = palette.getCount();
  const int mode = colorBits;
  while (const GRcToken* token = list.next()) {
    const GString& text = token->getText();
    if (mode == 4) {
      // Each character is one pixel here, so a token may hold a whole row: "0F.3" adds 0, 15, -1
      // and 3.
      for (int i = 0, n = text.length(); i < n; i++) {
        int v = HexDigit(text.charAt(i));
        pixels.add((v >= 0 && v < paletteSize) ? v : -1);
      }
    } else if (mode == 8) {
      // Here a token is one pixel: "1F" adds 31, while "XX", a negative number or an index beyond
      // the palette adds -1.
      int v = -1;
      if (!text.equals("XX") && ParseHex(text, v) && v >= 0 && v < paletteSize)
        pixels.add(v);
      else
        pixels.add(-1);
    } else {
      // Without a palette a token is one colour of six digits, and other text gives -1.
      pixels.add(ParseRGB(text));
    }
  }
}
