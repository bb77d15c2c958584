#ifndef VORNINTERNALCOMMANDS_H
#define VORNINTERNALCOMMANDS_H

#include <functional>
#include <utility>
#include <vector>

#include "quor/primitives/GObject.h"
#include "quor/util/GKeyBag.h"

class GSectionBag;

// A command name the command line knows itself: one of its own commands,
// or a built-in of the shell that it hands to the shell rather than look
// for a program of that name. Either can be switched off by the user.
class InternalCommand : public GObject
{
private:
  GString name;
  GString shortHelp;
  GString detailedHelp;
  bool disabled = false;
  bool shellCommand;

public:
  InternalCommand(const GString& name, bool shellCommand);
  virtual ~InternalCommand() override;

  const GString& getName() const { return name; }
  const GString& getShortHelp() const { return shortHelp; }
  const GString& getDetailedHelp() const { return detailedHelp; }
  bool isDisabled() const { return disabled; }
  bool isShellCommand() const { return shellCommand; }
  void setDisabled(bool on) { disabled = on; }

  // A missing key keeps the current state.
  virtual void queryProfile(const GSectionBag& ini);
  virtual void writeProfile(GSectionBag& ini, bool doWrite) const;
};

// A built-in of the shell: stored as whether it goes to the shell.
class InternalCommandToShell : public InternalCommand
{
public:
  static const GString SectionName;

  InternalCommandToShell(const GString& name, bool shellCommand);
  virtual ~InternalCommandToShell() override;

  virtual void queryProfile(const GSectionBag& ini) override;
  virtual void writeProfile(GSectionBag& ini, bool doWrite) const override;
};

// What the commands that run in a launcher thread read: copies taken on the
// GUI thread when the launcher is made, so the thread never reads what the
// GUI thread may change meanwhile.
struct VornLauncherSnapshot {
  // Oldest first.
  std::vector<GString> commandHistory;
  // Bottom first.
  std::vector<GString> dirStack;
  // Name and value, in the table's order.
  std::vector<std::pair<GString, GString>> aliases;
  // The commands not switched off, in the table's order.
  std::vector<GString> shellCommands;
  std::vector<GString> ownCommandShortHelps;
  // The shell that runs redirected lines and built-ins.
  GString shellPath;
  // The texts of the information items of the panel opposite the current
  // one, in order.
  std::vector<GString> infoTexts;
};

// The table of internal commands, sorted by name regardless of case.
class VornInternalCommands : public GKeyBag<InternalCommand>
{
public:
  // Where output goes from a launcher thread.
  using Writer = std::function<void(const GString& text)>;

  VornInternalCommands();
  virtual ~VornInternalCommands() override;

  // Null when the name is no internal command (case ignored).
  InternalCommand* find(const GString& name) const { return get(name); }

  // The shell's own commands, lower case: such a name goes to the shell.
  static bool IsShellBuiltin(const GString& lowerName);
  // A shell built-in after which the panels need not be read again.
  static bool LeavesFileSystemUnchanged(const GString& lowerName);

  void queryProfile(const GSectionBag& ini);
  void writeProfile(GSectionBag& ini, bool doWrite) const;

  // The commands that run in a launcher thread: HELP, ?, H, HIST, POPD,
  // ALIAS, INFO, WHICH, FINDDUP; any other name is answered as unknown.
  static void RunInLauncher(const GString& name, const GString& paramStr, const VornLauncherSnapshot& snapshot,
                            const Writer& write);
  // WHICH NAME and FINDDUP [VARIABLE [PATTERN]]: they read the program's
  // environment and the disk, and write as they go.
  static void RunWhich(const GString& paramStr, const Writer& write);
  static void RunFindDup(const GString& paramStr, const Writer& write);
  // The directories the system loads libraries from, in drive form: those
  // of LD_LIBRARY_PATH, of the loader's configuration, then the defaults.
  static std::vector<GString> LibraryDirs(const GString& ldLibraryPath, const GString& confFile);
};

#endif
