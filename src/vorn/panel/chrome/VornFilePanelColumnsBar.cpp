// VornFilePanelColumnsBar: the column heads of the full view, each a button
// that sorts by its column and resizes at its edge.
//
// Index:
//   1. Buttons
//   2. The six columns
//   3. The bar
#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/primitives/GStringl.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GSectionBag.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/app/VornOptions.h"

namespace {

using Sort = VornFilePanelSortOptions;
constexpr int PointerSizeWE = 6;
// How near an edge a press or move must be to resize.
constexpr int EdgeZone = 4;
// The widest column a setting may ask for: far beyond any screen, and small
// enough that the row's sum of widths and every line across it stay cheap.
constexpr int MaxStoredWidth = 10000;

// The label is looked up under the command's name with a percent sign before it, as in
// "%cmdSortByName". getTooltipText uses the same key with another second argument.
GString LabelOf(const GString& commandID)
{
  GString key = "%" + commandID;
  return GStringl::LoadText(key.cstring(), 1, 0);
}

// Every cell text is drawn without background, so a cell never erases the
// row's colours; the text is clipped to the cell. A left-aligned text too
// wide for it loses whole characters at its end, never half a glyph.
void DrawCellText(GGraphics& g, const GString& text, const GRectangle& cell, const GColor& color,
                  GGraphics::HAlign align)
{
  if (cell.width <= 0 || text.isEmpty())
    return;
  if (align == GGraphics::LEFT && g.getWidthOfString(text) > cell.width) {
    const GString fitting = g.getShortenedText(text, cell.width, true, GString::Empty);
    g.drawText(fitting, cell, color, GColor::UNDEFINED, align, GGraphics::VCENTER);
    return;
  }
  g.drawText(text, cell, color, GColor::UNDEFINED, align, GGraphics::VCENTER);
}

// Without options the answer is false, and writeProfile then stores the column state only when
// forced.
bool SaveVisibility()
{
  const VornOptions* opt = VornOptions::FindOptions();
  return opt != nullptr && opt->saveOnExit.VisibilityStates;
}

}  // namespace

// --- 1. Buttons ----------------------------------------------------------------------

VornFilePanelColumnsBar::Button::Button(VornFilePanelColumnsBar& bar, const GString& commandID,
                                        const GString& shortcutID, Sort::SORT_WHAT sortKey)
    : GToolbarButton(commandID, GString::Empty, bar, commandID, LabelOf(commandID), GString::Empty, GString::Empty,
                     IP_RIGHT, WS_VISIBLE),
      columnsBar(bar), shortcutCommandID(shortcutID), sortKey(sortKey)
{}

VornFilePanelColumnsBar::Button::~Button() {}

VornFilePanel& VornFilePanelColumnsBar::Button::getPanel() const
{
  return columnsBar.getPanel();
}

bool VornFilePanelColumnsBar::Button::isIconColumn() const
{
  return getCommandID() == "cmdSortByType";
}

// Before the panel is built getIcon answers null, so the width is 0 instead of a read through a
// missing panel.
int VornFilePanelColumnsBar::Button::getIconWidth() const
{
  GIcon* icon = getIcon();
  return icon != nullptr ? icon->getWidth() : 0;
}

// Room for the label, the sort icon and 12 pixels around them: a label of 40 and an icon of 10
// give 62. Every default width of the six columns is raised to at least this.
int VornFilePanelColumnsBar::Button::getMinimumWidth() const
{
  if (!columnsBar.panelParent.isBuilt())
    return 0;
  return getPanel().getWidthOfString(getText()) + getIconWidth() + 12;
}

int VornFilePanelColumnsBar::Button::getPreferredWidth() const
{
  // The toolkit measures the heads as they are built, before the panel.
  if (!isVisible() || !columnsBar.panelParent.isBuilt())
    return 0;
  // A customized width of 0 means that the user has set none, and the column's own
  // calcDefaultWidth decides.
  return customizedWidth < 1 ? calcDefaultWidth() : customizedWidth;
}

