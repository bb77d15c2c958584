#ifndef GCOLOR_H
#define GCOLOR_H

#include "quor/primitives/GString.h"

// A colour as 0xRRGGBB in the low 24 bits of one integer. A colour built from
// one integer keeps all 32 bits, and equality compares all of them.
class GColor : public GObject
{
public:
  // The sixteen named colours of the palette, in the order in which toString
  // tries them.
  static const GColor BLACK;
  static const GColor DARKBLUE;
  static const GColor DARKGREEN;
  static const GColor DARKCYAN;
  static const GColor DARKRED;
  static const GColor DARKMAGENTA;
  static const GColor BROWN;
  static const GColor PALEGRAY;
  static const GColor DARKGRAY;
  static const GColor LIGHTBLUE;
  static const GColor LIGHTGREEN;
  static const GColor LIGHTCYAN;
  static const GColor LIGHTRED;
  static const GColor LIGHTMAGENTA;
  static const GColor YELLOW;
  static const GColor WHITE;

  // "No colour given". Its value is that of black, so it is recognised by its
  // address, never by its value.
  static const GColor UNDEFINED;

private:
  int value = 0;

public:
  GColor() = default;
  GColor(int rgb) : value(rgb) {}
  GColor(int red, int green, int blue) : value(((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF)) {}
  GColor(const GColor& src) : GObject(), value(src.value) {}
  virtual ~GColor() override;

  GColor& operator=(const GColor& src)
  {
    value = src.value;
    return *this;
  }

  int getRed() const { return (value >> 16) & 0xFF; }
  int getGreen() const { return (value >> 8) & 0xFF; }
  int getBlue() const { return value & 0xFF; }
  // The 24-bit colour that drawing takes.
  int getRGB() const { return value & 0xFFFFFF; }
  int getValue() const { return value; }
  void setValue(int v) { value = v; }

  bool operator==(const GColor& other) const { return value == other.value; }
  bool operator!=(const GColor& other) const { return value != other.value; }

  // With wrap, white (for brighter) or black (for darker) turns into a grey
  // of the amount, so that the result always differs from the colour.
  GColor getBrighter(int amount, bool wrap) const;
  GColor getDarker(int amount, bool wrap) const;

  // The palette name, else "0x" and six upper-case hexadecimal digits.
  virtual GString toString() const override;

  // A colour from a settings text: a palette name (any case, blanks ignored),
  // an integer (decimal or "0x" hexadecimal), or three integers red, green,
  // blue separated by any of " \t\r\n,.;:/". Anything else gives def.
  static GColor ParseColor(const GString& text, const GColor& def);
};

#endif
