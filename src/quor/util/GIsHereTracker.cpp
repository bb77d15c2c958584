/*
 * Ties a flag to a scope; the flag must outlive the tracker, whose destructor writes it.
 */
#include "quor/util/GIsHereTracker.h"

GIsHereTracker::GIsHereTracker(bool& flag, bool value) : flag(flag)
{
  flag = value;
}

GIsHereTracker::~GIsHereTracker()
{
  flag = false;
}
