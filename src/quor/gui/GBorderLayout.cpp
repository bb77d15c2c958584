/*
 * Divides a window's inner area among up to five children found by their layout constraints. North
 * and South are placed first and reduce the height, East and West then take their widths from the
 * band between them, and Center gets what remains. The four edge variables hold the free area
 * throughout, both ends inclusive, with y growing upwards.
 */
#include "quor/gui/GBorderLayout.h"

#include "quor/gui/GLayoutSums.h"
#include "quor/gui/GWindow.h"

const GString GBorderLayout::NORTH("North");
const GString GBorderLayout::SOUTH("South");
const GString GBorderLayout::EAST("East");
const GString GBorderLayout::WEST("West");
const GString GBorderLayout::CENTER("Center");

GBorderLayout::~GBorderLayout() {}

GDimension GBorderLayout::preferredLayoutSize(GWindow& win)
{
  return GDimension(preferredLayoutWidth(win), preferredLayoutHeight(win));
}

int GBorderLayout::preferredLayoutWidth(GWindow& win)
{
  auto width = [&](const GString& c) {
    GWindow* w = win.getChildWindowByLayoutConstraints(c);
    return w != nullptr ? w->getPreferredWidth() : 0;
  };
  // West, Center and East stand side by side, while North and South each have a row of their own,
  // so the widest row decides; an absent child counts as 0.
  const int middle = glayout::CappedSum(width(WEST), width(CENTER), width(EAST));
  return std::max({width(NORTH), width(SOUTH), middle});
}

int GBorderLayout::preferredLayoutHeight(GWindow& win)
{
  auto height = [&](const GString& c) {
    GWindow* w = win.getChildWindowByLayoutConstraints(c);
    return w != nullptr ? w->getPreferredHeight() : 0;
  };
  const int middle = glayout::CappedSum(height(NORTH), height(CENTER), height(SOUTH));
  return std::max({height(WEST), height(EAST), middle});
}

void GBorderLayout::layoutWindow(GWindow& win)
{
  const GDimension size = win.getWindowSize();
  const GInsets& in = win.getInsets();
  // With height 100 and a top inset of 5, yTop starts at 94; a North child of height 20 moves it
  // to 74 and covers 75 to 94.
  int yTop = size.height - 1 - in.top;
  int yBottom = in.bottom;
  int xLeft = in.left;
  int xRight = size.width - 1 - in.right;
  int placed = 0;
  if (GWindow* n = win.getChildWindowByLayoutConstraints(NORTH)) {
    const int h = n->getPreferredHeight();
    yTop -= h;
    n->setWindowBounds(xLeft, yTop + 1, xRight - xLeft + 1, h);
    placed++;
  }
  if (GWindow* s = win.getChildWindowByLayoutConstraints(SOUTH)) {
    const int h = s->getPreferredHeight();
    s->setWindowBounds(xLeft, yBottom, xRight - xLeft + 1, h);
    yBottom += h;
    placed++;
  }
  if (GWindow* e = win.getChildWindowByLayoutConstraints(EAST)) {
    const int w = e->getPreferredWidth();
    e->setWindowBounds(xRight - w + 1, yBottom, w, yTop - yBottom + 1);
    xRight -= w;
    placed++;
  }
  if (GWindow* w = win.getChildWindowByLayoutConstraints(WEST)) {
    const int pw = w->getPreferredWidth();
    w->setWindowBounds(xLeft, yBottom, pw, yTop - yBottom + 1);
    xLeft += pw;
    placed++;
  }
  GWindow* c = win.getChildWindowByLayoutConstraints(CENTER);
  // With no side placed and no Center, the first child fills the area, so a lone child needs no
  // constraint.
  if (c == nullptr && placed == 0 && win.getChildWindowCount() > 0)
    c = &win.getChildWindow(0);
  if (c != nullptr)
    c->setWindowBounds(xLeft, yBottom, xRight - xLeft + 1, yTop - yBottom + 1);
}
