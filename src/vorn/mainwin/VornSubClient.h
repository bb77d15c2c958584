#ifndef VORNSUBCLIENT_H
#define VORNSUBCLIENT_H

#include "quor/gui/GWindow.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/mainwin/VornPanelsParent.h"

// The main window's client area: the panels above the console area. It
// keeps the three linked states: a hidden command line goes with full-screen
// panels, leaving full screen shows the command line, and showing or hiding
// the command line shows the panels.
class VornSubClient : public GWindow
{
private:
  VornPanelsParent panelsParent;
  VornCmdContainer cmdContainer;

public:
  explicit VornSubClient(GWindow& mainWindow);
  virtual ~VornSubClient() override;

  VornPanelsParent& getPanelsParent() { return panelsParent; }
  VornCmdContainer& getCmdContainer() { return cmdContainer; }

  // how: 1 on, 0 off, -1 toggle.
  void setPanelsFullScreen(int how);
  void setPanelsVisible(int how);
  void setCommandLineVisible(int how);
  void resetPanelsScrollAndLayout();

  virtual void layout() override;
};

#endif
