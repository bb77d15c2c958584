// The file panel's view modes and item geometry: row height, icon size,
// columns, item rectangles and hits, layout, and switching modes and icons.

#include <algorithm>
#include <initializer_list>

#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/sys/GSystem.h"
#include "vorn/app/Vorn.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/panel/VornSelect.h"

// Works out where items lie in the panel and rebuilds that geometry when the size, font, icons or
// view mode change. layout takes the window's rectangle, calcItems derives row height, rows per
// column and columns from it, and drawing and hit testing then read those fields. y grows upward,
// so rows are counted down from the top edge of itemsRect. Rebuilding the columns resets the
// horizontal scroll position, so layout and the mode and icon commands bring the current item back
// into view afterwards.
FileColumn::~FileColumn() {}

namespace {

// The default widths of the size, date, time and icon columns in characters
// of the panel's font, until the columns bar measures them.
constexpr int SizeColumnChars = 12;
constexpr int DateColumnChars = 10;
constexpr int TimeColumnChars = 8;

}  // namespace

// The order matters: the row height needs the icon size, the rows per column need the row height,
// and the columns need both. Text 16 high and icons of 32 with no extra give max(18, 36) = 36, so
// an area 410 high holds 11 rows.
void VornFilePanel::calcItems()
{
  const int addHeight = ClampItemExtra(VornFilePanelModel::getOptions().various.addToItemHeight);
  itemHeight = getHeightOfString("X") + 2 + addHeight;
  calcIconSize();
  if (itemHeight < iconSize + 4 + addHeight)
    itemHeight = iconSize + 4 + addHeight;
  if (itemHeight < 6)
    itemHeight = 6;
  itemsPerColumn = itemsRect.height / itemHeight;
  // At least one row, even in a very low panel, because the column and hit calculations divide by
  // this value.
  if (itemsPerColumn <= 0)
    itemsPerColumn = 1;
  calcDefaultColumnWidths();
  calcAllColumns();
}

int VornFilePanel::calcIconSize()
{
  if (!viewOptions.showIcons) {
    iconSize = 0;
    return iconSize;
  }
  switch (viewOptions.iconType) {
  case VornFilePanelViewOptions::SHOWICON_SMALL:
    // With a system icon width of 32, small icons are 16 and large ones 32.
    iconSize = GSystem::GetSystemMetrics(GSystem::SMID_CXICON) / 2;
    break;
  case VornFilePanelViewOptions::SHOWICON_LARGE:
    iconSize = GSystem::GetSystemMetrics(GSystem::SMID_CXICON);
    break;
  case VornFilePanelViewOptions::SHOWICON_INTERNAL: {
    // 14 is the least width; a wider built-in icon raises it so that the names still line up.
    int widest = 14;
    for (GIcon* icon : {iconDirUp, iconDir, iconZip, iconExe, iconDoc, iconFile})
      if (icon != nullptr)
        widest = std::max(widest, icon->getWidth());
    iconSize = widest;
    break;
  }
  }
  return iconSize;
}

// Stops at the first VornFilePanelParent above the panel and accepts its bar only if that parent's
// panel has this window handle. The result can be null, so callers need a fallback.
VornFilePanelColumnsBar* VornFilePanel::findColumnsBar() const
{
  // The panel sits in its scroll-bar container inside the panel parent.
  for (GWindow* w = getParentWindow(); w != nullptr; w = w->getParentWindow())
    if (auto* parentWin = dynamic_cast<VornFilePanelParent*>(w))
      return parentWin->panel.getHWND() == getHWND() ? &parentWin->columnsBar : nullptr;
  return nullptr;
}

