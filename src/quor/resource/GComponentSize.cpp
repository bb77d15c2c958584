/*
 * Sets up a component size, 0.0 by 0.0 unless given, and formats it, so that 20 by 1.5 gives
 * "[20.000000,1.500000]".
 */
#include "quor/resource/GComponentSize.h"

#include "quor/primitives/GDouble.h"
#include "quor/primitives/GString.h"

GComponentSize::GComponentSize() {}

GComponentSize::GComponentSize(double width, double height) : width(width), height(height) {}

GComponentSize::~GComponentSize() {}

GString GComponentSize::toString() const
{
  GString text(32);
  text += "[";
  text += GDouble::ToString(width, false);
  text += ",";
  text += GDouble::ToString(height, false);
  text += "]";
  return text;
}
