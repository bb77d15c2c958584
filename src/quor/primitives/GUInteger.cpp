/*
 * Compares boxed unsigned 32-bit integers and turns them into text.
 */
#include "quor/primitives/GUInteger.h"

#include <typeinfo>

GUInteger::~GUInteger() {}

bool GUInteger::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  // The dynamic types must match too: a GUShort of 5 does not equal a GUInteger of 5.
  return typeid(obj) == typeid(*this) && static_cast<const GUInteger&>(obj).value == value;
}

GString GUInteger::toString() const
{
  return ToString(value, 10, 0, '0');
}

GString GUInteger::ToString(unsigned int value, short radix, int width, char padChar)
{
  return ToText<unsigned int>(value, radix, width, padChar);
}
