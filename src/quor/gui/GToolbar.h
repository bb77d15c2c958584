#ifndef GTOOLBAR_H
#define GTOOLBAR_H

#include "quor/gui/GAbstractToolbarWindow.h"

// The tool bar of a frame, filled from a tool-bar resource: its buttons and
// separators side by side from the left, without gaps and without wrapping.
class GToolbar : public GAbstractToolbarWindow
{
public:
  // An empty ID or one that names no resource gives an empty bar; an item of
  // an unknown kind throws GIllegalStateException.
  GToolbar(const GString& name, const GString& constraints, GWindow& parent, const GString& toolbarID);
  virtual ~GToolbar() override;

  GToolbarButton* addButton(const GString& id, const GString& text, const GString& iconID, const GString& userData,
                            const GString& constraints);
  using GAbstractToolbarWindow::addButton;

  // 0 while the bar is hidden; else the tallest element plus 2, and the sum
  // of the widths of the elements.
  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;
  virtual void layout() override;
};

#endif
