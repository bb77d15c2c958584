/*
 * Paints a push button by hand on a system user button and turns clicks, Enter and the hot key
 * into a command. A paint request travels from the peer through onControl to paintButton, which
 * posts GM_CREATE_CARET so that createFocusFrame runs afterwards. Mouse clicks arrive in onCommand
 * and execute at once, while keys go through doClick, which posts. Focus changes of either window
 * end in Peer::onFocusChanged, which asks for the repaints that move the bold outline. The
 * peerAlive flag guards the ways into the peer while it is being destroyed.
 */
#include "quor/gui/GPushButton.h"

#include <algorithm>
#include <memory>

#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/sys/GSystem.h"

// Index:
//   1. The peer and the command
//   2. Construction
//   3. Sizes, text and state
//   4. Messages, keys and clicks
//   5. Painting
//   6. The focus frame

// --- 1. The peer and the command -----------------------------------------------------

GPushButton::Peer::Peer(GPushButton& owner)
    : GWindow("Peer", GBorderLayout::CENTER, &owner, &owner, GWindowClass::BUTTON, WS_VISIBLE | BS_USERBUTTON,
              OPT_DEFAULT_PAINT | OPT_NATIVE_Y),
      button(owner)
{
  setFocusable(true);
}

GPushButton::Peer::~Peer()
{
  // This body runs before the GWindow part of the peer is destroyed, so messages sent during that
  // teardown find the flag cleared. The flag is declared before the peer and therefore outlives
  // it.
  button.peerAlive = false;
}

MRESULT GPushButton::Peer::handleWindowMessage(GWindowMessage& msg)
{
  if (msg.getID() != WM_FOCUSCHANGE)
    return GWindow::handleWindowMessage(msg);
  // The system moves the focus first; the repaint must see where it went.
  const bool gained = msg.getParam2LoUShort() != 0;
  (void)callDefaultMsgProc(msg);
  onFocusChanged(gained);
  return 0;
}

// Called for the peer's own focus message and also by the owner's handleWindowMessage. The paints
// are posted, not done here, so they run after the focus change has been handled.
void GPushButton::Peer::onFocusChanged(bool gained)
{
  GWindow::onFocusChanged(gained);
  if (!button.noFocusPaint)
    postMessage(GM_ASYNC_PAINT, MPFROMLONG(1));
  // The default button loses or regains its bold outline as the focus moves
  // between push buttons.
  GDialogFrame* frame = dynamic_cast<GDialogFrame*>(&getTopLevelWindow());
  // Only a running dialog is asked for its default button; elsewhere the repaint of this button is
  // enough.
  if (frame == nullptr || !frame->isExecuting())
    return;
  GPushButton* def = frame->getTopLevelPanel().getDefaultPushButton(false);
  if (def != nullptr && !def->noFocusPaint)
    def->peer.postMessage(GM_ASYNC_PAINT, MPFROMLONG(1));
}

GPushButton::Command::Command(const GString& id) : GAbstractCommand(id, GString::Empty) {}

GPushButton::Command::~Command() {}

// --- 2. Construction -----------------------------------------------------------------

GPushButton::GPushButton(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle, int options,
                         const GString& iconName, bool isDefault, bool noFocusPaint, IconPos iconPos, bool noBoldBorder,
                         bool hotKey)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle,
              options | OPT_NATIVE_Y | OPT_NOT_STATIC | OPT_NO_CTRLCHANGED),
      iconName(iconName), iconPos(iconPos), isDefault(isDefault), hotKey(hotKey), noFocusPaint(noFocusPaint),
      noBoldBorder(noBoldBorder), peer(*this), command(name)
{
  // The peer sits at the centre of this layout with nothing around it, so it covers the button.
  setLayoutManager(new GBorderLayout(), true);
  setBackgroundColor(GSystem::GetSystemColor(GSystem::SCID_BUTTONMIDDLE));
  setForegroundColor(GSystem::GetSystemColor(GSystem::SCID_BUTTONDEFAULT));
}

GPushButton::~GPushButton() {}

// --- 3. Sizes, text and state --------------------------------------------------------

int GPushButton::getPreferredHeight() const
{
  // Fixed margins are added to the text size: a text 50 pixels wide asks for 86. The height is
  // measured on "X", so it does not depend on the text.
  return getHeightOfString("X") + 12;
}

int GPushButton::getPreferredWidth() const
{
  return getWidthOfString(getText()) + 36;
}

void GPushButton::grabFocus(bool force)
{
  peer.grabFocus(force);
}

void GPushButton::setEnabled(bool enable, bool repaint)
{
  // The peer is switched without a repaint; the caller's choice goes with the second call alone.
  peer.setEnabled(enable, false);
  GWindow::setEnabled(enable, repaint);
}

void GPushButton::setOily(bool flag)
{
  peer.setOily(flag);
  GWindow::setOily(flag);
}

