/*
 * Wraps a system list box, the peer, which fills this window and lets it draw the rows. The items
 * array holds text, icon and user data, and changes to it are passed on to the peer by messages,
 * so both must keep the same order of rows. The selection lives in the peer alone and is queried
 * on each request. Notifications come back through onControl, which informs listeners and the
 * dialog; requests to draw and measure arrive in handleWindowMessage and are answered from the
 * items and the sizes collected while adding them.
 */
#include "quor/gui/GListBox.h"

#include <algorithm>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GInteger.h"

const GColor GListBox::SelectedBackground(0, 127, 127);

// --- 1. The peer ---------------------------------------------------------------------

GListBox::Peer::Peer(GListBox& owner, bool multipleSelection)
    : GWindow("Peer", GBorderLayout::CENTER, &owner, &owner, GWindowClass::LISTBOX,
              WS_VISIBLE | LS_OWNERDRAW | LS_NOADJUSTPOS | LS_HORZSCROLL | (multipleSelection ? LS_MULTIPLESEL : 0),
              OPT_DEFAULT_PAINT | OPT_NATIVE_Y),
      owner(owner)
{
  setFocusable(true);
}

GListBox::Peer::~Peer() {}

bool GListBox::Peer::onKeyDown(const GKeyMessage& key)
{
  const int count = owner.getItemCount();
  if (count <= 0)
    return GWindow::onKeyDown(key);
  switch (key.getCode()) {
  case GKeyMessage::KEY_UP:
    // Without a selection the index is -1, so Up gives max(0, -2) = 0 and Down gives 0 as well:
    // either key selects the first item. At the ends the index stays the same and setSelectedIndex
    // does nothing.
    owner.setSelectedIndex(std::max(0, owner.getSelectedIndex() - 1));
    return true;
  case GKeyMessage::KEY_DOWN:
    owner.setSelectedIndex(std::min(count - 1, owner.getSelectedIndex() + 1));
    return true;
  default:
    break;
  }
  // A key that the library's search took is not searched again by the
  // system list, which would move the selection a second time.
  if (key.isCharacter() && !key.isAltDown() && !key.isCtrlDown() && owner.selectItemByCharacter(key.getCharacter()))
    return true;
  return GWindow::onKeyDown(key);
}

void GListBox::Peer::onFocusKill()
{
  GWindow::onFocusKill();
  owner.onPeerFocusKill();
}

// --- 2. Construction -----------------------------------------------------------------

GListBox::GListBox(const GString& name, const GString& constraints, GWindow& parentWin, bool multipleSelection,
                   ULONG winStyle, int winOptions)
    : GWindow(name, constraints, &parentWin, &parentWin, GWindowClass::GENERIC, winStyle,
              winOptions | OPT_NATIVE_Y | OPT_NOT_STATIC, GColor(255, 255, 255), GColor(0, 0, 0)),
      items(64, -3), multipleSelection(multipleSelection), peer(*this, multipleSelection)
{
  setLayoutManager(new GBorderLayout(), true);
  if (multipleSelection) {
    tickOn = GIcon::GetIcon("%STDICON_LISTBOX_TOGGLEON", false);
    tickOff = GIcon::GetIcon("%STDICON_LISTBOX_TOGGLEOFF", false);
    // Both icons are used or neither, so that the two states of a row look alike and share one
    // size; null icons make drawItem draw a box of DefaultTickSize instead.
    if (tickOn != nullptr && tickOff != nullptr) {
      tickWidth = std::max(tickOn->getWidth(), tickOff->getWidth());
      tickHeight = std::max(tickOn->getHeight(), tickOff->getHeight());
    } else {
      tickOn = nullptr;
      tickOff = nullptr;
      tickWidth = DefaultTickSize;
      tickHeight = DefaultTickSize;
    }
  }
}

GListBox::~GListBox()
{
  // The peer goes after this body and may still notify; no listener that
  // is deleted here may hear it.
  listeners.clear();
}

// --- 3. Values and window operations -------------------------------------------------