void VornFilePanel::calcDefaultColumnWidths()
{
  if (VornFilePanelColumnsBar* bar = findColumnsBar()) {
    iconColumnWidth = bar->iconButton.calcDefaultWidth();
    sizeColumnWidth = bar->sizeButton.calcDefaultWidth();
    dateColumnWidth = bar->dateButton.calcDefaultWidth();
    timeColumnWidth = bar->timeButton.calcDefaultWidth();
    return;
  }
  // The minimum of 1 keeps the columns from vanishing while charWidths still holds 0. With digits
  // 8 wide, the size, date and time columns become 96, 80 and 64.
  const int digit = std::max(1, charWidths[static_cast<unsigned char>('0')]);
  sizeColumnWidth = SizeColumnChars * digit;
  dateColumnWidth = DateColumnChars * digit;
  timeColumnWidth = TimeColumnChars * digit;
  iconColumnWidth = iconSize + 4;
}

// With a columns bar the row is as wide as its visible buttons are now, so a resized or hidden
// button changes the row too. Without one, the default and measured widths are added up.
int VornFilePanel::getFullRowWidth() const
{
  if (VornFilePanelColumnsBar* bar = findColumnsBar()) {
    int width = 0;
    for (int i = 0; i < bar->getColumnsCount(); i++) {
      GWindow& button = bar->getColumnButton(i);
      if (button.isVisible())
        width += button.getWindowSize().width;
    }
    return width;
  }
  return iconColumnWidth + maxNameWidth + maxExtWidth + sizeColumnWidth + dateColumnWidth + timeColumnWidth;
}

void VornFilePanel::calcAllColumns()
{
  firstVisibleColumn = 0;
  firstColumnOffset = 0;
  switch (viewOptions.mode) {
  case VornFilePanelViewOptions::VIEWMODE_BRIEF: {
    const int count = items.getItemCount();
    // Rounds up: 45 items at 20 per column give 64 / 20 = 3 columns. An empty list still gets one.
    const int numColumns = std::max(1, (count + itemsPerColumn - 1) / itemsPerColumn);
    columns.removeAll();
    int x = 0;
    for (int c = 0; c < numColumns; c++) {
      int widest = 0;
      // The last column may be part full, so the range ends at the item count.
      const int end = std::min(count, (c + 1) * itemsPerColumn);
      for (int i = c * itemsPerColumn; i < end; i++)
        widest = std::max(widest, items.getItem(i).itemWidth);
      const int width = widest + 15;
      columns.add(new FileColumn(width, x));
      // Columns adjoin without gaps, which scrollHorizontal relies on when it adds up widths.
      x += width;
    }
    break;
  }
  case VornFilePanelViewOptions::VIEWMODE_WIDE:
    columns.removeAll();
    columns.add(new FileColumn(itemsRect.width, 0));
    break;
  case VornFilePanelViewOptions::VIEWMODE_FULL:
    columns.removeAll();
    columns.add(new FileColumn(getFullRowWidth(), 0));
    break;
  // These views do not use columns, and the list keeps those of the mode before.
  case VornFilePanelViewOptions::VIEWMODE_INFO:
  case VornFilePanelViewOptions::VIEWMODE_TREE:
    break;
  }
  updateScrollBarRange();
}

// Gives a column's x on screen at the present scroll position. With columns at 0, 100 and 250, the
// first visible one 1 and an offset of -30, column 2 lies at 250 - 30 - 100 = 120 and column 1 at
// -30.
int VornFilePanel::calcColumnXPos(int column) const
{
  const int count = columns.getCount();
  if (column < 0 || column >= count)
    return 0;
  const int firstX = (firstVisibleColumn >= 0 && firstVisibleColumn < count) ? columns[firstVisibleColumn].x : 0;
  return columns[column].x + firstColumnOffset - firstX;
}

