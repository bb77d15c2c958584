/*
 * Gives the boxed float its equality, hash and text, the text by way of GDouble.
 */
#include "quor/primitives/GFloat.h"

#include <typeinfo>

#include "quor/primitives/GDouble.h"

GFloat::~GFloat() {}

bool GFloat::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  return typeid(obj) == typeid(*this) && static_cast<const GFloat&>(obj).value == value;
}

int GFloat::hashCode() const
{
  // The fraction is dropped, so 1.25 and 1.5 share a hash.
  return FoldHash(static_cast<unsigned long long>(TruncateToLong(value)));
}

GString GFloat::toString() const
{
  return ToString(value);
}

GString GFloat::ToString(float value)
{
  return GDouble::ToString(value, false);
}
