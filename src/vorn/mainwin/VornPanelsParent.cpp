/*
 * Places one panel frame west and one east, and carries their state between the profile,
 * VornOptions and the program object. Reading goes in stages: stored values first, then the base
 * class, and last the corrections to view mode, shares and fonts. Writing puts the layout keys
 * back from the same options. After construction curPanel changes only in setLeftPanelCurrent,
 * which also updates the program object.
 */
#include "vorn/mainwin/VornPanelsParent.h"

#include <algorithm>
#include <utility>

#include "quor/GProgram.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/Vorn.h"
#include "vorn/app/VornOptions.h"

namespace {

// Shares are per mille; a value outside would give a window of negative or
// no size, which the display refuses.
constexpr int MaxShare = 1000;

}  // namespace

// The names are declared before the frames in the class, so they are already built when the frame
// constructors take them.
VornPanelsParent::VornPanelsParent(GWindow& client, const GString& constraints)
    : GWindow("FilePanels", constraints, &client, &client, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_PROFILE_1 | OPT_PROFILE_2),
      frame1Name("Frame1"), frame2Name("Frame2"), frame1(frame1Name, GBorderLayout::WEST, *this),
      frame2(frame2Name, GBorderLayout::EAST, *this)
{
  setLayoutManager(new GBorderLayout(), true);
}

VornPanelsParent::~VornPanelsParent() {}

// A client 600 high whose console wants 150 gives 450; a console wanting 700 gives 0, not -100. A
// missing console counts as height 0.
int VornPanelsParent::getPreferredHeight() const
{
  GWindow* client = getParentWindow();
  if (client == nullptr)
    return 0;
  GWindow* console = client->getChildWindowByLayoutConstraints(GBorderLayout::CENTER);
  int consoleHeight = console != nullptr ? console->getPreferredHeight() : 0;
  return std::max(0, client->getWindowSize().height - consoleHeight);
}

void VornPanelsParent::setLeftPanelCurrent(bool left)
{
  // Set before the program is looked up, so the choice holds even without a Vorn object.
  curPanel = left ? 1 : 2;
  Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  if (vorn == nullptr)
    return;
  // After a swap the left panel is the second frame's.
  VornFilePanel* panel = left ? vorn->leftPanel : vorn->rightPanel;
  vorn->curPanel = panel != nullptr ? panel : left ? &getLeftPanel() : &getRightPanel();
}

void VornPanelsParent::queryProfile(const GString& section)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  VornOptions& opt = VornOptions::GetOptions();
  // Any stored value but 1 selects the right panel, so a 3 ends up as 2 in curPanel.
  setLeftPanelCurrent(ini.getInt(section, "CurPanel", curPanel) == 1);
  opt.PanelsFullScreen = ini.getBool(section, "PanelsFullScreen", opt.PanelsFullScreen);
  opt.PanelsVisible = ini.getBool(section, "PanelsVisible", opt.PanelsVisible);
  opt.Panel1RelWidth = ini.getInt(section, "Panel1RelWidth", 0, MaxShare, opt.Panel1RelWidth);
  opt.Start5050 = ini.getBool(section, "Start5050", opt.Start5050);
  GWindow::queryProfile(section);
  // Two info views side by side say nothing: the right panel shows its
  // previous mode and keeps the info view as the previous one.
  VornFilePanelViewOptions& left = getLeftPanel().viewOptions;
  VornFilePanelViewOptions& right = getRightPanel().viewOptions;
  if (left.mode == VornFilePanelViewOptions::VIEWMODE_INFO && right.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    std::swap(right.mode, right.prevMode);
  // Done after the reads so that it wins: a stored share of 300 becomes 500 here.
  if (opt.Start5050) {
    opt.Panel1RelWidth = 500;
    opt.ConsoleRelHeight = 500;
  }
  for (VornFilePanel* panel : {&getLeftPanel(), &getRightPanel()}) {
    if (GString* font = panel->getFontNameSizePtr())
      panel->setFontNameSize(*font);
  }
}

void VornPanelsParent::writeProfile(const GString& section, bool force)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  const VornOptions& opt = VornOptions::GetOptions();
  const VornOptions::SaveOptions& save = opt.saveOnExit;
  // The last argument is true when the caller forces the write or the matching save option is on.
  ini.putInt(section, "Panel1RelWidth", opt.Panel1RelWidth, force || save.PanelModesAndSortOptions);
  ini.putBool(section, "Start5050", opt.Start5050, force || save.PanelModesAndSortOptions);
  ini.putBool(section, "PanelsFullScreen", opt.PanelsFullScreen, force || save.VisibilityStates);
  ini.putBool(section, "PanelsVisible", opt.PanelsVisible, force || save.VisibilityStates);
  ini.putInt(section, "CurPanel", curPanel, force || save.CurSelectedFileItem);
  GWindow::writeProfile(section, force);
}
