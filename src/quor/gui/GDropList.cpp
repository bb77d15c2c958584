/*
 * Joins a text entry, a button and a list box in a floating window into one control. The list box
 * holds the items and the selection; calls on the control are passed to it, and its selection
 * changes come back through the listener interface to refresh the entry's text and notify the
 * control's own listeners. Opening and closing go through showDropList, which posts a message;
 * onUserMessage then shows or hides the window. From the destructor on, a shared flag stops
 * callbacks that would reach parts already gone.
 */
#include "quor/gui/GDropList.h"

#include <algorithm>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GInteger.h"
#include "quor/sys/GSystem.h"

namespace {

const GString ShowDropListMessage("showDropList");
const GString HideDropListMessage("hideDropList");

// A combined code is the range's first value plus the plain code less one, so a plain code of 1
// lands on the first value itself.
constexpr int KeyAltUp = GKeyMessage::KEY_ALT_FIRST + GKeyMessage::KEY_UP - 1;
constexpr int KeyAltDown = GKeyMessage::KEY_ALT_FIRST + GKeyMessage::KEY_DOWN - 1;
constexpr int KeyCtrlUp = GKeyMessage::KEY_CTRL_FIRST + GKeyMessage::KEY_UP - 1;
constexpr int KeyCtrlDown = GKeyMessage::KEY_CTRL_FIRST + GKeyMessage::KEY_DOWN - 1;

}  // namespace

// 1. The parts
// ------------------------------------------------------------------------

GDropList::DropContainer::ListBox::MouseListener::~MouseListener() {}

bool GDropList::DropContainer::ListBox::MouseListener::mousePressed(const GMouseEvent&)
{
  return false;
}

bool GDropList::DropContainer::ListBox::MouseListener::mouseReleased(const GMouseEvent&)
{
  owner.dropList.showDropList(false, true);
  return true;
}

GDropList::DropContainer::ListBox::ListBox(GDropList& dropList, DropContainer& container)
    : GListBox(GString::Empty, GBorderLayout::CENTER, container, false, WS_VISIBLE, OPT_DEFAULT_PAINT),
      mouseListener(*this), dropList(dropList)
{
  getPeer().addMouseListener(&mouseListener, false);
}

GDropList::DropContainer::ListBox::~ListBox() {}

bool GDropList::DropContainer::ListBox::onKeyDown(const GKeyMessage& key)
{
  switch (key.getCode()) {
  case KeyAltUp:
  case KeyAltDown:
  case GKeyMessage::KEY_ESCAPE:
  case GKeyMessage::KEY_ENTER:
    dropList.showDropList(false, true);
    dropList.grabFocus(true);
    return true;
  default:
    return GListBox::onKeyDown(key);
  }
}

// Closes the list without asking for the focus back, since the focus is leaving for another
// window; only if it ends up on no focus stop does the entry take it.
void GDropList::DropContainer::ListBox::onPeerFocusKill()
{
  if (dropList.destroying)
    return;
  dropList.showDropList(false, false);
  // A click elsewhere closes the list; the focus must stay on a focus stop.
  GWindow* focused = dropList.getTopLevelWindow().getFocusedWindow();
  if (focused == nullptr || !focused->isFocusable())
    dropList.grabFocus(false);
}

GDropList::DropContainer::DropContainer(GDropList& dropList, GWindow& topLevel)
    : GWindow(GString::Empty, GString::Empty, nullptr, &topLevel, GWindowClass::GENERIC, WS_CLIPSIBLINGS | WS_SAVEBITS,
              OPT_NATIVE_Y),
      listBox(dropList, *this)
{
  setFontNameSize(dropList.getFontNameSize());
  setLayoutManager(new GBorderLayout(), true);
}

GDropList::DropContainer::~DropContainer() {}

GDropList::TextEntry::TextEntry(GDropList& dropList)
    : GTextEntry("Entry", GString::Empty, dropList, WS_VISIBLE, 0, 0, LEFT, true, false, true), dropList(dropList)
{}

