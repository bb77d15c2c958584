// The process launcher.
//
// Index:
//   1. Process-wide data
//   2. Construction
//   3. Hooks
//   4. The standard-input queue
//   5. The child's state
//   6. Pipes
//   7. run
//
// The child's directory is given to the start itself; the process's current
// directory never changes for a child. The start never redirects this process's standard handles: the
// child's are named in the start, so launches on several threads cannot mix
// them, and the launcher lock guards the directory only.

#include "quor/util/GProcessLauncher.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "quor/GProgram.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/io/GPipeInputStream.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GLog.h"

// --- 1. Process-wide data ------------------------------------------------------------

namespace {

GObject& LauncherLock()
{
  static GObject* lock = new GObject();
  return *lock;
}

// Incremented under the launcher lock before each pipe is named.
unsigned long long PipeCounter = 0;

const char* const ProgramExtensions[] = {".exe", ".com", ".cmd", ".bat"};

bool HasProgramExtension(const GString& name)
{
  for (const char* ext : ProgramExtensions)
    if (name.endsWith(ext, true))
      return true;
  return false;
}

// Owns a pipe end until the stream or the child takes it.
class PipeEnd
{
public:
  GSysFileHandle handle = 0;
  PipeEnd() = default;
  ~PipeEnd() { reset(); }
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  GSysFileHandle release()
  {
    GSysFileHandle h = handle;
    handle = 0;
    return h;
  }
  void reset()
  {
    if (handle != 0)
      (void)DosClose(handle);
    handle = 0;
  }
};

}  // namespace

// --- 2. Construction -----------------------------------------------------------------

GProcessLauncher::GProcessLauncher(const GString& workingDir, const GString& prgName, const GString& paramStr,
                                   bool forceNewSession, bool closeOnExit, bool startConsoleFullScreen,
                                   bool startDosFullScreen)
    : GThread("Process-Launcher-Thread", 32768), prgName(prgName), paramStr(paramStr), workingDir(workingDir),
      forceNewSession(forceNewSession), closeOnExit(closeOnExit), startConsoleFullScreen(startConsoleFullScreen),
      startDosFullScreen(startDosFullScreen), stdinQueue(64, -3)
{
  GTRACE_(
      1,
      GString(
          "workingDir=\"%s\", prgName=\"%s\", forceNewSession=%s, closeOnExit=%s",
          GVArgs(workingDir).add(prgName).add(GString::ValueOf(forceNewSession)).add(GString::ValueOf(closeOnExit))));
  this->prgName.trim();
  this->paramStr.trim();
  this->workingDir.trim();
  if (this->workingDir.isEmpty())
    this->workingDir = GFile::GetCurrentDir(0);
}

GProcessLauncher::~GProcessLauncher()
{
  deleteStreams();
}

void GProcessLauncher::deleteStreams()
{
  delete stdinWriter;
  stdinWriter = nullptr;
  delete stdoutReader;
  stdoutReader = nullptr;
  delete stderrReader;
  stderrReader = nullptr;
}

GString GProcessLauncher::QuoteParameter(const GString& parameter)
{
  // Each character doubles at most, plus the two quotes and the zero.
  std::vector<char> buffer(static_cast<size_t>(parameter.length()) * 2 + 3);
  if (LxQuoteArgument(parameter.cstring(), buffer.data(), static_cast<ULONG>(buffer.size())) != NO_ERROR)
    return parameter;
  return GString(buffer.data());
}

// --- 3. Hooks ------------------------------------------------------------------------

GString GProcessLauncher::getWorkingDir(const GString& dir) const
{
  return dir;
}

void GProcessLauncher::programPathHasBeenValidated(const GString&, const GString&) {}

void GProcessLauncher::processHasBeenLaunched(bool) {}

void GProcessLauncher::processHasFinished(bool, int, bool) {}

void GProcessLauncher::waitForTheChildProcessToFinish()
{
  // The process ID, not resultCodes: another thread may already have stored
  // the codes of the ended child there. Polled rather than waited for, so
  // that a detach ends the watch while the child runs on.
  const ULONG pid = getChildPid();
  for (;;) {
    RESULTCODES codes{};
    PID ended = 0;
    APIRET rc = DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &codes, &ended, pid);
    if (rc == ERROR_CHILD_NOT_COMPLETE) {
      if (detached)
        return;
      (void)detachedSignal.wait(100);
      continue;
    }
    GSynchronizer sync(&stateLock);
    if (rc == NO_ERROR)
      resultCodes = codes;
    else
      GTRACE_(GLog::PROD,
              GString("DosWaitChild(%d) failed, rc=%d", GVArgs(static_cast<int>(pid)).add(static_cast<int>(rc))));
    return;
  }
}

