/*
 * Turns scroll bar events into moves of the first visible column or item, shifts the drawn area to
 * match and sets the bars again. The handlers work out a distance and hand it to scrollHorizontal
 * in pixels or scrollVertical in rows, which clamp the result and move nothing in view modes that
 * do not scroll that way. The range update sets the bars' limits first and their positions last.
 */
#include <algorithm>

#include "vorn/VornFilePanel.h"
#include "vorn/VornFilePanelColumnsBar.h"

namespace {

using V = VornFilePanelViewOptions;

// Set while a brief-view range update runs, for both panels: when showing
// or hiding a bar resizes the panel, the update its layout runs again must
// not show or hide bars in turn.
bool NestedRangeUpdate = false;

}  // namespace

// The offset is zero or negative, so subtracting it adds the hidden part of the column: x 100 and
// offset -30 give 130.
int VornFilePanel::calcBriefHorScrollPos() const
{
  if (firstVisibleColumn < 0 || firstVisibleColumn >= columns.getCount())
    return 0;
  return columns[firstVisibleColumn].x - firstColumnOffset;
}

void VornFilePanel::scrollArea(int dx, int dy, const GRectangle& rect)
{
  scrollWindow(dx, dy, true, &rect);
}

void VornFilePanel::scrollHorizontal(int dx)
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode != V::VIEWMODE_BRIEF && mode != V::VIEWMODE_FULL)
    return;
  const int count = columns.getCount();
  if (count == 0)
    return;
  const int old = calcBriefHorScrollPos();
  const FileColumn& last = columns[count - 1];
  const int maxPos = last.x + last.width - (itemsRect.x + itemsRect.width - 1);
  // The outer max wins when the columns are narrower than the view and maxPos is negative, so the
  // position is then 0.
  const int p = std::max(0, std::min(old + dx, maxPos));
  int s = 0;
  for (int c = 0; c < count; c++) {
    const FileColumn& column = columns[c];
    if (p == column.x) {
      firstVisibleColumn = c;
      firstColumnOffset = 0;
      break;
    }
    // With columns at 0, 100 and 200, p = 130 stops at c = 2 and gives column 1 with offset 100 -
    // 130 = -30. The first column must start at 0, or c - 1 could be -1.
    if (p < column.x) {
      firstVisibleColumn = c - 1;
      firstColumnOffset = columns[c - 1].x - p;
      break;
    }
    if (count == 1) {
      firstVisibleColumn = 0;
      firstColumnOffset = -p;
      break;
    }
    // No later column exists to compare with, so s, the summed widths before this one, serves as
    // its left edge.
    if (c == count - 1) {
      firstVisibleColumn = c;
      firstColumnOffset = s - p;
      break;
    }
    s += column.width;
  }
  if (mode == V::VIEWMODE_BRIEF)
    firstVisibleItem = firstVisibleColumn * itemsPerColumn;
  // Going from 100 to 130 shifts by -30; the column buttons take the same shift to stay above
  // their columns.
  if (old != p) {
    scrollArea(old - p, 0, GRectangle(0, 0, itemsRect.width, itemsRect.height));
    if (mode == V::VIEWMODE_FULL)
      if (VornFilePanelColumnsBar* bar = findColumnsBar())
        bar->moveButtonsHor(old - p);
  }
  updateHScrollBarPos();
}

void VornFilePanel::scrollVertical(int dy)
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode == V::VIEWMODE_WIDE || mode == V::VIEWMODE_FULL) {
    const int count = items.getItemCount();
    const int old = firstVisibleItem;
    const int t = old + dy;
    // An empty list gives 0 on either branch.
    firstVisibleItem = t <= 0 ? 0 : t >= count ? std::max(0, count - 1) : t;
    if (firstVisibleItem != old) {
      // The band of whole rows: a part row at the bottom stays put.
      const int bottom = itemsRect.height - itemsPerColumn * itemHeight;
      // Here y counts from the bottom, so moving down the list gives a positive shift. With height
      // 205 and ten rows of 20, the band starts at 5.
      scrollArea(0, (firstVisibleItem - old) * itemHeight,
                 GRectangle(0, bottom, itemsRect.width, itemsRect.height - bottom));
    }
  }
  updateVScrollBarPos();
}

