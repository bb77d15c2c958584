#ifndef VORNCMDLINEENTRY_H
#define VORNCMDLINEENTRY_H

#include <atomic>
#include <functional>

#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GMultiLineEditor.h"
#include "quor/util/GArray.h"
#include "quor/util/GProcessLauncher.h"
#include "vorn/console/VornAliases.h"
#include "vorn/console/VornCmdHistory.h"
#include "vorn/console/VornCmdLineEntryColorOptions.h"
#include "vorn/console/VornExecRules.h"
#include "vorn/console/VornInternalCommands.h"
#include "vorn/console/VornSepSessionApps.h"

class GCmdLineParameters;
class GDialogPanel;
class GSectionBag;
class VornProcessLauncher;
class VornConsoleMonitor;
class VornFilePanel;

// The entry of the command line: where the user types commands, and the
// owner of what the command line remembers (histories, aliases, the
// directory stack) and of the child programs that commands start. Each
// running child has its launcher in the list; the list changes only under
// the entry's lock.
class VornCmdLineEntry : public GMultiLineEditor
{
public:
  static constexpr int MaxTextLength = 1024;

  // How a command line runs; the flags of executeCommand.
  static constexpr int EXEC_FORCE_NEW_SESSION = 0x01;
  // Set by executeCommand: an internal command that runs in a launcher.
  static constexpr int EXEC_INTERNAL = 0x02;
  static constexpr int EXEC_SHELL_OBJECT = 0x04;
  static constexpr int EXEC_CLOSE_ON_EXIT = 0x10;
  // Set by executeCommand: the line holds a pipe or a redirection.
  static constexpr int EXEC_REDIRECTED = 0x20;
  static constexpr int EXEC_ECHO = 0x40;
  static constexpr int EXEC_NO_HISTORY = 0x80;

  // The next panel item whose name begins with the prefix becomes current;
  // its name, or "" when none matches.
  using ItemFinder = std::function<GString(const GString& prefix, bool forward)>;

  // What completion replaces: the typed prefix and the range around the
  // caret that the completed name takes.
  struct CompletionRange {
    GString prefix;
    int start = 0;
    int end = 0;
    bool inQuotes = false;
  };

private:
  mutable GObject childLock;
  GArray<VornProcessLauncher> children;
  // Launcher threads between the start and the end of their run.
  std::atomic<int> runningLaunchers{0};
  // The launcher whose child waits for typed input; GUI thread only.
  VornProcessLauncher* waitingLauncher = nullptr;
  // The open child selector, told about launchers that end.
  GDialogPanel* childSelectorDialog = nullptr;
  VornCmdLineEntryColorOptions colorOptions;
  // The whole line with its values quoted for the shell, while the
  // dispatcher of a typed line runs.
  GString pendingShellText;
  bool echoOn = true;
  VornAliases aliases;
  CommandHistory commandHistory;
  DirectoryHistory directoryHistory;
  GArray<GString> dirStack;
  VornInternalCommands internalCommands;
  VornSepSessionAppsList sepSessionApps;
  // Whether the edit control is known to type in insert mode.
  bool peerInsertMode;

  DECLARE_COMMAND_TABLE(VornCmdLineEntry);

public:
  explicit VornCmdLineEntry(GWindow& parent);
  virtual ~VornCmdLineEntry() override;

  // The program's entry; throws GIllegalStateException when there is none.
  static VornCmdLineEntry& GetCmdLineEntry();
  // For the panels: nothing happens while there is no command line.
  static void AddToDirHistory(const GString& dir);
  static void CurrentPathHasChanged();

  // The launchers whose child still runs. The list may also hold launchers
  // that have finished and are not collected yet.
  int getRunningChildCount() const;
  int getChildCount() const;
  // The launcher at the index of the whole list; the caller holds no lock
  // while it uses the launcher, which stays in the list until it is
  // collected.
  VornProcessLauncher& getChild(int index) const;
  // Destroys the launchers whose thread has ended.
  void garbageCollectChildren();
  // Called by each launcher thread as its run starts and ends.
  void launcherThreadStarts() { ++runningLaunchers; }
  void launcherThreadEnds() { --runningLaunchers; }
  // Lets the user pick a running child and breaks it with the type chosen.
  void breakChildProg(GProcessLauncher::BreakType type);
  // The selector dialog; null when the user chose none. The type and tree
  // flag change only when a launcher was chosen.
  VornProcessLauncher* selectChildProcess(GProcessLauncher::BreakType* type, bool* tree);
  void setChildSelectorDialog(GDialogPanel* dlg) { childSelectorDialog = dlg; }
  VornProcessLauncher* getWaitingLauncher() const { return waitingLauncher; }
  // A line typed for the waiting child, or its end of input; false when no
  // child waits.
  bool sendLineToWaitingChild(const GString& line);
  bool sendEndOfInputToWaitingChild();
  // Whether the command's program must start in a terminal of its own.
  bool isNoneConsoleCommand(const GString& prgName, const GString& paramStr, bool viaShell) const;
  // What the macros stand for now, as the child sees the paths.
  VornExecRules::MacroValues getMacroValues(const GString& homeDir) const;
  // The macros, references and aliases of a command line, quoted as asked.
  GString expandMacros(const GString& cmd, const GString& homeDir, VornExecRules::Quoting quoting) const;

  VornCmdLineEntryColorOptions& getColorOptions() { return colorOptions; }
  // The entry's colours for the children's state: waiting, running, idle.
  void updateColorsByState();

