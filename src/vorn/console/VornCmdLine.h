#ifndef VORNCMDLINE_H
#define VORNCMDLINE_H

#include "quor/gui/GWindow.h"
#include "vorn/console/VornCmdLineEntry.h"

// The command line below the console monitor: one row holding the entry.
// Its visibility is the command line's shown state.
class VornCmdLine : public GWindow
{
private:
  VornCmdLineEntry entry;

public:
  VornCmdLine(GWindow& parent, const GString& constraints);
  virtual ~VornCmdLine() override;

  VornCmdLineEntry& getEntry() { return entry; }
  // One line of the entry's font and the entry's frame.
  virtual int getPreferredHeight() const override;
};

#endif
