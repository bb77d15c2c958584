#ifndef VORNSELECT_H
#define VORNSELECT_H

#include "quor/primitives/GObject.h"

class VornFilePanel;

// How the cursor of a panel moves in one view mode. Each operation answers
// the new current index, or -1 when nothing was done; it repaints only what
// changed where it can and the whole panel otherwise.
class VornSelect : public GObject
{
protected:
  VornFilePanel& panel;

public:
  explicit VornSelect(VornFilePanel& panel) : panel(panel) {}
  virtual ~VornSelect() override;

  virtual int navigateDown() = 0;
  virtual int navigateUp() = 0;
  virtual int navigateEnd() = 0;
  virtual int navigateHome() = 0;
  virtual int navigateLeft() = 0;
  virtual int navigateRight() = 0;
  virtual int navigatePageDown() = 0;
  virtual int navigatePageUp() = 0;
  virtual int navigateTo(int index) = 0;

protected:
  // True when the item is on the page: first visible to last complete.
  bool isShown(int index) const;
};

// Newspaper columns: up and down walk a column, left and right jump one.
class VornSelectBrief : public VornSelect
{
public:
  using VornSelect::VornSelect;
  virtual int navigateDown() override;
  virtual int navigateUp() override;
  virtual int navigateEnd() override;
  virtual int navigateHome() override;
  virtual int navigateLeft() override;
  virtual int navigateRight() override;
  virtual int navigatePageDown() override { return -1; }
  virtual int navigatePageUp() override { return -1; }
  virtual int navigateTo(int index) override;

private:
  bool moveWithinView(int next);
  int stepVertically(int newIndex, bool down);
  // Makes column k end at the right edge; the offset it leaves.
  void alignRight(int k, bool down);
};

// One item per row, scrolled by rows.
class VornSelectWide : public VornSelect
{
public:
  using VornSelect::VornSelect;
  virtual int navigateDown() override;
  virtual int navigateUp() override;
  virtual int navigateEnd() override;
  virtual int navigateHome() override;
  virtual int navigateLeft() override { return -1; }
  virtual int navigateRight() override { return -1; }
  virtual int navigatePageDown() override;
  virtual int navigatePageUp() override;
  virtual int navigateTo(int index) override;

private:
  int pageStep(int newIndex, int firstDelta);
  int moveTo(int newIndex);
};

// The wide view's rows, wider than the panel: left and right scroll them.
class VornSelectFull : public VornSelectWide
{
public:
  using VornSelectWide::VornSelectWide;
  virtual int navigateLeft() override;
  virtual int navigateRight() override;
};

// The info view has no cursor: every step scrolls the view through the
// panel's scroll handlers and answers the current index unchanged.
class VornSelectInfo : public VornSelect
{
public:
  using VornSelect::VornSelect;
  virtual int navigateDown() override;
  virtual int navigateUp() override;
  virtual int navigateEnd() override;
  virtual int navigateHome() override;
  virtual int navigateLeft() override;
  virtual int navigateRight() override;
  virtual int navigatePageDown() override;
  virtual int navigatePageUp() override;
  virtual int navigateTo(int index) override;

private:
  int scroll(bool (VornFilePanel::*handler)());
};

#endif