void GListBox::changeValue(const GString& value, bool notify)
{
  int index;
  try {
    index = GInteger::ParseInt(value, 0);
  } catch (GNumberFormatException&) {
    // Text that is no number counts as no selection, and -1 makes setSelectedIndex clear the
    // current one. It is also what queryValue returns when nothing is selected.
    index = -1;
  }
  changeValueFiltered([&] { setSelectedIndex(index); }, notify);
}

GString GListBox::queryValue() const
{
  return GInteger::ToString(getSelectedIndex());
}

int GListBox::getPreferredHeight() const
{
  // Room for six lines of text plus a fixed allowance: a text height of 16 gives 108.
  return 6 * peer.getHeightOfString("X") + 12;
}

int GListBox::getPreferredWidth() const
{
  return 16 * peer.getWidthOfString("X") + 36;
}

void GListBox::grabFocus(bool force)
{
  // The peer handles the keys, so the focus goes to it and not to this outer window.
  peer.grabFocus(force);
}

void GListBox::setEnabled(bool enable, bool repaint)
{
  // The peer changes without a repaint of its own; the repaint argument is applied once, by the
  // call for the outer window.
  peer.setEnabled(enable, false);
  GWindow::setEnabled(enable, repaint);
}

void GListBox::setOily(bool flag)
{
  peer.setOily(flag);
  GWindow::setOily(flag);
}

void GListBox::sendCtrlChanged()
{
  GWindow::sendCtrlChanged();
  // A copy: a listener may add another.
  listeners.fire(&GListSelectionListener::onListBoxSelectionChanged, *this);
}

void GListBox::fireSelectionChangedByCharKey()
{
  listeners.fire(&GListSelectionListener::onListBoxSelectionChangedByCharKey, *this);
}

void GListBox::fireSelectionDblClick()
{
  listeners.fire(&GListSelectionListener::onListBoxSelectionDblClick, *this);
}

void GListBox::addListSelectionListener(GListSelectionListener* listener, bool autoDelete)
{
  listeners.add(listener, autoDelete);
}

// --- 4. Items ------------------------------------------------------------------------

int GListBox::resolveIndex(int index) const
{
  // The index -1 stands for the selected item. It stays -1 when nothing is selected, so callers
  // still have to check the result.
  return index == -1 ? getSelectedIndex() : index;
}

// Also records the tallest icon, so it must run before the row height is computed. The height only
// grows here; removing items does not lower it.
const GIcon* GListBox::loadIcon(const GString& iconName)
{
  if (iconName.isEmpty())
    return nullptr;
  const GIcon* icon = GIcon::GetIcon(iconName, false);
  if (icon != nullptr)
    tallestIconHeight = std::max(tallestIconHeight, icon->getHeight());
  return icon;
}

int GListBox::getItemHeight() const
{
  // One height serves all rows: a font of 16 and a tallest icon of 20 give 22, and without icons
  // or ticks the font height alone counts.
  const int iconHeight = std::max(tallestIconHeight, tickHeight);
  return std::max(peer.getFontHeight(), iconHeight > 0 ? iconHeight + 2 : 0);
}

int GListBox::computeItemWidth(const GListBoxItem& item) const
{
  // The allowances cover the offsets that drawItem applies to tick, icon and text. A text of 100
  // with an icon of 16 in a single-selection list needs 100 + 4 + 16 + 6 = 126.
  int width = peer.getWidthOfString(item.getText()) + 4;
  if (item.getIcon() != nullptr)
    width += item.getIcon()->getWidth() + 6;
  if (multipleSelection)
    width += tickWidth + 6;
  return width;
}

// To be called after anything that may load an icon, because a taller icon changes the height of
// every row.
void GListBox::updateItemHeight()
{
  (void)peer.sendMessage(LM_SETITEMHEIGHT, MPFROMLONG(getItemHeight()));
}

void GListBox::addItem(const GString& text, const GString& iconName, GObject* userData, bool autoDelete)
{
  insertItem(items.getCount(), text, iconName, userData, autoDelete);
}