GDropList::TextEntry::~TextEntry() {}

bool GDropList::TextEntry::onKeyDown(const GKeyMessage& key)
{
  const int code = key.getCode();
  // Typed characters pick an item even while the list is closed; one that selects nothing goes on
  // to the entry.
  if (key.isCharacter() && !key.isAltDown() && !key.isCtrlDown()) {
    if (dropList.dropContainer.listBox.selectItemByCharacter(key.getCharacter()))
      return true;
    return GTextEntry::onKeyDown(key);
  }
  switch (code) {
  case KeyAltUp:
  case KeyAltDown:
    dropList.cmdDrop();
    return true;
  case KeyCtrlUp: {
    const int selected = dropList.getSelectedIndex();
    if (selected > 0)
      dropList.setSelectedIndex(selected - 1);
    return true;
  }
  case KeyCtrlDown: {
    const int selected = dropList.getSelectedIndex();
    // With three items the last step is from 1 to 2. An index of -1 moves to 0, but in an empty
    // list -1 < -1 fails and nothing happens.
    if (selected < dropList.getItemCount() - 1)
      dropList.setSelectedIndex(selected + 1);
    return true;
  }
  default:
    return GTextEntry::onKeyDown(key);
  }
}

GDropList::Button::Button(GDropList& dropList)
    : GPushButton("cmdDrop", GString::Empty, &dropList, WS_VISIBLE, OPT_DEFAULT_PAINT, "%STDICON_DROPLIST_BUTTON",
                  false, true, IP_CENTER, true, true),
      dropList(dropList)
{}

GDropList::Button::~Button() {}

// 2. Construction
// ----------------------------------------------------------------------

DEFINE_COMMAND_TABLE(GDropList)
{
  ADD_COMMAND("cmdDrop", cmdDrop);
}

GDropList::GDropList(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle,
                     int winOptions)
    : GWindow(name, constraints, &parentWin, &parentWin, GWindowClass::GENERIC, winStyle,
              winOptions | OPT_DEFAULT_PAINT | OPT_NATIVE_Y | OPT_NOT_STATIC),
      dropContainer(*this, getTopLevelWindow()), textEntry(*this), button(*this)
{
  button.setOily(true);
  // Keeps the focus on the entry when the button is used, so the entry goes on receiving the keys.
  button.getPeer().setFocusable(false);
  dropContainer.listBox.addListSelectionListener(this, false);
}

GDropList::~GDropList()
{
  // Members are destroyed after this body in reverse order, the button and the entry before the
  // drop-down window, so a late callback from the list box would otherwise write to an entry that
  // is gone.
  destroying = true;
  listeners.clear();
}

// 3. Window operations
// -----------------------------------------------------------------

int GDropList::getPreferredHeight() const
{
  return 6 * getHeightOfString("X") + 12;
}

int GDropList::getPreferredWidth() const
{
  return 16 * getWidthOfString("X") + 36;
}

void GDropList::grabFocus(bool force)
{
  textEntry.grabFocus(force);
}

int GDropList::ComputeButtonWidth(int width, int vScrollWidth)
{
  // A width of 100 with a 16 pixel scroll bar gives 17; a width of 20 gives 10, so the entry keeps
  // half of a narrow control.
  return std::min(width / 2, vScrollWidth + 1);
}

void GDropList::layout()
{
  const GDimension size = getWindowSize();
  const int buttonWidth = ComputeButtonWidth(size.width, GetVScrollbarWidth());
  const int entryWidth = std::max(0, size.width - buttonWidth);
  textEntry.setWindowBounds(0, 0, entryWidth, size.height);
  button.setWindowBounds(entryWidth, 0, buttonWidth, size.height);
}

void GDropList::setEnabled(bool enable, bool repaint)
{
  textEntry.setEnabled(enable, false);
  button.setEnabled(enable, false);
  GWindow::setEnabled(enable, repaint);
}

