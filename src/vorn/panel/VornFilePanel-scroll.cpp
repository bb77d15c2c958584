// The file panel's scrolling: horizontal and vertical steps, the scroll
// bars' ranges, positions and visibility, and the info view's scrolling.

#include <algorithm>

#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"

namespace {

using V = VornFilePanelViewOptions;

// Set while a brief-view range update runs, for both panels: when showing
// or hiding a bar resizes the panel, the update its layout runs again must
// not show or hide bars in turn.
bool NestedRangeUpdate = false;

}  // namespace

// Turns scroll bar events into signed steps, clamps them, and moves the drawn content, the
// position fields and the bars together. Horizontal steps are pixels; vertical ones are rows in
// the wide and full views and pixels in the info view. The brief and full views keep their
// horizontal position as firstVisibleColumn plus a firstColumnOffset that is zero or negative, so
// a column at x 100 with offset -30 stands for position 130. Layout and mode changes come in
// through updateScrollBarRange, which sets the ranges first and the positions after them.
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

int VornFilePanel::calcInfoScrollLimit(bool horizontal) const
{
  // The last position leaves the widest line's (the last line's) end one
  // pixel inside the area; content that fits does not scroll at all.
  const int content = horizontal ? infoPanel.calcWidth() : infoPanel.calcHeight();
  const int visible = horizontal ? itemsRect.width : itemsRect.height;
  // Content of 500 pixels in an area of 400 gives 500 - 400 - 1 = 99. scrollInfo clamps to this
  // limit and updateScrollBarRange uses it as the bar's range, so the two must keep sharing it.
  return std::max(0, content - visible - 1);
}

// Runs one of the info panel's refresh methods, passed as a member pointer, and compares the width
// before and after. Only a changed width leads to new bar ranges; outside the info view the
// refresh is not run at all.
void VornFilePanel::refreshInfoView(void (VornInfoPanel::*refresh)())
{
  if (viewOptions.mode != V::VIEWMODE_INFO)
    return;
  const int before = infoPanel.calcWidth();
  (infoPanel.*refresh)();
  if (infoPanel.calcWidth() != before)
    updateScrollBarRange();
}

void VornFilePanel::scrollInfo(int delta, bool horizontal)
{
  int& pos = horizontal ? infoPanel.hScrollPos : infoPanel.vScrollPos;
  const int old = pos;
  // From 90, a step of 20 with a limit of 99 ends at 99, so the content moves by 9 and not by 20.
  pos = std::clamp(old + delta, 0, calcInfoScrollLimit(horizontal));
  if (pos != old) {
    const GRectangle area(0, 0, itemsRect.width, itemsRect.height);
    // The signs differ because y grows upward here: a larger vertical position moves the content
    // up, a positive dy, while a larger horizontal one moves it left, a negative dx.
    if (horizontal)
      scrollArea(old - pos, 0, area);
    else
      scrollArea(0, pos - old, area);
  }
  // The bar is set even when nothing moved, so that a slider dragged past the limit returns to the
  // real position.
  if (horizontal)
    updateHScrollBarPos();
  else
    updateVScrollBarPos();
  updateWindow();
}