void GListBox::insertItem(int index, const GString& text, const GString& iconName, GObject* userData, bool autoDelete)
{
  const int count = items.getCount();
  index = resolveIndex(index);
  // With three items, index 7 appends at 3. An index of -1 inserts before the selected item, or
  // appends when there is none.
  const bool append = index < 0 || index >= count;
  if (append)
    index = count;
  GListBoxItem* item = new GListBoxItem(text, loadIcon(iconName));
  item->setUserData(userData, autoDelete);
  // The item and the widest width are stored before the peer hears of the new row, because the
  // peer may ask for measures or drawing while it handles the insertion, and those answers come
  // from here.
  items.insert(item, index, true);
  widestItemWidth = std::max(widestItemWidth, computeItemWidth(*item));
  (void)peer.sendMessage(LM_INSERTITEM, MPFROMSHORT(append ? SHORT(LIT_END) : SHORT(index)),
                         MPFROMP(item->getText().cstring()));
  (void)peer.sendMessage(LM_SETITEMHANDLE, MPFROMSHORT(SHORT(index)), MPFROMP(item));
  updateItemHeight();
}

GListBoxItem& GListBox::getItem(int index)
{
  index = resolveIndex(index);
  // Unlike the other item accessors, which ignore a bad index or return an empty result, this one
  // throws, also for -1 without a selection, since it has no reference to return.
  if (!isValidIndex(index))
    gthrow_(GArrayIndexOutOfBoundsException());
  return items.get(index);
}

void GListBox::setSelectedIndex(int index)
{
  // Selecting the selected item again sends nothing to the peer. Any invalid index, not just -1,
  // clears the selection.
  if (index == getSelectedIndex())
    return;
  if (isValidIndex(index))
    (void)peer.sendMessage(LM_SELECTITEM, MPFROMSHORT(SHORT(index)), MPFROMSHORT(TRUE));
  else
    (void)peer.sendMessage(LM_SELECTITEM, MPFROMSHORT(SHORT(LIT_NONE)), MPFROMSHORT(FALSE));
}

int GListBox::getSelectedIndex() const
{
  // In a multiple-selection list this yields the first selected item only; isItemSelected tells
  // about the others. Each negative reply is turned into -1.
  const SHORT index = SHORT1FROMMR(peer.sendMessage(LM_QUERYSELECTION, MPFROMSHORT(SHORT(LIT_FIRST))));
  return index < 0 ? -1 : index;
}

bool GListBox::isItemSelected(int index) const
{
  if (!isValidIndex(index))
    return false;
  // The peer is asked for the next selected item after index - 1, which is index itself exactly
  // when it is selected. With 2 and 5 selected, asking about 4 searches after 3 and finds 5, so
  // the answer is false. Index 0 has no predecessor and starts with LIT_FIRST.
  const SHORT first = SHORT(index - 1 < 0 ? LIT_FIRST : index - 1);
  return SHORT(SHORT1FROMMR(peer.sendMessage(LM_QUERYSELECTION, MPFROMSHORT(first)))) == index;
}

void GListBox::setItemSelected(int index, bool selected)
{
  if (!isValidIndex(index))
    return;
  // In a single-selection list, deselecting an item that is not the selected one must leave the
  // selection alone, hence the comparison before clearing.
  if (multipleSelection)
    (void)peer.sendMessage(LM_SELECTITEM, MPFROMSHORT(SHORT(index)), MPFROMSHORT(selected ? TRUE : FALSE));
  else if (selected)
    setSelectedIndex(index);
  else if (index == getSelectedIndex())
    setSelectedIndex(-1);
}

void GListBox::refreshItem(int index)
{
  // Sends the item's handle and text to the peer again after a change. The index is not resolved
  // or checked here; callers do both first.
  GListBoxItem& item = items.get(index);
  (void)peer.sendMessage(LM_SETITEMHANDLE, MPFROMSHORT(SHORT(index)), MPFROMP(&item));
  (void)peer.sendMessage(LM_SETITEMTEXT, MPFROMSHORT(SHORT(index)), MPFROMP(item.getText().cstring()));
}

void GListBox::setItemText(int index, const GString& text)
{
  index = resolveIndex(index);
  if (!isValidIndex(index))
    return;
  items.get(index).setText(text);
  updateItemHeight();
  refreshItem(index);
}