  CommandHistory& getCommandHistory() { return commandHistory; }
  DirectoryHistory& getDirectoryHistory() { return directoryHistory; }
  VornAliases& getAliases() { return aliases; }
  GArray<GString>& getDirStack() { return dirStack; }
  VornInternalCommands& getInternalCommands() { return internalCommands; }
  VornSepSessionAppsList& getSepSessionApps() { return sepSessionApps; }
  bool isEchoOn() const { return echoOn; }
  void setEchoOn(bool on) { echoOn = on; }

  // Runs a command line: expands it, splits its program name and hands it
  // to the dispatcher. False when its launcher could not start, or when an
  // own command was misused.
  bool executeCommand(const GString& command, const GString& workDir, int flags);
  // The dispatcher, with the name and the parameters split.
  bool executeCommand(const GString& origCmd, const GString& workDir, const GString& prgName, const GString& paramStr,
                      int flags);
  // The typed text is run and the entry emptied; false when it was empty.
  bool executeTypedCommand();
  bool executeHistoricCommand(int index, const GString& workDir, int flags);
  // The typed text in a terminal of its own; nothing while the command line
  // is hidden or empty.
  void executeTypedCommandInNewSession();
  // A command line of the resource script: in a terminal of its own that
  // closes at the end, echoed, not recorded.
  void executeUserCommand(GAbstractCommand* cmd);

  // ---- The program's own commands that run on the GUI thread ----
  // The detailed help of an internal command into the console monitor;
  // nothing for a name that is none.
  void showHelpForCommand(const GString& name);
  // R and REP: the history entry the parameters pick is run again.
  bool runRepeatCommand(const GString& paramStr, const GString& workDir, int flags);
  // CLS and CLEAR, but for the history.
  void clearConsole();
  // CD, CHDIR, PUSHD, POPD, EXIT, TAG, UNTAG, VER, SET, ALIAS, CALC and ECHO
  // by their upper-case name. When the command is done here, goesOn is false
  // and the result is executeCommand's; else it goes on to a launcher,
  // perhaps with EXEC_INTERNAL added to the flags.
  bool runOwnCommand(const GString& upperName, const GString& origCmd, const GString& paramStr,
                     const GCmdLineParameters& words, int& flags, bool& goesOn);
  // What the commands of a launcher thread read, copied now.
  VornLauncherSnapshot takeLauncherSnapshot();

  // Goes in at the caret, replacing the selection; nothing while the
  // command line is hidden.
  void replaceSelection(const GString& text);
  // The first line of the clipboard; a clipboard that starts with a line
  // end only beeps.
  virtual void paste() override;
  // The program's own insert mode; the caret shape follows it.
  static bool IsInsertMode();
  bool isInsertMode() const { return IsInsertMode(); }
  void setInsertMode(bool on);
  bool hasSelection() const;

  // The word that ends at the caret.
  GString getFileNameWordAtCaret() const;
  static CompletionRange FindCompletionRange(const GString& text, int caret);
  // The name as the shell reads it back: in single quotes when it holds a
  // blank, a quote or any other character that the shell treats specially.
  static GString QuoteForShell(const GString& name);
  // One completion step from the current panel's items (or the finder's).
  void autoCompleteFileName(bool forward, const ItemFinder& finder = ItemFinder());

  // The console monitor of the container, null outside one.
  VornConsoleMonitor* getConsoleMonitor() const;
  bool isCommandLineShown() const;

  void cmdClear(GAbstractCommand* cmd = nullptr);
  void cmdCopy(GAbstractCommand* cmd = nullptr);
  void cmdCopyAllCommandLineText(GAbstractCommand* cmd = nullptr);
  void cmdCut(GAbstractCommand* cmd = nullptr);
  void cmdMoveCaretRight(GAbstractCommand* cmd = nullptr);
  void cmdMoveCaretLeft(GAbstractCommand* cmd = nullptr);
  void cmdMoveCaretHome(GAbstractCommand* cmd = nullptr);
  void cmdMoveCaretEnd(GAbstractCommand* cmd = nullptr);
  void cmdMoveCaretWordRight(GAbstractCommand* cmd = nullptr);
  void cmdMoveCaretWordLeft(GAbstractCommand* cmd = nullptr);
  void cmdPaste(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonHome(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonTop(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonEnd(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonBottom(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonUp(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonDown(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonLeft(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonRight(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonPageUp(GAbstractCommand* cmd = nullptr);
  void cmdScrollConMonPageDown(GAbstractCommand* cmd = nullptr);
  void cmdSelectAll(GAbstractCommand* cmd = nullptr);
  void cmdToggleInsertMode(GAbstractCommand* cmd = nullptr);

  virtual bool onKeyDown(const GKeyMessage& key) override;
  virtual bool onInitMenu() override;
  // The aliases and both histories in sections of their own. A history
  // that is not to be saved is removed from the settings.
  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;
  virtual bool onUserMessage(GUserMessage& msg) override;
  virtual bool onBackgroundColorChanged(const GColor& c) override;
  virtual bool onForegroundColorChanged(const GColor& c) override;

  // The keys and commands of the main window that act on the command line.
  void insertItemText(bool fullPath);
  // One step through the command history, towards older or newer commands.
  void browseHistory(bool older);

private:
  void queryColorProfile(const GString& section);
  void writeColorProfile(const GString& section, bool doWrite);
  // The line names one of our own commands and holds no pipe or redirection.
  bool isOwnCommandLine(const GString& command) const;
  // Makes, keeps and starts the launcher; false when its thread cannot start.
  bool launch(const GString& origCmd, const GString& workDir, const GString& prgName, const GString& paramStr,
              int flags);
  void sendKeyToPeer(int virtualKey, int scanCode, bool ctrl);
};

#endif