// Zero is kept as the mark for the default width; other values are raised to the minimum. A caller
// can therefore pass 1 to ask for the narrowest head: with a minimum of 62 it becomes 62. Passing
// false for update lets a caller change several heads and lay the bar out once at the end.
void VornFilePanelColumnsBar::Button::setCustomizedWidth(int width, bool update)
{
  customizedWidth = width == 0 ? 0 : std::max(width, getMinimumWidth());
  if (update)
    columnsBar.updateTheColumnsbar();
}

// Coordinates are relative to this head, and the zone covers x from 0 to 4. A press here resizes
// the neighbour on the left, not this head.
bool VornFilePanelColumnsBar::Button::isAtLeft(int x, int y) const
{
  // The first visible head has no neighbour to resize on its left.
  for (int i = 0; i < columnsBar.getElementCount(); i++) {
    GToolbarElement& e = columnsBar.getElement(i);
    if (e.isVisible()) {
      if (&e == this)
        return false;
      break;
    }
  }
  return x >= 0 && x <= EdgeZone && y >= 0 && y < getWindowSize().height;
}

// On a head 100 pixels wide the zone is x from 96 to 99. The last visible head has it too, since a
// resize at the right needs no neighbour.
bool VornFilePanelColumnsBar::Button::isAtRight(int x, int y) const
{
  const GDimension size = getWindowSize();
  return x >= size.width - EdgeZone && x < size.width && y >= 0 && y < size.height;
}

bool VornFilePanelColumnsBar::Button::isMousePosOverridden(int x, int y)
{
  return isAtLeft(x, y) || isAtRight(x, y);
}

// Hiding or showing a head shifts the others, so the whole bar and the rows are laid out again.
// Code that sets several heads, or loads them from the profile, calls GToolbarButton::setVisible
// directly to avoid doing this for each one.
void VornFilePanelColumnsBar::Button::setVisible(bool flag)
{
  GToolbarButton::setVisible(flag);
  columnsBar.updateTheColumnsbar();
}

// Picks the arrow for the head that the panel is sorted by. Sorting by type first is skipped in
// favour of the second key: with what = {type, name}, k is 1 and the name head shows the direction
// in how[1]. Heads that do not match get the dummy icon instead of null, so getMinimumWidth counts
// an icon for them as well.
GIcon* VornFilePanelColumnsBar::Button::getIcon() const
{
  if (!columnsBar.panelParent.isBuilt())
    return nullptr;
  const Sort& sort = getPanel().sortOptions;
  const int k = sort.what[0] == Sort::SORT_BY_TYPE ? 1 : 0;
  if (sort.what[k] != sortKey)
    return columnsBar.sortDummyIcon;
  return sort.how[k] == Sort::SORT_ASCENDING ? columnsBar.sortAscendingIcon : columnsBar.sortDescendingIcon;
}

// Empty for the head without a shortcut command, the icon column, and for a panel that is not the
// current one, as the shortcut commands are those for the current panel.
GString VornFilePanelColumnsBar::Button::getKeyboardShortcutKeyText() const
{
  if (!getPanel().isCurrentPanel() || shortcutCommandID.isEmpty())
    return GString::Empty;
  return getKeyboardShortcutKeyTextForID(shortcutCommandID);
}

GString VornFilePanelColumnsBar::Button::getTooltipText() const
{
  GString key = "%" + getCommandID();
  return getKeyboardShortcutKeyText() + GStringl::LoadText(key.cstring(), 0x20, 0);
}

// A stored width is limited to the range from 0 to MaxStoredWidth, with the present width as the
// default. Visibility is set through the base class, so loading a head does not lay out the bar.
void VornFilePanelColumnsBar::Button::queryProfile(const GString& section)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // The icon column's width follows the icon size; a stored one is not used.
  customizedWidth = isIconColumn() ? 0 : ini.getInt(section, "width", 0, MaxStoredWidth, customizedWidth);
  GToolbarButton::setVisible(ini.getBool(section, "visible", true));
  GToolbarButton::queryProfile(section);
}

