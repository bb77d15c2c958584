// The start-up of the process.
//
// Index:
//   1. Process-wide state
//   2. Reports
//   3. Main: Presentation Manager, the platform check, the protected run

#include "quor/sys/QuorSys_OS2.h"

#include <exception>

#include "quor/GOS2Exception.h"
#include "quor/GProgram.h"
#include "quor/exceptions/GException.h"
#include "quor/gc/DefaultHeapManager.h"
#include "quor/gc/GGlue.h"
#include "quor/gui/GWindow.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GLog.h"
#include "quor/util/aptr.h"

// --- 1. Process-wide state -----------------------------------------------------------

HAB QuorSys_OS2::MainHAB = NULLHANDLE;
HMQ QuorSys_OS2::MainHMQ = NULLHANDLE;

namespace {

// The method text of every record that main writes.
const char MainMethodText[] = "main(int, const char *[])";

// OS/2 2.11 and older are refused; OS/2 Warp 3 is the first accepted.
const unsigned short NewestRefusedPlatform = GSystem::PLATFORM_OS2_211;

QuorSys_OS2::PlatformQuery platformQuery = nullptr;

void LogFromMain(const char* sourcePath, int line, const GString& text)
{
  if (GLog::Filter(GLog::PROD))
    GLog::Log(nullptr, nullptr, sourcePath, line, MainMethodText, text);
}

// The objects that live while the application runs, held by main's own
// frame rather than by the protected body: a trap abandons the body's
// frames, and these must still be torn down in order after it.
struct RunObjects {
  aptr<DefaultHeapManager> heapManager;
  aptr<GGlue> glue;
  aptr<GCmdLineParameters> params;

  // Reverse order of construction; the parameters are unpublished first,
  // since the log may still look them up.
  void tearDown()
  {
    GProgram::SetCmdLineParameters(nullptr);
    params = aptr<GCmdLineParameters>();
    glue = aptr<GGlue>();
    heapManager = aptr<DefaultHeapManager>();
  }
};

}  // namespace

void QuorSys_OS2::SetPlatformQuery(PlatformQuery query)
{
  platformQuery = query;
}

// --- 2. Reports ----------------------------------------------------------------------

void QuorSys_OS2::ReportFatal(const GString& text)
{
  LogFromMain(__FILE__, __LINE__, text);
  if (WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.cstring(), "Error", 0, MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE) ==
      MBID_ERROR)
    LogFromMain(__FILE__, __LINE__, "WinMessageBox() failed.");
}

// --- 3. Main -------------------------------------------------------------------------

int QuorSys_OS2::Main(int argc, char* argv[], ApplicationEntry entry)
{
  MainHAB = WinInitialize(0);
  if (MainHAB == NULLHANDLE)
    LogFromMain(__FILE__, __LINE__, "WinInitialize() failed.");
  MainHMQ = WinCreateMsgQueue(MainHAB, 64);
  if (MainHMQ == NULLHANDLE)
    LogFromMain(__FILE__, __LINE__,
                GString("WinCreateMsgQueue() failed: 0x%08X", GVArgs(static_cast<int>(WinGetLastError(MainHAB)))));
  // Every thread started from here on gets its queue, and a worker's message
  // to a window is delivered or, when it is dropped, releases the worker.
  GWindow::InstallWindowSystemHooks();
  APIRET rc = DosSetMaxFH(25);
  if (rc != NO_ERROR)
    LogFromMain(__FILE__, __LINE__, GString("DosSetMaxFH() failed: %s", GVArgs(GSystem::GetApiRetString(rc))));
  rc = DosError(FERR_DISABLEHARDERR);
  if (rc != NO_ERROR)
    LogFromMain(__FILE__, __LINE__, GString("DosError() failed: %s", GVArgs(GSystem::GetApiRetString(rc))));

  int exitCode = -1;
  const unsigned short platform = platformQuery != nullptr ? platformQuery() : GSystem::GetPlatformID();
  if (platform <= NewestRefusedPlatform) {
    ReportFatal(GString("Unsupported OS/2 platform: %s", GVArgs(GSystem::GetPlatformNameForID(platform))));
  } else {
    RunObjects objects;
    try {
      // The trap protocol of GOS2Exception::RunProtected, with one step more:
      // the abandoned program object is forgotten before anything is logged,
      // since logging reuses the stack on which it was built.
      GOS2Exception::Handler handler(true);
      if (LxSetJmp(handler.getRecoveryPoint()) == 0) {
        objects.heapManager = aptr<DefaultHeapManager>(new DefaultHeapManager());
        objects.glue = aptr<GGlue>(new GGlue(*objects.heapManager));
        objects.params = aptr<GCmdLineParameters>(new GCmdLineParameters(argc, argv));
        GProgram::SetCmdLineParameters(objects.params.get());
        exitCode = entry(*objects.params);
        objects.tearDown();
      } else {
        handler.unregister();
        GProgram::ForgetAbandonedProgram();
        GProgram::SetCmdLineParameters(nullptr);
        GLog::Log(nullptr, nullptr, __FILE__, __LINE__, MainMethodText, handler.getExceptionInfo());
        objects.tearDown();
        gthrow_(GException("System trap in main thread."));
      }
    } catch (std::exception& e) {
      objects.tearDown();
      ReportFatal(GException::UserText(e, "Unhandled exception: %s"));
      exitCode = -1;
    }
  }

  if (MainHMQ != NULLHANDLE && !WinDestroyMsgQueue(MainHMQ))
    LogFromMain(__FILE__, __LINE__, "WinDestroyMsgQueue() failed.");
  if (MainHAB != NULLHANDLE && !WinTerminate(MainHAB))
    LogFromMain(__FILE__, __LINE__, "WinTerminate() failed.");
  MainHMQ = NULLHANDLE;
  MainHAB = NULLHANDLE;
  return exitCode;
}
