/*
 * Paints an etched frame with a title set into its top line. setText keeps the title and its
 * mnemonic index and invalidates the window; onPaint later reads both, clears the background,
 * draws the title and leaves a gap for it in the frame. The geometry relies on the native y
 * direction that the constructor forces, with y growing upward.
 */
#include "quor/gui/GGroupBox.h"

#include <algorithm>

#include "quor/gui/GGraphics.h"

GGroupBox::GGroupBox(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle, int options,
                     bool hotKey, bool noLeft, bool noRight, bool noTop, bool noBottom)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle, options | OPT_NATIVE_Y),
      hotKey(hotKey), noLeft(noLeft), noRight(noRight), noTop(noTop), noBottom(noBottom)
{
  setForegroundColor(GColor::DARKBLUE);
}

GGroupBox::~GGroupBox() {}

void GGroupBox::changeValue(const GString& value, bool)
{
  setText(value);
}

void GGroupBox::setText(const GString& newText)
{
  if (newText == text)
    return;
  GWindow::setText(newText);
  // The base class must be named here: this class's getText returns the field itself, which still
  // holds the old title.
  text = GWindow::getText();
  if (hotKey)
    mnemonicIndex = autoAssocAHotKey(text);
  invalidateRect(nullptr);
}

bool GGroupBox::onPaint(GGraphics& g, const GRectangle& rect)
{
  const GColor bg = getBackgroundColor();
  g.drawFilledRectangle(rect, bg);
  // For a window of 200 by 100, a character width of 8 and a font height of 16, fh is 22, the
  // frame runs from xl 4 to xr 195 and from yb 14 to yt 88, and the title starts at (12, 81).
  const int cw = g.getAverageCharWidth();
  const int fh = g.getFontHeight() + 6;
  const GDimension size = getWindowSize();
  const int xl = cw / 2;
  const int xr = size.width + cw / 2 - 1 - cw;
  const int yb = fh / 2 + 3;
  const int yt = size.height + yb - 1 - fh - 3;
  const int tx = cw / 2 + cw;
  const int ty = yt - fh / 2 + 4;
  int tw = 0;

  if (!text.isEmpty()) {
    // The title stands between two blanks; the underline stays under the
    // character it belongs to.
    const GString s = " " + text + " ";
    // A negative index stays negative; -1 + 1 would underline the leading blank.
    const int index = mnemonicIndex >= 0 ? mnemonicIndex + 1 : mnemonicIndex;
    tw = getWidthOfString(s);
    if (isEnabled()) {
      g.setColor(getForegroundColor());
      g.drawTextMnemonic(tx, ty, s, index);
    } else {
      // The white copy, one pixel right and up, must come first so that the gray text covers it.
      g.setColor(GColor::WHITE);
      g.drawTextMnemonic(tx + 1, ty + 1, s, index);
      g.setColor(GColor::DARKGRAY);
      g.drawTextMnemonic(tx, ty, s, index);
    }
  }

  // The dark line of each side, then its light twin inside it.
  for (int pass = 0; pass < 2; pass++) {
    const int o = pass;  // the light lines lie one pixel inside
    g.setColor(pass == 0 ? bg.getDarker(80, true) : bg.getBrighter(80, true));
    if (!noLeft)
      g.drawLine(xl + o, yb + o, xl + o, yt);
    if (!noTop) {
      const int y = yt + 1 - o;
      const int right = xr - 1 - o;
      if (text.isEmpty()) {
        g.drawLine(xl + o, y, right, y);
      } else {
        g.drawLine(xl + o, y, tx - 1, y);
        // A long title still leaves a stub of cw / 2 pixels at the right corner.
        g.drawLine(std::min(tx + tw + 1, right - cw / 2), y, right, y);
      }
    }
    // Here and at the bottom the light line lies outside the dark one, at xr and yb - 1.
    if (!noRight) {
      if (pass == 0)
        g.drawLine(xr - 1, yt, xr - 1, yb - 1);
      else
        g.drawLine(xr, yt, xr, yb);
    }
    if (!noBottom) {
      if (pass == 0)
        g.drawLine(xr - 1, yb, xl, yb);
      else
        g.drawLine(xr, yb - 1, xl + 1, yb - 1);
    }
  }
  return true;
}
