#ifndef GSTATICTEXT_H
#define GSTATICTEXT_H

#include "quor/gui/GWindow.h"

// A label that the library paints: aligned both ways, optionally wrapped at
// words, optionally a leader in front of an input field in one of the leader
// styles, with a hot key that moves the focus on to the next component.
class GStaticText : public GWindow
{
public:
  // Horizontal: left, right, centre, or 4 pixels from the left edge.
  enum ADJUST : unsigned char { ADJUST_LEFT = 0, ADJUST_RIGHT = 1, ADJUST_CENTER = 2, ADJUST_INDENT = 3 };
  enum VADJUST : unsigned char { VADJUST_TOP = 0, VADJUST_BOTTOM = 1, VADJUST_CENTER = 2 };
  // Leader styles: dots after the text, a colon after a left- or a
  // right-aligned text, or (every other value) a tag shape.
  enum LSTYLE : unsigned char {
    LSTYLE_DEFAULT = 0,
    LSTYLE_DOTS = 1,
    LSTYLE_LEFT_COLON = 2,
    LSTYLE_RIGHT_COLON = 3,
    LSTYLE_TAG = 4
  };

  static const GString LeaderFont;
  static const GString TextFont;

private:
  unsigned char hAdjust;
  unsigned char vAdjust;
  bool wordWrap;
  bool leader;
  bool hotKey;
  int mnemonicIndex = -1;
  GString text;

public:
  GStaticText(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle = WS_VISIBLE,
              int options = 0, ADJUST adjust = ADJUST_LEFT, bool leader = false, bool hotKey = true,
              LSTYLE leaderStyle = LSTYLE_TAG, bool wordWrap = false, VADJUST vadjust = VADJUST_CENTER);
  virtual ~GStaticText() override;

  int getMnemonicIndex() const { return mnemonicIndex; }
  bool isLeader() const { return leader; }

  // A "%" key becomes its text; the same text again does not repaint.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override { return text; }
  virtual GString getText() const override { return text; }
  virtual void setText(const GString& text) override;
  // Shows the text as it stands, even one that begins with "%": for texts
  // that were resolved already or are data, such as a file name.
  void setLiteralText(const GString& text);
  virtual bool isEmpty() const override { return text.isEmpty(); }
  virtual int getPreferredWidth() const override;

protected:
  virtual bool onPaintBackground(GGraphics& g, const GRectangle& rect) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;

private:
  bool isTagShaped() const;
  GColor getParentBackground() const;
  void paintLines(GGraphics& g, const GColor& color, int offset);
  void paintLine(GGraphics& g, const GString& line, int index, int count, int y, int offset);
  // The width the text may take: the window less its insets.
  int textWidth() const;
};

#endif