void VornFilePanel::scrollHorizontal(int dx)
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode == V::VIEWMODE_INFO) {
    scrollInfo(dx, true);
    return;
  }
  if (mode != V::VIEWMODE_BRIEF && mode != V::VIEWMODE_FULL)
    return;
  const int count = columns.getCount();
  if (count == 0)
    return;
  const int old = calcBriefHorScrollPos();
  const FileColumn& last = columns[count - 1];
  // With the last column at x 300, 150 wide, and an area 400 wide at x 0, this is 450 - 399 = 51.
  // Columns that fit make it negative, and the outer max with 0 then keeps the view at its start.
  const int maxPos = last.x + last.width - (itemsRect.x + itemsRect.width - 1);
  const int p = std::max(0, std::min(old + dx, maxPos));
  int s = 0;
  // Turns p back into a column and an offset. With columns at x 0, 100 and 250, p = 130 passes the
  // first two and stops at 250, giving column 1 and offset 100 - 130 = -30.
  for (int c = 0; c < count; c++) {
    const FileColumn& column = columns[c];
    if (p == column.x) {
      firstVisibleColumn = c;
      firstColumnOffset = 0;
      break;
    }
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
    // Here p lies inside the last column. The sum s of the widths before it equals its x, because
    // calcAllColumns starts at 0 and leaves no gaps.
    if (c == count - 1) {
      firstVisibleColumn = c;
      firstColumnOffset = s - p;
      break;
    }
    s += column.width;
  }
  // In the brief view the first item follows from the first column; layout keeps the same
  // relation.
  if (mode == V::VIEWMODE_BRIEF)
    firstVisibleItem = firstVisibleColumn * itemsPerColumn;
  if (old != p) {
    scrollArea(old - p, 0, GRectangle(0, 0, itemsRect.width, itemsRect.height));
    // The column heads are windows of their own and must move by the same distance to stay above
    // their columns.
    if (mode == V::VIEWMODE_FULL)
      if (VornFilePanelColumnsBar* bar = findColumnsBar())
        bar->moveButtonsHor(old - p);
  }
  updateHScrollBarPos();
}

