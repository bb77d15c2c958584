/*
 * Turns a size into text: 640 by 480 gives "[640,480]".
 */
#include "quor/gui/GDimension.h"

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GDimension::~GDimension() {}

GString GDimension::toString() const
{
  return GString("[%d,%d]", GVArgs(width).add(height));
}
