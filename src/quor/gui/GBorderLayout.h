#ifndef GBORDERLAYOUT_H
#define GBORDERLAYOUT_H

#include "quor/gui/GLayoutManager.h"
#include "quor/primitives/GString.h"

// North and South span the inner width, East and West the height between
// them, Center the rest. It lays out in the system's bottom-up terms, so
// the windows that use it have native y coordinates.
class GBorderLayout : public GLayoutManager
{
public:
  static const GString NORTH;
  static const GString SOUTH;
  static const GString EAST;
  static const GString WEST;
  static const GString CENTER;

  virtual ~GBorderLayout() override;
  virtual GDimension preferredLayoutSize(GWindow& win) override;
  virtual int preferredLayoutWidth(GWindow& win) override;
  virtual int preferredLayoutHeight(GWindow& win) override;
  virtual void layoutWindow(GWindow& win) override;
};

#endif
