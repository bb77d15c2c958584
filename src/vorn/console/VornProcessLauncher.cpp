// The launcher of one command of the command line.
//
// Index: construction - the thread body and its routes - reporting - the
// hooks of the base - watching a child on pipes.

#include "vorn/console/VornProcessLauncher.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GException.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/io/GPipeInputStream.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GLog.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/console/VornExecRules.h"

namespace {

constexpr int PipeReadLimit = 1024;
constexpr int IdleSleepMillis = 50;
constexpr int QuickIdlePasses = 20;
// How long one wait for typed input lasts before the child is looked at
// again: a child that ends meanwhile must not keep the launcher waiting.
constexpr int InputWaitSliceMillis = 200;
// The text that stands for the end of the child's input.
const GString EndOfInput("\x1a");

GString SignalName(int signal)
{
  static const char* const names[] = {nullptr,   "SIGHUP",  "SIGINT",  "SIGQUIT", "SIGILL",  "SIGTRAP",
                                      "SIGABRT", "SIGBUS",  "SIGFPE",  "SIGKILL", "SIGUSR1", "SIGSEGV",
                                      "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM"};
  if (signal > 0 && signal < static_cast<int>(sizeof names / sizeof names[0]))
    return names[signal];
  return GString("signal %d", GVArgs(signal));
}

}  // namespace

// ---- Construction ----

VornProcessLauncher::VornProcessLauncher(VornCmdLineEntry& entry, const GString& origCmd, const GString& workDir,
                                         const GString& prgName, const GString& paramStr, const Route& route)
    : GProcessLauncher(workDir, prgName, paramStr, route.forceNewSession, route.closeOnExit, false, false),
      entry(entry), route(route), origCmd(origCmd), notify(!route.runShellObject && !route.forceNewSession),
      snapshot(entry.takeLauncherSnapshot()), macroValues(entry.getMacroValues(GString::Empty))
{
  const VornSepSessionAppsList& list = entry.getSepSessionApps();
  for (int i = 0; i < list.getCount(); i++) {
    const VornSepSessionApps& app = list.getIndexedItem(i);
    (void)sepSessionApps.put(list.getKey(i),
                             new VornSepSessionApps(app.separateSessionForCommand, app.separateSessionForProgramFile));
  }
}

VornProcessLauncher::~VornProcessLauncher() {}

// ---- The thread body and its routes ----

void VornProcessLauncher::run()
{
  if (!entryGone)
    entry.launcherThreadStarts();
  if (notify)
    tell("UM_PROCESSLAUNCHERTHREADHASSTARTED", true);
  try {
    if (route.runShellObject)
      runAsShellObject();
    else if (route.runInternal)
      runAsInternalCommand();
    else
      runAsExternalCommand();
  } catch (GException& e) {
    write(GString(e.what()) + "\n");
  }
  if (!entryGone)
    entry.launcherThreadEnds();
  if (notify)
    tell("UM_PROCESSLAUNCHERTHREADHASFINISHED", true);
  hasFinished = true;
}

void VornProcessLauncher::runAsShellObject()
{
  if (!GSystem::OpenShellObject(prgName))
    write(GString(GStringl("%Txt_Cmd_Err_LaunchObj"), GVArgs(prgName)) + "\n");
}

void VornProcessLauncher::runAsInternalCommand()
{
  VornInternalCommands::RunInLauncher(prgName, paramStr, snapshot, [this](const GString& text) { write(text); });
}

void VornProcessLauncher::runAsExternalCommand()
{
  reportLaunch = !route.shellBuiltin;
  const GString typedName = prgName;
  if (!forceNewSession) {
    GEnvironment& env = GProgram::GetProgram().getEnvironment();
    auto locate = [&env](const GString& name) { return env.locateExecutableFileInPath(name); };
    forceNewSession = VornExecRules::IsNoneConsoleCommand(sepSessionApps, locate, typedName, paramStr, route.viaShell);
  }
  if (route.viaShell) {
    // The shell gets the line whole: its quoting is the user's own and the
    // values put in by macros are quoted already.
    prgName = GProgram::GetProgram().getEnvironment().getEnvironmentVar("COMSPEC", "os2cmd");
    paramStr = "/C " + route.shellText;
  } else if (prgName.indexOf('\\') >= 0 || prgName.indexOf('/') >= 0) {
    // A relative path names a program below the working directory, never
    // below whatever directory the process happens to have.
    GFile file(prgName);
    if (!file.containsDrive() && prgName[0] != '\\' && prgName[0] != '/') {
      GString dir = workingDir;
      prgName = GFile::AppendSlash(dir) + prgName;
    }
  }
  GTRACE_(GLog::DEBUG, GString("Launching: %s", GVArgs(origCmd)));
  GProcessLauncher::run();
  if (getErrorCode() == ERR_NONE) {
    if (runsWithPipes)
      tellText("UM_CHILD_PROCESS_HAS_FINISHED", route.leavesFileSystemUnchanged ? "true" : "false");
    return;
  }
  reportStartError();
}

