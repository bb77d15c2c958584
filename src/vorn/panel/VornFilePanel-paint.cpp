// The file panel's painting: columns, rows, icons, size texts, the
// drop-target emphasis and dropped colours.

#include <algorithm>

#include "quor/gui/GGraphics.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"

namespace {

using V = VornFilePanelViewOptions;

// Goes by the name alone, in any letter case, so the icon choice also catches files for which
// isProgramFile says no. Drop targets are judged by isProgramFile only, not by this.
bool HasProgramExtension(const VornFileItem& item)
{
  const GString ext = item.getExtension();
  return ext.equalsIgnoreCase(".exe") || ext.equalsIgnoreCase(".com") || ext.equalsIgnoreCase(".cmd") ||
         ext.equalsIgnoreCase(".bat");
}

}  // namespace

// Chooses between three pictures: the info panel, the reading message or the item columns. The
// columns report where they end, and what remains to the right is filled here, so each branch has
// to cover its own background.
bool VornFilePanel::onPaint(GGraphics& g, const GRectangle& invalidRect)
{
  const VornFilePanelColorOptions& colors = colorOptions;
  if (viewOptions.mode == V::VIEWMODE_INFO) {
    g.drawFilledRectangle(invalidRect, colors.itemBck);
    infoPanel.paint(g);
    return true;
  }
  const GRectangle window = getWindowRect();
  const GRectangle all(0, 0, window.width, window.height);
  // The reader writes the items meanwhile: only the message is safe.
  if (isReading()) {
    g.drawFilledRectangle(all, colors.itemBck);
    g.drawText(GStringl("%Txt_FP_ReadingFilenames"), all, colors.itemFileTxt, GColor::UNDEFINED, GGraphics::HCENTER,
               GGraphics::VCENTER);
    return true;
  }
  // The -1 sets no limit on the number of columns.
  const int x = drawColumns(g, firstVisibleColumn, -1);
  if (x < all.width)
    g.drawFilledRectangle(GRectangle(x, 0, all.width - x, all.height), colors.itemBck);
  return true;
}

// The new colour goes into the options that later drawing reads, where it serves both untagged
// rows and the space without items. Nothing is repainted here.
bool VornFilePanel::onBackgroundColorChanged(const GColor& color)
{
  colorOptions.itemBck = color;
  return true;
}

bool VornFilePanel::onForegroundColorChanged(const GColor& color)
{
  colorOptions.itemFileTxt = color;
  return true;
}

// Returns the x just past the last column painted, which onPaint takes as the start of the empty
// space. A negative count means as many columns as fit; outside the brief view there is a single
// column.
int VornFilePanel::drawColumns(GGraphics& g, int firstColumn, int count)
{
  const int right = itemsRect.x + itemsRect.width - 1;
  int x = 0;
  if (viewOptions.mode != V::VIEWMODE_BRIEF)
    return drawColumn(g, firstColumn);
  const int itemCount = items.getItemCount();
  // An empty list still paints its one column of background.
  if (itemCount == 0 && columns.getCount() > 0)
    return drawColumn(g, 0);
  // Only laid-out columns: one beyond them has no place and would answer 0,
  // and the background would then cover what was painted.
  const int columnCount = columns.getCount();
  // A column is painted only if it has a first item and starts left of the edge. With 45 items and
  // 20 per column, columns 0, 1 and 2 start at items 0, 20 and 40; column 3 would start at 60 and
  // ends the loop.
  for (int c = std::max(0, firstColumn), painted = 0; c < columnCount && c * itemsPerColumn < itemCount && x < right;
       c++) {
    if (count >= 0 && painted >= count)
      break;
    x = drawColumn(g, c);
    painted++;
  }
  return x;
}