// The values are passed on in any case; the write flag carries whether this is a forced save or
// the user's options ask for visibility states to be saved.
void VornFilePanelColumnsBar::Button::writeProfile(const GString& section, bool force)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  const bool write = force || SaveVisibility();
  ini.putInt(section, "width", customizedWidth, write);
  ini.putBool(section, "visible", isVisible(), write);
  GToolbarButton::writeProfile(section, force);
}

bool VornFilePanelColumnsBar::Button::onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags)
{
  // While the head is held down the edges are ignored, so that a drag across them stays with the
  // base class as part of the button press.
  if (!isPressed() && (isAtLeft(x, y) || isAtRight(x, y))) {
    (void)GSystem::SetMouseCursorShape(PointerSizeWE);
    (void)dismissMouseCapture();
    return true;
  }
  return GToolbarButton::onMouseMove(x, y, flags);
}

// Handles a press in three ways: at the left edge it is passed to the neighbour, at the right edge
// it starts a resize, and elsewhere it is an ordinary button press. The left edge is tested first
// and so wins on a head too narrow to keep the two zones apart.
bool VornFilePanelColumnsBar::Button::onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags)
{
  if (isAtLeft(x, y)) {
    // Element 0 has nothing to its left, so the search for this head starts at 1.
    for (int i = 1; i < columnsBar.getElementCount(); i++) {
      if (&columnsBar.getElement(i) != this)
        continue;
      // The neighbour is about to track the mouse, so this head gives up its capture first; if it
      // cannot, the press is swallowed without a resize.
      if (!dismissMouseCapture())
        return true;
      // The edge belongs to the nearest visible head on the left.
      for (int j = i - 1; j >= 0; j--) {
        // Hidden heads are skipped. The press is repeated on the neighbour two pixels inside its
        // right end, which falls in its right zone: x is 98 on a head 100 wide. The comma
        // expression makes the answer true whatever the neighbour returns.
        Button* left = dynamic_cast<Button*>(&columnsBar.getElement(j));
        if (left != nullptr && left->isVisible())
          return left->onButton1Down(left->getWindowSize().width - 2, y, flags), true;
      }
      break;
    }
    return true;
  }
  if (isAtRight(x, y)) {
    getTopLevelWindow().setActive();
    // Tracking in the parent lets the split line move beyond the bar itself. The head's position
    // in the bar is used there unchanged, which relies on the bar starting at the parent's left
    // edge.
    GWindow* parent = columnsBar.getParentWindow();
    GWindow& track = parent != nullptr ? *parent : static_cast<GWindow&>(columnsBar);
    const int bx = getWindowPos().x;
    const int p =
        track.trackVSplit(bx + getMinimumWidth() - 1, track.getWindowSize().width - 1, bx + getWindowSize().width, -1);
    // The tracked position becomes a width by taking off the head's left edge: a head at 120
    // released at 250 becomes 130 wide. The value -1 means that no position was chosen, and the
    // width stays.
    if (p != -1)
      setCustomizedWidth(p - bx, true);
    return true;
  }
  return GToolbarButton::onButton1Down(x, y, flags);
}

bool VornFilePanelColumnsBar::Button::onButton2Click(int x, int y, const GWindowMessage::InputFlags& /*flags*/)
{
  // No menu while the left button holds this head down.
  if (!dismissMouseCapture())
    return true;
  // The menu is made on the first right click and kept for later ones.
  if (getPopupMenu() == nullptr)
    setPopupMenu("ColumnsbarButtonContextMenu", GProgram::GetProgram().isUseFancyPopupMenus());
  getTopLevelWindow().setActive();
  if (getPopupMenu() != nullptr)
    setVisiblePopupMenu(true, x, y);
  return true;
}

DEFINE_COMMAND_TABLE(VornFilePanelColumnsBar::Button)
{
  ADD_COMMAND("cmdColumnsbarButtonHide", cmdColumnsbarButtonHide);
  ADD_COMMAND("cmdColumnsbarButtonDefWidth", cmdColumnsbarButtonDefWidth);
  ADD_COMMAND("cmdColumnsbarButtonMinWidth", cmdColumnsbarButtonMinWidth);
}

