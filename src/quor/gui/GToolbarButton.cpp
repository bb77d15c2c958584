// Index:
//   1. Construction
//   2. Sizes
//   3. Painting
//   4. Texts and the command
//   5. Mouse tracking
//   6. The tooltip
#include "quor/gui/GToolbarButton.h"

#include "quor/GProgram.h"
#include "quor/gui/GAbstractToolbarWindow.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/GTooltip.h"
#include "quor/primitives/GStringl.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GResourceTable.h"
#include "quor/sys/GSystem.h"

namespace {

// Serves both as the inner border line and as the grey of a disabled label.
const GColor ShadowColor(127, 127, 127);

}  // namespace

GToolbarButton::Command::~Command() {}

// --- 1. Construction -----------------------------------------------------------------

GToolbarButton::GToolbarButton(const GString& name, const GString& constraints, GAbstractToolbarWindow& bar,
                               const GString& commandID, const GString& text, const GString& iconID,
                               const GString& userData, ICONPOS iconPos, long winStyle)
    : GToolbarElement(name, constraints, bar, winStyle, OPT_NATIVE_Y), iconPos(iconPos), command(commandID, userData),
      iconID(iconID), bar(bar)
{
  setText(GStringl::LoadText(text.cstring(), LT_PREFER_TEXT, 0));
}

GToolbarButton::~GToolbarButton()
{
  // UpdateActiveTooltip calls methods on the tooltip's owner through a plain pointer, so the
  // tooltip must not go on naming a button that is gone.
  GTooltip::Forget(*this);
}

// --- 2. Sizes ------------------------------------------------------------------------

int GToolbarButton::getPreferredWidth() const
{
  // An icon 20 wide with a label 50 wide on its left or right side gives 20 + 50 + 4 + 8 = 82.
  // With the label above or below, its width is not counted, and painting shortens a label that
  // does not fit.
  const GString label = getText();
  int width;
  if (const GIcon* icon = getIcon()) {
    width = icon->getWidth();
    if ((iconPos == IP_LEFT || iconPos == IP_RIGHT) && !label.isEmpty())
      width += getWidthOfString(label) + 4;
  } else {
    width = getWidthOfString(label);
  }
  return width + 8;
}

int GToolbarButton::getPreferredHeight() const
{
  // The height of "X" stands for one line of text: an icon 20 high over a line of 14 gives 20 + 14
  // + 8 = 42.
  int height;
  if (const GIcon* icon = getIcon()) {
    height = icon->getHeight();
    if ((iconPos == IP_BOTTOM || iconPos == IP_TOP) && !getText().isEmpty())
      height += getHeightOfString("X");
  } else {
    height = getHeightOfString("X");
  }
  return height + 8;
}

// --- 3. Painting ---------------------------------------------------------------------

void GToolbarButton::paintButton(bool inclFace)
{
  if (getHWND() == NULLHANDLE)
    return;
  GGraphics g(*this);
  paintButton(g, inclFace);
}

void GToolbarButton::paintButton(GGraphics& g, bool inclFace)
{
  paintButtonImpl(g, inclFace);
}

void GToolbarButton::paintButtonBorder(const GRectangle& r, bool force)
{
  if (getHWND() == NULLHANDLE)
    return;
  GGraphics g(*this);
  paintButtonBorder(g, r, force);
}

void GToolbarButton::paintButtonBorder(GGraphics& g, const GRectangle& r, bool force)
{
  paintButtonBorderImpl(g, r, force);
}

bool GToolbarButton::needToPaintBorder(bool force) const
{
  return !bar.isFlatButtons() || pressed || force;
}

void GToolbarButton::paintButtonImpl(GGraphics& g, bool inclFace)
{
  // The owner of the tooltip gets its border forced, so a flat button under the mouse keeps it
  // through a repaint. The face lies one pixel inside the border, and a pressed face moves one
  // pixel right and down, where down means a smaller y.
  GRectangle r = getInnerRect();
  if (inclFace)
    (void)onPaintBackground(g, r);
  paintButtonBorder(g, r, GTooltip::GetOwner() == this);
  r.x += 1;
  r.y += 1;
  r.width -= 2;
  r.height -= 2;
  if (pressed) {
    r.x += 1;
    r.y -= 1;
  }
  paintButtonFaceImpl(g, r);
}

