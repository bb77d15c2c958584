/*
 * Places a window's children in equal cells, row by row. Sizing and placing both derive the grid
 * from the current child count through getGrid; sizing takes the largest preferred width and
 * height as the cell, while placing divides up the window's actual size.
 */
#include "quor/gui/GGridLayout.h"

#include <algorithm>

#include "quor/gui/GWindow.h"

GGridLayout::GGridLayout(int rows, int columns, int hgap, int vgap)
    : rows(rows), columns(rows == 0 && columns == 0 ? 1 : columns), hgap(hgap), vgap(vgap)
{}

GGridLayout::~GGridLayout() {}

void GGridLayout::getGrid(int n, int& r, int& c) const
{
  r = rows;
  c = columns;
  // Rounded up so that leftover children get a cell: 7 children in 3 rows give (7 + 2) / 3 = 3
  // columns.
  if (r > 0)
    c = (n + r - 1) / r;
  else
    r = (n + c - 1) / c;
}

GDimension GGridLayout::preferredLayoutSize(GWindow& win)
{
  const int n = win.getChildWindowCount();
  int r, c;
  getGrid(n, r, c);
  int maxW = 0;
  int maxH = 0;
  for (int i = 0; i < n; i++) {
    const GDimension d = win.getChildWindow(i).getPreferredSize();
    maxW = std::max(maxW, d.width);
    maxH = std::max(maxH, d.height);
  }
  // The window adds its own insets to what its manager prefers.
  return GDimension(c * maxW + (c - 1) * hgap, r * maxH + (r - 1) * vgap);
}

int GGridLayout::preferredLayoutWidth(GWindow& win)
{
  return preferredLayoutSize(win).width;
}

int GGridLayout::preferredLayoutHeight(GWindow& win)
{
  return preferredLayoutSize(win).height;
}

void GGridLayout::layoutWindow(GWindow& win)
{
  const int n = win.getChildWindowCount();
  // Without children the grid can have 0 rows or columns, and the cell sizes below divide by both.
  if (n == 0)
    return;
  int r, c;
  getGrid(n, r, c);
  const GDimension size = win.getWindowSize();
  const GInsets& in = win.getInsets();
  // The remainder stays unused: 101 pixels for 3 columns with gaps of 5 give 91 / 3 = 30.
  const int cellW = (size.width - in.left - in.right - (c - 1) * hgap) / c;
  const int cellH = (size.height - in.top - in.bottom - (r - 1) * vgap) / r;
  for (int col = 0; col < c; col++) {
    for (int row = 0; row < r; row++) {
      const int i = row * c + col;
      if (i < n)
        win.getChildWindow(i).setWindowBounds(in.left + col * (cellW + hgap), in.top + row * (cellH + vgap), cellW,
                                              cellH);
    }
  }
}
