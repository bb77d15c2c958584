/*
 * Holds the palette, converts colours to and from text, and computes lighter and darker shades.
 * toString and ParseColor share one table, so a name that toString writes is read back as the same
 * value. The shades are worked out for each 8-bit component, which stops at 255 or 0.
 */
#include "quor/gui/GColor.h"

#include <algorithm>

#include "quor/primitives/GInteger.h"
#include "quor/util/GToken.h"
#include "quor/util/GTokenizer.h"

const GColor GColor::BLACK(0x000000);
const GColor GColor::DARKBLUE(0x00007F);
const GColor GColor::DARKGREEN(0x007F00);
const GColor GColor::DARKCYAN(0x007F7F);
const GColor GColor::DARKRED(0x7F0000);
const GColor GColor::DARKMAGENTA(0x7F007F);
const GColor GColor::BROWN(0x7F7F00);
const GColor GColor::PALEGRAY(0xCCCCCC);
const GColor GColor::DARKGRAY(0x7F7F7F);
const GColor GColor::LIGHTBLUE(0x0000FF);
const GColor GColor::LIGHTGREEN(0x00FF00);
const GColor GColor::LIGHTCYAN(0x00FFFF);
const GColor GColor::LIGHTRED(0xFF0000);
const GColor GColor::LIGHTMAGENTA(0xFF00FF);
const GColor GColor::YELLOW(0xFFFF00);
const GColor GColor::WHITE(0xFFFFFF);
const GColor GColor::UNDEFINED(0x000000);

namespace {

// The palette with its written name and the other names the parser accepts.
// Values rather than references to the constants, so that the table is
// usable whatever the order in which static objects start.
struct PaletteEntry {
  int value;
  const char* name;
  const char* alias1;
  const char* alias2;
};

// The short aliases mean the light shades: "Blue" is 0x0000FF, and "Gray" is PaleGray, not
// DarkGray. Both searches take the first match, so a new entry must not repeat an earlier value or
// name.
constexpr PaletteEntry Palette[] = {
    {0x000000, "Black", nullptr, nullptr},        {0x00007F, "DarkBlue", "DBlue", nullptr},
    {0x007F00, "DarkGreen", "DGreen", nullptr},   {0x007F7F, "DarkCyan", "DCyan", nullptr},
    {0x7F0000, "DarkRed", "DRed", nullptr},       {0x7F007F, "DarkMagenta", "DMagenta", nullptr},
    {0x7F7F00, "Brown", "DYellow", "DarkYellow"}, {0xCCCCCC, "PaleGray", "Gray", nullptr},
    {0x7F7F7F, "DarkGray", "DGray", nullptr},     {0x0000FF, "LightBlue", "Blue", nullptr},
    {0x00FF00, "LightGreen", "Green", nullptr},   {0x00FFFF, "LightCyan", "Cyan", nullptr},
    {0xFF0000, "LightRed", "Red", nullptr},       {0xFF00FF, "LightMagenta", "Magenta", nullptr},
    {0xFFFF00, "Yellow", nullptr, nullptr},       {0xFFFFFF, "White", nullptr, nullptr},
};

}  // namespace

GColor::~GColor() {}

GColor GColor::getBrighter(int amount, bool wrap) const
{
  // Only exact white wraps: with an amount of 32 it becomes (32, 32, 32), while 0xF0F0F0 stops at
  // white.
  if (wrap && getRGB() == 0xFFFFFF)
    return GColor(amount, amount, amount);
  return GColor(std::min(getRed() + amount, 255), std::min(getGreen() + amount, 255),
                std::min(getBlue() + amount, 255));
}

GColor GColor::getDarker(int amount, bool wrap) const
{
  // Black with an amount of 32 wraps to (223, 223, 223); in other colours a component below the
  // amount stops at 0.
  if (wrap && getRGB() == 0)
    return GColor(255 - amount, 255 - amount, 255 - amount);
  return GColor(std::max(getRed() - amount, 0), std::max(getGreen() - amount, 0), std::max(getBlue() - amount, 0));
}

GString GColor::toString() const
{
  for (const PaletteEntry& entry : Palette) {
    // The whole integer is compared, so a value with bits above the low 24 matches no name and is
    // written as the hexadecimal form of its low 24 bits.
    if (entry.value == value)
      return entry.name;
  }
  return GString("0x") + GInteger::ToString(getRGB(), 16, 6, '0');
}

GColor GColor::ParseColor(const GString& text, const GColor& def)
{
  // Blanks go from inside the text as well, so that "Dark Blue" is a name.
  GString str = text;
  str.trim(GString::TrimAll, GString::WhiteSpaces);
  if (str.isEmpty())
    return def;

  for (const PaletteEntry& entry : Palette) {
    if (str.equalsIgnoreCase(entry.name) || (entry.alias1 != nullptr && str.equalsIgnoreCase(entry.alias1)) ||
        (entry.alias2 != nullptr && str.equalsIgnoreCase(entry.alias2)))
      return GColor(entry.value);
  }

  if (GInteger::IsValidInteger(str))
    return GColor(GInteger::ParseInt(str, 0));

  // For "255,128,0" the loop reads red 255, green 128 and blue 0. One part that is no valid
  // integer gives def for the whole text; the constructor keeps the low 8 bits of each, so 256
  // becomes 0.
  GTokenizer tokenizer(str, GString(" \t\r\n,.;:/"), GString::Empty, true);
  int rgb[3] = {0, 0, 0};
  for (int& component : rgb) {
    GString token = tokenizer.getNextToken().toString();
    if (!GInteger::IsValidInteger(token))
      return def;
    component = GInteger::ParseInt(token, 0);
  }
  return GColor(rgb[0], rgb[1], rgb[2]);
}
