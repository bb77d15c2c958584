/*
 * Paints a label by hand, from resolving its text to placing each line. changeValue and setText
 * resolve a key and end in setLiteralText, which stores the text, finds the hot key and asks for a
 * repaint. onPaint draws the tag shape if there is one, then paintLines splits and places the
 * lines, and paintLine aligns each one and adds a colon or dots. Vertical positions count from the
 * bottom edge up, so y falls from line to line.
 */
#include "quor/gui/GStaticText.h"

#include <algorithm>

#include "quor/gui/GGraphics.h"
#include "quor/primitives/GStringl.h"

const GString GStaticText::LeaderFont("9.WarpSans Bold");
const GString GStaticText::TextFont("9.WarpSans");

GStaticText::GStaticText(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle, int options,
                         ADJUST adjust, bool leader, bool hotKey, LSTYLE leaderStyle, bool wordWrap, VADJUST vadjust)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle, options | OPT_NATIVE_Y,
              GColor::UNDEFINED, leader ? GColor::DARKBLUE : GColor::UNDEFINED, leader ? LeaderFont : TextFont),
      hAdjust(adjust), vAdjust(vadjust), wordWrap(wordWrap), leader(leader), hotKey(hotKey)
{
  setLeaderStyle(leaderStyle);
}

GStaticText::~GStaticText() {}

void GStaticText::changeValue(const GString& value, bool)
{
  setLiteralText(GStringl::LoadText(value.cstring(), 0, 0));
}

void GStaticText::setText(const GString& newText)
{
  changeValue(newText, true);
}

void GStaticText::setLiteralText(const GString& newText)
{
  if (newText == text)
    return;
  text = newText;
  // The system window gets the text as it stands; setText would take a
  // leading "%" for a key once more.
  if (getHWND() != NULLHANDLE)
    (void)WinSetWindowText(getHWND(), text.cstring());
  // The index depends on the text, so it is found anew for each one; without a hot key it stays at
  // -1, which stands for none.
  if (hotKey)
    mnemonicIndex = autoAssocAHotKey(text);
  invalidateRect(nullptr);
}

int GStaticText::getPreferredWidth() const
{
  if (hasPreferredSize())
    return GWindow::getPreferredWidth();
  // A text 60 wide with insets of 2 on both sides asks for 60 + 6 + 2 + 2 = 70.
  return getWidthOfString(text) + 6 + getInsets().left + getInsets().right;
}

bool GStaticText::isTagShaped() const
{
  if (!leader)
    return false;
  const int style = getLeaderStyle();
  return style != LSTYLE_DOTS && style != LSTYLE_LEFT_COLON && style != LSTYLE_RIGHT_COLON;
}

GColor GStaticText::getParentBackground() const
{
  const GWindow* parent = getParentWindow();
  return parent != nullptr ? parent->getBackgroundColor() : GColor(204, 204, 204);
}

bool GStaticText::onPaintBackground(GGraphics& g, const GRectangle& rect)
{
  g.drawFilledRectangle(rect, isTagShaped() ? getParentBackground() : getBackgroundColor());
  return true;
}

bool GStaticText::onPaint(GGraphics& g, const GRectangle&)
{
  // The arrow takes this colour unless it equals the parent's, where it would not be seen;
  // disabled text is shaded from the final one.
  GColor bg = getBackgroundColor();
  if (isTagShaped()) {
    // An arrow pointing right, with a shadow on its lower edges.
    if (bg == getParentBackground())
      bg = GColor(255, 255, 153);
    const GDimension size = getWindowSize();
    const int w = size.width;
    const int h = size.height;
    const int xw = g.getWidthOfString("x");
    const int tipY = (h - 2) / 2 + 1;
    GArray<GPoint> corners(5);
    corners.add(new GPoint(0, h - 1));
    corners.add(new GPoint(w - xw, h - 1));
    corners.add(new GPoint(w, tipY));
    corners.add(new GPoint(w - xw, 1));
    corners.add(new GPoint(0, 1));
    g.setColor(bg);
    g.drawFilledPolygon(corners);
    g.setColor(GColor::BLACK);
    g.setPosition(1, 0);
    g.drawLineTo(w - xw, 0);
    g.drawLineTo(w, tipY);
  }
  if (isEnabled()) {
    paintLines(g, getForegroundColor(), 0);
  } else {
    // A lighter copy one pixel right and down goes first and the darker text over it, which gives
    // an engraved look; in the other order the light copy would cover the text.
    paintLines(g, bg.getBrighter(80, true), 1);
    paintLines(g, bg.getDarker(80, true), 0);
  }
  return true;
}

