/*
 * Builds ten function keys, each with eight commands, one for each combination of Shift, Alt and
 * Ctrl. updateKeyCommands fills in the command IDs from the accelerators of a window, and
 * setModifier records which modifiers are held. Painting, the command ID and the action of a key
 * all read the current modifiers when they run, so a change of modifier needs only a repaint.
 */
#include "quor/gui/GKeyBar.h"

#include <algorithm>
#include <string_view>

#include "os2/utf8.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/primitives/GStringl.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GResourceTable.h"

// The index is the modifier mask: Ctrl with Shift is 4 + 1 = 5, which gives "_C_S". Reordering the
// entries would bind commands to the wrong combinations.
const char* const GKeyBar::KeyNameSuffixes[8] = {"", "_S", "_A", "_A_S", "_C", "_C_S", "_C_A", "_C_A_S"};

GKeyBar::Button::Button(GKeyBar& keyBar, const GString& keyName)
    : GAbstractCommand(GString::Empty, GString::Empty), keyName(keyName), keyBar(keyBar)
{}

GKeyBar::Button::~Button() {}

GKeyBar::Key::Key(GKeyBar& keyBar, const GString& iconID, const GString& baseKeyName)
    : GToolbarButton(GString::Empty, GString::Empty, keyBar, GString::Empty, GString::Empty, iconID, GString::Empty,
                     IP_CENTER, WS_VISIBLE),
      keyBar(keyBar), buttons(8, -3)
{
  setInsets(GInsets(2, 2, 2, 2));
  setBorder(new GLineBorder(GLineBorder::INNER), true);
  // Adding in suffix order makes a button's index equal to its modifier mask, which getCommandID
  // and performAction rely on.
  for (const char* suffix : KeyNameSuffixes)
    buttons.add(new Button(keyBar, baseKeyName + suffix));
}

GKeyBar::Key::~Key() {}

GString GKeyBar::Key::getCommandID() const
{
  return buttons.get(keyBar.modifiers).getIDString();
}

void GKeyBar::Key::paintButtonBorderImpl(GGraphics& g, const GRectangle& r, bool force)
{
  // A key without a command shows no button frame.
  if (getCommandID().isEmpty())
    return;
  GToolbarButton::paintButtonBorderImpl(g, r, force);
}

GString GKeyBar::Key::getFittedText(GGraphics& g, int width) const
{
  GString text;
  int textWidth = 0;
  const GString commandID = getCommandID();
  if (!commandID.isEmpty()) {
    // A presentation space without font metrics must not divide by zero.
    const int average = std::max(1, g.getAverageCharWidth());
    const GString key = GString("%") + commandID;
    const GResourceTable* table = keyBar.getResourceTable();
    // The command's text resource has its short texts among the
    // alternatives; the longest one that fits is taken.
    for (int maxLen = width / average; maxLen > 0; maxLen--) {
      // Starts from an estimate by average width, so 80 pels at 8 a character try 10 first, then 9
      // and so on until the measured text fits. A width below one average character skips the loop
      // and leaves the text empty.
      text = table != nullptr ? table->loadText(key.cstring(), LT_PREFER_ALTS, maxLen) : key;
      textWidth = g.getWidthOfString(text);
      if (text.isEmpty() || textWidth <= width)
        break;
    }
  }
  // Cut character by character; an ellipsis never ends a shortened text.
  while (!text.isEmpty() && textWidth > width) {
    // Previous finds where the last UTF-8 character starts, so a character of several bytes is
    // removed whole.
    const std::string_view s(text.cstring(), static_cast<size_t>(text.length()));
    text.cutTailFrom(static_cast<int>(os2::utf8::Previous(s, s.size())));
    while (text.endsWith('.'))
      text.removeLastChar();
    textWidth = g.getWidthOfString(text);
  }
  return text;
}

void GKeyBar::Key::paintButtonFaceImpl(GGraphics& g, const GRectangle& r)
{
  int iconWidth = 0;
  if (const GIcon* icon = getIcon()) {
    iconWidth = icon->getWidth();
    g.drawIcon(r.x + 2, r.y + r.height - icon->getHeight() - 3, *icon, false);
  }
  GRectangle t = r;
  // With an icon 16 wide in a key 80 wide, the text starts at 22 and gets 56, which leaves 2 free
  // at the right.
  t.x += iconWidth + 6;
  t.width -= iconWidth + 8;
  const GString text = getFittedText(g, t.width);
  g.drawText(text, t, getForegroundColor(), GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
}

void GKeyBar::Key::performAction()
{
  if (!getCommandID().isEmpty())
    postCommand(&buttons.get(keyBar.modifiers));
}

GKeyBar::GKeyBar(const GString& name, const GString& constraints, GWindow& parent)
    : GAbstractToolbarWindow(name, constraints, parent, false, WS_VISIBLE, 0), keys(10, -3)
{
  setTooltipBelow(false);
  for (int f = 1; f <= 10; f++) {
    auto* key = new Key(*this, GString("IDP_F") + f, GString("VK_F") + f);
    keys.add(key, false);
    (void)addElement(key, true);
  }
}

GKeyBar::~GKeyBar()
{
  // The elements of the tool bar own the keys.
  keys.removeAll();
}

void GKeyBar::updateKeyCommands(GWindow* window)
{
  if (window == nullptr)
    window = getParentWindow();
  // Bindings are looked up only when the window differs from the last one; a repeated call for the
  // same window costs nothing.
  if (window == boundWindow)
    return;
  boundWindow = window;
  for (int i = 0, n = keys.getCount(); i < n; i++) {
    const Key& key = keys.get(i);
    for (int b = 0, m = key.getButtonCount(); b < m; b++) {
      Button& button = key.getButton(b);
      const GAccelItem* item = window != nullptr ? window->getAccelItemByKeyName(button.getKeyName()) : nullptr;
      button.setIDString(item != nullptr ? item->getIDString() : GString::Empty);
    }
  }
  invalidateAll(true);
}

void GKeyBar::setModifier(int bit, bool down)
{
  // Repeated reports of a held key end here, without another repaint.
  if (((modifiers & bit) != 0) == down)
    return;
  modifiers = down ? (modifiers | bit) : (modifiers & ~bit);
  GToolbarButton::UpdateActiveTooltip();
  invalidateAll(true);
}

int GKeyBar::getPreferredHeight() const
{
  return isVisibleFlag() ? getHeightOfString("X") + 10 : 0;
}

void GKeyBar::layout()
{
  invalidateAll(true);
  const GRectangle r = getWindowRect();
  const int n = keys.getCount();
  if (n == 0)
    return;
  // The pixels left over by the division go one each to the first keys: 1003 over 10 keys gives
  // three of 101 and seven of 100, so the row is filled exactly.
  const int base = r.width / n;
  int rest = r.width % n;
  int x = 0;
  for (int i = 0; i < n; i++) {
    const int w = rest >= 1 ? base + 1 : base;
    rest--;
    keys.get(i).setWindowBounds(x, 0, w, r.height);
    x += w;
  }
}
