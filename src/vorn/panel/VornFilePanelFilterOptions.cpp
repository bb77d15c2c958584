/*
 * Sets which entries a panel shows by default, every name but no hidden or system entries, and
 * compares two filters field by field.
 */
#include "vorn/panel/VornFilePanelFilterOptions.h"

VornFilePanelFilterOptions::VornFilePanelFilterOptions()
{
  setDefaults();
}

VornFilePanelFilterOptions::~VornFilePanelFilterOptions() = default;

void VornFilePanelFilterOptions::setDefaults()
{
  include = "*";
  hideArchived = false;
  hideHidden = true;
  hideSystem = true;
  hideReadOnly = false;
  showDirs = true;
  showFiles = true;
}

bool VornFilePanelFilterOptions::operator==(const VornFilePanelFilterOptions& other) const
{
  // The exclude list counts too, so two filters that were both just reset can still differ.
  return include == other.include && exclude == other.exclude && hideArchived == other.hideArchived &&
         hideHidden == other.hideHidden && hideSystem == other.hideSystem && hideReadOnly == other.hideReadOnly &&
         showDirs == other.showDirs && showFiles == other.showFiles;
}
