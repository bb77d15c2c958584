#include "quor/primitives/GDouble.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <typeinfo>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GVArgs.h"

namespace {

bool IsHexDigit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDigitOf(char c, bool hex)
{
  return hex ? IsHexDigit(c) : (c >= '0' && c <= '9');
}

// For a number that std::from_chars found out of range: whether its magnitude
// is huge (an overflow) rather than tiny (an underflow). Only the position of
// the first significant digit and the exponent matter at such extremes.
bool IsOverflow(const char* p, const char* end, bool hex)
{
  long long magnitude = 0;
  bool seen = false;
  while (p < end && IsDigitOf(*p, hex)) {
    if (*p != '0')
      seen = true;
    if (seen)
      magnitude++;
    p++;
  }
  if (seen) {
    magnitude--;
  }
  if (p < end && *p == '.') {
    p++;
    long long zeros = 0;
    while (p < end && IsDigitOf(*p, hex)) {
      if (!seen) {
        if (*p == '0')
          zeros++;
        else {
          seen = true;
          magnitude = -(zeros + 1);
        }
      }
      p++;
    }
  }
  if (hex)
    magnitude *= 4;
  long long exponent = 0;
  if (p < end && (hex ? (*p == 'p' || *p == 'P') : (*p == 'e' || *p == 'E'))) {
    p++;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
      negative = *p++ == '-';
    while (p < end && *p >= '0' && *p <= '9') {
      if (exponent < 1000000000LL)
        exponent = exponent * 10 + (*p - '0');
      p++;
    }
    if (negative)
      exponent = -exponent;
  }
  return magnitude + exponent >= 0;
}

}  // namespace

GDouble::~GDouble() {}

bool GDouble::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  return typeid(obj) == typeid(*this) && static_cast<const GDouble&>(obj).value == value;
}

int GDouble::hashCode() const
{
  return FoldHash(static_cast<unsigned long long>(TruncateToLong(value)));
}

GString GDouble::toString() const
{
  return ToString(value, false);
}

GString GDouble::ToString(double value, bool scientific)
{
  return GString(scientific ? "%E" : "%f", GVArgs(value));
}

double GDouble::ParseDouble(const GString& text)
{
  double result = 0.0;
  if (!TryParseDouble(text, result))
    gthrow_(GNumberFormatException(text));
  return result;
}

bool GDouble::TryParseDouble(const GString& text, double& result)
{
  if (text.isEmpty()) {
    result = 0.0;
    return true;
  }
  // std::from_chars reads the "C" locale's form whatever the process locale
  // is; the blanks, the sign and the "0x" prefix that strtod also takes are
  // handled here, since from_chars does not take them.
  const char* p = text.cstring();
  const char* end = p + text.length();
  while (p < end && GCharacter::IsWhiteSpace(*p))
    p++;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-'))
    negative = *p++ == '-';
  if (p == end || *p == '+' || *p == '-')
    return false;

  std::chars_format format = std::chars_format::general;
  bool hex = false;
  if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // strtod reads a lone "0x" as the number 0 followed by an unread 'x'.
    if (end - p == 2 || !(IsHexDigit(p[2]) || p[2] == '.'))
      return false;
    p += 2;
    format = std::chars_format::hex;
    hex = true;
  }

  double value = 0.0;
  std::from_chars_result parsed = std::from_chars(p, end, value, format);
  if (parsed.ptr != end)
    return false;
  if (parsed.ec == std::errc::result_out_of_range)
    value = IsOverflow(p, end, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (parsed.ec != std::errc())
    return false;
  result = negative ? -value : value;
  return true;
}
