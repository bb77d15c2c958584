#ifndef VORNCMDLINEENTRYCOLOROPTIONS_H
#define VORNCMDLINEENTRYCOLOROPTIONS_H

#include "quor/gui/GColor.h"
#include "quor/primitives/GObject.h"

// The colours of the command-line entry by what its child programs do: the
// main pair while none runs, the run pair while one runs, the wait pair
// while one waits for typed input.
class VornCmdLineEntryColorOptions : public GObject
{
public:
  GColor mainFrg;
  GColor mainBck;
  GColor runFrg;
  GColor runBck;
  GColor waitFrg;
  GColor waitBck;

  VornCmdLineEntryColorOptions() { setDefaults(); }
  virtual ~VornCmdLineEntryColorOptions() override {}

  virtual void setDefaults()
  {
    mainFrg = GColor(0, 0, 0);
    mainBck = GColor(255, 255, 255);
    runFrg = GColor(0, 0, 0);
    runBck = GColor(204, 204, 204);
    waitFrg = GColor(0, 0, 0);
    waitBck = GColor(255, 255, 0);
  }
};

#endif
