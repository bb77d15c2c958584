/*
 * Holds a width and height pair that starts at zero and can be copied, assigned, compared and
 * printed; the range is not checked, so negative values are kept.
 */
#ifndef GDIMENSION_H
#define GDIMENSION_H

#include "quor/primitives/GString.h"

// A size in pixels.
class GDimension : public GObject
{
public:
  int width = 0;
  int height = 0;

  GDimension() = default;
  GDimension(int width, int height) : width(width), height(height) {}
  // The GObject base is built afresh, so only the two measures are copied.
  GDimension(const GDimension& src) : GObject(), width(src.width), height(src.height) {}
  virtual ~GDimension() override;

  GDimension& operator=(const GDimension& src)
  {
    width = src.width;
    height = src.height;
    return *this;
  }
  bool operator==(const GDimension& other) const { return width == other.width && height == other.height; }
  bool operator!=(const GDimension& other) const { return !(*this == other); }

  // "[width,height]"
  virtual GString toString() const override;
};

#endif