void GListBox::setItemIcon(int index, const GString& iconName)
{
  index = resolveIndex(index);
  if (!isValidIndex(index))
    return;
  const GIcon* icon = loadIcon(iconName);
  // An empty or unknown icon name keeps the icon the item already has.
  if (icon != nullptr)
    items.get(index).setIcon(icon);
  updateItemHeight();
  refreshItem(index);
}

void GListBox::setItemTextAndIcon(int index, const GString& text, const GString& iconName)
{
  index = resolveIndex(index);
  if (!isValidIndex(index))
    return;
  GListBoxItem& item = items.get(index);
  item.setText(text);
  const GIcon* icon = loadIcon(iconName);
  if (icon != nullptr)
    item.setIcon(icon);
  updateItemHeight();
  refreshItem(index);
}

GString GListBox::getItemText(int index) const
{
  index = resolveIndex(index);
  return isValidIndex(index) ? items.get(index).getText() : GString::Empty;
}

void GListBox::setItemUserData(int index, GObject* userData, bool autoDelete)
{
  index = resolveIndex(index);
  if (!isValidIndex(index)) {
    // The caller handed the data over; no item takes it.
    if (autoDelete)
      delete userData;
    return;
  }
  items.get(index).setUserData(userData, autoDelete);
  refreshItem(index);
}

GObject* GListBox::getItemUserData(int index) const
{
  index = resolveIndex(index);
  return isValidIndex(index) ? items.get(index).getUserData() : nullptr;
}

bool GListBox::removeItem(int index)
{
  // Resolved before anything is removed, since -1 depends on the peer's current selection.
  index = resolveIndex(index);
  if (!isValidIndex(index))
    return false;
  items.remove(index);
  (void)peer.sendMessage(LM_DELETEITEM, MPFROMSHORT(SHORT(index)));
  return true;
}

void GListBox::removeAllItems()
{
  items.removeAll();
  (void)peer.sendMessage(LM_DELETEALL);
}

bool GListBox::selectItemByCharacter(char c)
{
  const int count = items.getCount();
  if (count <= 0)
    return false;
  const char wanted = GCharacter::ToUpperCase(c);
  // The search begins after the selected item and wraps, reaching that item last: with five items
  // and 3 selected the order is 4, 0, 1, 2, 3. Typing the same letter again thus steps through the
  // matches. Without a selection it starts at 0.
  const int start = getSelectedIndex() + 1;
  for (int k = 0; k < count; k++) {
    const int i = (start + k) % count;
    const GString& text = items.get(i).getText();
    int at = 0;
    // Leading blanks are skipped, so "  Save" is found by S; only a typed blank compares with the
    // very first character.
    if (c != ' ')
      while (at < text.length() && text.charAt(at) == ' ')
        at++;
    if (at < text.length() && GCharacter::ToUpperCase(text.charAt(at)) == wanted) {
      // If the only match is already selected, the selection stays but the listeners are still
      // told and the key counts as taken.
      setSelectedIndex(i);
      fireSelectionChangedByCharKey();
      return true;
    }
  }
  return false;
}

// --- 5. Notifications, drawing and measuring -----------------------------------------

bool GListBox::onControl(int ctrlID, int notifyID, MPARAM)
{
  if (ctrlID != peer.getWindowID())
    return false;
  switch (notifyID) {
  case LN_SELECT: {
    // In a multiple-selection list any item may change while the first
    // selected one stays, so every change is reported there.
    const int selected = getSelectedIndex();
    if (multipleSelection || selected != lastReportedSelection) {
      // Remembered so that a single-selection list does not report the same index twice in a row.
      lastReportedSelection = selected;
      fireValueChangeListeners();
    }
    break;
  }
  case LN_ENTER: {
    // An Enter typed in the list belongs to the dialog's default button.
    if (IsKeyMessageActive())
      break;
    // A surrounding dialog gets its message before the listeners are called; without a dialog only
    // the listeners hear of the double click.
    GDialogPanel* panel = getParentDialogPanel();
    if (panel != nullptr)
      (void)panel->sendDialogMessage(GDialogMessageHandler::GM_LISTBOX_DBLCLICK, getName(),
                                     GInteger::ToString(getSelectedIndex()));
    fireSelectionDblClick();
    break;
  }
  default:
    break;
  }
  return true;
}