void GDropList::setOily(bool flag)
{
  // The button is left out: the constructor made it oily and it stays so.
  textEntry.setOily(flag);
  GWindow::setOily(flag);
}

void GDropList::changeValue(const GString& value, bool notify)
{
  changeValueFiltered(
      [&] {
        try {
          setSelectedIndex(GInteger::ParseInt(value, 0));
        } catch (GNumberFormatException&) {
          // A value that is no number leaves the selection as it is.
        }
      },
      notify);
}

GString GDropList::queryValue() const
{
  return GInteger::ToString(getSelectedIndex());
}

// 4. The list interface
// ----------------------------------------------------------------

void GDropList::addItem(const GString& text, const GString& iconName, GObject* userData, bool autoDelete)
{
  dropContainer.listBox.addItem(text, iconName, userData, autoDelete);
  if (dropContainer.listBox.getItemCount() == 1)
    setSelectedIndex(0);
}

void GDropList::insertItem(int index, const GString& text, const GString& iconName, GObject* userData, bool autoDelete)
{
  dropContainer.listBox.insertItem(index, text, iconName, userData, autoDelete);
  if (dropContainer.listBox.getItemCount() == 1)
    setSelectedIndex(0);
}

GListBoxItem& GDropList::getItem(int index)
{
  return dropContainer.listBox.getItem(index);
}

void GDropList::setSelectedIndex(int index)
{
  // If the list box reports a change during the call, the handler sets the flag. If it stays
  // silent, as for an index that is selected already, the handler is called directly, so the text
  // and the listeners are served either way.
  selectionHandled = false;
  dropContainer.listBox.setSelectedIndex(index);
  if (!selectionHandled)
    onListBoxSelectionChanged(dropContainer.listBox);
}

int GDropList::getSelectedIndex() const
{
  return dropContainer.listBox.getSelectedIndex();
}

void GDropList::setItemText(int index, const GString& text)
{
  dropContainer.listBox.setItemText(index, text);
}

void GDropList::setItemIcon(int index, const GString& iconName)
{
  dropContainer.listBox.setItemIcon(index, iconName);
}

void GDropList::setItemTextAndIcon(int index, const GString& text, const GString& iconName)
{
  dropContainer.listBox.setItemTextAndIcon(index, text, iconName);
}

GString GDropList::getItemText(int index) const
{
  return dropContainer.listBox.getItemText(index);
}

void GDropList::setItemUserData(int index, GObject* userData, bool autoDelete)
{
  dropContainer.listBox.setItemUserData(index, userData, autoDelete);
}

GObject* GDropList::getItemUserData(int index) const
{
  return dropContainer.listBox.getItemUserData(index);
}

bool GDropList::removeItem(int index)
{
  GListBox& list = dropContainer.listBox;
  // Read before the removal, which changes the count and may move the selection; -1 stands for the
  // selected item.
  const int selected = list.getSelectedIndex();
  const int removed = index == -1 ? selected : index;
  const bool lastSelected = removed >= 0 && removed == selected && removed == list.getItemCount() - 1;
  const bool result = list.removeItem(index);
  // With three items and index 2 both selected and removed, 1 is selected next. A sole item at 0
  // has no predecessor, so the text is emptied instead.
  if (lastSelected && removed > 0)
    setSelectedIndex(removed - 1);
  else
    textEntry.setText(GString::Empty);
  return result;
}

void GDropList::removeAllItems()
{
  dropContainer.listBox.removeAllItems();
  textEntry.setText(GString::Empty);
}

int GDropList::getItemCount() const
{
  return dropContainer.listBox.getItemCount();
}

void GDropList::addListSelectionListener(GListSelectionListener* listener, bool autoDelete)
{
  listeners.add(listener, autoDelete);
}

// 5. Listening to the drop-down list
// -----------------------------------------------------

