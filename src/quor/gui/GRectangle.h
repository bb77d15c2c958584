#ifndef GRECTANGLE_H
#define GRECTANGLE_H

#include "quor/primitives/GString.h"

// A corner at (x, y) and a size. The y direction is that of the window or
// graphics the rectangle belongs to.
class GRectangle : public GObject
{
public:
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  GRectangle() = default;
  GRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
  GRectangle(const GRectangle& src) : GObject(), x(src.x), y(src.y), width(src.width), height(src.height) {}
  virtual ~GRectangle() override;

  GRectangle& operator=(const GRectangle& src)
  {
    x = src.x;
    y = src.y;
    width = src.width;
    height = src.height;
    return *this;
  }
  bool operator==(const GRectangle& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  bool operator!=(const GRectangle& o) const { return !(*this == o); }

  void setBounds(int x, int y, int width, int height);
  void clear() { setBounds(0, 0, 0, 0); }
  // Moves the left edge right by the amount; the right edge stays.
  void shrinkLeft(int amount);
  // Moves the edge at y by the amount; the opposite edge stays.
  void shrinkBottom(int amount);
  // Grows by dx at the left and the right and by dy at both y edges;
  // negative values shrink.
  void inflate(int dx, int dy);
  void inflate(int d) { inflate(d, d); }

  // "[x=%d, y=%d, width=%d, height=%d]"
  virtual GString toString() const override;
};

#endif
