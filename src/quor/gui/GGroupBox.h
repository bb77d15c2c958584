#ifndef GGROUPBOX_H
#define GGROUPBOX_H

#include "quor/gui/GWindow.h"

// The titled, etched frame around a group of components. It has no system
// window of its own kind, never takes the focus, and its value is its title.
class GGroupBox : public GWindow
{
private:
  bool hotKey;
  int mnemonicIndex = -1;
  GString text;
  bool noLeft;
  bool noRight;
  bool noTop;
  bool noBottom;

public:
  GGroupBox(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle = WS_VISIBLE,
            int options = 0, bool hotKey = true, bool noLeft = false, bool noRight = false, bool noTop = false,
            bool noBottom = false);
  virtual ~GGroupBox() override;

  int getMnemonicIndex() const { return mnemonicIndex; }

  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override { return text; }
  virtual GString getText() const override { return text; }
  // The same text again does not repaint.
  virtual void setText(const GString& text) override;
  virtual bool isEmpty() const override { return text.isEmpty(); }

protected:
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;
};

#endif
