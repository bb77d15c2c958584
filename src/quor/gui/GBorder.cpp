/*
 * Paints the margin strips of a window and, for a line border, up to one line per side. The strip
 * rectangles must be set before paintBorder runs, because fillStrips reads them from the border
 * and not from the arguments. Colour travels as state of the graphics: without a background the
 * strips take whatever colour the caller left.
 */
#include "quor/gui/GBorder.h"

#include "quor/gui/GGraphics.h"

GBorder::~GBorder() {}

void GBorder::fillStrips(GGraphics& g)
{
  g.drawFilledRectangle(top, GColor::UNDEFINED);
  g.drawFilledRectangle(left, GColor::UNDEFINED);
  g.drawFilledRectangle(bottom, GColor::UNDEFINED);
  g.drawFilledRectangle(right, GColor::UNDEFINED);
}

GEmptyBorder::~GEmptyBorder()
{
  delete background;
}

void GEmptyBorder::paintBorder(GGraphics& g, const GRectangle&, const GInsets&)
{
  if (background != nullptr)
    g.setColor(*background);
  fillStrips(g);
}

GLineBorder::GLineBorder(Position all) : topPos(all), bottomPos(all), leftPos(all), rightPos(all) {}

GLineBorder::GLineBorder(Position top, Position bottom, Position left, Position right)
    : topPos(top), bottomPos(bottom), leftPos(left), rightPos(right)
{}

GLineBorder::~GLineBorder()
{
  delete background;
  delete lineColor;
}

void GLineBorder::setBackgroundColor(const GColor& color)
{
  delete background;
  background = new GColor(color);
}

void GLineBorder::setColor(const GColor& color)
{
  delete lineColor;
  lineColor = new GColor(color);
}

namespace {

// How far in from the outer edge the line of a side lies.
int LineOffset(GLineBorder::Position pos, int inset)
{
  // For an inset of 4 the inner line lies 3 pixels in, the middle one 2 and the outer one 0. NONE
  // also gives 0: its own line is skipped, but the offset still sets where the adjoining lines
  // end.
  if (pos == GLineBorder::INNER)
    return inset - 1;
  if (pos == GLineBorder::MIDDLE)
    return inset / 2;
  return 0;
}

}  // namespace

void GLineBorder::paintBorder(GGraphics& g, const GRectangle& rect, const GInsets& in)
{
  if (background != nullptr)
    g.setColor(*background);
  fillStrips(g);
  g.setLineType(GGraphics::LTSolid);
  g.setColor(lineColor != nullptr ? *lineColor : GColor(127, 127, 127));
  const int xLeft = rect.x + LineOffset(leftPos, in.left);
  // The last pixel is at x + width - 1: for x 0, width 100 and an inner line in an inset of 4,
  // that gives 99 - 3 = 96.
  const int xRight = rect.x + rect.width - 1 - LineOffset(rightPos, in.right);
  const int yBottom = rect.y + LineOffset(bottomPos, in.bottom);
  const int yTop = rect.y + rect.height - 1 - LineOffset(topPos, in.top);
  if (in.top > 0 && topPos != NONE)
    g.drawLine(xLeft, yTop, xRight + 1, yTop);
  if (in.bottom > 0 && bottomPos != NONE)
    g.drawLine(xLeft, yBottom, xRight + 1, yBottom);
  if (in.left > 0 && leftPos != NONE)
    g.drawLine(xLeft, yBottom, xLeft, yTop + 1);
  if (in.right > 0 && rightPos != NONE)
    g.drawLine(xRight, yBottom, xRight, yTop + 1);
}