void VornFilePanel::scrollVertical(int dy)
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode == V::VIEWMODE_INFO) {
    scrollInfo(dy, false);
    return;
  }
  if (mode == V::VIEWMODE_WIDE || mode == V::VIEWMODE_FULL) {
    const int count = items.getItemCount();
    const int old = firstVisibleItem;
    const int t = old + dy;
    // The first row can go as far as the last item: with 50 items, 45 plus a step of 10 gives 49.
    // An empty panel gives 0, not -1.
    firstVisibleItem = t <= 0 ? 0 : t >= count ? std::max(0, count - 1) : t;
    if (firstVisibleItem != old) {
      // The band of whole rows: a part row at the bottom stays put.
      const int bottom = itemsRect.height - itemsPerColumn * itemHeight;
      // An area 410 high with 20 rows of 20 has bottom = 10, so the lowest 10 pixels are left out
      // of the scrolled band.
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
  if (viewOptions.mode == V::VIEWMODE_INFO) {
    scrollHorizontal(-itemsRect.width);
    return true;
  }
  // Outside the info view a page is 11 pixels shorter than the area: 400 wide at x 0 moves by 389,
  // and a strip of the previous page stays in view.
  scrollHorizontal(-(itemsRect.x + itemsRect.width - 11));
  return true;
}

bool VornFilePanel::onHScrollPageDown()
{
  if (viewOptions.mode == V::VIEWMODE_INFO) {
    scrollHorizontal(itemsRect.width);
    return true;
  }
  scrollHorizontal(itemsRect.x + itemsRect.width - 11);
  return true;
}

bool VornFilePanel::onHScrollSliderTrack(int position)
{
  const bool info = viewOptions.mode == V::VIEWMODE_INFO;
  // The slider reports an absolute position but scrollHorizontal takes a step: a slider at 120
  // with the content at 50 becomes a step of 70.
  scrollHorizontal(position - (info ? infoPanel.hScrollPos : calcBriefHorScrollPos()));
  return true;
}

int VornFilePanel::getInfoLineHeight() const
{
  // Every line of the info view is one text line high.
  return getHeightOfString("X");
}

bool VornFilePanel::onVScrollLineUp()
{
  // The info view scrolls in pixels, so one line there is a text height; elsewhere one unit is
  // already a row.
  scrollVertical(viewOptions.mode == V::VIEWMODE_INFO ? -getInfoLineHeight() : -1);
  return true;
}

bool VornFilePanel::onVScrollLineDown()
{
  scrollVertical(viewOptions.mode == V::VIEWMODE_INFO ? getInfoLineHeight() : 1);
  return true;
}

bool VornFilePanel::onVScrollPageUp()
{
  if (viewOptions.mode == V::VIEWMODE_INFO) {
    scrollVertical(-itemsRect.height);
    return true;
  }
  // A page keeps one row of the previous page on screen.
  scrollVertical(itemsPerColumn > 1 ? -(itemsPerColumn - 1) : -1);
  return true;
}

bool VornFilePanel::onVScrollPageDown()
{
  if (viewOptions.mode == V::VIEWMODE_INFO) {
    scrollVertical(itemsRect.height);
    return true;
  }
  // The test keeps a panel of one row moving, where itemsPerColumn - 1 would be 0; 20 rows give a
  // step of 19.
  scrollVertical(itemsPerColumn > 1 ? itemsPerColumn - 1 : 1);
  return true;
}

bool VornFilePanel::onVScrollSliderTrack(int position)
{
  scrollVertical(position - (viewOptions.mode == V::VIEWMODE_INFO ? infoPanel.vScrollPos : firstVisibleItem));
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
    // The old value is put back rather than false, so that an inner run does not clear the flag
    // while the outer one is still setting its bars.
    const bool nested = NestedRangeUpdate;
    NestedRangeUpdate = true;
    setHScrollBarRange(std::max(0, range), thumb, nested);
    setVScrollBarRange(0, 0, nested);
    NestedRangeUpdate = nested;
    break;
  }
  case V::VIEWMODE_FULL: {
    const int thumb = count > 0 ? itemsRect.width : 0;
    // The full view has a single column that holds the whole row, so its width alone gives the
    // range.
    const int range = count > 0 ? columns[0].width - thumb : 0;
    setHScrollBarRange(std::max(0, range), thumb, false);
    setVScrollBarRange(std::max(0, items.getItemCount() - itemsPerColumn), itemsPerColumn, false);
    break;
  }
  case V::VIEWMODE_WIDE:
    setVScrollBarRange(std::max(0, items.getItemCount() - itemsPerColumn), itemsPerColumn, false);
    break;
  case V::VIEWMODE_INFO: {
    // A position beyond what is left to scroll (the area grew, the widest
    // line shrank) would keep lines hidden with no bar to bring them back.
    const int hLimit = calcInfoScrollLimit(true);
    const int vLimit = calcInfoScrollLimit(false);
    // The redraw is needed because what is on screen was drawn at the old position.
    if (infoPanel.hScrollPos > hLimit || infoPanel.vScrollPos > vLimit) {
      infoPanel.hScrollPos = std::min(infoPanel.hScrollPos, hLimit);
      infoPanel.vScrollPos = std::min(infoPanel.vScrollPos, vLimit);
      invalidateAll(true);
    }
    setVScrollBarRange(vLimit, itemsRect.height, false);
    setHScrollBarRange(hLimit, itemsRect.width, false);
    break;
  }
  case V::VIEWMODE_TREE:
    break;
  }
  // Runs after the ranges, so that the positions are set against the new ones.
  updateScrollBarPos();
}

void VornFilePanel::updateScrollBarVisibility()
{
  const bool on = viewOptions.showScrollbar;
  const V::VIEWMODE mode = viewOptions.mode;
  // The wide view's one column is as wide as the area and the brief view has only as many rows as
  // fit, so neither has anything to scroll that way.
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
  else if (mode == V::VIEWMODE_INFO)
    setHScrollBarPos(infoPanel.hScrollPos);
}

void VornFilePanel::updateVScrollBarPos()
{
  const V::VIEWMODE mode = viewOptions.mode;
  if (mode == V::VIEWMODE_WIDE || mode == V::VIEWMODE_FULL)
    setVScrollBarPos(std::max(0, firstVisibleItem));
  else if (mode == V::VIEWMODE_INFO)
    setVScrollBarPos(infoPanel.vScrollPos);
}