void GToolbarButton::paintButtonBorderImpl(GGraphics& g, const GRectangle& rect, bool force)
{
  // When no border is due, all the lines are still drawn, but in the background colour. That is
  // how a flat button loses its border when the hover ends.
  const GColor back = getBackgroundColor();
  GColor dark = back, shadow = back, light = back;
  if (needToPaintBorder(force)) {
    dark = GColor::BLACK;
    shadow = ShadowColor;
    light = GColor::WHITE;
  }
  GRectangle r = rect;
  // Two frames, each drawn as its upper-left and its lower-right half; the
  // halves swap colours while the button is pressed.
  auto frame = [&](const GColor& upperLeft, const GColor& lowerRight) {
    // The first colour takes the left and top edges, the second the right and bottom ones. The top
    // line stops at x + w - 2, which leaves the upper-right corner to the second colour; the
    // lower-left corner is drawn twice and ends in the second colour too.
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    g.setColor(upperLeft);
    g.setPosition(x, y);
    g.drawLineTo(x, y + h - 1);
    g.drawLineTo(x + w - 2, y + h - 1);
    g.setColor(lowerRight);
    g.setPosition(x + w - 1, y + h - 1);
    g.drawLineTo(x + w - 1, y);
    g.drawLineTo(x, y);
  };
  if (pressed)
    frame(dark, light);
  else
    frame(light, dark);
  r.x += 1;
  r.y += 1;
  r.width -= 2;
  r.height -= 2;
  if (pressed)
    frame(shadow, back);
  else
    frame(back, shadow);
}

void GToolbarButton::paintButtonFaceImpl(GGraphics& g, const GRectangle& rect)
{
  GRectangle r = rect;
  GString t = getText();
  if (const GIcon* icon = getIcon()) {
    const int iw = icon->getWidth(), ih = icon->getHeight();
    // The centred position, used whole for an icon alone; beside a label just one of the two
    // coordinates is used. An icon larger than the face would give a negative position, which is
    // raised to 0.
    int ix = r.x + r.width / 2 - iw / 2 - 1;
    int iy = r.y + r.height / 2 - ih / 2 - 1;
    if (ix < 0)
      ix = 0;
    if (iy < 0)
      iy = 0;
    if (t.isEmpty() || iconPos == IP_CENTER) {
      g.drawIcon(ix, iy, *icon, false);
      return;
    }
    // Each case draws the icon at one edge and cuts its strip off r, so that r ends as the room
    // for the label. For IP_LEFT with x 1, width 80 and an icon 20 wide, the icon is drawn at 6
    // and the label gets 54 pixels from 27 on.
    switch (iconPos) {
    case IP_BOTTOM:
      r.y += 3;
      r.height -= 3;
      g.drawIcon(ix, r.y, *icon, false);
      r.y += ih + 1;
      r.height -= ih + 1;
      break;
    case IP_TOP:
      // The height is cut first because y counts upwards: with y 1, height 40 and an icon 20 high,
      // 17 remain, the icon starts at 17 and the label keeps 16 below it.
      r.height -= ih + 3;
      g.drawIcon(ix, r.y + r.height - 1, *icon, false);
      r.height -= 1;
      break;
    case IP_LEFT:
      r.x += 5;
      r.width -= 5;
      g.drawIcon(r.x, iy + 1, *icon, false);
      r.x += iw + 1;
      r.width -= iw + 1;
      break;
    case IP_RIGHT:
      r.width -= iw + 5;
      g.drawIcon(r.x + r.width, iy + 1, *icon, false);
      r.width -= 1;
      break;
    default:
      break;
    }
  }
  if (t.isEmpty())
    return;
  // The shortening works on the local copy, so getText and the tooltip keep the full label.
  if (g.getWidthOfString(t) > r.width)
    fitTextToWidth(g, t, r.width);
  if (isEnabled()) {
    g.drawText(t, r, getForegroundColor(), GColor::UNDEFINED, GGraphics::HCENTER, GGraphics::VCENTER);
  } else {
    // Engraved: a white copy, and the grey one a pixel up and to the left.
    g.drawText(t, r, GColor::WHITE, GColor::UNDEFINED, GGraphics::HCENTER, GGraphics::VCENTER);
    r.x -= 1;
    r.y += 1;
    g.drawText(t, r, ShadowColor, GColor::UNDEFINED, GGraphics::HCENTER, GGraphics::VCENTER);
  }
}

void GToolbarButton::fitTextToWidth(GGraphics& g, GString& text, int width)
{
  text = g.getShortenedText(text, width, true, "...");
}

bool GToolbarButton::onPaint(GGraphics& g, const GRectangle&)
{
  paintButton(g, false);
  return true;
}

