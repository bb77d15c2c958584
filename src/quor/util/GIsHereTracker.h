#ifndef GISHERETRACKER_H
#define GISHERETRACKER_H

#include "quor/primitives/GObject.h"

// Raises a flag for the life of a scope, so that a handler can refuse to run
// again while it is already running. The flag is false afterwards, whatever
// it was before, also when the scope ends through an exception.
class GIsHereTracker : public GObject
{
private:
  bool& flag;

public:
  GIsHereTracker(bool& flag, bool value);
  virtual ~GIsHereTracker() override;
  GIsHereTracker(const GIsHereTracker&) = delete;
  GIsHereTracker& operator=(const GIsHereTracker&) = delete;
};

#endif
