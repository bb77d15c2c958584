#include "quor/primitives/GNumber.h"

#include <cmath>
#include <limits>

GNumber::~GNumber() {}

long long GNumber::TruncateToLong(double value)
{
  if (std::isnan(value))
    return 0;
  // 2^63 is exactly representable; every double below it and not below -2^63
  // converts without overflow.
  if (value >= 9223372036854775808.0)
    return std::numeric_limits<long long>::max();
  if (value < -9223372036854775808.0)
    return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

unsigned long long GNumber::TruncateToULong(double value)
{
  if (std::isnan(value))
    return 0;
  if (value >= 18446744073709551616.0)
    return std::numeric_limits<unsigned long long>::max();
  if (value >= 0)
    return static_cast<unsigned long long>(value);
  // Negative values wrap as the signed conversion followed by the unsigned one
  // would, which is what every integer accessor of a negative number gives.
  return static_cast<unsigned long long>(TruncateToLong(value));
}