bool GListBox::drawItem(OWNERITEM& oi)
{
  // The index must be valid; handleWindowMessage checks it before calling.
  GListBoxItem& item = items.get(oi.idItem);
  GGraphics g(oi.hps, peer);
  // y counts from the bottom here, so the origin is the bottom edge: yBottom 40 and yTop 58 give y
  // 40 and height 18.
  const GRectangle full(oi.rclItem.xLeft, oi.rclItem.yBottom, oi.rclItem.xRight - oi.rclItem.xLeft,
                        oi.rclItem.yTop - oi.rclItem.yBottom);
  const bool selected = oi.fsState != 0;
  // In a multiple-selection list the tick shows the state, so the row keeps its normal colours.
  const bool highlight = selected && !multipleSelection;
  const GColor bck = highlight ? SelectedBackground : peer.getBackgroundColor();
  const GColor frg = highlight ? GColor(255, 255, 255) : peer.getForegroundColor();
  g.drawFilledRectangle(full, bck);
  if (highlight) {
    g.setColor(GColor(0, 0, 0));
    g.drawRectangle(full);
  }
  GRectangle r = full;
  if (multipleSelection) {
    const int x = r.x + 2;
    const int y = r.y + (r.height - tickHeight) / 2;
    const GIcon* tick = selected ? tickOn : tickOff;
    if (tick != nullptr) {
      g.drawIcon(x, y, *tick, false);
    } else {
      g.setColor(frg);
      g.drawRectangle(x, y, DefaultTickSize, DefaultTickSize);
      if (selected) {
        g.drawLine(x, y, x + DefaultTickSize - 1, y + DefaultTickSize - 1);
        g.drawLine(x, y + DefaultTickSize - 1, x + DefaultTickSize - 1, y);
      }
    }
    // The start moves right and the width shrinks by the same amount, which keeps the right edge
    // in place for the icon and the text that follow.
    r.x += tickWidth + 5;
    r.width -= tickWidth + 5;
  }
  if (const GIcon* icon = item.getIcon()) {
    g.drawIcon(r.x + 1, r.y + (r.height - icon->getHeight()) / 2, *icon, false);
    r.x += icon->getWidth() + 5;
    r.width -= icon->getWidth() + 5;
  }
  r.x += 1;
  r.width -= 1;
  g.drawText(item.getText(), r, frg, GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
  g.drawFilledRectangle(GRectangle(full.x - 2, full.y, 2, full.height), peer.getBackgroundColor());
  // The system draws no highlight of its own over the row.
  oi.fsState = 0;
  oi.fsStateOld = 0;
  return true;
}

MRESULT GListBox::handleWindowMessage(GWindowMessage& msg)
{
  switch (msg.getID()) {
  case WM_DRAWITEM: {
    OWNERITEM* oi = static_cast<OWNERITEM*>(PVOIDFROMMP(msg.getParam2()));
    // Requests for other controls or for rows without an item go on to the base class.
    if (msg.getParam1LoUShort() == peer.getWindowID() && oi != nullptr && isValidIndex(oi->idItem))
      return MRFROMLONG(drawItem(*oi) ? TRUE : FALSE);
    break;
  }
  case WM_MEASUREITEM: {
    if (msg.getParam1LoUShort() != peer.getWindowID())
      return MRFROMLONG(std::max(peer.getFontHeight(), tallestIconHeight));
    const int height = getItemHeight();
    // For a valid item the reply packs the height into the low half and the width into the high
    // half, the width being what a list with a horizontal scroll bar needs. Each half has 16 bits,
    // so a width of 70000 is capped at 65535 and does not wrap to a small number.
    if (isValidIndex(msg.getParam2LoShort()))
      return MRFROM2SHORT(USHORT(height), USHORT(std::min(widestItemWidth, 0xFFFF)));
    return MRFROMLONG(height);
  }
  default:
    break;
  }
  return GWindow::handleWindowMessage(msg);
}
