/*
 * Hands the panel to the code that makes directories and deletes files.
 */
#include "vorn/fileops/VornDelete.h"
#include "vorn/panel/VornFilePanel.h"

void VornFilePanel::cmdMakeDir()
{
  makeDir.makeDirectory(*this);
}

void VornFilePanel::cmdDeleteFile()
{
  (void)VornDelete::CmdDelete(*this);
}
