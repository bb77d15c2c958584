#ifndef GCHANGEABLEVALUECONTAINER_H
#define GCHANGEABLEVALUECONTAINER_H

#include "quor/primitives/GString.h"

// The value of a control as text. It has no GObject base of its own: GWindow,
// which implements it, is a GObject already, and a second GObject part would
// make every window two objects to the monitor and to casts.
class GChangeableValueContainer
{
public:
  virtual ~GChangeableValueContainer() = default;
  virtual void changeValue(const GString& value, bool notify = true) = 0;
  virtual GString queryValue() const = 0;
};

#endif