void GProcessLauncher::setDetached()
{
  detached = true;
  detachedSignal.notifyAll();
}

// --- 4. The standard-input queue -----------------------------------------------------

void GProcessLauncher::queueStdInText(const GString& text)
{
  if (text.isEmpty())
    return;
  GSynchronizer sync(&stdinQueue);
  stdinQueue.add(new GString(text));
  stdinTextQueued.notifyAll();
}

GString GProcessLauncher::takeStdInText()
{
  GSynchronizer sync(&stdinQueue);
  if (stdinQueue.getCount() == 0)
    return GString::Empty;
  GString text = stdinQueue.get(0);
  stdinQueue.remove(0);
  return text;
}

bool GProcessLauncher::waitForStdInText(int milliseconds)
{
  const ULONGLONG start = GSystem::CurrentTimeMillis();
  for (;;) {
    {
      // The event is reset under the queue's monitor, where queueStdInText
      // posts it, so no text can slip in between the test and the wait.
      GSynchronizer sync(&stdinQueue);
      if (stdinQueue.getCount() > 0)
        return true;
      stdinTextQueued.reset();
    }
    if (milliseconds < 0) {
      (void)stdinTextQueued.wait();
      continue;
    }
    const ULONGLONG elapsed = GSystem::CurrentTimeMillis() - start;
    if (elapsed >= static_cast<ULONGLONG>(milliseconds))
      return false;
    (void)stdinTextQueued.wait(static_cast<int>(milliseconds - static_cast<int>(elapsed)));
  }
}

// --- 5. The child's state ------------------------------------------------------------

ULONG GProcessLauncher::getChildPid() const
{
  GSynchronizer sync(&stateLock);
  return childPid;
}

bool GProcessLauncher::isChildProgRunning()
{
  if (!isRunning())
    return false;
  GSynchronizer sync(&stateLock);
  if (childPid == 0)
    return false;
  RESULTCODES codes = resultCodes;
  PID ended = 0;
  APIRET rc = DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &codes, &ended, childPid);
  if (rc == ERROR_CHILD_NOT_COMPLETE)
    return true;
  if (rc == NO_ERROR)
    resultCodes = codes;
  return false;
}

bool GProcessLauncher::isChildProgWaitingForInput()
{
  if (!isChildProgRunning())
    return false;
  GSynchronizer sync(&stateLock);
  if (stdInSem == 0)
    return false;
  PIPESEMSTATE states[2] = {};
  APIRET rc = DosQueryNPipeSemState(stdInSem, states, sizeof states);
  return rc == NO_ERROR && (states[0].fFlag & NPSS_WAIT) != 0;
}

bool GProcessLauncher::breakChildProg(BreakType type, bool tree)
{
  GTRACE_(GLog::DEBUG, GString("type=%d, tree=%s", GVArgs(type).add(GString::ValueOf(tree))));
  if (!isRunning() || !isChildProgRunning())
    return false;
  const ULONG pid = getChildPid();
  // An interrupt goes to the whole group, as Ctrl+C at a terminal would; a
  // break asks the program alone to end; the kills reach the tree on demand.
  APIRET rc = ERROR_INVALID_FUNCTION;
  switch (type) {
  case 0:
    rc = LxSignalChild(pid, LXSIG_INTERRUPT, TRUE);
    break;
  case 1:
    rc = LxSignalChild(pid, LXSIG_TERMINATE, FALSE);
    break;
  case 2:
    rc = LxSignalChild(pid, LXSIG_TERMINATE, tree ? TRUE : FALSE);
    break;
  case 3:
    rc = LxSignalChild(pid, LXSIG_KILL, tree ? TRUE : FALSE);
    break;
  default:
    break;
  }
  return rc == NO_ERROR;
}

// --- 6. Pipes ------------------------------------------------------------------------

