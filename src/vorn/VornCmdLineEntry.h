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

  int getRunningChildCount() const;
  // The launcher at the index, counted under the lock; the caller holds no
  // lock while it uses the launcher, which stays in the list until its child
  // has ended.
  GProcessLauncher& getRunningChild(int index) const;
};

#endif
