#ifndef GFLOATNUMBER_H
#define GFLOATNUMBER_H

#include "quor/primitives/GNumber.h"

// The root of the boxed floating-point numbers.
class GFloatNumber : public GNumber
{
public:
  GFloatNumber() {}
  virtual ~GFloatNumber() override;

  // -1, 0 or 1 by doubleValue; 0 when either side is not a number, 1 for an
  // object that is no GNumber.
  virtual int compareObj(const GObject& obj) const override;
};

#endif
