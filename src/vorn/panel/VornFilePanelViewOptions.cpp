/*
 * Sets the default view: each bar, button and the icons on, brief mode, and wide as the previous
 * mode, so the two modes differ.
 */
#include "vorn/panel/VornFilePanelViewOptions.h"

VornFilePanelViewOptions::VornFilePanelViewOptions()
{
  setDefaults();
}

VornFilePanelViewOptions::~VornFilePanelViewOptions() = default;

void VornFilePanelViewOptions::setDefaults()
{
  showHeaderbar = true;
  showScrollbar = true;
  showInfobar = true;
  showColumnsbar = true;
  showIcons = true;
  iconType = SHOWICON_INTERNAL;
  mode = VIEWMODE_BRIEF;
  prevMode = VIEWMODE_WIDE;
  showDriveButton = true;
  showUpDirButton = true;
  showRootDirButton = true;
}
