/*
 * Formats a point's coordinates as text, x before y.
 */
#include "quor/gui/GPoint.h"

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GPoint::~GPoint() {}

GString GPoint::toString() const
{
  return GString("[x=%d, y=%d]", GVArgs(x).add(y));
}
