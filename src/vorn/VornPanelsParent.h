#ifndef VORNPANELSPARENT_H
#define VORNPANELSPARENT_H

#include "quor/gui/GWindow.h"
#include "vorn/VornFilePanel.h"

// The two panels side by side above the console area: the left frame takes
// Panel1RelWidth per mille of the width, the right one the rest. Under its
// own section it keeps the layout options and which panel is current.
class VornPanelsParent : public GWindow
{
public:
  // The frame of one panel, "Frame1" the left and "Frame2" the right,
  // holding the panel; the header, columns and info bars come with the
  // panels' chrome.
  class PanelPlace : public GWindow
  {
  private:
    bool left;
    VornFilePanel panel;

  public:
    PanelPlace(VornPanelsParent& parent, const GString& name, const GString& constraints, bool left);
    virtual ~PanelPlace() override;
    VornFilePanel& getPanel() { return panel; }
    virtual int getPreferredWidth() const override;
  };

private:
  GString frame1Name;
  GString frame2Name;
  PanelPlace frame1;
  PanelPlace frame2;
  // 1 while the left panel is current, 2 while the right one is.
  int curPanel = 1;

public:
  VornPanelsParent(GWindow& client, const GString& constraints);
  virtual ~VornPanelsParent() override;

  GWindow& getLeftFrame() { return frame1; }
  GWindow& getRightFrame() { return frame2; }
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
