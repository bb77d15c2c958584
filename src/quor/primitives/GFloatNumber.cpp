/*
 * Orders numbers as doubles, so 64-bit integers beyond 2^53 may be rounded before they are
 * compared.
 */
#include "quor/primitives/GFloatNumber.h"

GFloatNumber::~GFloatNumber() {}

int GFloatNumber::compareObj(const GObject& obj) const
{
  const GNumber* other = dynamic_cast<const GNumber*>(&obj);
  if (other == nullptr)
    return 1;
  double a = doubleValue(), b = other->doubleValue();
  if (a < b)
    return -1;
  if (a > b)
    return 1;
  return 0;
}
