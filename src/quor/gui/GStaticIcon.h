#ifndef GSTATICICON_H
#define GSTATICICON_H

#include "quor/gui/GWindow.h"

// One icon of the program's resources, centred; the greyed form while the
// control is disabled.
class GStaticIcon : public GWindow
{
private:
  GString iconName;

public:
  GStaticIcon(const GString& name, const GString& constraints, GWindow* parent, const GString& iconName,
              ULONG winStyle = WS_VISIBLE, int options = 0);
  virtual ~GStaticIcon() override;

  const GString& getIconName() const { return iconName; }

protected:
  virtual bool onPaintBackground(GGraphics& g, const GRectangle& rect) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;
};

#endif