// ---- Reporting ----

void VornProcessLauncher::reportStartError()
{
  switch (getErrorCode()) {
  case ERR_WORKING_DIR:
    write(GString(GStringl("%Txt_Cmd_Err_ActDir"), GVArgs(workingDir)));
    break;
  case ERR_NOT_A_PROGRAM:
    write(GString(GStringl("%Txt_Cmd_Err_NotAProg"), GVArgs(prgName)));
    break;
  case ERR_NOT_FOUND:
    write(GString(GStringl("%Txt_Cmd_Err_ProgNotFound"), GVArgs(prgName)));
    break;
  case ERR_MISSING_MODULE:
    write(GString(GStringl("%Txt_Cmd_Err_MissingModule"), GVArgs(failingModule).add(prgName)));
    break;
  default:
    // A program that needs a terminal says so when there is none to have.
    if (systemError == ERROR_SMG_SESSION_NOT_FOUND && !runsWithPipes) {
      write(GString(GStringl("%Txt_Cmd_Err_NoTerminal"), GVArgs(prgName)));
      break;
    }
    write(GString(GStringl("%Txt_Cmd_Err_LaunchCmd"), GVArgs(prgName).add(static_cast<int>(systemError))));
    break;
  }
  // The texts end without a line end; the next output starts on a line of
  // its own all the same.
  write("\n");
}

void VornProcessLauncher::write(const GString& text)
{
  if (text.isEmpty() || entryGone)
    return;
  if (VornConsoleMonitor* monitor = entry.getConsoleMonitor())
    monitor->appendTextFromThread(*this, text, GVArgs());
}

void VornProcessLauncher::tellText(const GString& id, const GString& text)
{
  if (entryGone)
    return;
  try {
    GUserMessage msg(id, text, this);
    sendGuiUserMessage(entry, msg, true);
  } catch (GException& e) {
    GTRACE_(GLog::PROD, GString("%s not delivered: %s", GVArgs(id).add(e.what())));
  }
}

void VornProcessLauncher::tell(const GString& id, bool wait)
{
  if (entryGone)
    return;
  try {
    if (wait) {
      GUserMessage msg(id, this);
      sendGuiUserMessage(entry, msg, true);
    } else {
      entry.postUserMessage(new GUserMessage(id, this), true);
    }
  } catch (GException& e) {
    GTRACE_(GLog::PROD, GString("%s not delivered: %s", GVArgs(id).add(e.what())));
  }
}

void VornProcessLauncher::setStatusText(const GString& text)
{
  tellText("UmSetStatusbarText", text);
}

// ---- The hooks of the base ----

GString VornProcessLauncher::getWorkingDir(const GString& dir) const
{
  // "!h" in a working directory is the program's own directory.
  GString home = prgName;
  (void)GFile::CutFileName(home);
  while (home.length() > 1 && (home.endsWith("\\") || home.endsWith("/")))
    home.removeLastChar();
  VornExecRules::MacroValues values = macroValues;
  values.home = home;
  GString result =
      VornExecRules::ExpandMacros(dir, values, VornExecRules::EnvLookup(), nullptr, VornExecRules::Quoting::Direct);
  if (result.length() > 2 && result[0] == '"' && result[result.length() - 1] == '"')
    result = result.substring(1, result.length() - 1);
  return result;
}

void VornProcessLauncher::programPathHasBeenValidated(const GString& fullPath, const GString& params)
{
  if (route.viaShell || forceNewSession)
    return;
  if (VornExecRules::IsNoneConsoleCommand(sepSessionApps, VornExecRules::Locate(), fullPath, params, false))
    forceNewSession = true;
}

void VornProcessLauncher::processHasBeenLaunched(bool asChild)
{
  if (!asChild) {
    GString name = prgName;
    if (name.indexOf(' ') >= 0)
      name = "\"" + name + "\"";
    write(GString(GStringl("%Txt_Cmd_SessionLaunchedOK"), GVArgs(name).add(paramStr)) + "\n");
    return;
  }
  setStatusText(GString::Empty);
  if (reportLaunch)
    write(GString(GStringl("%Txt_Cmd_ChildProcessLaunchedOK"),
                  GVArgs(static_cast<int>(getChildPid())).add(prgName).add(paramStr)) +
          "\n");
  tell("UM_CHILD_PROCESS_HAS_LAUNCHED", true);
}

