/*
 * Stacks the console monitor over the command line and derives their common height from the panel
 * modes. The height share lives in the shared VornOptions, not in this window: queryProfile fills
 * it there, getPreferredHeight and writeProfile read it.
 */
#include "vorn/console/VornCmdContainer.h"

#include "quor/gui/GBorderLayout.h"
#include "quor/GProgram.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/VornOptions.h"

// conMon is declared before cmdLine, so it is already built when cmdLine receives its address.
VornCmdContainer::VornCmdContainer(GWindow& client, const GString& constraints)
    : GWindow("Console", constraints, &client, &client, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_PROFILE_1 | OPT_PROFILE_2),
      conMon(*this, GBorderLayout::CENTER), cmdLine(*this, GBorderLayout::SOUTH, &conMon)
{
  setLayoutManager(new GBorderLayout(), true);
}

VornCmdContainer::~VornCmdContainer() {}

int VornCmdContainer::getPreferredHeight() const
{
  const VornOptions& opt = VornOptions::GetOptions();
  GWindow* client = getParentWindow();
  int clientHeight = client != nullptr ? client->getWindowSize().height : 0;
  // This test comes first: with the panels hidden the full height is taken even if the command
  // line is hidden too.
  if (!opt.PanelsVisible)
    return clientHeight;
  if (!cmdLine.isVisible())
    return 0;
  // Past this case, a share of 300 in a client 800 high gives 300 * 800 / 1000 = 240.
  if (opt.PanelsFullScreen)
    return cmdLine.getPreferredHeight();
  // 64 bits: the share times a tall client's height overflows an int.
  return static_cast<int>(static_cast<long long>(opt.ConsoleRelHeight) * clientHeight / 1000);
}

void VornCmdContainer::layout()
{
  const VornOptions& opt = VornOptions::GetOptions();
  bool showMonitor = !opt.PanelsVisible || !opt.PanelsFullScreen;
  if (conMon.isVisible() != showMonitor)
    conMon.setVisible(showMonitor);
  // The base layout runs last so that it arranges the children with their new visibility.
  GWindow::layout();
}

void VornCmdContainer::queryProfile(const GString& section)
{
  VornOptions& opt = VornOptions::GetOptions();
  const GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  opt.ConsoleRelHeight = ini.getInt(section, "ConsoleRelHeight", 0, 1000, opt.ConsoleRelHeight);
  GWindow::queryProfile(section);
}

void VornCmdContainer::writeProfile(const GString& section, bool force)
{
  const VornOptions& opt = VornOptions::GetOptions();
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  ini.putInt(section, "ConsoleRelHeight", opt.ConsoleRelHeight, force || opt.saveOnExit.PanelModesAndSortOptions);
  GWindow::writeProfile(section, force);
}
