#ifndef GCOMPONENTPOS_H
#define GCOMPONENTPOS_H

#include "quor/primitives/GObject.h"

// The position of a dialog or a component in dialog character units,
// counted from 1 at the top left.
class GComponentPos : public GObject
{
public:
  double x = 0.0;
  double y = 0.0;

  GComponentPos();
  virtual ~GComponentPos() override;

  // "[x,y]", each with six decimals.
  virtual GString toString() const override;
};

#endif