// Paints rows from the top down, then the background under them. Since y grows upward, each
// further row has a smaller y. Modes without rows get background only.
int VornFilePanel::drawColumn(GGraphics& g, int column)
{
  const V::VIEWMODE mode = viewOptions.mode;
  const int columnWidth = column >= 0 && column < columns.getCount() ? columns[column].width : 0;
  GRectangle row = itemsRect;
  row.x = calcColumnXPos(column);
  // In the full view the row is never narrower than the items area, so narrow columns leave no
  // unpainted strip, while wider ones keep their width for scrolling sideways.
  row.width = mode == V::VIEWMODE_BRIEF  ? columnWidth
              : mode == V::VIEWMODE_FULL ? std::max(columnWidth, itemsRect.width)
                                         : itemsRect.width;
  row.height = itemHeight;
  row.y = itemsRect.y + itemsRect.height - itemHeight;
  const bool hasItems = mode == V::VIEWMODE_BRIEF || mode == V::VIEWMODE_WIDE || mode == V::VIEWMODE_FULL;
  const int first = mode == V::VIEWMODE_BRIEF ? column * itemsPerColumn : firstVisibleItem;
  const int count = items.getItemCount();
  if (hasItems) {
    for (int i = 0, index = first; i < itemsPerColumn && index >= 0 && index < count; i++, index++) {
      drawItem(index, g, row, false);
      row.y -= itemHeight;
    }
  }
  // After the loop row.y is one row below the last one painted, so adding itemHeight gives that
  // row's bottom edge. With a height of 100 from y 0 and three rows of 20, row.y ends at 20 and
  // the rest is 40 high.
  const int restHeight = row.y + itemHeight;
  if (restHeight > 0)
    g.drawFilledRectangle(GRectangle(row.x, 0, row.width, restHeight), colorOptions.itemBck);
  return row.x + row.width;
}

// The first match wins: a hidden directory has the directory colour, and a file both read-only and
// hidden has the read-only one. The reference points into colorOptions, so it follows later colour
// changes.
const GColor& VornFilePanel::getItemTextColor(const VornFileItem& item) const
{
  const VornFilePanelColorOptions& colors = colorOptions;
  if (item.isDirectory())
    return colors.itemDirTxt;
  if (item.isZipFile())
    return colors.itemArchiveTxt;
  if (item.isReadOnly())
    return colors.itemReadOnlyTxt;
  if (item.isHidden() || item.isSystem())
    return colors.itemSysHiddenTxt;
  return colors.itemFileTxt;
}

