/*
 * Plain value type of four independent ints, zero by default, copied and compared field by field;
 * nothing here checks their range.
 */
#ifndef GINSETS_H
#define GINSETS_H

#include "quor/primitives/GString.h"

// The four margins of a window's client area, in pixels.
class GInsets : public GObject
{
public:
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  GInsets() = default;
  // The arguments run top, left, bottom, right: GInsets(1, 2, 3, 4) has left 2 and right 4,
  // printed as [l=2, r=4, b=3, t=1].
  GInsets(int top, int left, int bottom, int right) : top(top), left(left), bottom(bottom), right(right) {}
  GInsets(const GInsets& src) : GObject(), top(src.top), left(src.left), bottom(src.bottom), right(src.right) {}
  virtual ~GInsets() override;

  GInsets& operator=(const GInsets& src)
  {
    top = src.top;
    left = src.left;
    bottom = src.bottom;
    right = src.right;
    return *this;
  }
  bool operator==(const GInsets& o) const
  {
    return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
  }
  bool operator!=(const GInsets& o) const { return !(*this == o); }

  // "[l=%d, r=%d, b=%d, t=%d]"
  virtual GString toString() const override;
};

#endif
