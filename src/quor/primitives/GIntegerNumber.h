#ifndef GINTEGERNUMBER_H
#define GINTEGERNUMBER_H

#include <limits>
#include <type_traits>

#include "quor/primitives/GNumber.h"

// The root of the boxed integers. It also holds the one text conversion
// algorithm that every integer class runs over its own value type.
class GIntegerNumber : public GNumber
{
public:
  GIntegerNumber() {}
  virtual ~GIntegerNumber() override;

  // Decides whether compareObj compares unsigned or signed 64-bit values.
  virtual bool isUnsigned() const { return false; }

  // -1, 0 or 1; 1 for an object that is no GNumber.
  virtual int compareObj(const GObject& obj) const override;

  enum class ParseStatus { Ok, BadText, BadRadix };

  // Radix 0 selects 16 after a leading "0x" (or "0X"), else 10. The selected
  // radix is stored in radix, and start is where the digits begin.
  static void SelectRadix(const char* text, int length, int& radix, int& start);

  // The digit value of c in any radix up to 36, or -1. Only ASCII letters
  // count, whatever the process locale says.
  static int DigitValue(char c);

  // The signed parser: it accumulates negatively so that the most negative
  // value of T parses without overflow.
  template <class T>
  static ParseStatus ParseSigned(const char* text, int length, int radix, T& result);

  // The unsigned parser of GULong::ParseULong, with its upper bound.
  static ParseStatus ParseUnsigned(const char* text, int length, int radix, unsigned long long upperBound,
                                   unsigned long long& result);

  // The sign, then padChar up to width (the sign counts), then the digits in
  // upper case. Throws GNumberFormatException for a radix outside 2 to 16.
  template <class T>
  static GString ToText(T value, int radix, int width, char padChar);

  [[noreturn]] static void ThrowBadRadix(int radix);
  [[noreturn]] static void ThrowBadText(const GString& text);
  // Turns a parser's status into its exception; does nothing for Ok.
  static void ThrowOnFailure(ParseStatus status, const GString& text, int radix);
};

template <class T>
GIntegerNumber::ParseStatus GIntegerNumber::ParseSigned(const char* text, int length, int radix, T& result)
{
  static_assert(std::is_signed_v<T>);
  int start = 0;
  SelectRadix(text, length, radix, start);
  if (radix < 2 || radix > 16)
    return ParseStatus::BadRadix;
  if (length <= 0)
    return ParseStatus::BadText;

  bool negative = false;
  T limit;
  int i = start;
  if (text[0] == '-') {
    negative = true;
    limit = std::numeric_limits<T>::min();
    i++;
  } else {
    limit = -std::numeric_limits<T>::max();
  }
  const T multiplyLimit = static_cast<T>(limit / radix);
  T value = 0;
  if (i < length) {
    int digit = DigitValue(text[i++]);
    if (digit < 0 || digit >= radix)
      return ParseStatus::BadText;
    value = static_cast<T>(-digit);
  }
  while (i < length) {
    int digit = DigitValue(text[i++]);
    if (digit < 0 || digit >= radix || value < multiplyLimit)
      return ParseStatus::BadText;
    value = static_cast<T>(value * radix);
    if (value < limit + digit)
      return ParseStatus::BadText;
    value = static_cast<T>(value - digit);
  }
  if (negative) {
    if (i <= 1)
      return ParseStatus::BadText;  // a lone '-'
    result = value;
  } else {
    result = static_cast<T>(-value);
  }
  return ParseStatus::Ok;
}

template <class T>
GString GIntegerNumber::ToText(T value, int radix, int width, char padChar)
{
  if (radix < 2 || radix > 16)
    ThrowBadRadix(radix);
  bool negative = false;
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) {
      negative = true;
      width--;
    }
  }
  // Digits from the least significant one; the remainder's absolute value
  // keeps the most negative value correct without negating it.
  char digits[72];
  int count = 0;
  do {
    int rest = static_cast<int>(value % static_cast<T>(radix));
    if (rest < 0)
      rest = -rest;
    digits[count++] = static_cast<char>(rest < 10 ? '0' + rest : 'A' + rest - 10);
    value = static_cast<T>(value / static_cast<T>(radix));
  } while (value != 0);

  int pads = width > count ? width - count : 0;
  GString text(count + pads + 1);
  if (negative)
    text += '-';
  if (pads > 0)
    text.append(padChar, pads);
  while (count > 0)
    text += digits[--count];
  return text;
}

#endif