bool VornFilePanel::onHScrollLineUp()
{
  scrollHorizontal(-10);
  return true;
}

bool VornFilePanel::onHScrollLineDown()
{
  scrollHorizontal(10);
  return true;
}

bool VornFilePanel::onHScrollPageUp()
{
  // Ten pixels less than the visible extent used for maxPos, so pages overlap by one line step.
  scrollHorizontal(-(itemsRect.x + itemsRect.width - 11));
  return true;
}

bool VornFilePanel::onHScrollPageDown()
{
  scrollHorizontal(itemsRect.x + itemsRect.width - 11);
  return true;
}

bool VornFilePanel::onHScrollSliderTrack(int position)
{
  scrollHorizontal(position - calcBriefHorScrollPos());
  return true;
}

bool VornFilePanel::onVScrollLineUp()
{
  scrollVertical(-1);
  return true;
}

bool VornFilePanel::onVScrollLineDown()
{
  scrollVertical(1);
  return true;
}

// With a single row the page formula would give 0 and never move, hence the fixed step of one.
bool VornFilePanel::onVScrollPageUp()
{
  // A page keeps one row of the previous page on screen.
  scrollVertical(itemsPerColumn > 1 ? -(itemsPerColumn - 1) : -1);
  return true;
}

bool VornFilePanel::onVScrollPageDown()
{
  scrollVertical(itemsPerColumn > 1 ? itemsPerColumn - 1 : 1);
  return true;
}

bool VornFilePanel::onVScrollSliderTrack(int position)
{
  scrollVertical(position - firstVisibleItem);
  return true;
}

void VornFilePanel::updateScrollBarRange()
{
  const int count = columns.getCount();
  switch (viewOptions.mode) {
  case V::VIEWMODE_BRIEF: {
    int thumb = 0;
    int range = 0;
    if (count > 0) {
      thumb = itemsRect.width;
      range = columns[count - 1].x + columns[count - 1].width - thumb;
    }
    // The old value is read before the flag is set, so the outer update passes false and one run
    // from within it passes true. Restoring it keeps the flag set until the outer update ends.
    const bool nested = NestedRangeUpdate;
    NestedRangeUpdate = true;
    setHScrollBarRange(std::max(0, range), thumb, nested);
    setVScrollBarRange(0, 0, nested);
    NestedRangeUpdate = nested;
    break;
  }
  case V::VIEWMODE_FULL: {
    const int thumb = count > 0 ? itemsRect.width : 0;
    const int range = count > 0 ? columns[0].width - thumb : 0;
    setHScrollBarRange(std::max(0, range), thumb, false);
    // Counted in rows: 50 items with 20 per column give a range of 30.
    setVScrollBarRange(std::max(0, items.getItemCount() - itemsPerColumn), itemsPerColumn, false);
    break;
  }
  case V::VIEWMODE_WIDE:
    setVScrollBarRange(std::max(0, items.getItemCount() - itemsPerColumn), itemsPerColumn, false);
    break;
  case V::VIEWMODE_INFO:
  case V::VIEWMODE_TREE:
    break;
  }
  updateScrollBarPos();
}

void VornFilePanel::updateScrollBarVisibility()
{
  const bool on = viewOptions.showScrollbar;
  const V::VIEWMODE mode = viewOptions.mode;
  setHScrollBarVisible(on && mode != V::VIEWMODE_WIDE);
  setVScrollBarVisible(on && mode != V::VIEWMODE_BRIEF);
}

void VornFilePanel::updateScrollBarPos()
{
  updateHScrollBarPos();
  updateVScrollBarPos();
}

void VornFilePanel::updateHScrollBarPos()
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode == V::VIEWMODE_BRIEF || mode == V::VIEWMODE_FULL)
    setHScrollBarPos(calcBriefHorScrollPos());
}

void VornFilePanel::updateVScrollBarPos()
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode == V::VIEWMODE_WIDE || mode == V::VIEWMODE_FULL)
    setVScrollBarPos(std::max(0, firstVisibleItem));
}