bool GToolbarButton::onPaintBackground(GGraphics& g, const GRectangle& area)
{
  g.drawFilledRectangle(area, getBackgroundColor());
  return true;
}

// --- 4. Texts and the command --------------------------------------------------------

GIcon* GToolbarButton::getIcon() const
{
  if (iconID.isEmpty())
    return nullptr;
  // Asked for at each call and not stored, so the icon follows the enabled state without further
  // work.
  return GIcon::GetIcon(iconID, !isEnabled());
}

GString GToolbarButton::getKeyboardShortcutKeyTextForID(const GString& commandID) const
{
  // The keys that count are those of the window with the focus.
  const GWindow* asked = this;
  // Without a main window or a focused window, the search starts at this button.
  if (GWindow* main = GProgram::GetProgram().getMainWindow()) {
    if (GWindow* focused = main->getFocusedWindow())
      asked = focused;
  }
  const GAccelItem* item = asked->getAccelItemByCommandID(commandID);
  if (item == nullptr)
    return GString::Empty;
  return item->getKeyText() + ": ";
}

GString GToolbarButton::getTooltipText() const
{
  // A button without a label looks up its text under "%" and the command ID, so "save" is looked
  // up as "%save". The key text goes in front of either.
  GString t = getText();
  if (t.isEmpty()) {
    const GString id = getCommandID();
    if (id.isEmpty())
      return GString::Empty;
    t = "%" + id;
  }
  return getKeyboardShortcutKeyText() + GStringl::LoadText(t.cstring(), LT_PREFER_TEXT, 0);
}

void GToolbarButton::performAction()
{
  // The ID tested comes from a virtual method, but what is posted is the member command. A
  // subclass that overrides getCommandID has to look after this method too if the two are to
  // agree.
  if (!getCommandID().isEmpty())
    postCommand(&command);
}

// --- 5. Mouse tracking ---------------------------------------------------------------

bool GToolbarButton::holdsMouse() const
{
  // The flag is the window's own; a menu or another window may have taken
  // the system's capture since.
  return isMouseCaptured() && WinQueryCapture(HWND_DESKTOP) == getHWND();
}

bool GToolbarButton::isInside(int x, int y) const
{
  // Captured positions can be negative or beyond the window, hence the test on all four sides. A
  // button 30 wide accepts x from 0 to 29.
  const GDimension size = getWindowSize();
  return x >= 0 && x < size.width && y >= 0 && y < size.height;
}

void GToolbarButton::updateBarHint(const GString& hint)
{
  if (GWindow* p = bar.getParentWindow())
    p->updateHintString(hint);
}

bool GToolbarButton::onMouseMove(int x, int y, const GWindowMessage::InputFlags&)
{
  // After a click has ended the capture, a repeated report of the same position stops here and
  // does not bring the tooltip back; the next real movement does.
  if (lastMousePos.x == x && lastMousePos.y == y)
    return false;
  lastMousePos = GPoint(x, y);
  // Hovering needs the capture: without it the button would not hear of the move that leaves it,
  // and border, tooltip and hint would stay.
  if (!holdsMouse()) {
    initMouseCapture(true, false);
  } else if (pressed) {
    handleMouseMove(x, y);
  } else {
    // An override can end a hover but not a press that is under way.
    const bool overridden = !mouseDown && isMousePosOverridden(x, y);
    bool inParent = true;
    // A part of the button that sticks out of its parent does not count. At position 190 in a
    // parent 200 wide, x 20 is 210 and lies outside.
    if (const GWindow* p = getParentWindow()) {
      const GPoint pos = getWindowPos();
      const GDimension size = p->getWindowSize();
      const int px = pos.x + x, py = pos.y + y;
      inParent = px >= 0 && px < size.width && py >= 0 && py < size.height;
    }
    // While the mouse button is held, moving back in sinks the button again, and moving about
    // outside changes nothing; the capture stays until the release.
    if (!overridden && isInside(x, y) && inParent)
      handleMouseMove(x, y);
    else if (!mouseDown)
      (void)dismissMouseCapture();
  }
  return false;
}

void GToolbarButton::initMouseCapture(bool showTip, bool mouseIsDown)
{
  updateBarHint(getCommandID());
  // The hint is shown in either case, the border and the tooltip just for an active button.
  if (isActive()) {
    if (bar.isFlatButtons())
      paintButtonBorder(getInnerRect(), true);
    if (showTip)
      showTooltip(bar.isTooltipBelow());
  }
  mouseDown = mouseIsDown;
  (void)captureMouse(true);
}