void GPushButton::setText(const GString& text)
{
  if (text == getText())
    return;
  // The window text must be set first, because the hot key below is chosen from getText. The index
  // found there is the one paintButton hands to drawTextMnemonic; without a hot key it stays -1.
  GWindow::setText(text);
  peer.setText(text);
  if (hotKey)
    mnemonicIndex = autoAssocAHotKey(getText());
  invalidateAll(true);
}

void GPushButton::setDefault(bool flag)
{
  isDefault = flag;
  invalidateAll(true);
}

// --- 4. Messages, keys and clicks ----------------------------------------------------

MRESULT GPushButton::handleWindowMessage(GWindowMessage& msg)
{
  switch (msg.getID()) {
  case WM_FOCUSCHANGE: {
    const bool gained = msg.getParam2LoUShort() != 0;
    (void)callDefaultMsgProc(msg);
    if (peerAlive)
      peer.onFocusChanged(gained);
    return 0;
  }
  // Posted at the end of paintButton; the peer may have gone before the message is handled.
  case GM_CREATE_CARET:
    if (peerAlive)
      createFocusFrame();
    return 0;
  default:
    return GWindow::handleWindowMessage(msg);
  }
}

bool GPushButton::onCommand(int id)
{
  if ((id & 0xFFFF) == peer.getWindowID()) {
    // The mouse way: the name as it is now, executed at once.
    GAbstractCommand cmd(getName(), GString::Empty);
    // A command that nobody executes falls through to the base class with the original id.
    if (executeAbstractCommand(&cmd))
      return true;
  }
  return GWindow::onCommand(id);
}

bool GPushButton::onKeyDown(const GKeyMessage& key)
{
  if (key.getCode() == GKeyMessage::KEY_ENTER) {
    doClick();
    return true;
  }
  return GWindow::onKeyDown(key);
}

void GPushButton::hotKeyAction()
{
  grabFocus(false);
  doClick();
}

void GPushButton::doClick()
{
  if (!isEnabled() || command.getIDString().isEmpty())
    return;
  // Posted, so the command runs after the key has been handled, unlike the mouse way in onCommand.
  postCommand(&command);
}

bool GPushButton::onControl(int id, int notifyCode, MPARAM data)
{
  if (!peerAlive || id != peer.getWindowID())
    return false;
  // For BN_PAINT the system passes a USERBUTTON with the presentation space to draw in and the
  // state bits. The peer's other notifications are swallowed without action.
  if (notifyCode == BN_PAINT && data != 0) {
    const USERBUTTON* ub = static_cast<const USERBUTTON*>(PVOIDFROMMP(data));
    GGraphics g(ub->hps, peer);
    paintButton(g, (ub->fsState & BDS_HILITED) != 0);
  }
  return true;
}

// --- 5. Painting ---------------------------------------------------------------------

bool GPushButton::isBold() const
{
  if (noBoldBorder || !isEnabled())
    return false;
  if (peer.hasFocus())
    return true;
  if (!isDefault)
    return false;
  GWindow* focused = const_cast<GPushButton*>(this)->getTopLevelWindow().getFocusedWindow();
  // Any focused push button peer takes the outline from the default button. With the focus in a
  // text field, or nowhere, the cast gives null and the default button is bold.
  return dynamic_cast<Peer*>(focused) == nullptr;
}