void GStaticText::paintLines(GGraphics& g, const GColor& color, int offset)
{
  g.setColor(color);
  // The text keeps inside the insets, where a border may be painted.
  const GInsets& in = getInsets();
  const int h = getWindowSize().height - in.top - in.bottom;
  const int lineH = g.getFontHeight();
  if (!wordWrap) {
    // At h = 30 and lineH = 16, y is 14 for the top, 7 for the centre and 0 for the bottom.
    int y = h - lineH;
    if (vAdjust == VADJUST_BOTTOM)
      y = 0;
    else if (vAdjust == VADJUST_CENTER)
      y = h / 2 - lineH / 2;
    paintLine(g, text, 0, 1, in.bottom + y, offset);
    return;
  }
  GArray<GString> lines;
  (void)g.getWordWrappedText(text, textWidth(), lines);
  const int n = lines.getCount();
  // y is that of the first line, and the cap keeps it inside the top edge. Three lines of 16 at
  // the bottom start at 32 when h = 100; when h = 40 they start at 24, then 8, and the third is
  // dropped.
  int y = h - lineH;
  if (vAdjust == VADJUST_BOTTOM)
    y = std::min((n - 1) * lineH, h - lineH);
  else if (vAdjust == VADJUST_CENTER)
    y = std::min((n - 1) * lineH / 2 + h / 2, h - lineH);
  // Lines that would fall below the bottom edge are left out.
  for (int i = 0; i < n && y >= 0; i++, y -= lineH)
    paintLine(g, lines.get(i), i, n, in.bottom + y, offset);
}

int GStaticText::textWidth() const
{
  return std::max(0, getWindowSize().width - getInsets().left - getInsets().right);
}

void GStaticText::paintLine(GGraphics& g, const GString& line, int index, int count, int y, int offset)
{
  GString t(line);
  const bool last = index == count - 1;
  bool dots = leader && last;
  // The index counts in the whole text, so it fits the first line only.
  int mnemonic = index == 0 ? mnemonicIndex : -1;
  int adj = hAdjust;
  if (leader) {
    switch (getLeaderStyle()) {
    case LSTYLE_DOTS:
      break;
    case LSTYLE_LEFT_COLON:
    case LSTYLE_RIGHT_COLON:
      adj = getLeaderStyle() == LSTYLE_LEFT_COLON ? ADJUST_LEFT : ADJUST_RIGHT;
      dots = false;
      if (last && !t.endsWith(':'))
        t += ":";
      break;
    default:
      dots = false;
      // The space keeps the text off the tag's left edge and moves the hot key one place on.
      if (adj == ADJUST_LEFT) {
        t.insert(' ', 0);
        if (mnemonic != -1)
          mnemonic++;
      }
      break;
    }
  }
  const int w = textWidth();
  const int tw = g.getWidthOfString(t);
  int x = 0;
  if (adj == ADJUST_CENTER)
    x = std::max(0, w / 2 - tw / 2);
  else if (adj == ADJUST_RIGHT)
    x = std::max(0, w - tw);
  else if (adj == ADJUST_INDENT)
    x = 4;
  g.drawTextMnemonic(getInsets().left + x + offset, y - offset, t, mnemonic);
  if (!dots)
    return;
  // A dotted leader fills the rest of the line and ends with a colon.
  const int dotW = g.getWidthOfString(".");
  const int colonW = g.getWidthOfString(":");
  int rem = w - tw - 2;
  int pos = getInsets().left + tw + 1;
  // With rem = 38 and both characters 3 wide, twelve dots leave 2, and the colon ends the line. A
  // dot of width 0 goes straight to the colon, as rem would not shrink.
  while (rem > 0) {
    if (colonW < rem && dotW > 0) {
      g.drawText(pos, y - offset, ".");
      rem -= dotW;
      pos += dotW;
    } else {
      g.drawText(pos, y - offset, ":");
      break;
    }
  }
}
