#ifndef GGRAPHICS_H
#define GGRAPHICS_H

#include "os2.h"
#include "quor/gui/GColor.h"
#include "quor/gui/GDimension.h"
#include "quor/gui/GPoint.h"
#include "quor/gui/GRectangle.h"
#include "quor/gui/GSystemYConverter.h"
#include "quor/util/GArray.h"

class GBitmap;
class GFontMetrics;
class GIcon;
class GWindow;

// Drawing on a presentation space in a window's own y direction: every y
// that enters goes through convertY on its way to the system, x never. All
// colours are RGB; the space is switched to RGB mode at construction.
class GGraphics : public GObject, public GSystemYConverter
{
public:
  enum HAlign : unsigned char { LEFT = 0, RIGHT = 1, HCENTER = 2 };
  enum VAlign : unsigned char { TOP = 0, BOTTOM = 1, VCENTER = 2 };
  enum LineType : unsigned char { LTSolid = 0, LTDotted = 1, LTDashDot = 2 };

  // How the presentation space is given back.
  enum HandleReleaseType : unsigned char { NotReleased = 0, WinRelease = 1, GpiDestroy = 2 };

private:
  HPS hps = NULLHANDLE;
  HandleReleaseType releaseType = NotReleased;
  const GWindow* window;
  bool bitmapSelected = false;
  bool native;
  GDimension size;
  mutable GFontMetrics* fontMetrics = nullptr;
  LineType lineType = LTSolid;
  HDC hdc = NULLHANDLE;

  void setUpSpace();

public:
  // The window's own space, given back at destruction.
  explicit GGraphics(const GWindow& window);
  explicit GGraphics(const GWindow* window);
  // A space that its creator keeps: a paint ends it, a drag releases it.
  GGraphics(HPS hps, const GWindow& window);
  // A space of its own over the bitmap, for drawing off screen; the window
  // gives only the y direction, compatible the device of the handle (may be
  // null).
  GGraphics(const GBitmap& bitmap, const GWindow& window, HPS compatible);
  virtual ~GGraphics() override;
  GGraphics(const GGraphics&) = delete;
  GGraphics& operator=(const GGraphics&) = delete;

  HPS getHandle() const { return hps; }
  const GWindow& getWindow() const { return *window; }
  const GDimension& getSize() const { return size; }
  virtual bool isNativeYCoordinates() const override { return native; }
  virtual int convertY(int y) const override { return native ? y : size.height - y - 1; }

  // GColor::UNDEFINED, by identity, leaves the current colour.
  void setColor(const GColor& color);
  GColor getColor() const;
  void setPosition(int x, int y);
  void setPosition(const GPoint& pt) { setPosition(pt.x, pt.y); }
  void drawLineTo(int x, int y);
  // A horizontal or vertical line covers the pixels from the smaller
  // coordinate up to, not including, the larger one.
  void drawLine(int x1, int y1, int x2, int y2);
  void drawRectangle(int x, int y, int width, int height);
  void drawRectangle(const GRectangle& r) { drawRectangle(r.x, r.y, r.width, r.height); }
  void drawFilledRectangle(int x, int y, int width, int height, const GColor& color = GColor::UNDEFINED);
  void drawFilledRectangle(const GRectangle& r, const GColor& color = GColor::UNDEFINED)
  {
    drawFilledRectangle(r.x, r.y, r.width, r.height, color);
  }
  // The rectangle in the window's y direction, all of its pels.
  void fillRectangle(const GRectangle& rect, const GColor& color) { drawFilledRectangle(rect, color); }
  void drawFilledPolygon(const GArray<GPoint>& points);
  void drawPixel(int x, int y);
  // With invert the border inverts what lies below, so drawing it twice
  // removes it.
  void drawEmphasiseBox(const GRectangle& rect, const GColor& color, int width, bool invert);
  void drawText(const GString& text, const GRectangle& rect, const GColor& frg, const GColor& bck, HAlign halign,
                VAlign valign);
  void drawText(int x, int y, const GString& text);
  void drawText(const GRectangle& rect, const GString& text, const GColor& bck, const GColor& frg);
  void drawTextMnemonic(int x, int y, const GString& text, int mnemonicIndex);
  void drawIcon(int x, int y, const GIcon& icon, bool small) const;
  void setPattern(int pattern);
  void setLineType(LineType type);
  LineType getLineType() const { return lineType; }
  void excludeClipRect(const GRectangle& rect);

  GDimension getTextDim(const GString& text) const;
  int getWidthOfString(const GString& text) const { return getTextDim(text).width; }
  int getHeightOfString(const GString& text) const { return getTextDim(text).height; }
  // Queried once, on the first call, and kept.
  const GFontMetrics& getFontMetrics() const;
  int getFontHeight() const;
  int getAverageCharWidth() const;

  // The first of the shortened forms that fits the width; "..." when none
  // does. Callers ask only after the full text failed to fit.
  GString getShortenedText(const GString& text, int width, bool cutEnd = true, const GString& ellipsis = "...") const;
  // The lines of the text wrapped at blanks and tabs, or inside a word that
  // alone is too wide; every character lands on some line.
  GArray<GString>& getWordWrappedText(const GString& text, int width, GArray<GString>& lines) const;

  static RECTL ToSystemRect(const GRectangle& rect, const GSystemYConverter& conv, bool inclusive);
};

#endif
