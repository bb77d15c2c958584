#ifndef GPOINT_H
#define GPOINT_H

#include "quor/primitives/GString.h"

// A point in pixels. Its y direction is that of the window it belongs to.
class GPoint : public GObject
{
public:
  int x = 0;
  int y = 0;

  GPoint() = default;
  GPoint(int x, int y) : x(x), y(y) {}
  GPoint(const GPoint& src) : GObject(), x(src.x), y(src.y) {}
  virtual ~GPoint() override;

  GPoint& operator=(const GPoint& src)
  {
    x = src.x;
    y = src.y;
    return *this;
  }
  bool operator==(const GPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const GPoint& other) const { return !(*this == other); }

  // "[x=%d, y=%d]"
  virtual GString toString() const override;
};

#endif
