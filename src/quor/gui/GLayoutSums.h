#ifndef GLAYOUTSUMS_H
#define GLAYOUTSUMS_H

#include <algorithm>
#include <limits>

namespace glayout {

// The sum of sizes in floating point, capped at the largest int, so that a
// maximum size plus insets cannot wrap into a negative number.
template <typename... Parts>
int CappedSum(Parts... parts)
{
  const double sum = (0.0 + ... + static_cast<double>(parts));
  constexpr double Largest = std::numeric_limits<int>::max();
  return static_cast<int>(std::min(sum, Largest));
}

}  // namespace glayout

#endif
