#ifndef GGRIDLAYOUT_H
#define GGRIDLAYOUT_H

#include "quor/gui/GLayoutManager.h"

// Equal cells in row-major order. With rows given the columns follow from
// the number of children, else the rows do.
class GGridLayout : public GLayoutManager
{
private:
  int rows;
  int columns;
  int hgap;
  int vgap;

  // The rows and columns for n children.
  void getGrid(int n, int& r, int& c) const;

public:
  // Both rows and columns 0 makes one column.
  GGridLayout(int rows, int columns, int hgap = 0, int vgap = 0);
  virtual ~GGridLayout() override;
  virtual GDimension preferredLayoutSize(GWindow& win) override;
  virtual int preferredLayoutWidth(GWindow& win) override;
  virtual int preferredLayoutHeight(GWindow& win) override;
  virtual void layoutWindow(GWindow& win) override;
};

#endif
