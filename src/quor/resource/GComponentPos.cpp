/*
 * Formats a component position as text for display, so that x 1 and y 2.5 give
 * "[1.000000,2.500000]".
 */
#include "quor/resource/GComponentPos.h"

#include "quor/primitives/GDouble.h"
#include "quor/primitives/GString.h"

GComponentPos::GComponentPos() {}

GComponentPos::~GComponentPos() {}

GString GComponentPos::toString() const
{
  GString text(32);
  text += "[";
  text += GDouble::ToString(x, false);
  text += ",";
  text += GDouble::ToString(y, false);
  text += "]";
  return text;
}
