/*
 * Fills a panel's startup options: both switches off and the startup directory empty.
 */
#include "vorn/panel/VornFilePanelStartupOptions.h"

VornFilePanelStartupOptions::VornFilePanelStartupOptions()
{
  setDefaults();
}

VornFilePanelStartupOptions::~VornFilePanelStartupOptions() = default;

void VornFilePanelStartupOptions::setDefaults()
{
  startInCurDir = false;
  useStartupDir = false;
  startupDir = "";
}
