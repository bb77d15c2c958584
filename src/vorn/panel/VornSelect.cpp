// How the cursor moves in each view mode: where it goes, what the view
// scrolls and which items are repainted.

#include <algorithm>

#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornSelect.h"

VornSelect::~VornSelect() {}

// Both ends count as shown. The answer follows the panel's present scroll state, so a call before
// and one after firstVisibleItem changes can differ.
bool VornSelect::isShown(int index) const
{
  return index >= panel.firstVisibleItem && index <= panel.calcLastVisibleItemNC();
}

// ---- Wide and full views ----

int VornSelectWide::navigateDown()
{
  // Returns -1 at the last item and leaves the cursor alone. Otherwise the cheapest way is taken:
  // two items repainted, a scroll by one row, or selectItem when the cursor is farther out of
  // view.
  VornFilePanel& p = panel;
  const int old = p.curItem;
  const int next = old + 1;
  if (next >= p.items.getItemCount())
    return -1;
  if (isShown(next)) {
    // The cursor moves before either item is drawn, so both are painted in their new state.
    p.curItem = next;
    p.drawItem(old);
    p.drawItem(next);
    return next;
  }
  if (next == p.firstVisibleItem + p.itemsPerColumn) {
    p.curItem = next;
    // The band of every row but the bottom one moves up by one row.
    const int top = p.itemsRect.y + p.itemsRect.height;
    // With 10 rows of 20 in an area at y 0 and 200 high, top is 200 and bottom 19, so the band is
    // 181 high.
    const int bottom = top - 1 - (p.itemsPerColumn - 1) * p.itemHeight;
    p.scrollItemsVertically(p.itemHeight, GRectangle(0, bottom, p.itemsRect.width, top - bottom));
    p.firstVisibleItem++;
    // Asked after the view has moved: in a view of a single row the old item is gone by now and
    // must not be drawn.
    if (isShown(old))
      p.drawItem(old);
    p.drawItem(next);
    return next;
  }
  return p.selectItem(next);
}

int VornSelectWide::navigateUp()
{
  VornFilePanel& p = panel;
  const int old = p.curItem;
  const int next = old - 1;
  if (next < 0)
    return -1;
  if (isShown(next)) {
    p.curItem = next;
    p.drawItem(old);
    p.drawItem(next);
    return next;
  }
  if (next == p.firstVisibleItem - 1) {
    p.curItem = next;
    const int top = p.itemsRect.y + p.itemsRect.height;
    // Mirrors navigateDown with the top row left out, as the new item is drawn there. 10 rows of
    // 20 in a 200 high area give a bottom of -1 and a height of 180, which ends just below the top
    // row.
    const int bottom = top - 1 - p.itemsPerColumn * p.itemHeight;
    const int height = p.itemsPerColumn * p.itemHeight + 1 - (p.itemHeight + 1);
    p.scrollItemsVertically(-p.itemHeight, GRectangle(0, bottom, p.itemsRect.width, height));
    p.firstVisibleItem--;
    if (isShown(old))
      p.drawItem(old);
    p.drawItem(next);
    return next;
  }
  return p.selectItem(next);
}

int VornSelectWide::navigateEnd()
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  if (count == 0)
    return -1;
  const int old = p.curItem;
  p.curItem = count - 1;
  if (isShown(p.curItem)) {
    p.drawItem(old);
    p.drawItem(p.curItem);
  } else {
    // Puts the last item in the bottom row: 50 items in 20 rows start at 30. A list shorter than
    // the view starts at 0.
    p.firstVisibleItem = std::max(0, count - p.itemsPerColumn);
    p.repaintAll();
  }
  return p.curItem;
}

int VornSelectWide::navigateHome()
{
  VornFilePanel& p = panel;
  if (p.items.getItemCount() == 0)
    return -1;
  const int old = p.curItem;
  p.curItem = 0;
  if (isShown(0)) {
    p.drawItem(old);
    p.drawItem(0);
  } else {
    p.firstVisibleItem = 0;
    p.repaintAll();
  }
  return 0;
}

// Expects next to be within the list; both callers clamp it. When the cursor was in view, the view
// moves by a page too, so the cursor keeps its row: 50 items, 20 rows, first 0 and cursor 5 lead
// to first 20 and cursor 25. Another page gives cursor 45, but first stops at 30 so that no rows
// stay empty.
int VornSelectWide::pageStep(int next, int firstDelta)
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  const int old = p.curItem;
  if (isShown(next)) {
    p.curItem = next;
    p.drawItem(old);
    p.drawItem(next);
    return next;
  }
  if (isShown(old)) {
    p.curItem = next;
    p.firstVisibleItem = std::max(0, std::min(p.firstVisibleItem + firstDelta, count - p.itemsPerColumn));
    p.repaintAll();
    return next;
  }
  return p.selectItem(next);
}