void VornFilePanelColumnsBar::Button::cmdColumnsbarButtonHide(GAbstractCommand* /*cmd*/)
{
  // The icon column is governed by the panel's showIcons option, from which its width is derived,
  // so hiding it changes that option and not the head's visible flag.
  if (isIconColumn()) {
    // Icons off also gives the rows their height without an icon.
    getPanel().cmdToggleShowIcons(0);
    columnsBar.updateTheColumnsbar();
  } else {
    setVisible(false);
  }
}

void VornFilePanelColumnsBar::Button::cmdColumnsbarButtonDefWidth(GAbstractCommand* /*cmd*/)
{
  customizedWidth = 0;
  columnsBar.updateTheColumnsbar();
}

void VornFilePanelColumnsBar::Button::cmdColumnsbarButtonMinWidth(GAbstractCommand* cmd)
{
  // The icon column has no width of its own to choose, so it goes back to the default. For the
  // others 1 is raised to the minimum by setCustomizedWidth.
  if (isIconColumn())
    cmdColumnsbarButtonDefWidth(cmd);
  else
    setCustomizedWidth(1, true);
}

// --- 2. The six columns --------------------------------------------------------------

VornFilePanelColumnsBar::ButtonIcon::ButtonIcon(VornFilePanelColumnsBar& bar)
    : Button(bar, "cmdSortByType", GString::Empty, Sort::SORT_UNSORTED)
{}

// An icon of 16 in the small mode gives 24 and one of 32 in the large mode gives 46, unless the
// head's minimum is wider.
int VornFilePanelColumnsBar::ButtonIcon::calcDefaultWidth() const
{
  const VornFilePanel& panel = getPanel();
  if (!panel.viewOptions.showIcons)
    return 0;
  const int w = panel.iconSize + (panel.viewOptions.iconType == VornFilePanelViewOptions::SHOWICON_LARGE ? 14 : 8);
  return std::max(w, getMinimumWidth());
}

// The showIcons option overrides everything else: with icons off the column takes no room, even if
// its head is flagged visible.
int VornFilePanelColumnsBar::ButtonIcon::getPreferredWidth() const
{
  if (!columnsBar.panelParent.isBuilt())
    return 0;
  return getPanel().viewOptions.showIcons ? Button::getPreferredWidth() : 0;
}

void VornFilePanelColumnsBar::ButtonIcon::drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item,
                                                   const GRectangle& cell, const GColor& /*background*/,
                                                   const GColor& /*text*/, bool isCurrent)
{
  if (!panel.viewOptions.showIcons)
    return;
  // The current row's cell is one pixel inside its frame; the icon stays
  // where it stands in the other rows.
  const int y = cell.y + (panel.itemHeight - panel.iconSize) / 2 - (isCurrent ? 1 : 0);
  // In a row at 100 with height 20 and an icon of 16, y is 102; the current row's cell starts at
  // 101, and the correction gives 102 again.
  panel.drawItemIcon(g, item, cell.x + 4, y);
}

VornFilePanelColumnsBar::ButtonName::ButtonName(VornFilePanelColumnsBar& bar)
    : Button(bar, "cmdSortByName", "cmdCurPanelSortByName", Sort::SORT_BY_NAME)
{}

int VornFilePanelColumnsBar::ButtonName::calcDefaultWidth() const
{
  const VornFilePanel& panel = getPanel();
  int w = panel.hiddenIndicatorWidth + panel.maxNameWidth + 15;
  // With the extension column hidden, drawCell appends the extension to the name, so the default
  // width has to hold both.
  if (!columnsBar.extButton.isVisible())
    w += panel.maxExtWidth;
  return std::max(w, getMinimumWidth());
}

