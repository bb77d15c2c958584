#ifndef GCOMPONENTSIZE_H
#define GCOMPONENTSIZE_H

#include "quor/primitives/GObject.h"

// The size of a dialog or a component in dialog character units; 0.0 stands
// for the default of the component type.
class GComponentSize : public GObject
{
public:
  double width = 0.0;
  double height = 0.0;

  GComponentSize();
  GComponentSize(double width, double height);
  virtual ~GComponentSize() override;

  void set(double newWidth, double newHeight)
  {
    width = newWidth;
    height = newHeight;
  }

  // "[width,height]", each with six decimals.
  virtual GString toString() const override;
};

#endif