int VornSelectWide::navigatePageDown()
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  if (count == 0)
    return -1;
  return pageStep(std::min(p.curItem + p.itemsPerColumn, count - 1), p.itemsPerColumn);
}

int VornSelectWide::navigatePageUp()
{
  VornFilePanel& p = panel;
  if (p.items.getItemCount() == 0)
    return -1;
  return pageStep(std::max(p.curItem - p.itemsPerColumn, 0), -p.itemsPerColumn);
}

// Refuses an index outside the list with -1, where the brief view's navigateTo clamps it.
int VornSelectWide::navigateTo(int index)
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  if (index < 0 || index >= count)
    return -1;
  const int old = p.curItem;
  p.curItem = index;
  if (isShown(index)) {
    p.drawItem(old);
    p.drawItem(index);
    return index;
  }
  // Puts the item in the middle unless the list ends sooner. With 50 items and 20 rows, index 25
  // starts the view at 15, index 45 at 30, and index 5 at 0.
  const int half = p.itemsPerColumn / 2;
  p.firstVisibleItem = std::max(0, half > count - index ? count - p.itemsPerColumn : index - half);
  p.repaintAll();
  return index;
}

// Left and right only scroll, and only when the first column is wider than the area; the cursor
// stays. The count is tested before columns[0] is read.
int VornSelectFull::navigateLeft()
{
  VornFilePanel& p = panel;
  if (p.columns.getCount() > 0 && p.columns[0].width > p.itemsRect.width)
    p.onHScrollLineUp();
  return p.curItem;
}

int VornSelectFull::navigateRight()
{
  VornFilePanel& p = panel;
  if (p.columns.getCount() > 0 && p.columns[0].width > p.itemsRect.width)
    p.onHScrollLineDown();
  return p.curItem;
}

// ---- Brief view ----

namespace {

// A column outside the list counts as 0 wide, so callers need no range check of their own.
int ColumnWidth(const VornFilePanel& p, int column)
{
  return column >= 0 && column < p.columns.getCount() ? p.columns[column].width : 0;
}

// Keeps the three scroll values in step, as firstVisibleItem must be the top item of the first
// column. The offset is 0 or negative: -40 means that 40 pixels of that column are cut off at the
// left.
void SetFirstColumn(VornFilePanel& p, int column, int offset)
{
  p.firstVisibleColumn = column;
  p.firstColumnOffset = offset;
  p.firstVisibleItem = column * p.itemsPerColumn;
}

}  // namespace

// Sets the scroll state so that column k ends at the right edge; drawing is left to the caller.
// With a width of 300, columns of 120 and k 4, the room goes 180, 60, -60, so column 2 comes first
// with offset -60. If all columns up to k fit, the offset is 0. When moving down to a column at
// least as wide as the panel, its left edge is shown instead.
void VornSelectBrief::alignRight(int k, bool down)
{
  VornFilePanel& p = panel;
  const int panelWidth = p.itemsRect.width;
  const int wk = ColumnWidth(p, k);
  int room = panelWidth - wk;
  int c = k;
  while (room >= 1 && c > 0) {
    c--;
    room -= ColumnWidth(p, c);
  }
  SetFirstColumn(p, c, (down && wk >= panelWidth) ? 0 : std::min(room, 0));
}

// Moves the cursor to next and shows it when that needs no scroll beyond
// revealing the cut first column; true when done so.
bool VornSelectBrief::moveWithinView(int next)
{
  VornFilePanel& p = panel;
  const int old = p.curItem;
  const int k = next / p.itemsPerColumn;
  // Done even when the result is false, so the callers then only have to bring the item into view.
  p.curItem = next;
  p.drawItem(old);
  // A cut first column is pulled in whole: an offset of -40 scrolls the content by 40 to the
  // right, and the column is redrawn to fill the gap.
  if (k == p.firstVisibleColumn && p.firstColumnOffset < 0) {
    p.scrollItemsHorizontally(-p.firstColumnOffset);
    p.firstColumnOffset = 0;
    p.drawColumn(k);
    return true;
  }
  if (isShown(next)) {
    p.drawItem(next);
    return true;
  }
  return false;
}