// Draws the name and, for hidden or system items, an indicator at the right end of the cell. The
// indicator's room is taken off first, so a long name is shortened and does not run under it.
void VornFilePanelColumnsBar::ButtonName::drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item,
                                                   const GRectangle& cell, const GColor& /*background*/,
                                                   const GColor& text, bool /*isCurrent*/)
{
  const bool hidden = item.isHidden() || item.isSystem();
  GRectangle area = cell;
  if (hidden)
    area.width = std::max(0, cell.width - panel.hiddenIndicatorWidth - 3);
  // A directory keeps its full name here even when the extension column is visible, because
  // ButtonExt leaves its cell empty for directories.
  GString name = item.getName();
  if (item.isDirectory() || !columnsBar.extButton.isVisible())
    name += item.getExtension();
  DrawCellText(g, name, area, text, GGraphics::LEFT);
  if (hidden) {
    // The indicator stays inside the cell, right of the shortened name.
    const int x = area.x + area.width + 1;
    const GRectangle mark(x, cell.y, cell.x + cell.width - x, cell.height);
    DrawCellText(g, panel.VornFilePanelModel::getOptions().various.tagHiddenFilesStr, mark, text, GGraphics::LEFT);
  }
}

VornFilePanelColumnsBar::ButtonExt::ButtonExt(VornFilePanelColumnsBar& bar)
    : Button(bar, "cmdSortByExtension", "cmdCurPanelSortByExtension", Sort::SORT_BY_EXTENSION)
{}

int VornFilePanelColumnsBar::ButtonExt::calcDefaultWidth() const
{
  return std::max(getPanel().maxExtWidth + 15, getMinimumWidth());
}

void VornFilePanelColumnsBar::ButtonExt::drawCell(GGraphics& g, VornFilePanel& /*panel*/, VornFileItem& item,
                                                  const GRectangle& cell, const GColor& /*background*/,
                                                  const GColor& text, bool /*isCurrent*/)
{
  if (!item.isDirectory())
    DrawCellText(g, item.getExtension(), cell, text, GGraphics::LEFT);
}

VornFilePanelColumnsBar::ButtonSample::ButtonSample(VornFilePanelColumnsBar& bar, const GString& commandID,
                                                    const GString& shortcutID, Sort::SORT_WHAT sortKey,
                                                    const char* sample)
    : Button(bar, commandID, shortcutID, sortKey), sample(sample)
{}

// Measures a fixed sample text in the panel's font, so unlike the name and extension columns this
// width does not depend on the items listed.
int VornFilePanelColumnsBar::ButtonSample::calcDefaultWidth() const
{
  return std::max(getPanel().getWidthOfString(sample), getMinimumWidth());
}

VornFilePanelColumnsBar::ButtonSize::ButtonSize(VornFilePanelColumnsBar& bar)
    : ButtonSample(bar, "cmdSortBySize", "cmdCurPanelSortBySize", Sort::SORT_BY_SIZE, "9.999.999XX")
{}

void VornFilePanelColumnsBar::ButtonSize::drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item,
                                                   const GRectangle& cell, const GColor& /*background*/,
                                                   const GColor& text, bool /*isCurrent*/)
{
  // The size text does not go through DrawCellText, which has this test built in, so a column
  // without room is caught here.
  if (cell.width > 0)
    panel.drawItemSizeText(g, item, cell, text, false);
}

VornFilePanelColumnsBar::ButtonDate::ButtonDate(VornFilePanelColumnsBar& bar)
    : ButtonSample(bar, "cmdSortByDate", "cmdCurPanelSortByDate", Sort::SORT_BY_DATE, "9999.99.99XX")
{}

void VornFilePanelColumnsBar::ButtonDate::drawCell(GGraphics& g, VornFilePanel& /*panel*/, VornFileItem& item,
                                                   const GRectangle& cell, const GColor& /*background*/,
                                                   const GColor& text, bool /*isCurrent*/)
{
  DrawCellText(g, item.timeWrite.toTimeStamp().getDateString(), cell, text, GGraphics::RIGHT);
}

VornFilePanelColumnsBar::ButtonTime::ButtonTime(VornFilePanelColumnsBar& bar)
    : ButtonSample(bar, "cmdSortByTime", "cmdCurPanelSortByTime", Sort::SORT_BY_TIME, "99:99:99 AM")
{}