APIRET GProcessLauncher::createPipe(GSysFileHandle* serverEnd, GSysFileHandle* clientEnd)
{
  GTRACE_(GLog::DEBUG, GString::Empty);
  *serverEnd = 0;
  *clientEnd = 0;
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  APIRET rc = DosGetInfoBlocks(&tib, &pib);
  if (rc != NO_ERROR)
    return rc;
  char name[64];
  std::snprintf(name, sizeof name, "\\pipe\\pid%u\\%08llx.pip", static_cast<unsigned>(pib->pib_ulpid), ++PipeCounter);
  PipeEnd server;
  rc = DosCreateNPipe(name, &server.handle, NP_ACCESS_INBOUND, NP_NOWAIT | 1, 1024, 1024, 0);
  if (rc != NO_ERROR)
    return rc;
  // Without a client the pipe in no-wait mode answers "not connected" and
  // listens, which is what is wanted here.
  rc = DosConnectNPipe(server.handle);
  if (rc != NO_ERROR && rc != ERROR_PIPE_NOT_CONNECTED)
    return rc;
  rc = DosSetNPHState(server.handle, NP_WAIT | NP_READMODE_BYTE);
  if (rc != NO_ERROR)
    return rc;
  PipeEnd client;
  ULONG action = 0;
  rc = DosOpen(name, &client.handle, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
               OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE, nullptr);
  if (rc != NO_ERROR)
    return rc;
  *serverEnd = server.release();
  *clientEnd = client.release();
  return NO_ERROR;
}

// --- 7. run --------------------------------------------------------------------------

void GProcessLauncher::run()
{
  GTRACE_(GLog::DEBUG, GString::Empty);
  errorCode = ERR_NONE;
  runsWithPipes = false;
  deleteStreams();
  {
    GSynchronizer sync(&stateLock);
    childPid = 0;
  }

  // On this platform a file with the execute permission is a program
  // whatever its extension; another extension is refused only when no such
  // file is found.
  const GString givenName = prgName;
  GFile file(prgName);
  GEnvironment& env = GProgram::GetProgram().getEnvironment();
  GString found = env.locateExecutableFileInPath(prgName);
  if (found.isEmpty()) {
    prgName = givenName;
    errorCode = (file.containsExtension() && !HasProgramExtension(givenName)) ? ERR_NOT_A_PROGRAM : ERR_NOT_FOUND;
    return;
  }
  prgName = found;
  programPathHasBeenValidated(prgName, paramStr);

  char failBuffer[256] = "";
  APIRET rc = NO_ERROR;
  {
    GSynchronizer lock(&LauncherLock());
    // The child starts in its directory through the start itself: the
    // process's own directory belongs to the panels and never changes here.
    launchDir = GString::Empty;
    if (!workingDir.isEmpty()) {
      GString dir = getWorkingDir(workingDir);
      if (!dir.isEmpty()) {
        if (!GFile::ExistDirectory(dir)) {
          systemError = ERROR_PATH_NOT_FOUND;
          errorCode = ERR_WORKING_DIR;
          return;
        }
        launchDir = dir;
      }
    }
    ULONG appType = 0;
    if (DosQueryAppType(prgName, &appType) != NO_ERROR) {
      errorCode = ERR_NOT_A_PROGRAM;
      return;
    }
    runsWithPipes = !forceNewSession && (appType & 7) == FAPPTYP_WINDOWCOMPAT;
    if (runsWithPipes)
      runWithPipes(appType, failBuffer, &rc);
    else
      runInSession(appType, failBuffer, &rc);
  }

  if (rc == NO_ERROR && runsWithPipes && getChildPid() != 0) {
    processHasBeenLaunched(true);
    waitForTheChildProcessToFinish();
    RESULTCODES codes{};
    {
      GSynchronizer sync(&stateLock);
      codes = resultCodes;
      resultCodes = RESULTCODES{};
    }
    // A child let go has not ended: nothing is reported for it.
    if (!detached)
      processHasFinished(true, static_cast<int>(codes.codeResult), codes.codeTerminate == TC_EXIT);
    GSynchronizer sync(&stateLock);
    childPid = 0;
  } else if (rc == NO_ERROR && !runsWithPipes) {
    processHasBeenLaunched(false);
  }

  {
    GSynchronizer sync(&stateLock);
    if (stdInSem != 0) {
      (void)DosCloseEventSem(stdInSem);
      stdInSem = 0;
    }
  }
  deleteStreams();
  if (rc != NO_ERROR) {
    failingModule = failBuffer;
    systemError = rc;
    errorCode = failingModule.isEmpty() ? ERR_START_FAILED : ERR_MISSING_MODULE;
  }
}

