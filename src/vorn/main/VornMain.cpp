// The entry of the file manager: the library's start-up prepares the window
// system and calls ApplicationMain, which builds the program object and runs
// it.

#include <cstdio>
#include <cstring>

#include "os2.h"
#include "os2/lxtest.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GCmdLineParameters.h"
#include "vorn/app/Vorn.h"

namespace {

// A file manager on the headless display would run where nobody sees it:
// only a run that asked for that display (the tests) gets it.
bool HasUsableDisplay(const Vorn& vorn)
{
  if (std::strcmp(LxQueryDisplayName(), "headless") != 0)
    return true;
  return vorn.getEnvironmentVar("OS2_DISPLAY", GString::Empty) == "headless";
}

}  // namespace

int ApplicationMain(GCmdLineParameters&)
{
  Vorn vorn;
  if (!HasUsableDisplay(vorn)) {
    std::fprintf(stderr, "vorn: Tarvo needs an X display, and none could be "
                         "opened. Start it on your desktop, or set "
                         "DISPLAY to the display to use.\n");
    return 1;
  }
  return vorn.runTheProgram();
}

int main(int argc, char* argv[])
{
  return QuorSys_OS2::Main(argc, argv, ApplicationMain);
}
