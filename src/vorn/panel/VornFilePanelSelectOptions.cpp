/*
 * Fills the tagging options with their start values: a new object tags files matching "*".
 */
#include "vorn/panel/VornFilePanelSelectOptions.h"

VornFilePanelSelectOptions::VornFilePanelSelectOptions()
{
  setDefaults();
}

VornFilePanelSelectOptions::~VornFilePanelSelectOptions() = default;

void VornFilePanelSelectOptions::setDefaults()
{
  pattern = "*";
  tagFiles = true;
  tagDirs = false;
}
