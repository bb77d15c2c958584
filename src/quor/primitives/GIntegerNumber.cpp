/*
 * Holds the comparison, the radix choice and the unsigned parser shared by the boxed integers. The
 * parsers report a status instead of throwing, and ThrowOnFailure turns it into an exception for
 * callers that want one.
 */
#include "quor/primitives/GIntegerNumber.h"

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GVArgs.h"

GIntegerNumber::~GIntegerNumber() {}

int GIntegerNumber::compareObj(const GObject& obj) const
{
  const GNumber* other = dynamic_cast<const GNumber*>(&obj);
  if (other == nullptr)
    return 1;
  if (isUnsigned()) {
    // The argument is converted as well, so a GLong of -1 counts as 2^64-1 and sorts above smaller
    // values.
    unsigned long long a = ulongValue(), b = other->ulongValue();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  long long a = longValue(), b = other->longValue();
  return a < b ? -1 : (a > b ? 1 : 0);
}

void GIntegerNumber::SelectRadix(const char* text, int length, int& radix, int& start)
{
  start = 0;
  if (radix != 0)
    return;
  // The prefix must come first: "-0x10" selects radix 10, and ParseSigned then fails at the 'x'.
  if (length >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    start = 2;
  } else {
    radix = 10;
  }
}

int GIntegerNumber::DigitValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z')
    return c - 'A' + 10;
  return -1;
}

GIntegerNumber::ParseStatus GIntegerNumber::ParseUnsigned(const char* text, int length, int radix,
                                                          unsigned long long upperBound, unsigned long long& result)
{
  int start = 0;
  SelectRadix(text, length, radix, start);
  if (radix < 2 || radix > 16)
    return ParseStatus::BadRadix;

  // Read from the last digit to the first. Once the place value passes the
  // bound, any further digit other than 0 would pass it too; stopping the
  // place value there keeps it from wrapping to a small number, which would
  // let a too long text through with a wrong value.
  unsigned long long sum = 0;
  unsigned long long place = 1;
  bool placeBeyondBound = false;
  for (int i = length - 1; i >= start; i--) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return ParseStatus::BadText;
    if (digit >= radix)
      return ParseStatus::BadText;
    if (digit != 0) {
      if (placeBeyondBound)
        return ParseStatus::BadText;
      unsigned long long add = static_cast<unsigned long long>(digit) * place;
      // The division detects a product that wrapped. Comparing with upperBound - sum avoids an
      // overflowing addition, since sum never exceeds the bound: for bound 255, "256" has sum 56
      // when 200 is tested against 199, and fails.
      if (add / place != static_cast<unsigned long long>(digit) || add > upperBound - sum)
        return ParseStatus::BadText;
      sum += add;
    }
    if (!placeBeyondBound) {
      // With bound 255 and radix 10, place stops at 100 because 100 > 25. "0255" still parses, as
      // its leading digit is 0, but "1000" fails.
      if (place > upperBound / static_cast<unsigned long long>(radix))
        placeBeyondBound = true;
      else
        place *= static_cast<unsigned long long>(radix);
    }
  }
  // Written only on success, so a failed parse leaves the caller's value alone. An empty text
  // arrives here with 0.
  result = sum;
  return ParseStatus::Ok;
}

void GIntegerNumber::ThrowBadRadix(int radix)
{
  gthrow_(GNumberFormatException(GString("Unsupported radix: %d", GVArgs(radix))));
}

void GIntegerNumber::ThrowBadText(const GString& text)
{
  gthrow_(GNumberFormatException(text));
}

void GIntegerNumber::ThrowOnFailure(ParseStatus status, const GString& text, int radix)
{
  if (status == ParseStatus::BadRadix)
    ThrowBadRadix(radix);
  if (status == ParseStatus::BadText)
    ThrowBadText(text);
}