void GDropList::onListBoxSelectionChanged(GAbstractListBox&)
{
  if (destroying)
    return;
  selectionHandled = true;
  // The text goes first, so listeners that ask the entry see the new item; -1 asks for the
  // selected one.
  textEntry.setText(dropContainer.listBox.getItemText(-1));
  fireValueChangeListeners();
  listeners.fire(&GListSelectionListener::onListBoxSelectionChanged, *this);
}

void GDropList::onListBoxSelectionChangedByCharKey(GAbstractListBox&)
{
  listeners.fire(&GListSelectionListener::onListBoxSelectionChangedByCharKey, *this);
}

void GDropList::onListBoxSelectionDblClick(GAbstractListBox&)
{
  // A double click only closes the list; it is not passed on to the listeners.
  showDropList(false, true);
}

// 6. Opening and closing
// -----------------------------------------------------------------

void GDropList::cmdDrop(GAbstractCommand*)
{
  showDropList(!isDropListVisible(), true);
}

bool GDropList::isDropListVisible() const
{
  return dropContainer.isVisible();
}

GRectangle GDropList::ComputeDropBounds(const GPoint& pos, const GDimension& size, const GDimension& screen,
                                        int itemCount, int itemHeight, int hScrollHeight)
{
  // Half an item of slack is added. Ten items of 20 pixels give 210, capped at half the screen; an
  // empty list gives 10, raised to one item, 20. The scroll bar and 6 pixels come on top, so 210
  // becomes 232 with a bar of 16.
  int height = itemCount * itemHeight + itemHeight / 2;
  height = std::min(height, screen.height / 2);
  height = std::max(height, itemHeight);
  height += hScrollHeight + 6;
  const int width = size.width;
  int x = pos.x;
  int y = pos.y - height;
  if (x + width > screen.width)
    x = screen.width - width;
  // Comes after the right edge test, so a control wider than the screen starts at 0 and is cut at
  // the right.
  if (x < 0)
    x = 0;
  // With y upwards, a control at y 300 and a list height of 232 give 68, below the control. At y
  // 100 it would be -132, so the list goes above, at 124 for a control 24 high. If that passes the
  // top of the screen, it returns to the place below.
  if (y < 0) {
    y = pos.y + size.height;
    if (y + height > screen.height)
      y = pos.y - height;
  }
  return GRectangle(x, y, width, height);
}

void GDropList::showDropList(bool show, bool focusEntry)
{
  if (destroying)
    return;
  // A close request for a hidden list ends here, so it neither touches the title bar state nor
  // posts a message.
  if (!show && !dropContainer.isVisible())
    return;
  // The drop-down takes the activation from the frame.
  if (GFrameWindow* frame = dynamic_cast<GFrameWindow*>(&getTopLevelWindow()))
    frame->setKeepTitleBarHilite(show);
  if (show) {
    const GRectangle r =
        ComputeDropBounds(getWindowPosOnScreen(), getWindowSize(), GSystem::GetScreenSize(), getItemCount(),
                          dropContainer.listBox.getItemHeight(), GSystem::GetHScrollBarHeight());
    // The bounds are worked out afresh at each opening, since the control may have moved or the
    // item count changed.
    dropContainer.setWindowBounds(r.x, r.y, r.width, r.height);
    postUserMessage(ShowDropListMessage);
  } else {
    // The flag travels with the message because the focus is moved only after the window is
    // hidden.
    postUserMessage(HideDropListMessage, new GBoolean(focusEntry), true);
  }
  button.invalidateAll(true);
}

bool GDropList::onUserMessage(GUserMessage& msg)
{
  const GString name = msg.getParam1String();
  if (name == ShowDropListMessage) {
    dropContainer.setVisible(true);
    dropContainer.listBox.grabFocus(false);
    return true;
  }
  if (name == HideDropListMessage) {
    dropContainer.setVisible(false);
    if (msg.getParam2Bool(false))
      textEntry.postMessage(GM_REQUEST_FOCUS);
    return true;
  }
  return GWindow::onUserMessage(msg);
}