// Under the launcher lock.
void GProcessLauncher::runWithPipes(ULONG, char* failBuffer, APIRET* rc)
{
  const GString envBlock = GProgram::GetProgram().getEnvironment().makeString('=', '\0', '\0', '\0');
  GString args(prgName.length() + paramStr.length() + 4);
  args += prgName;
  args.append('\0');
  if (!paramStr.isEmpty())
    args += ' ';
  args += paramStr;
  args.append('\0');
  args.append('\0');

  // The child's ends stay ours until the start has passed them on; the
  // parent's ends go to the streams, so nothing else ever holds them.
  PipeEnd inServer, inClient, outServer, outClient, errServer, errClient;
  if ((*rc = createPipe(&inServer.handle, &inClient.handle)) != NO_ERROR ||
      (*rc = createPipe(&outServer.handle, &outClient.handle)) != NO_ERROR ||
      (*rc = createPipe(&errServer.handle, &errClient.handle)) != NO_ERROR) {
    GTRACE_(GLog::PROD, GString("Creating a pipe failed, rc=%d", GVArgs(static_cast<int>(*rc))));
    return;
  }
  stdinWriter = new GFileOutputStream(inClient.handle, true, false, GString::Empty);
  const GSysFileHandle inClientHandle = inClient.release();
  stdoutReader = new GPipeInputStream(outServer.release(), true);
  stderrReader = new GPipeInputStream(errServer.release(), true);

  HEV sem = 0;
  if ((*rc = DosCreateEventSem(nullptr, &sem, DC_SEM_SHARED, FALSE)) != NO_ERROR)
    return;
  {
    GSynchronizer sync(&stateLock);
    stdInSem = sem;
  }
  if ((*rc = DosSetNPipeSem(inClientHandle, sem, 1)) != NO_ERROR)
    return;

  LXEXECOPTIONS options{inServer.handle, outClient.handle, errClient.handle, nullptr};
  GString dir = launchDir.isEmpty() ? GFile::GetCurrentDir(0) : launchDir;
  options.pszDirectory = dir.cstring();
  RESULTCODES codes{};
  GTRACE_(GLog::DEBUG, GString("Start child program using DosExecPgm(): %s %s", GVArgs(prgName).add(paramStr)));
  *rc = LxExecPgm(failBuffer, 256, EXEC_ASYNCRESULT, args.cstring(), envBlock.cstring(), &codes, prgName, &options);
  // The child has its copies now: the parent closes its own at once, so that
  // the child's end of its output is the end of the data the parent reads.
  inServer.reset();
  outClient.reset();
  errClient.reset();
  if (*rc == NO_ERROR) {
    GSynchronizer sync(&stateLock);
    resultCodes = codes;
    childPid = codes.codeTerminate;
  }
}

// Under the launcher lock.
void GProcessLauncher::runInSession(ULONG appType, char* failBuffer, APIRET* rc)
{
  USHORT sessionType = SSF_TYPE_DEFAULT;
  if ((appType & (FAPPTYP_WINDOWSREAL | FAPPTYP_WINDOWSPROT | FAPPTYP_WINDOWSPROT31)) != 0 ||
      (appType & FAPPTYP_DOS) != 0)
    sessionType = SSF_TYPE_WINDOWEDVDM;
  else if ((appType & 7) == FAPPTYP_WINDOWCOMPAT)
    sessionType = SSF_TYPE_WINDOWABLEVIO;
  else if ((appType & 7) == FAPPTYP_NOTWINDOWCOMPAT)
    sessionType = SSF_TYPE_FULLSCREEN;
  else if ((appType & 7) == FAPPTYP_WINDOWAPI)
    sessionType = SSF_TYPE_PM;

  GString title = prgName + " " + paramStr;
  GString name = prgName;
  GString inputs = paramStr;
  STARTDATA sd{};
  sd.Length = sizeof sd;
  sd.Related = SSF_RELATED_INDEPENDENT;
  sd.FgBg = SSF_FGBG_FORE;
  sd.TraceOpt = SSF_TRACEOPT_NONE;
  sd.PgmTitle = sessionType == SSF_TYPE_PM ? nullptr : const_cast<char*>(title.cstring());
  sd.PgmName = const_cast<char*>(name.cstring());
  sd.PgmInputs = reinterpret_cast<PBYTE>(const_cast<char*>(inputs.cstring()));
  sd.InheritOpt = SSF_INHERTOPT_PARENT;
  sd.SessionType = sessionType;
  sd.PgmControl = closeOnExit ? SSF_CONTROL_VISIBLE : SSF_CONTROL_NOAUTOCLOSE;
  sd.ObjectBuffer = failBuffer;
  sd.ObjectBuffLen = 256;
  GTRACE_(GLog::DEBUG, GString("Start new session: %s", GVArgs(title)));
  ULONG sessionID = 0;
  PID pid = 0;
  *rc = DosStartSession(&sd, &sessionID, &pid);
}
