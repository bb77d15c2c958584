#include "vorn/console/VornCmdLineEntry.h"

#include "quor/exceptions/GIllegalStateException.h"

namespace {

VornCmdLineEntry* Current = nullptr;

}  // namespace

VornCmdLineEntry::VornCmdLineEntry(GWindow& parent)
    : GWindow("Entry", "Center", &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_FILL_BACKGROUND | OPT_NOT_STATIC),
      children(8)
{
  if (Current == nullptr)
    Current = this;
}

VornCmdLineEntry::~VornCmdLineEntry()
{
  if (Current == this)
    Current = nullptr;
}

VornCmdLineEntry& VornCmdLineEntry::GetCmdLineEntry()
{
  if (Current == nullptr)
    gthrow_(GIllegalStateException("No command line exists."));
  return *Current;
}

int VornCmdLineEntry::getRunningChildCount() const
{
  GSynchronizer lock(&childLock);
  int running = 0;
  for (int i = 0; i < children.getCount(); i++)
    running += children[i].isRunning() ? 1 : 0;
  return running;
}

int VornCmdLineEntry::getChildCount() const
{
  GSynchronizer lock(&childLock);
  return children.getCount();
}

GProcessLauncher& VornCmdLineEntry::getChild(int index) const
{
  GSynchronizer lock(&childLock);
  return children[index];
}
