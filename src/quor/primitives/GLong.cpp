/*
 * Ties the boxed 64-bit integer to the shared parser and formatter of GIntegerNumber, and leaves
 * byte counts to the shared locale data.
 */
#include "quor/primitives/GLong.h"

#include "quor/util/GLocaleData.h"

#include <typeinfo>

GLong::~GLong() {}

bool GLong::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  // The exact types must match: a GInteger of 5 is unequal to a GLong of 5, although compareObj
  // gives 0.
  return typeid(obj) == typeid(*this) && static_cast<const GLong&>(obj).value == value;
}

GString GLong::toString() const
{
  return ToString(value, 10);
}

long long GLong::ParseLong(const GString& text, int radix)
{
  long long result = 0;
  ThrowOnFailure(ParseSigned<long long>(text.cstring(), text.length(), radix, result), text, radix);
  return result;
}

bool GLong::TryParseLong(const GString& text, int radix, long long& result)
{
  // On failure result keeps its former value.
  return ParseSigned<long long>(text.cstring(), text.length(), radix, result) == ParseStatus::Ok;
}

GString GLong::ToString(long long value, int radix)
{
  return ToText<long long>(value, radix, 0, '0');
}

GString GLong::ToByteCountString(long long value, bool exact, bool longUnits, bool space)
{
  return GLocaleData::GetShared().getByteCountString(value, exact, longUnits, space);
}
