#ifndef GTIMEAMOUNT_H
#define GTIMEAMOUNT_H

#include "quor/primitives/GObject.h"

class GString;

// A duration split into days and the time of the last day; the owner fills the
// fields (the system information stores the uptime in one).
class GTimeAmount : public GObject
{
public:
  int days = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int millis = 0;

  GTimeAmount() = default;
  GTimeAmount(const GTimeAmount& src) = default;
  GTimeAmount& operator=(const GTimeAmount& src) = default;
  virtual ~GTimeAmount() override = default;

  // The whole duration in milliseconds, days included.
  unsigned long long getTotalMillis() const;

  // The duration as the national duration text, hours not limited to 24.
  virtual GString toString() const override;
};

#endif