void VornFilePanelColumnsBar::ButtonTime::drawCell(GGraphics& g, VornFilePanel& /*panel*/, VornFileItem& item,
                                                   const GRectangle& cell, const GColor& /*background*/,
                                                   const GColor& text, bool /*isCurrent*/)
{
  DrawCellText(g, item.timeWrite.toTimeStamp().getTimeString(true), cell, text, GGraphics::RIGHT);
}

// --- 3. The bar ----------------------------------------------------------------------

VornFilePanelColumnsBar::VornFilePanelColumnsBar(VornFilePanelParent& parent, const GString& constraints)
    : GToolbar("ColumnsBar", constraints, parent, GString::Empty), panelParent(parent), iconButton(*this),
      nameButton(*this), extButton(*this), sizeButton(*this), dateButton(*this), timeButton(*this),
      sortAscendingIcon(GIcon::GetIcon("IDP_SORTASCENDING", false)),
      sortDescendingIcon(GIcon::GetIcon("IDP_SORTDESCENDING", false)),
      sortDummyIcon(GIcon::GetIcon("IDP_SORT_DUMMY", false))
{
  // The heads are added in column order. Button::onButton1Down relies on that when it looks for
  // the left neighbour among the elements with lower numbers.
  for (int i = 0; i < getColumnsCount(); i++)
    addElement(getColumnButton(i));
  setFlatButtons(false);
  setInsets(GInsets(0, 0, 0, 0));
}

// The heads are members of the bar and are destroyed before the GToolbar base, so they are taken
// out of its element list while they still exist.
VornFilePanelColumnsBar::~VornFilePanelColumnsBar()
{
  for (int i = getColumnsCount() - 1; i >= 0; i--)
    removeElement(getColumnButton(i));
}

VornFilePanel& VornFilePanelColumnsBar::getPanel() const
{
  return panelParent.panel;
}

// Maps a column number to its head. Number 0 must stay the icon column, since queryProfile and the
// minimum width command treat it apart from the rest. Any number outside 0 to 5 throws.
VornFilePanelColumnsBar::Button& VornFilePanelColumnsBar::getColumnButton(int index)
{
  switch (index) {
  case 0:
    return iconButton;
  case 1:
    return nameButton;
  case 2:
    return extButton;
  case 3:
    return sizeButton;
  case 4:
    return dateButton;
  case 5:
    return timeButton;
  default:
    gthrow_(GArrayIndexOutOfBoundsException(GString("Column %d", GVArgs(index)).cstring()));
  }
}

// The bar is hidden by giving it no height: before the panel is built, with the option off and in
// each view mode but the full one.
int VornFilePanelColumnsBar::getPreferredHeight() const
{
  if (!panelParent.isBuilt())
    return 0;
  const VornFilePanelViewOptions& view = getPanel().viewOptions;
  if (!view.showColumnsbar || view.mode != VornFilePanelViewOptions::VIEWMODE_FULL)
    return 0;
  return getHeightOfString("X") + 5;
}

void VornFilePanelColumnsBar::layout()
{
  if (getHWND() == NULLHANDLE || !panelParent.isBuilt() ||
      getPanel().viewOptions.mode != VornFilePanelViewOptions::VIEWMODE_FULL)
    return;
  // The base class puts the heads back at their unscrolled places first. The shift below is
  // relative, so without this step repeated layouts would add it up.
  GToolbar::layout();
  // The heads start at the left edge; the rows may be scrolled.
  const VornFilePanel& panel = getPanel();
  const int column = panel.firstVisibleColumn;
  // With column 2 at x 150 and an offset of -20, all heads move by -170, which brings head 2 to
  // -20. The range test covers a panel that has no columns yet.
  if (column >= 0 && column < panel.columns.getCount())
    moveButtonsHor(panel.firstColumnOffset - panel.columns[column].x);
}

