// A program built on the library's start-up, for the start-up tests: the
// variable TARVO_PROBE_MODE chooses what its application does.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "quor/GProgram.h"
#include "quor/exceptions/GIOException.h"
#include "quor/sys/GSystem.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GSectionBag.h"

namespace {

const char* Mode()
{
  const char* mode = std::getenv("TARVO_PROBE_MODE");
  return mode != nullptr ? mode : "";
}

bool IsMode(const char* name)
{
  return std::strcmp(Mode(), name) == 0;
}

class ProbeProgram : public GProgram
{
public:
  ProbeProgram(bool loadIniFile, bool loadResourceScript) : GProgram(loadIniFile, loadResourceScript, false)
  {
    if (IsMode("trap-in-constructor"))
      std::raise(SIGSEGV);
  }
  virtual GWindow* getMainWindow() override { return nullptr; }
  virtual int mainStart() override
  {
    if (IsMode("throw"))
      gthrow_(GIOException("The probe failed on purpose."));
    if (IsMode("trap-in-run"))
      std::raise(SIGSEGV);
    // The settings are written at the end of the run, where the options put them.
    if (IsMode("save-settings"))
      getIniProperties().putString("Probe", "Saved", "yes");
    // The message loop ends at the quit message that the probe posts itself.
    if (!WinPostQueueMsg(getHMQ(), WM_QUIT, 0, 0))
      return 3;
    enterModalMessageLoop(nullptr);
    return 0;
  }
};

unsigned short OldPlatform()
{
  return GSystem::PLATFORM_OS2_211;
}
unsigned short Warp3()
{
  return GSystem::PLATFORM_OS2_WARP3;
}

}  // namespace

int ApplicationMain(GCmdLineParameters&)
{
  if (IsMode("exit-7"))
    return 7;
  if (IsMode("trap-in-entry"))
    std::raise(SIGSEGV);
  ProbeProgram program(true, IsMode("resources"));
  return program.runTheProgram();
}

int main(int argc, char* argv[])
{
  if (IsMode("platform-1030"))
    QuorSys_OS2::SetPlatformQuery(OldPlatform);
  if (IsMode("platform-1040"))
    QuorSys_OS2::SetPlatformQuery(Warp3);
  return QuorSys_OS2::Main(argc, argv, ApplicationMain);
}
