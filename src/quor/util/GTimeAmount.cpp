/*
 * Turns the split duration back into one number of milliseconds, from which the shared locale data
 * makes the text.
 */
#include "quor/util/GTimeAmount.h"

#include "quor/util/GLocaleData.h"

unsigned long long GTimeAmount::getTotalMillis() const
{
  // Summed in 64 bits, as 25 days already exceed an int; a negative sum gives 0.
  long long total = static_cast<long long>(days) * 86400000LL + static_cast<long long>(hours) * 3600000LL +
                    static_cast<long long>(minutes) * 60000LL + static_cast<long long>(seconds) * 1000LL + millis;
  return total > 0 ? static_cast<unsigned long long>(total) : 0ULL;
}

GString GTimeAmount::toString() const
{
  return GLocaleData::GetShared().getTimeAmountString(getTotalMillis(), true);
}