void GPushButton::paintButton(GGraphics& g, bool pressed)
{
  const bool bold = isBold();
  const GColor bg = getBackgroundColor();
  const GColor light = GSystem::GetSystemColor(GSystem::SCID_BUTTONLIGHT);
  const GColor dark = GSystem::GetSystemColor(GSystem::SCID_BUTTONDARK);
  const GDimension size = peer.getWindowSize();
  GRectangle r(0, 0, size.width, size.height);

  if (!noBoldBorder) {
    // When not bold, the outline is drawn in the background colour, which wipes out an earlier
    // black one.
    g.setColor(bold ? GColor::BLACK : bg);
    g.drawRectangle(r);
    r.inflate(-1);
  }
  // Colour a draws the left and top edges, b the right and bottom ones, as y grows upwards. Ring 0
  // is the sunken rim, or a second black line when bold; rings 1 and 2 are the bevel, whose
  // colours swap when pressed. On a 100 by 30 peer with an outline, the rings are 98, 96 and 94
  // wide, which leaves a face of 92 by 22 at (4, 4).
  for (int i = 0; i < 3; i++) {
    const GColor& a = i == 0 ? (bold ? GColor::BLACK : dark) : (pressed ? dark : light);
    const GColor& b = i == 0 ? (bold ? GColor::BLACK : light) : (pressed ? light : dark);
    g.setColor(a);
    g.setPosition(r.x, r.y);
    g.drawLineTo(r.x, r.y + r.height - 1);
    g.drawLineTo(r.x + r.width - 1, r.y + r.height - 1);
    g.setColor(b);
    g.drawLineTo(r.x + r.width - 1, r.y);
    g.drawLineTo(r.x, r.y);
    r.inflate(-1);
  }
  g.drawFilledRectangle(r, bg);

  const GString text = getText();
  // A pressed button shifts its content one pixel right and down; down is minus in y.
  const int off = pressed ? 1 : 0;
  const GIcon* icon = iconName.isEmpty() ? nullptr : GIcon::GetIcon(iconName, !isEnabled());
  // Without a text the icon position does not matter. The return in this branch skips the
  // GM_CREATE_CARET post, which is why no focus frame follows.
  if (icon != nullptr && (text.isEmpty() || iconPos == IP_CENTER)) {
    // The icon alone, centred; no text and no focus frame.
    const int x = std::max(0, r.x + r.width / 2 - icon->getWidth() / 2);
    const int y = std::max(0, r.y + r.height / 2 - icon->getHeight() / 2);
    g.drawIcon(x + off, y - off, *icon, false);
    return;
  }
  if (icon != nullptr) {
    const int iw = icon->getWidth();
    const int ih = icon->getHeight();
    // Each case draws the icon and then moves or shrinks r, from which the text position is
    // computed below.
    switch (iconPos) {
    case IP_BOTTOM: {
      const int x = std::max(0, r.x + r.width / 2 - iw / 2 - 1);
      // Raising r.y by the icon's height and the gaps lifts the text above the icon.
      r.y += 3;
      g.drawIcon(x + off, r.y - off, *icon, false);
      r.y += ih + 1;
      break;
    }
    case IP_TOP: {
      const int x = std::max(0, r.x + r.width / 2 - iw / 2 - 1);
      // Taking the height off at the top leaves r.y in place, so the text stays below the icon.
      r.height -= ih + 3;
      g.drawIcon(x + off, r.y + r.height - 1 - off, *icon, false);
      r.height -= 1;
      break;
    }
    case IP_LEFT: {
      const int tw = text.isEmpty() ? 0 : g.getWidthOfString(text) + 4;
      // Icon, gap and text are placed as one block. With r.width 92, an icon of 16 and a text of
      // 40, tw is 44, the icon goes to 46 - 30 = 16 and the text to 36.
      r.x = std::max(0, r.width / 2 - (iw + tw) / 2);
      const int iy = std::max(0, r.y + r.height / 2 - ih / 2 - 1);
      g.drawIcon(r.x + off, iy + 1 - off, *icon, false);
      r.x += iw + 4;
      break;
    }
    case IP_RIGHT: {
      const int iy = std::max(0, r.y + r.height / 2 - ih / 2 - 1);
      // With r.x 4, r.width 92 and an icon of 16, the width becomes 71 and the icon goes to x =
      // 74.
      r.width -= iw + 5;
      g.drawIcon(r.x + r.width - 1 + off, iy + 1 - off, *icon, false);
      r.width -= 1;
      break;
    }
    default:
      break;
    }
  }
  if (!text.isEmpty()) {
    const int th = g.getHeightOfString(text);
    const int ty = std::max(0, r.y + r.height / 2 - th / 2);
    const int tx = icon != nullptr ? r.x : std::max(0, r.x + r.width / 2 - g.getWidthOfString(text) / 2 - 1);
    if (isEnabled()) {
      g.setColor(getForegroundColor());
      g.drawTextMnemonic(tx + off, ty - off, text, mnemonicIndex);
    } else {
      // Engraved: the white copy one pixel right of and below the grey one.
      g.setColor(GColor::WHITE);
      g.drawTextMnemonic(tx + off, ty - off, text, mnemonicIndex);
      // The grey copy must come last, so that it lies over the white one where they overlap.
      g.setColor(GColor::DARKGRAY);
      g.drawTextMnemonic(tx - 1 + off, ty + 1 - off, text, mnemonicIndex);
    }
  }
  // The system cursor is gone after a repaint of its window; it comes back
  // once the paint has ended.
  postMessage(GM_CREATE_CARET);
}

// --- 6. The focus frame --------------------------------------------------------------

void GPushButton::createFocusFrame()
{
  // Presentation Manager has a single cursor, so a button without the focus must not create one
  // and take it from its holder.
  if (noFocusPaint || !containsFocusedWindow() || !isActive())
    return;
  GRectangle r = peer.getWindowRect();
  // A narrow button gets the smaller margin: 20 pixels leave a frame of 14, where a margin of 6
  // would leave 8.
  r.inflate(r.width <= 20 ? -3 : -6);
  if (WinCreateCursor(peer.getHWND(), r.x, r.y, r.width, r.height, CURSOR_FRAME | CURSOR_HALFTONE, nullptr))
    (void)WinShowCursor(peer.getHWND(), TRUE);
}
