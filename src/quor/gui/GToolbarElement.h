#ifndef GTOOLBARELEMENT_H
#define GTOOLBARELEMENT_H

#include "quor/gui/GWindow.h"

class GAbstractToolbarWindow;

// One child window of a tool bar. It takes the bar's colours and font, and
// each kind of element says how large it wants to be.
class GToolbarElement : public GWindow
{
public:
  GToolbarElement(const GString& name, const GString& constraints, GAbstractToolbarWindow& bar, long winStyle,
                  int options);
  virtual ~GToolbarElement() override;

  virtual int getPreferredHeight() const override = 0;
  virtual int getPreferredWidth() const override = 0;
};

#endif