int VornSelectBrief::stepVertically(int next, bool down)
{
  VornFilePanel& p = panel;
  const int k = next / p.itemsPerColumn;
  if (moveWithinView(next))
    return next;
  if (next < p.firstVisibleItem) {
    if (!down && k == p.firstVisibleColumn - 1) {
      // The offset is kept, so the content shifts by exactly the width of the column that comes
      // in.
      SetFirstColumn(p, k, p.firstColumnOffset);
      p.scrollItemsHorizontally(ColumnWidth(p, k));
      p.drawColumn(k);
      return next;
    }
    return navigateTo(next);
  }
  // Must be read before alignRight changes the scroll state, because the scroll distance starts
  // from the old position. A column of 120 at 240 in a width of 300 gives -60. A column beginning
  // beyond the right edge has nothing on screen to scroll from, so all is repainted.
  const int xk = p.calcColumnXPos(k);
  alignRight(k, down);
  if (xk <= p.itemsRect.width) {
    p.scrollItemsHorizontally(p.itemsRect.width - xk - ColumnWidth(p, k));
    p.drawColumn(k);
  } else {
    p.repaintAll();
  }
  return next;
}

int VornSelectBrief::navigateDown()
{
  const int next = panel.curItem + 1;
  if (next >= panel.items.getItemCount())
    return -1;
  return stepVertically(next, true);
}

int VornSelectBrief::navigateUp()
{
  const int next = panel.curItem - 1;
  if (next < 0)
    return -1;
  return stepVertically(next, false);
}

int VornSelectBrief::navigateLeft()
{
  VornFilePanel& p = panel;
  // One column to the left is itemsPerColumn items back; within the first column this ends at item
  // 0.
  const int next = std::max(0, p.curItem - p.itemsPerColumn);
  if (next == p.curItem)
    return next;
  const int k = next / p.itemsPerColumn;
  if (moveWithinView(next))
    return next;
  if (k == p.firstVisibleColumn - 1) {
    const int oldOffset = p.firstColumnOffset;
    SetFirstColumn(p, k, oldOffset);
    // Moves the new column fully into view. With an old offset of -40 and a width of 120 it lay at
    // -160, so the content moves by 160, and the offset becomes 0.
    p.scrollItemsHorizontally(ColumnWidth(p, k) - oldOffset);
    p.firstColumnOffset = 0;
    p.drawColumn(k);
    return next;
  }
  return navigateTo(next);
}

int VornSelectBrief::navigateRight()
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  // Stops at the last item when the next column is shorter or there is none.
  const int next = std::min(p.curItem + p.itemsPerColumn, count - 1);
  if (next == p.curItem)
    return next;
  const int old = p.curItem;
  const int k = next / p.itemsPerColumn;
  p.curItem = next;
  p.drawItem(old);
  if (isShown(next)) {
    p.drawItem(next);
    return next;
  }
  const int panelWidth = p.itemsRect.width;
  const int numColumns = p.columns.getCount();
  int c = p.firstVisibleColumn;
  int x = p.firstColumnOffset;
  // Finds the first column that does not fit whole, counting from the cut left edge.
  while (c < numColumns && x + ColumnWidth(p, c) <= panelWidth) {
    x += ColumnWidth(p, c);
    c++;
  }
  const int wk = ColumnWidth(p, k);
  // Here not even the first visible column fits, so there is no whole column to scroll by.
  if (c == p.firstVisibleColumn && c < numColumns) {
    alignRight(k, true);
    p.repaintAll();
  } else if (c < numColumns && wk < panelWidth && k >= p.firstVisibleColumn &&
             p.calcColumnXPos(c) >= p.calcColumnXPos(k)) {
    // Brings the cut column c flush to the right edge. With a width of 300 and columns of 120 from
    // offset 0, c is 2 and the content moves by -60.
    p.scrollItemsHorizontally(-(p.calcColumnXPos(c) + ColumnWidth(p, c) - panelWidth));
    int rest = panelWidth;
    int first = c;
    // Works back from c to the column now at the left edge: the rest goes 180, 60, -60, which
    // gives column 0 with offset -60, in step with the scroll above. If the columns run out first,
    // the view starts at column 0 uncut.
    while (first >= 0) {
      rest -= ColumnWidth(p, first);
      if (rest < 0)
        break;
      first--;
    }
    SetFirstColumn(p, std::max(first, 0), first < 0 ? 0 : rest);
    p.drawColumn(k);
  } else {
    SetFirstColumn(p, k, 0);
    p.repaintAll();
  }
  return next;
}

