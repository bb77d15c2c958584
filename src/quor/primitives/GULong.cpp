/*
 * Implements the locked counter, comparison and text conversions of the boxed unsigned 64-bit
 * integer.
 */
#include "quor/primitives/GULong.h"

#include <typeinfo>

GULong::~GULong() {}

unsigned long long GULong::operator++()
{
  // The lock is held until the return value is copied, so concurrent increments each get a
  // different number.
  GSynchronizer lock(this);
  return ++value;
}

bool GULong::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  return typeid(obj) == typeid(*this) && static_cast<const GULong&>(obj).value == value;
}

GString GULong::toString() const
{
  return ToString(value, 10, 0, '0');
}

unsigned long long GULong::ParseULong(const GString& text, short radix)
{
  unsigned long long result = 0;
  ThrowOnFailure(ParseUnsigned(text.cstring(), text.length(), radix, 4294967295ULL, result), text, radix);
  return result;
}

GString GULong::ToString(unsigned long long value, short radix, int width, char padChar)
{
  // Works in 64 bits, so it also prints values that ParseULong's limit excludes.
  return ToText<unsigned long long>(value, radix, width, padChar);
}
