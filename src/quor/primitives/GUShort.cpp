/*
 * Compares boxed unsigned 16-bit integers and turns them into text.
 */
#include "quor/primitives/GUShort.h"

#include <typeinfo>

GUShort::~GUShort() {}

bool GUShort::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  return typeid(obj) == typeid(*this) && static_cast<const GUShort&>(obj).value == value;
}

GString GUShort::toString() const
{
  return ToString(value, 10, 0, '0');
}

GString GUShort::ToString(unsigned short value, short radix, int width, char padChar)
{
  // The value widens to unsigned int without change, so 65535 prints as 65535.
  return ToText<unsigned int>(value, radix, width, padChar);
}
