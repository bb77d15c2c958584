/*
 * Defines the destructor and a text form listing left, right, bottom, top.
 */
#include "quor/gui/GInsets.h"

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GInsets::~GInsets() {}

GString GInsets::toString() const
{
  return GString("[l=%d, r=%d, b=%d, t=%d]", GVArgs(left).add(right).add(bottom).add(top));
}
