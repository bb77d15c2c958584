#ifndef VORNPROCESSLAUNCHER_H
#define VORNPROCESSLAUNCHER_H

#include <atomic>

#include "quor/util/GProcessLauncher.h"
#include "vorn/console/VornExecRules.h"
#include "vorn/console/VornInternalCommands.h"
#include "vorn/console/VornSepSessionApps.h"

class GPipeInputStream;
class VornCmdLineEntry;

// One command of the command line that runs in a thread of its own: an
// internal command with long output, a shell object, or a program whose
// output the console monitor shows while it arrives. The thread reaches the
// entry and the main window only through user messages; it never touches a
// window itself.
class VornProcessLauncher : public GProcessLauncher
{
public:
  // What the launcher is to run, decided on the GUI thread.
  struct Route {
    bool forceNewSession = false;
    bool runInternal = false;
    bool runShellObject = false;
    bool closeOnExit = false;
    // Through the shell: the line had shell syntax, or names a built-in.
    bool viaShell = false;
    // A shell built-in: its start and end are not reported.
    bool shellBuiltin = false;
    // The panels need not be read again after it.
    bool leavesFileSystemUnchanged = false;
    // The text the shell gets, whole; for the shell route only.
    GString shellText;
  };

private:
  VornCmdLineEntry& entry;
  std::atomic<bool> hasFinished{false};
  Route route;
  bool reportLaunch = false;
  GString origCmd;
  // Whether the started and finished messages go to the entry.
  bool notify;
  // Copies the thread reads instead of the entry's own.
  VornLauncherSnapshot snapshot;
  VornSepSessionAppsList sepSessionApps;
  VornExecRules::MacroValues macroValues;
  // Set when the entry goes: the thread no longer reaches it.
  std::atomic<bool> entryGone{false};
  // Set when the pipe has ended or failed: it is read no more.
  bool stdoutClosed = false;
  bool stderrClosed = false;

public:
  VornProcessLauncher(VornCmdLineEntry& entry, const GString& origCmd, const GString& workDir, const GString& prgName,
                      const GString& paramStr, const Route& route);
  virtual ~VornProcessLauncher() override;

  virtual void run() override;

  bool isFinished() const { return hasFinished; }
  const GString& getOrigCmd() const { return origCmd; }
  const Route& getRoute() const { return route; }
  // The entry is going: nothing is sent to it any more.
  void entryIsGone() { entryGone = true; }

  // Reads what the pipe holds now, in reads of at most 255 bytes and up to
  // maxBytes in all (0 or less: no limit). False when the pipe reported
  // data that could not be read: it has ended.
  static bool ReadAvailable(GPipeInputStream& pipe, GString& out, int maxBytes);

  // --- Hooks of the base -------------------------------------------------------------
  virtual GString getWorkingDir(const GString& dir) const override;
  virtual void programPathHasBeenValidated(const GString& fullPath, const GString& paramStr) override;
  virtual void processHasBeenLaunched(bool asChild) override;
  virtual void processHasFinished(bool asChild, int exitCode, bool normalEnd) override;
  virtual void waitForTheChildProcessToFinish() override;

private:
  void runAsShellObject();
  void runAsInternalCommand();
  void runAsExternalCommand();
  void write(const GString& text);
  // Waits for the handler when wait is set; a message that cannot be
  // delivered (the entry is gone) is dropped.
  void tellText(const GString& id, const GString& text);
  void tell(const GString& id, bool wait);
  void setStatusText(const GString& text);
  void reportStartError();
  // The child's input: a line, or the end of input.
  void passInputToChild(const GString& text);
  static bool pipeHasData(GPipeInputStream* pipe, bool closed);
};

#endif
