#ifndef GPROCESSLAUNCHER_H
#define GPROCESSLAUNCHER_H

#include <atomic>

#include "os2.h"
#include "quor/GThread.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"
#include "quor/util/GCriticalSection.h"
#include "quor/util/GEventSemaphore.h"
#include "quor/util/GTime.h"
#include "quor/vfs/GFile.h"

class GFileOutputStream;
class GPipeInputStream;

// A thread that starts one child program and, when the program runs on pipes,
// watches it until it ends. A text program that can run in a window gets its
// standard handles on pipes (stdinWriter, stdoutReader, stderrReader); every
// other program, and every program when a new session is forced, starts in a
// session of its own and is not watched. The program and its parameters are
// started as an argument vector; no shell sees them unless the program named
// is the command processor itself.
//
// One launcher launches once; its thread body is run(). Subclasses override
// the hooks and the wait to read the pipes while the child runs.
class GProcessLauncher : public GThread
{
public:
  // The result status of run().
  enum : unsigned char {
    ERR_NONE = 0,
    ERR_WORKING_DIR = 1,     // the working directory could not be made current
    ERR_NOT_A_PROGRAM = 2,   // not a program, or its type is unknown
    ERR_NOT_FOUND = 3,       // not found along PATH
    ERR_MISSING_MODULE = 4,  // the start failed and the system named a module
    ERR_START_FAILED = 5     // the start failed otherwise (a pipe included)
  };

  // Break types, as the system services number them: 0 Ctrl+C, 1 Ctrl+Break,
  // 2 and 3 kill.
  typedef int BreakType;

protected:
  GString prgName;
  GString paramStr;
  GString workingDir;
  // The directory the child starts in, once run has checked it.
  GString launchDir;
  bool forceNewSession;
  bool closeOnExit;
  bool runsWithPipes = false;
  // Stored for subclasses; the launcher does not read them.
  bool startConsoleFullScreen;
  bool startDosFullScreen;
  RESULTCODES resultCodes{};
  HEV stdInSem = 0;
  unsigned char errorCode = ERR_NONE;
  GString failingModule;
  APIRET systemError = NO_ERROR;
  GTime createdAt;
  GFileOutputStream* stdinWriter = nullptr;
  GPipeInputStream* stdoutReader = nullptr;
  GPipeInputStream* stderrReader = nullptr;
  GArray<GString> stdinQueue;
  ULONG childPid = 0;

private:
  // Guards resultCodes, childPid and stdInSem, which other threads read
  // while the launcher thread waits.
  mutable GCriticalSection stateLock;
  // Posted when text is queued; waiting for text never spins on it.
  GEventSemaphore stdinTextQueued;
  std::atomic<bool> detached{false};
  // Posted by setDetached, so that a wait for the child ends at once.
  GEventSemaphore detachedSignal;

public:
  GProcessLauncher(const GString& workingDir, const GString& prgName, const GString& paramStr, bool forceNewSession,
                   bool closeOnExit, bool startConsoleFullScreen, bool startDosFullScreen);
  virtual ~GProcessLauncher() override;

  // The thread body: resolves, starts and (for a piped child) watches.
  virtual void run() override;

  const GString& getProgramName() const { return prgName; }
  const GString& getParamString() const { return paramStr; }
  unsigned char getErrorCode() const { return errorCode; }
  ULONG getChildPid() const;
  const GTime& getCreatedAt() const { return createdAt; }

  void queueStdInText(const GString& text);
  // The oldest queued text, taken from the queue; empty when none is queued.
  GString takeStdInText();

  bool isChildProgRunning();
  bool isChildProgWaitingForInput();
  bool breakChildProg(BreakType type, bool tree);
  // Lets the child go: the watch ends without waiting for the child and
  // without reporting its end, and the child runs on. A subclass that
  // waits in its own loop ends it when isDetached turns true.
  void setDetached();
  bool isDetached() const { return detached; }

  // One parameter as the child receives it back exactly, whatever blanks,
  // quotes, "$" or ";" it holds: for building paramStr from file names.
  static GString QuoteParameter(const GString& parameter);

  // --- 1. Hooks, in slot order -------------------------------------------------------
  virtual GString getWorkingDir(const GString& dir) const;
  virtual void programPathHasBeenValidated(const GString& prgName, const GString& paramStr);
  virtual void processHasBeenLaunched(bool asChild);
  virtual void processHasFinished(bool asChild, int exitCode, bool normalExit);
  // Waits until the queue holds text or the time has passed (a negative time
  // waits without end); true when text is queued.
  virtual bool waitForStdInText(int milliseconds);
  virtual void waitForTheChildProcessToFinish();

protected:
  // A pipe from the client end (write only) to the server end (read only).
  [[nodiscard]] APIRET createPipe(GSysFileHandle* serverEnd, GSysFileHandle* clientEnd);

private:
  void runWithPipes(ULONG appType, char* failBuffer, APIRET* rc);
  void runInSession(ULONG appType, char* failBuffer, APIRET* rc);
  void deleteStreams();
};

#endif