void GToolbarButton::handleMouseMove(int x, int y)
{
  // During a mere hover both values are false, so nothing is repainted. With the mouse button
  // held, crossing the edge flips the look once each way.
  const bool now = mouseDown && isInside(x, y);
  if (now == pressed)
    return;
  pressed = now;
  paintButton(true);
}

bool GToolbarButton::dismissMouseCapture()
{
  if (mouseDown)
    return false;
  // Without the capture there is no hover left to end, which counts as success.
  if (!holdsMouse())
    return true;
  if (bar.isFlatButtons())
    paintButtonBorder(getInnerRect(), false);
  (void)captureMouse(false);
  GTooltip::Hide();
  updateBarHint(GString::Empty);
  return true;
}

bool GToolbarButton::onButton1Down(int x, int y, const GWindowMessage::InputFlags&)
{
  if (GWindow* p = bar.getParentWindow())
    p->setActive(false);
  // A disabled button still swallows the press, but starts no capture, so the release posts
  // nothing.
  if (isEnabled()) {
    GTooltip::Hide();
    // This has to run before handleMouseMove, which shows the button pressed only if mouseDown is
    // set already.
    initMouseCapture(false, true);
    handleMouseMove(x, y);
  }
  return true;
}

bool GToolbarButton::onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags)
{
  // The second press of a quick pair arrives as a double click. Treated as a normal press, it lets
  // each of two fast clicks post the command.
  return onButton1Down(x, y, flags);
}

bool GToolbarButton::onButton1Up(int x, int y, const GWindowMessage::InputFlags&)
{
  if (!holdsMouse())
    return true;
  // Kept before the flag is cleared, since the click is judged at the end. The action runs last,
  // when capture, look and hint are all back to rest.
  const bool wasDown = mouseDown;
  mouseDown = false;
  (void)captureMouse(false);
  GTooltip::Hide();
  pressed = false;
  paintButton(true);
  updateBarHint(GString::Empty);
  if (wasDown && isInside(x, y))
    performAction();
  return true;
}

// --- 6. The tooltip ------------------------------------------------------------------

void GToolbarButton::showTooltip(bool below)
{
  if (!bar.isShowTooltip())
    return;
  GWindow& tip = GTooltip::EnsureWindow(bar);
  GString t = getTooltipText();
  // A hidden tooltip stays hidden when there is nothing to say, but a visible one changes to "---"
  // and stays up.
  if (t.isEmpty()) {
    if (!tip.isVisible())
      return;
    t = "---";
  }
  // Hidden while text, size and place change, so that the new text does not appear at the old
  // place.
  tip.setVisible(false);
  tip.setText(t);
  GTooltip::SetOwner(this, below);
  const int width = tip.getWidthOfString(t) + 15;
  const int height = tip.getHeightOfString(t) + 4;
  const GPoint at = getWindowPosOnScreen();
  const GPoint barAt = bar.getWindowPosOnScreen();
  const int barHeight = bar.getWindowSize().height;
  int y;
  // The tooltip changes sides if the wanted one is off the screen. With a bar at y 500 and a
  // tooltip 18 high, below means 480, with a gap of 2; at y 10 it would be -10, so it goes on top
  // of the bar.
  if (below) {
    y = barAt.y - height - 2;
    if (y < 0)
      y = barAt.y + barHeight;
  } else {
    y = barAt.y + barHeight;
    // A bar at y 738 and 30 high on a screen of 768 leaves no room above, so a tooltip 18 high
    // goes to 738 - 18 - 2 = 718.
    if (y >= GSystem::GetScreenSize().height)
      y = barAt.y - height - 2;
  }
  tip.setWindowSize(width, height);
  tip.setWindowPosOnScreen(at.x, y, true);
  tip.setVisible(true);
  tip.invalidateAll(true);
}

void GToolbarButton::UpdateActiveTooltip()
{
  GToolbarButton* owner = GTooltip::GetOwner();
  if (GTooltip::GetWindow() == nullptr || owner == nullptr)
    return;
  // The side chosen when the tooltip was first shown is passed on, so a change of text does not
  // make it jump across the bar.
  owner->showTooltip(GTooltip::IsBelow());
  // Only a frame shows hints; it says "---" for a key without a command.
  if (GFrameWindow* frame = dynamic_cast<GFrameWindow*>(owner->bar.getParentWindow())) {
    const GString id = owner->getCommandID();
    if (id.isEmpty())
      frame->setStatusbarHint("---");
    else
      frame->updateHintString(id);
  }
}
