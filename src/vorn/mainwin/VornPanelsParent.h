#ifndef VORNPANELSPARENT_H
#define VORNPANELSPARENT_H

#include "quor/gui/GWindow.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"

// The two panels side by side above the console area: the left frame takes
// Panel1RelWidth per mille of the width, the right one the rest. Under its
// own section it keeps the layout options and which panel is current.
class VornPanelsParent : public GWindow
{
private:
  GString frame1Name;
  GString frame2Name;
  // "Frame1" the left and "Frame2" the right, each with its panel.
  VornFilePanelFrame frame1;
  VornFilePanelFrame frame2;
  // 1 while the left panel is current, 2 while the right one is.
  int curPanel = 1;

public:
  VornPanelsParent(GWindow& client, const GString& constraints);
  virtual ~VornPanelsParent() override;

  VornFilePanelFrame& getLeftFrame() { return frame1; }
  VornFilePanelFrame& getRightFrame() { return frame2; }
  const VornFilePanelFrame& getLeftFrame() const { return frame1; }
  const VornFilePanelFrame& getRightFrame() const { return frame2; }
  VornFilePanel& getLeftPanel() { return frame1.getPanel(); }
  VornFilePanel& getRightPanel() { return frame2.getPanel(); }
  bool isLeftPanelCurrent() const { return curPanel == 1; }
  // Also the program object's current panel, when there is a program.
  void setLeftPanelCurrent(bool left);

  // The client's height less what the console area wants.
  virtual int getPreferredHeight() const override;
  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;
};

#endif