int VornSelectBrief::navigateEnd()
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  const int next = count - 1;
  // An empty list gives -1 here, and a cursor already on the last item stays without any
  // scrolling.
  if (next < 0 || next == p.curItem)
    return next;
  const int old = p.curItem;
  p.curItem = next;
  p.drawItem(old);
  if (isShown(next)) {
    p.drawItem(next);
    return next;
  }
  const int k = next / p.itemsPerColumn;
  const int panelWidth = p.itemsRect.width;
  // A column that fills the panel is shown from its left edge; otherwise the last column ends at
  // the right edge, with the first one cut as needed.
  if (ColumnWidth(p, k) >= panelWidth) {
    SetFirstColumn(p, k, 0);
  } else {
    int rest = panelWidth;
    int first = k;
    while (first >= 0) {
      rest -= ColumnWidth(p, first);
      if (rest < 0)
        break;
      first--;
    }
    SetFirstColumn(p, std::max(first, 0), first < 0 ? 0 : rest);
  }
  p.drawItem(next);
  p.repaintAll();
  return next;
}

int VornSelectBrief::navigateHome()
{
  VornFilePanel& p = panel;
  if (p.items.getItemCount() == 0)
    return -1;
  if (p.curItem == 0)
    return 0;
  const int old = p.curItem;
  // Has to be taken before SetFirstColumn resets the values it looks at.
  const bool atStart = p.firstVisibleColumn == 0 && p.firstColumnOffset == 0;
  p.curItem = 0;
  SetFirstColumn(p, 0, 0);
  if (atStart) {
    p.drawItem(old);
    p.drawItem(0);
  } else {
    p.repaintAll();
  }
  return 0;
}

int VornSelectBrief::navigateTo(int index)
{
  VornFilePanel& p = panel;
  const int count = p.items.getItemCount();
  if (count == 0)
    return -1;
  index = std::clamp(index, 0, count - 1);
  const int old = p.curItem;
  // A view with a cut first column is laid out anew even if the item is shown, so that it ends
  // with offset 0.
  if (p.firstColumnOffset == 0 && isShown(index)) {
    p.curItem = index;
    p.drawItem(old);
    // The callers in this class may have moved the cursor already; then old and index are the same
    // item, and one drawing is enough.
    if (index != old)
      p.drawItem(index);
    return index;
  }
  p.curItem = index;
  p.drawItem(old);
  const int k = index / p.itemsPerColumn;
  int room = p.itemsRect.width - ColumnWidth(p, k);
  int c = k;
  // Adds columns on the left only while they fit whole with a pixel to spare. With a width of 300,
  // columns of 120 and k 4, the view starts at column 3 uncut, where alignRight would start at a
  // cut column 2.
  while (c >= 1 && room - ColumnWidth(p, c - 1) >= 1) {
    room -= ColumnWidth(p, c - 1);
    c--;
  }
  SetFirstColumn(p, c, 0);
  p.repaintAll();
  return index;
}

// ---- Info view ----

int VornSelectInfo::scroll(bool (VornFilePanel::*handler)())
{
  (void)(panel.*handler)();
  return panel.curItem;
}

// In this view the keys scroll the lines, and the file cursor stays where it is; the methods
// return it unchanged.
int VornSelectInfo::navigateDown()
{
  return scroll(&VornFilePanel::onVScrollLineDown);
}

int VornSelectInfo::navigateUp()
{
  return scroll(&VornFilePanel::onVScrollLineUp);
}

int VornSelectInfo::navigateEnd()
{
  // The part of the lines that does not fit is the farthest scroll position: 480 of lines in an
  // area of 400 give 80. At 0 or less all lines fit and nothing is scrolled.
  const int end = panel.infoPanel.calcHeight() - panel.itemsRect.height;
  if (end > 0)
    (void)panel.onVScrollSliderTrack(end);
  return panel.curItem;
}

int VornSelectInfo::navigateHome()
{
  (void)panel.onVScrollSliderTrack(0);
  return panel.curItem;
}

int VornSelectInfo::navigateLeft()
{
  return scroll(&VornFilePanel::onHScrollLineUp);
}

int VornSelectInfo::navigateRight()
{
  return scroll(&VornFilePanel::onHScrollLineDown);
}

int VornSelectInfo::navigatePageDown()
{
  return scroll(&VornFilePanel::onVScrollPageDown);
}

int VornSelectInfo::navigatePageUp()
{
  return scroll(&VornFilePanel::onVScrollPageUp);
}

// The index is ignored, as there is no item here to move to.
int VornSelectInfo::navigateTo(int /*index*/)
{
  return panel.curItem;
}
