#include "quor/gui/GGraphics.h"

#include "quor/gui/GWindow.h"

GGraphics::GGraphics(GWindow& window, HPS hps) : window(window), hps(hps)
{
  // Colours are given as RGB; a space starts in index mode.
  (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
}

GGraphics::~GGraphics() {}

void GGraphics::fillRectangle(const GRectangle& rect, const GColor& color)
{
  if (rect.width <= 0 || rect.height <= 0)
    return;
  RECTL r;
  r.xLeft = rect.x;
  r.xRight = rect.x + rect.width;
  if (window.isNativeYCoordinates()) {
    r.yBottom = rect.y;
    r.yTop = rect.y + rect.height;
  } else {
    // Rows y to y + height - 1 counted from the top.
    r.yBottom = window.convertY(rect.y + rect.height - 1);
    r.yTop = window.convertY(rect.y) + 1;
  }
  (void)WinFillRect(hps, &r, color.getRGB());
}