// Paints one row in the current mode, or with dropEmphasis only the drop mark, leaving the row's
// contents alone. An index outside the list is ignored.
void VornFilePanel::drawItem(int index, GGraphics& g, const GRectangle& rect, bool dropEmphasis)
{
  if (index < 0 || index >= items.getItemCount())
    return;
  VornFileItem& item = items.getItem(index);
  if (dropEmphasis) {
    // Items that can take a drop themselves get a frame round the whole row; others, ".."
    // included, get a strip two pixels high at the row's bottom edge.
    const bool whole = (item.isDirectory() && !item.isUpDir()) || item.isProgramFile();
    const GRectangle frame = whole ? rect : GRectangle(rect.x, rect.y, rect.width, 2);
    g.drawEmphasiseBox(frame, GColor::BLACK, 2, true);
    return;
  }
  const VornFilePanelColorOptions& colors = colorOptions;
  const bool current = index == curItem;
  const bool active = isCurrentPanel();
  const bool tagged = item.isTagged();
  GRectangle r = rect;
  if (current) {
    g.setLineType(GGraphics::LTSolid);
    g.setColor(active ? colors.itemSelectedThinActive : colors.itemSelectedThinInactive);
    g.drawRectangle(r);
    // The fill below must stay inside the cursor frame, or it would paint over it.
    r = GRectangle(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
  }
  // A tagged row has the same background in an inactive panel whether or not the cursor is on it;
  // only the frame then tells them apart.
  const GColor& bck = current ? (active ? (tagged ? colors.itemSelectedBckActiveMarked : colors.itemSelectedBckActive)
                                        : (tagged ? colors.itemBckMarked : colors.itemSelectedBckInactive))
                              : (tagged ? colors.itemBckMarked : colors.itemBck);
  g.drawFilledRectangle(r, bck);
  const GColor& txt = getItemTextColor(item);
  const int iconY = rect.y + (itemHeight - iconSize) / 2;
  const bool icons = viewOptions.showIcons;
  const GString& indicator = VornFilePanelModel::getOptions().various.tagHiddenFilesStr;
  const bool hidden = item.isHidden() || item.isSystem();
  switch (viewOptions.mode) {
  case V::VIEWMODE_BRIEF: {
    if (icons)
      drawItemIcon(g, item, rect.x + 3, iconY);
    // The icon starts 3 pixels in, so one of 16 pixels ends at 19 and the name starts at 26.
    // Without icons the name starts at 6.
    const int textX = rect.x + (icons ? iconSize + 10 : 6);
    GRectangle text(textX, rect.y, rect.x + rect.width - textX, rect.height);
    g.drawText(item.getFileName(), text, txt, GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
    if (hidden) {
      // The mark has a fixed place at the right edge and is drawn after the name, whose rectangle
      // reaches under it.
      GRectangle mark(rect.x + rect.width - hiddenIndicatorWidth - 3, rect.y, hiddenIndicatorWidth, rect.height);
      g.drawText(indicator, mark, txt, GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
    }
    break;
  }
  case V::VIEWMODE_FULL:
    if (VornFilePanelColumnsBar* bar = findColumnsBar()) {
      drawFullViewCells(g, *bar, item, r, bck, txt, current);
      break;
    }
    // A panel outside a frame has no heads: its rows read as in the wide view.
    [[fallthrough]];
  case V::VIEWMODE_WIDE: {
    if (icons)
      drawItemIcon(g, item, rect.x + 6, iconY);
    int textX = rect.x + (icons ? iconSize + 19 : 8);
    drawItemSizeText(g, item, GRectangle(textX, rect.y, sizeColumnWidth, rect.height), txt, true);
    textX += sizeColumnWidth;
    GString name = item.getFileName();
    if (hidden)
      name += GString("  ") + indicator;
    GRectangle text(textX, rect.y, std::max(0, rect.x + rect.width - textX), rect.height);
    g.drawText(name, text, txt, GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
    break;
  }
  case V::VIEWMODE_INFO:
  case V::VIEWMODE_TREE:
    break;
  }
}

// Takes only the vertical extent from the row; the horizontal places come from the column heads,
// so heads must be positioned before rows are painted.
void VornFilePanel::drawFullViewCells(GGraphics& g, VornFilePanelColumnsBar& bar, VornFileItem& item,
                                      const GRectangle& row, const GColor& bck, const GColor& txt, bool current)
{
  // The heads stand where the rows are scrolled to (moveButtonsHor), so
  // their window positions are the cells' positions in the row.
  for (int i = 0; i < bar.getColumnsCount(); i++) {
    VornFilePanelColumnsBar::Button& button = bar.getColumnButton(i);
    if (!button.isVisible())
      continue;
    const GPoint pos = button.getWindowPos();
    const GDimension size = button.getWindowSize();
    // Two pixels are left free on each side: a head at 50 and 100 wide gives a cell at 52, 96
    // wide. Heads of 4 pixels or less give no cell, and cells wholly outside the items area are
    // skipped.
    const GRectangle cell(pos.x + 2, row.y, size.width - 4, row.height);
    if (cell.width > 0 && cell.x < itemsRect.x + itemsRect.width && cell.x + cell.width > itemsRect.x)
      button.drawCell(g, *this, item, cell, bck, txt, current);
  }
}

// Removes one emphasis per call, the panel's frame before an item's. In the first case index is
// ignored and emphasisedItem stays as it was, so a caller with both to remove calls twice.
void VornFilePanel::clearEmphasisOfItem(int index, GGraphics& g)
{
  if (panelEmphasised) {
    const GRectangle window = getWindowRect();
    // Drawing the same box a second time takes it away, so panelEmphasised must match what is on
    // the screen.
    g.drawEmphasiseBox(GRectangle(0, 0, window.width, window.height), GColor::BLACK, 2, true);
    panelEmphasised = false;
    return;
  }
  if (index >= 0 && index < items.getItemCount()) {
    VornFileItem& item = items.getItem(index);
    GRectangle rect;
    // The flag shows that the mark was drawn. Without this test, the call would draw a mark on an
    // item that had none.
    if (calcItemRect(index, rect) && (item.getFlags() & VornFileItem::FLAG_EMPHASIS) != 0) {
      drawItem(index, g, rect, true);
      item.setFlags(item.getFlags() & ~VornFileItem::FLAG_EMPHASIS);
    }
  }
  emphasisedItem = -1;
}

// Finds the icon on first use and keeps it in the item, so later paints skip the choice. May
// return null, in which case drawItemIcon draws nothing.
GIcon* VornFilePanel::getItemIcon(VornFileItem& item)
{
  if (item.getIcon() != nullptr)
    return item.getIcon();
  const V::SHOWICON type = viewOptions.iconType;
  if (type == V::SHOWICON_SMALL || type == V::SHOWICON_LARGE) {
    GString path = getCurrentSysDirectory(true);
    path += item.getFileName();
    // This icon is made for the one item and is passed with true; the panel's shared icons below
    // are passed with false.
    item.setIcon(new GIcon(path), true);
    return item.getIcon();
  }
  GIcon* icon;
  // The order matters: an archive named .exe gets the program icon, though getItemTextColor still
  // gives it the archive colour.
  if (item.isDirectory())
    icon = item.isUpDir() ? iconDirUp : iconDir;
  else if (item.isProgramFile() || HasProgramExtension(item))
    icon = iconExe;
  else if (item.isZipFile())
    icon = iconZip;
  else
    icon = iconFile;
  if (icon != nullptr)
    item.setIcon(icon, false);
  return icon;
}

void VornFilePanel::drawItemIcon(GGraphics& g, VornFileItem& item, int x, int y)
{
  if (GIcon* icon = getItemIcon(item))
    g.drawIcon(x, y, *icon, viewOptions.iconType == V::SHOWICON_SMALL);
}

void VornFilePanel::drawItemSizeText(GGraphics& g, const VornFileItem& item, const GRectangle& rect, const GColor& txt,
                                     bool leftAligned)
{
  // The labels are resolved once for the run.
  static const GString upDirLabel = GStringl("%Txt_FP_UpDir");
  static const GString subDirLabel = GStringl("%Txt_FP_SubDir");
  // A directory whose size has been determined falls through and shows it as a number. The labels
  // are left-aligned whatever leftAligned says.
  if (item.isDirectory() && (item.getFlags() & VornFileItem::FLAG_SIZE_KNOWN) == 0) {
    g.drawText(item.isUpDir() ? upDirLabel : subDirLabel, rect, txt, GColor::UNDEFINED, GGraphics::LEFT,
               GGraphics::VCENTER);
    return;
  }
  const GString text = GLong::ToByteCountString(static_cast<long long>(item.size), false, false, false);
  g.drawText(text, rect, txt, GColor::UNDEFINED, leftAligned ? GGraphics::LEFT : GGraphics::RIGHT, GGraphics::VCENTER);
}

// Draws at once, outside onPaint, for changes to a single row. The cursor look comes from curItem,
// so moveCursorByMouse sets that first and then redraws both the old and the new item.
void VornFilePanel::drawItem(int index)
{
  GRectangle rect;
  if (!calcItemRect(index, rect))
    return;
  GGraphics g(*this);
  drawItem(index, g, rect, false);
}

// Checks the range first, because the overload it calls would give an unknown column zero width
// and still try to paint it.
void VornFilePanel::drawColumn(int column)
{
  if (column < 0 || column >= columns.getCount())
    return;
  GGraphics g(*this);
  drawColumn(g, column);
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

// The caller chooses the band that moves; the horizontal scroll takes its size from itemsRect
// instead.
void VornFilePanel::scrollItemsVertically(int dy, const GRectangle& band)
{
  scrollWindow(0, dy, false, &band);
}
