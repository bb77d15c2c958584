#include "quor/gui/GToolbarSeparator.h"

#include "quor/gui/GAbstractToolbarWindow.h"
#include "quor/gui/GGraphics.h"

GToolbarSeparator::GToolbarSeparator(GAbstractToolbarWindow& bar, const GString& constraints)
    : GToolbarElement(GString::Empty, constraints, bar, WS_VISIBLE, OPT_NATIVE_Y | OPT_PROFILE_1 | OPT_PROFILE_2),
      bar(bar)
{}

GToolbarSeparator::~GToolbarSeparator() {}

bool GToolbarSeparator::onBackgroundColorChanged(const GColor& color)
{
  // The bar's own change reaches the separator too, since it inherits the
  // colour; passing that one back would never end.
  if (bar.getBackgroundColor() != color)
    bar.setBackgroundColor(color);
  return true;
}

bool GToolbarSeparator::onPaint(GGraphics& g, const GRectangle& area)
{
  g.drawFilledRectangle(area, bar.getBackgroundColor());
  if (bar.isFlatButtons()) {
    const GDimension size = getWindowSize();
    const int x = size.width / 2;
    g.setColor(GColor(127, 127, 127));
    g.drawLine(x, 1, x, size.height - 2);
    g.setColor(GColor::WHITE);
    g.drawLine(x + 1, size.height - 2, x + 1, 1);
  }
  return true;
}
