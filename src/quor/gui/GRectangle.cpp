/*
 * Moves and resizes rectangles in place by plain arithmetic; no size is clamped, so shrinking too
 * far makes it negative.
 */
#include "quor/gui/GRectangle.h"

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GRectangle::~GRectangle() {}

void GRectangle::setBounds(int x, int y, int width, int height)
{
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
}

void GRectangle::shrinkLeft(int amount)
{
  x += amount;
  width -= amount;
}

void GRectangle::shrinkBottom(int amount)
{
  y += amount;
  height -= amount;
}

void GRectangle::inflate(int dx, int dy)
{
  x -= dx;
  y -= dy;
  // Twice the amount, as both edges move: (1, 1, 10, 10) inflated by -1 becomes (2, 2, 8, 8).
  width += 2 * dx;
  height += 2 * dy;
}

GString GRectangle::toString() const
{
  return GString("[x=%d, y=%d, width=%d, height=%d]", GVArgs(x).add(y).add(width).add(height));
}
