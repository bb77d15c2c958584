#ifndef VORNCMDLINEENTRY_H
#define VORNCMDLINEENTRY_H

#include "quor/gui/GWindow.h"
#include "quor/util/GArray.h"
#include "quor/util/GProcessLauncher.h"

// The entry of the command line: where the user types commands, and the
// owner of the child programs that they start. Each running child has its
// launcher in the list; the list changes only under the entry's lock.
class VornCmdLineEntry : public GWindow
{
private:
  mutable GObject childLock;
  GArray<GProcessLauncher> children;

public:
  explicit VornCmdLineEntry(GWindow& parent);
  virtual ~VornCmdLineEntry() override;

  // The program's entry; throws GIllegalStateException when there is none.
  static VornCmdLineEntry& GetCmdLineEntry();

  // The launchers whose child still runs. The list may also hold launchers
  // that have finished and are not collected yet.
  int getRunningChildCount() const;
  int getChildCount() const;
  // The launcher at the index of the whole list; the caller holds no lock
  // while it uses the launcher, which stays in the list until it is
  // collected.
  GProcessLauncher& getChild(int index) const;
};

#endif
