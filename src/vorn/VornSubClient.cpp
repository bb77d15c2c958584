/*
 * Arranges the panels above the console area and switches the parts on and off. The switches keep
 * their state in the shared VornOptions, and each ends with a new layout.
 */
#include "vorn/VornSubClient.h"

#include "quor/gui/GBorderLayout.h"
#include "vorn/VornOptions.h"

namespace {

// A negative how toggles, 0 switches off and any other value switches on: Apply(-1, true) gives
// false, Apply(1, true) gives true.
bool Apply(int how, bool current)
{
  return how < 0 ? !current : how != 0;
}

}  // namespace

VornSubClient::VornSubClient(GWindow& mainWindow)
    : GWindow("Client", GString::Empty, &mainWindow, &mainWindow, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_PROFILE_1 | OPT_PROFILE_2),
      panelsParent(*this, GBorderLayout::NORTH), cmdContainer(*this, GBorderLayout::CENTER)
{
  setLayoutManager(new GBorderLayout(), true);
}

VornSubClient::~VornSubClient() {}

void VornSubClient::layout()
{
  GWindow::layout();
  panelsParent.layout();
  cmdContainer.layout();
}

void VornSubClient::setPanelsFullScreen(int how)
{
  VornOptions& opt = VornOptions::GetOptions();
  VornCmdLine& cmdLine = cmdContainer.getCmdLine();
  bool cmdLineWasVisible = cmdLine.isVisible();
  opt.PanelsFullScreen = Apply(how, opt.PanelsFullScreen);
  // Leaving full screen brings the command line back. That call also sets PanelsVisible and lays
  // out once itself.
  if (!opt.PanelsFullScreen)
    setCommandLineVisible(1);
  layout();
  // The command line keeps its place, so it need not be painted again.
  if (cmdLineWasVisible && cmdLine.isVisible())
    cmdLine.validateAll(true);
}

void VornSubClient::setCommandLineVisible(int how)
{
  VornOptions& opt = VornOptions::GetOptions();
  VornCmdLine& cmdLine = cmdContainer.getCmdLine();
  bool visible = Apply(how, cmdLine.isVisible());
  if (visible != cmdLine.isVisible())
    cmdLine.setVisible(visible);
  // Without a command line the panels take the full screen. Showing the line again does not clear
  // this flag; setPanelsFullScreen does.
  if (!visible)
    opt.PanelsFullScreen = true;
  opt.PanelsVisible = true;
  layout();
}

void VornSubClient::setPanelsVisible(int how)
{
  VornOptions& opt = VornOptions::GetOptions();
  opt.PanelsVisible = Apply(how, opt.PanelsVisible);
  if (panelsParent.isVisible() != opt.PanelsVisible)
    panelsParent.setVisible(opt.PanelsVisible);
  // Laid out while hidden, the console area does not jump in between.
  setVisible(false);
  layout();
  setVisible(true);
}

void VornSubClient::resetPanelsScrollAndLayout()
{
  layout();
}
