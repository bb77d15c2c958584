// The program's own commands that run on the GUI thread.
//
// Index: help - REP - CLS - the other own commands - the launcher's copies.

#include "quor/util/GCmdLineParameters.h"
#include "vorn/console/VornCmdLineEntry.h"

// ---- Help ----

void VornCmdLineEntry::showHelpForCommand(const GString& /*name*/) {}

// ---- REP ----

bool VornCmdLineEntry::runRepeatCommand(const GString& /*paramStr*/, const GString& /*workDir*/, int /*flags*/)
{
  return false;
}

// ---- CLS ----

void VornCmdLineEntry::clearConsole() {}

// ---- The other own commands ----

bool VornCmdLineEntry::runOwnCommand(const GString& /*upperName*/, const GString& /*origCmd*/,
                                     const GString& /*paramStr*/, const GCmdLineParameters& /*words*/, int& /*flags*/,
                                     bool& goesOn)
{
  goesOn = true;
  return true;
}

// ---- The launcher's copies ----

VornLauncherSnapshot VornCmdLineEntry::takeLauncherSnapshot()
{
  return VornLauncherSnapshot();
}
