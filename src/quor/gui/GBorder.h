#ifndef GBORDER_H
#define GBORDER_H

#include "quor/gui/GColor.h"
#include "quor/gui/GInsets.h"
#include "quor/gui/GRectangle.h"

class GGraphics;

// Paints a window's inset margins. The window fills in the four strips
// before it asks the border to paint.
class GBorder : public GObject
{
public:
  GRectangle left;
  GRectangle right;
  GRectangle top;
  GRectangle bottom;

  virtual ~GBorder() override;
  // Fills the strips in the graphics' current colour.
  virtual void fillStrips(GGraphics& g);
  virtual void paintBorder(GGraphics& g, const GRectangle& rect, const GInsets& insets) = 0;
};

// Fills the margins, in its own colour when it has one.
class GEmptyBorder : public GBorder
{
private:
  GColor* background = nullptr;

public:
  GEmptyBorder() = default;
  explicit GEmptyBorder(const GColor& background) : background(new GColor(background)) {}
  virtual ~GEmptyBorder() override;
  GEmptyBorder(const GEmptyBorder&) = delete;
  GEmptyBorder& operator=(const GEmptyBorder&) = delete;
  virtual void paintBorder(GGraphics& g, const GRectangle& rect, const GInsets& insets) override;
};

// Fills the margins and draws a line on each side: on the inner edge of the
// margin, in its middle, on the window's outer edge, or none.
class GLineBorder : public GBorder
{
public:
  enum Position : unsigned char { INNER = 0, MIDDLE = 1, OUTER = 2, NONE = 3 };

private:
  Position topPos;
  Position bottomPos;
  Position leftPos;
  Position rightPos;
  GColor* background = nullptr;
  GColor* lineColor = nullptr;

public:
  explicit GLineBorder(Position all = INNER);
  GLineBorder(Position top, Position bottom, Position left, Position right);
  virtual ~GLineBorder() override;
  GLineBorder(const GLineBorder&) = delete;
  GLineBorder& operator=(const GLineBorder&) = delete;
  void setBackgroundColor(const GColor& color);
  // Without one the lines are grey (127, 127, 127).
  void setColor(const GColor& color);
  virtual void paintBorder(GGraphics& g, const GRectangle& rect, const GInsets& insets) override;
};

#endif