void VornProcessLauncher::processHasFinished(bool asChild, int exitCode, bool normalEnd)
{
  GString status;
  if (reportLaunch && asChild && !isDetached()) {
    GString line;
    // A program that ended by a signal says so, in the monitor too: an end
    // nobody asked for must not pass unseen.
    if (normalEnd) {
      status = GString(GStringl("%Txt_Cmd_ChildProcessFinished"),
                       GVArgs(static_cast<int>(getChildPid())).add(exitCode).add(origCmd));
      if (!entryGone && entry.getRunningChildCount() >= 2)
        line = status;
    } else {
      status = GString(GStringl("%Txt_Cmd_ChildProcessEndedBySignal"),
                       GVArgs(static_cast<int>(getChildPid())).add(SignalName(exitCode - 128)).add(origCmd));
      line = status;
    }
    write(line + "\n");
  }
  if (asChild)
    setStatusText(status);
}

// ---- Watching a child on pipes ----

bool VornProcessLauncher::ReadAvailable(GPipeInputStream& pipe, GString& out, int maxBytes)
{
  out = GString::Empty;
  char buffer[256];
  for (;;) {
    int n = pipe.getBytesAvailable();
    if (n <= 0)
      return true;
    if (n > 255)
      n = 255;
    if (maxBytes > 0 && n > maxBytes)
      n = maxBytes;
    int got = -1;
    try {
      got = pipe.read(buffer, n);
    } catch (GException&) {
      got = -1;
    }
    if (got <= 0)
      return false;
    out.append(buffer, got);
    if (maxBytes > 0) {
      maxBytes -= got;
      if (maxBytes <= 0)
        return true;
    }
  }
}

bool VornProcessLauncher::pipeHasData(GPipeInputStream* pipe, bool closed)
{
  return !closed && pipe != nullptr && pipe->getBytesAvailable() > 0;
}

void VornProcessLauncher::passInputToChild(const GString& text)
{
  if (stdinWriter == nullptr)
    return;
  try {
    if (text == EndOfInput) {
      // The end of input is the end of the pipe: the child reads end of file.
      stdinWriter->close();
      delete stdinWriter;
      stdinWriter = nullptr;
      return;
    }
    write(text);
    stdinWriter->write(text.cstring(), text.length(), 1);
    stdinWriter->flush();
  } catch (GException& e) {
    GTRACE_(GLog::DEBUG, GString("The child's input is closed: %s", GVArgs(e.what())));
  }
}

void VornProcessLauncher::waitForTheChildProcessToFinish()
{
  GTRACE_(GLog::DEBUG, GString("Watching: %s", GVArgs(origCmd)));
  setPriority(-1);
  stdoutClosed = false;
  stderrClosed = false;
  bool readSomething = true;
  int idlePasses = 0;
  for (;;) {
    const bool running = isChildProgRunning();
    if (isDetached())
      break;
    if (!readSomething && !running) {
      if (!pipeHasData(stdoutReader, stdoutClosed) && !pipeHasData(stderrReader, stderrClosed))
        break;
      readSomething = true;
    }
    // A child that has just started or is about to end is looked at again
    // soon; one that keeps quiet for longer costs a look per 50 ms only.
    if (!readSomething)
      GThread::Sleep(++idlePasses <= QuickIdlePasses ? 1 : IdleSleepMillis);
    else
      idlePasses = 0;
    readSomething = false;
    GString text;
    if (!stdoutClosed && stdoutReader != nullptr) {
      stdoutClosed = !ReadAvailable(*stdoutReader, text, PipeReadLimit);
      if (!text.isEmpty()) {
        readSomething = true;
        write(text);
      }
    }
    if (!stderrClosed && stderrReader != nullptr) {
      stderrClosed = !ReadAvailable(*stderrReader, text, PipeReadLimit);
      if (!text.isEmpty()) {
        readSomething = true;
        write(text);
      }
    }
    if (running && !readSomething && stdinWriter != nullptr && isChildProgWaitingForInput()) {
      GString input = takeStdInText();
      if (input.isEmpty()) {
        tell("UmChildWaitsForStdInData", false);
        // Waits in slices, so that a child that ends or is let go meanwhile
        // frees the launcher and the entry at once.
        // Output that came just before the child began to wait, or from
        // another process of its tree, is read at once too.
        bool outputCame = false;
        while (!waitForStdInText(InputWaitSliceMillis)) {
          outputCame = pipeHasData(stdoutReader, stdoutClosed) || pipeHasData(stderrReader, stderrClosed);
          if (isDetached() || !isChildProgRunning() || outputCame)
            break;
        }
        input = takeStdInText();
        if (input.isEmpty()) {
          if (!outputCame)
            tell("UmChildNoLongerWaits", true);
          readSomething = true;
          continue;
        }
      }
      passInputToChild(input);
      readSomething = true;
    }
  }
  GTRACE_(GLog::DEBUG, GString("Watch ended: %s", GVArgs(origCmd)));
}