bool VornFilePanel::calcItemRect(int index, GRectangle& rect) const
{
  // Cleared first, so that a false result leaves no old rectangle behind.
  rect.clear();
  const VornFilePanelViewOptions::VIEWMODE mode = viewOptions.mode;
  if (mode == VornFilePanelViewOptions::VIEWMODE_INFO || index < 0 || index >= items.getItemCount())
    return false;
  int column = 0;
  int y;
  if (mode == VornFilePanelViewOptions::VIEWMODE_BRIEF) {
    column = index / itemsPerColumn;
    // With 20 rows of 18 in an area 360 high, item 23 is row 3 of column 1 and gets y = 360 - 4 *
    // 18 = 288, its lower edge.
    y = itemsRect.height - (index % itemsPerColumn + 1) * itemHeight;
  } else {
    y = itemsRect.height - (index - firstVisibleItem + 1) * itemHeight;
  }
  const int x = calcColumnXPos(column);
  const int columnWidth = column < columns.getCount() ? columns[column].width : 0;
  int width = itemsRect.width;
  if (mode == VornFilePanelViewOptions::VIEWMODE_BRIEF)
    width = columnWidth;
  else if (mode == VornFilePanelViewOptions::VIEWMODE_FULL)
    width = std::max(columnWidth, itemsRect.width);
  // Only items starting past the right edge or lying wholly below the area are refused; one
  // scrolled off above or to the left still gets its rectangle.
  if (x >= itemsRect.width || y <= -itemHeight)
    return false;
  rect.setBounds(x, y, width, itemHeight);
  return true;
}

int VornFilePanel::calcItemIdxFromPos(int x, int y) const
{
  const GRectangle& r = itemsRect;
  if (x < 0 || x >= r.x + r.width - 1 || y < 0 || y >= r.y + r.height - 1)
    return -1;
  // The inverse of calcItemRect: in an area 360 high at y 0 with rows of 18, y = 300 gives 59 / 18
  // = row 3.
  const int row = (r.y + r.height - 1 - y) / itemHeight;
  int index;
  if (viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_BRIEF) {
    const int count = columns.getCount();
    int c = std::max(0, firstVisibleColumn);
    // Starts at the offset because the first column may be cut on the left: with offset -30 and a
    // width of 150 its right edge is at 120.
    int edge = firstColumnOffset;
    for (; c < count; c++) {
      edge += columns[c].width;
      if (edge >= x)
        break;
    }
    // A point in the part row at the bottom would otherwise count as the first item of the next
    // column.
    if (row >= itemsPerColumn)
      return -1;
    index = c * itemsPerColumn + row;
  } else {
    index = row + firstVisibleItem;
    if (index >= firstVisibleItem + itemsPerColumn)
      return -1;
  }
  // A point right of the last column leaves c at count, and the index then falls past the last
  // item.
  if (index < 0 || index >= items.getItemCount())
    return -1;
  return index;
}

// Gives the last item of the last column that shows completely, or of the last whole row in the
// other views. An empty list gives -1.
int VornFilePanel::calcLastVisibleItemNC() const
{
  const int count = items.getItemCount();
  if (viewOptions.mode != VornFilePanelViewOptions::VIEWMODE_BRIEF)
    return std::min(firstVisibleItem + itemsPerColumn - 1, count - 1);
  const int numColumns = columns.getCount();
  if (numColumns == 0)
    return std::min(itemsPerColumn - 1, count - 1);
  const int panelWidth = itemsRect.width;
  int c = std::clamp(firstVisibleColumn, 0, numColumns - 1);
  int x = calcColumnXPos(c);
  int w = columns[c].width;
  // With columns 150 wide in a panel of 400, the walk stops at column 2, which would end at 450.
  // The step back below then gives column 1, and with 20 rows the result is item 39.
  if (x < panelWidth && c < numColumns - 1) {
    do {
      x += w;
      c++;
      w = columns[c].width;
    } while (x + w < panelWidth && x < panelWidth && c < numColumns - 1);
  }
  // A column cut at the right edge is not complete: the one before it is
  // the last complete one when it starts inside the area.
  if (c - 1 >= 0 && x + w > panelWidth && calcColumnXPos(c - 1) >= 0)
    c--;
  return std::min((c + 1) * itemsPerColumn - 1, count - 1);
}

