/*
 * Ties the boxed int to the shared parser and formatter of GIntegerNumber. Parsing yields a
 * status, which ParseInt turns into an exception and IsValidInteger into a bool.
 */
#include "quor/primitives/GInteger.h"

#include <typeinfo>

GInteger::GInteger(const char* text, short radix) : value(ParseInt(GString(text), radix)) {}

GInteger::~GInteger() {}

bool GInteger::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  return typeid(obj) == typeid(*this) && static_cast<const GInteger&>(obj).value == value;
}

GString GInteger::toString() const
{
  return ToString(value, 10, 0, '0');
}

int GInteger::ParseInt(const GString& text, short radix)
{
  int result = 0;
  ThrowOnFailure(ParseSigned<int>(text.cstring(), text.length(), radix, result), text, radix);
  return result;
}

bool GInteger::IsValidInteger(const GString& text)
{
  // The parser's own status, so that a failed test logs no throw record.
  int result = 0;
  // Radix 0 makes "0x1F" valid here, although ParseInt rejects it with its default radix of 10.
  return ParseSigned<int>(text.cstring(), text.length(), 0, result) == ParseStatus::Ok;
}

GString GInteger::ToString(int value, short radix, int width, char padChar)
{
  return ToText<int>(value, radix, width, padChar);
}