void VornFilePanelColumnsBar::moveButtonsHor(int dx)
{
  if (dx == 0)
    return;
  // Moving away from the neighbour that has not moved yet keeps a head
  // from being drawn over it.
  const int n = getColumnsCount();
  for (int k = 0; k < n; k++) {
    // For a negative dx the walk goes from left to right, for a positive one from right to left.
    // Each head is repainted at once, before the next one moves.
    Button& b = getColumnButton(dx < 0 ? k : n - 1 - k);
    const GPoint pos = b.getWindowPos();
    b.setWindowPos(pos.x + dx, pos.y);
    b.invalidateAll(false);
    b.updateWindow();
  }
  invalidateAll(false);
  updateWindow();
}

// Called after a width or visibility has changed. It lays out the heads, recalculates the panel's
// columns from them and then restores the horizontal scroll position. Before the panel is built it
// stops after the repaint request, as there are no columns to work on.
void VornFilePanelColumnsBar::updateTheColumnsbar()
{
  layout();
  panelParent.invalidateAll(true);
  if (!panelParent.isBuilt())
    return;
  VornFilePanel& panel = getPanel();
  // Saved because the view should stay where it was scrolled to, whatever calcAllColumns does to
  // the offset.
  const int offset = panel.firstColumnOffset;
  panel.calcAllColumns();
  panel.firstColumnOffset = offset;
  // Rebuilding the row may have laid the heads out unscrolled; line them up
  // with the kept offset, then bring it back inside a narrower row.
  layout();
  panel.scrollHorizontal(0);
  panel.updateScrollBarPos();
}

void VornFilePanelColumnsBar::queryProfile(const GString& section)
{
  GToolbar::queryProfile(section);
  bool anyVisible = false;
  // Starts at 1 because the icon column follows the showIcons option, and its visible flag alone
  // would not prove that there is a head to click on.
  for (int i = 1; i < getColumnsCount(); i++)
    anyVisible = anyVisible || getColumnButton(i).isVisible();
  // A bar with nothing to click on is no use: all columns come back.
  if (!anyVisible) {
    cmdColumnsbarButtonShowAll();
    cmdColumnsbarButtonDefWidthAll();
  }
}

bool VornFilePanelColumnsBar::onButton2Click(int x, int y, const GWindowMessage::InputFlags& /*flags*/)
{
  // The flag records the attempt and not its success, so a menu that could not be made is not
  // tried again on each click.
  if (!popupMade) {
    setPopupMenu("ColumnsbarContextMenu", GProgram::GetProgram().isUseFancyPopupMenus());
    popupMade = true;
  }
  getTopLevelWindow().setActive();
  if (getPopupMenu() != nullptr)
    setVisiblePopupMenu(true, x, y);
  return true;
}

DEFINE_COMMAND_TABLE(VornFilePanelColumnsBar)
{
  ADD_COMMAND("cmdColumnsbarButtonShowAll", cmdColumnsbarButtonShowAll);
  ADD_COMMAND("cmdColumnsbarButtonDefWidthAll", cmdColumnsbarButtonDefWidthAll);
  ADD_COMMAND("cmdColumnsbarButtonMinWidthAll", cmdColumnsbarButtonMinWidthAll);
}

void VornFilePanelColumnsBar::cmdColumnsbarButtonShowAll(GAbstractCommand* /*cmd*/)
{
  for (int i = 0; i < getColumnsCount(); i++)
    getColumnButton(i).GToolbarButton::setVisible(true);
  updateTheColumnsbar();
}

void VornFilePanelColumnsBar::cmdColumnsbarButtonDefWidthAll(GAbstractCommand* /*cmd*/)
{
  for (int i = 0; i < getColumnsCount(); i++)
    getColumnButton(i).setCustomizedWidth(0, false);
  updateTheColumnsbar();
}

void VornFilePanelColumnsBar::cmdColumnsbarButtonMinWidthAll(GAbstractCommand* /*cmd*/)
{
  for (int i = 0; i < getColumnsCount(); i++)
    getColumnButton(i).setCustomizedWidth(i == 0 ? 0 : 1, false);
  updateTheColumnsbar();
}