void VornFilePanel::layout()
{
  const GRectangle rect = getWindowRect();
  // A window without a size keeps its old geometry.
  if (rect.width <= 0 || rect.height <= 0)
    return;
  itemsRect = rect;
  const VornFilePanelViewOptions::VIEWMODE mode = viewOptions.mode;
  if (mode == VornFilePanelViewOptions::VIEWMODE_INFO) {
    infoPanel.layout();
    updateScrollBarRange();
    return;
  }
  calcItems();
  if (mode == VornFilePanelViewOptions::VIEWMODE_BRIEF) {
    firstColumnOffset = 0;
    const int numColumns = columns.getCount();
    // calcItems has just reset the view to the first column, so this asks whether the current item
    // is visible from there.
    const bool outside = curItem < firstVisibleColumn * itemsPerColumn || curItem > calcLastVisibleItemNC();
    if (outside && numColumns > 0) {
      const int k = curItem / itemsPerColumn;
      if (k <= 0 || k >= numColumns) {
        firstVisibleColumn = 0;
      } else {
        int c = k;
        int room = itemsRect.width - columns[k].width;
        // Goes left from the current item's column while more columns fit before it. With a width
        // of 400, columns of 150 and k = 3, room falls from 250 to 100 and column 2 becomes the
        // first.
        while (c > 0 && room - columns[c - 1].width > 0) {
          room -= columns[c - 1].width;
          c--;
        }
        firstVisibleColumn = c;
      }
    }
    firstVisibleItem = firstVisibleColumn * itemsPerColumn;
  } else {
    firstVisibleColumn = 0;
    if (firstVisibleItem < 0)
      firstVisibleItem = 0;
    // An item below the page is brought to about the middle: item 50 with 20 rows makes 40 the
    // first row.
    if (curItem >= firstVisibleItem + itemsPerColumn)
      firstVisibleItem = std::max(0, curItem - itemsPerColumn / 2);
  }
  // The row starts unscrolled again; the heads must follow it even when
  // the bar itself kept its size.
  if (mode == VornFilePanelViewOptions::VIEWMODE_FULL)
    if (VornFilePanelColumnsBar* bar = findColumnsBar())
      bar->layout();
}

bool VornFilePanel::onFontNameSizeChanged(const GString& fontNameSize)
{
  if (GString* font = getFontNameSizePtr())
    *font = fontNameSize;
  // Widths can be measured only once the window exists; the layout below runs either way.
  if (getHWND() != NULLHANDLE) {
    GGraphics g(*this);
    charWidths[0] = 0;
    char text[2] = {0, 0};
    for (int code = 1; code < 0x80; code++) {
      text[0] = static_cast<char>(code);
      charWidths[code] = g.getWidthOfString(GString(text));
    }
    // The reader sums a name's widths per byte away from this thread, so a
    // character beyond ASCII counts once, by its lead byte, and is taken as
    // wide as the widest of its kind: a column a little too wide loses
    // nothing, one too narrow cuts names.
    auto widest = [&g](std::initializer_list<const char*> samples) {
      int w = 0;
      for (const char* sample : samples)
        w = std::max(w, g.getWidthOfString(GString(sample)));
      return w;
    };
    const int twoBytes = widest({"W", "M", "\u0416", "\u0429", "\u042E", "\u03A9"});
    const int threeBytes = std::max(twoBytes, widest({"\u4E2D", "\u56FD", "\uAC00", "\u3042"}));
    // Continuation bytes count 0, so D0 96 adds up to one two-byte width. Lead bytes from E0 up
    // take the three-byte width.
    for (int code = 0x80; code < CharWidthCount; code++)
      charWidths[code] = code < 0xC0 ? 0 : code < 0xE0 ? twoBytes : threeBytes;
    hiddenIndicatorWidth = g.getWidthOfString(VornFilePanelModel::getOptions().various.tagHiddenFilesStr);
  }
  // Row height and column widths follow from the font, so the geometry is rebuilt.
  layout();
  return true;
}

