#include "vorn/mainwin/VornSubClient.h"

#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GFrameWindow.h"
#include "vorn/app/VornOptions.h"

namespace {

bool Apply(int how, bool current)
{
  return how < 0 ? !current : how != 0;
}

// The main window puts the focus where the new state wants it.
void EnsureFocus(GWindow& client)
{
  if (GFrameWindow* frame = dynamic_cast<GFrameWindow*>(client.getParentWindow()))
    frame->ensureFocusOK();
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
  if (!opt.PanelsFullScreen)
    setCommandLineVisible(1);
  layout();
  // The command line keeps its place, so it need not be painted again.
  if (cmdLineWasVisible && cmdLine.isVisible())
    cmdLine.validateAll(true);
  EnsureFocus(*this);
}

void VornSubClient::setCommandLineVisible(int how)
{
  VornOptions& opt = VornOptions::GetOptions();
  VornCmdLine& cmdLine = cmdContainer.getCmdLine();
  bool visible = Apply(how, cmdLine.isVisible());
  if (visible != cmdLine.isVisible())
    cmdLine.setVisible(visible);
  if (!visible)
    opt.PanelsFullScreen = true;
  opt.PanelsVisible = true;
  layout();
  EnsureFocus(*this);
}

namespace {

// Where a panel's view stands: its first visible item and its column
// scrolling.
struct ScrollState {
  int firstVisibleItem;
  int firstVisibleColumn;
  int firstColumnOffset;
};

ScrollState SaveScroll(const VornFilePanel& panel)
{
  return {panel.firstVisibleItem, panel.firstVisibleColumn, panel.firstColumnOffset};
}

void RestoreScroll(VornFilePanel& panel, const ScrollState& state)
{
  // A list that got shorter meanwhile keeps the view the layout gave it.
  if (state.firstVisibleItem >= panel.items.getItemCount())
    return;
  panel.firstVisibleItem = state.firstVisibleItem;
  panel.firstVisibleColumn = state.firstVisibleColumn;
  panel.firstColumnOffset = state.firstColumnOffset;
}

}  // namespace

void VornSubClient::setPanelsVisible(int how)
{
  VornOptions& opt = VornOptions::GetOptions();
  opt.PanelsVisible = Apply(how, opt.PanelsVisible);
  VornFilePanel& left = panelsParent.getLeftPanel();
  VornFilePanel& right = panelsParent.getRightPanel();
  ScrollState leftState = SaveScroll(left);
  ScrollState rightState = SaveScroll(right);
  if (panelsParent.isVisible() != opt.PanelsVisible)
    panelsParent.setVisible(opt.PanelsVisible);
  // Laid out while hidden, the console area does not jump in between.
  setVisible(false);
  layout();
  setVisible(true);
  RestoreScroll(left, leftState);
  RestoreScroll(right, rightState);
  EnsureFocus(*this);
}

void VornSubClient::resetPanelsScrollAndLayout()
{
  for (VornFilePanel* panel : {&panelsParent.getLeftPanel(), &panelsParent.getRightPanel()}) {
    panel->firstVisibleItem = 0;
    panel->firstVisibleColumn = 0;
    panel->firstColumnOffset = 0;
  }
  layout();
}
