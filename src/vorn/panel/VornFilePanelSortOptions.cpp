/*
 * Sets the default order of type, then extension, then name, all ascending; the arrays have no
 * other initial values.
 */
#include "vorn/panel/VornFilePanelSortOptions.h"

VornFilePanelSortOptions::VornFilePanelSortOptions()
{
  setDefaults();
}

VornFilePanelSortOptions::~VornFilePanelSortOptions() = default;

void VornFilePanelSortOptions::setDefaults()
{
  what[0] = SORT_BY_TYPE;
  what[1] = SORT_BY_EXTENSION;
  what[2] = SORT_BY_NAME;
  what[3] = SORT_UNSORTED;
  for (SORT_HOW& h : how)
    h = SORT_ASCENDING;
}
