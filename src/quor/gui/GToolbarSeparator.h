#ifndef GTOOLBARSEPARATOR_H
#define GTOOLBARSEPARATOR_H

#include "quor/gui/GToolbarElement.h"

// The gap between groups of buttons: an etched groove while the bar's
// buttons are flat, a plain gap while they are raised.
class GToolbarSeparator : public GToolbarElement
{
private:
  GAbstractToolbarWindow& bar;

public:
  GToolbarSeparator(GAbstractToolbarWindow& bar, const GString& constraints);
  virtual ~GToolbarSeparator() override;

  virtual int getPreferredHeight() const override { return 28; }
  virtual int getPreferredWidth() const override { return 8; }

protected:
  // A colour given to the separator (dropped on it) goes to the whole bar.
  virtual bool onBackgroundColorChanged(const GColor& color) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& area) override;
};

#endif
