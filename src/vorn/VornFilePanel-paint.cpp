/*
 * Marks an item, a column or the whole panel for repainting, or shifts the item area through
 * scrollWindow.
 */
#include "vorn/VornFilePanel.h"

void VornFilePanel::drawItem(int index)
{
  GRectangle rect;
  // The rectangle is used only when calcItemRect reports success.
  if (calcItemRect(index, rect))
    invalidateRect(&rect);
}

void VornFilePanel::drawColumn(int column)
{
  if (column < 0 || column >= columns.getCount())
    return;
  // The strip spans the full height of the item area.
  GRectangle rect(calcColumnXPos(column), 0, columns[column].width, itemsRect.height);
  invalidateRect(&rect);
}

void VornFilePanel::repaintAll()
{
  invalidateAll(false);
}

void VornFilePanel::scrollItemsHorizontally(int dx)
{
  GRectangle rect(0, 0, itemsRect.width, itemsRect.height);
  scrollWindow(dx, 0, false, &rect);
}

void VornFilePanel::scrollItemsVertically(int dy, const GRectangle& band)
{
  scrollWindow(0, dy, false, &band);
}