// Switches to mode, or back to prevMode when mode is already shown and force is false. With force
// set, asking for the shown mode changes nothing.
void VornFilePanel::setViewMode(VornFilePanelViewOptions::VIEWMODE mode, bool force)
{
  const int remembered = curItem;
  const VornFilePanelViewOptions::VIEWMODE oldMode = viewOptions.mode;
  if (mode == oldMode) {
    if (force)
      return;
    // In the info view with full as prevMode, asking for info again shows full and remembers info.
    viewOptions.mode = viewOptions.prevMode;
    viewOptions.prevMode = mode;
  } else {
    viewOptions.prevMode = oldMode;
    viewOptions.mode = mode;
  }
  if (viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO) {
    Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
    if (vorn != nullptr && vorn->leftPanel != nullptr && vorn->rightPanel != nullptr) {
      VornFilePanel& opposite = getOppositePanel();
      // Keeps the info view to one panel: asking the opposite one for the mode it already shows
      // sends it back to its prevMode.
      if (opposite.viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
        opposite.setViewMode(VornFilePanelViewOptions::VIEWMODE_INFO, false);
    }
  }
  // A horizontal position from the old mode has no meaning among the new mode's columns.
  firstVisibleColumn = 0;
  firstColumnOffset = 0;
  if (GString* font = getFontNameSizePtr())
    setFontNameSize(*font);
  // The panel parent places the columns bar, which only the full view
  // shows; the panel's own parent is its scroll-bar container.
  VornFilePanelColumnsBar* bar = findColumnsBar();
  VornFilePanelFrame* frame = findFrame();
  if (bar != nullptr) {
    bar->panelParent.layout();
    bar->invalidateAll(true);
  } else if (GWindow* parentWin = getParentWindow()) {
    parentWin->layout();
  }
  layout();
  // The info view has no info bar, and its header shows no path nor
  // buttons.
  const bool info = viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO;
  // Needed both on entering and on leaving the info view, since the frame's parts differ only
  // there.
  if (frame != nullptr && (info || oldMode == VornFilePanelViewOptions::VIEWMODE_INFO)) {
    frame->layout();
    frame->header.layout();
    frame->header.invalidateAll(true);
  }
  updateScrollBarVisibility();
  updateScrollBarRange();
  if (info) {
    // Every line may still tell of the last time the view showed, and be
    // wider or narrower now.
    refreshInfoView(&VornInfoPanel::updateListItems);
    refreshInfoView(&VornInfoPanel::updateOnShow);
  } else {
    // With curItem at -1, selecting the remembered item counts as a change, so selectItem
    // refreshes the info bar as well.
    curItem = -1;
    selectItem(remembered);
  }
  repaintAll();
}

void VornFilePanel::cmdSetIconMode(VornFilePanelViewOptions::SHOWICON type, bool show, bool force)
{
  if (!force && type == viewOptions.iconType && show == viewOptions.showIcons)
    return;
  viewOptions.iconType = type;
  viewOptions.showIcons = show;
  // Icons held by the items belong to the old type, so they are dropped before the new size is
  // worked out.
  items.freeItemIcons();
  calcItems();
  if (GWindow* parentWin = getParentWindow())
    parentWin->invalidateAll(true);
  const int remembered = curItem;
  // calcItems has moved the view back to the first column. Going to item 0 first makes the return
  // to a later item a real move that can scroll it into view.
  selectItem(0);
  selectItem(remembered);
}

// With -1 it steps through internal, small, large and hidden; 0 hides the icons and any other
// value shows them with the type unchanged.
void VornFilePanel::cmdToggleShowIcons(int what)
{
  using V = VornFilePanelViewOptions;
  V::SHOWICON type = viewOptions.iconType;
  bool show = viewOptions.showIcons;
  auto next = [](V::SHOWICON t) {
    return t == V::SHOWICON_INTERNAL ? V::SHOWICON_SMALL
           : t == V::SHOWICON_SMALL  ? V::SHOWICON_LARGE
                                     : V::SHOWICON_INTERNAL;
  };
  if (what == -1) {
    if (show) {
      // The type stays large while the icons are hidden, so the next step goes from large on to
      // internal.
      if (type == V::SHOWICON_LARGE)
        show = false;
      else
        type = next(type);
    } else {
      show = true;
      type = next(type);
    }
  } else {
    show = what != 0;
  }
  cmdSetIconMode(type, show, false);
}

// Gives null when the running program is not a Vorn or its right panel does not exist.
VornFilePanel* VornFilePanel::GetRightPanel()
{
  Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  return vorn != nullptr ? vorn->rightPanel : nullptr;
}
