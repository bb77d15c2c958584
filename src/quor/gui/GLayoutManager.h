#ifndef GLAYOUTMANAGER_H
#define GLAYOUTMANAGER_H

#include "quor/gui/GDimension.h"

class GWindow;

// Places the child windows of a window and tells the size that wants.
class GLayoutManager : public GObject
{
public:
  virtual ~GLayoutManager() override;
  virtual GDimension preferredLayoutSize(GWindow& win) = 0;
  virtual int preferredLayoutWidth(GWindow& win) = 0;
  virtual int preferredLayoutHeight(GWindow& win) = 0;
  virtual void layoutWindow(GWindow& win) = 0;
};

#endif
