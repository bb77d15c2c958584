// Running commands from the command line.
//
// Index: the child list - macros - executeCommand - the dispatcher - the
// launch - breaking a child - typed input for a child - colours and their
// settings - the launchers' messages.

#include <cctype>

#include "quor/GProgram.h"
#include "quor/exceptions/GException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GLog.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/console/VornDlgChildProcessSelector.h"
#include "vorn/console/VornProcessLauncher.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/viewer/VornViewCommands.h"

namespace {

// Gives null without an application or before its main window is up, so callers must test the
// result.
VornMainWindow* MainWindow()
{
  Vorn* vorn = Vorn::FindVorn();
  return vorn != nullptr && vorn->isMainWindowUp() ? &vorn->getVornMainWindow() : nullptr;
}

void SetStatusbarText(const GString& text)
{
  if (VornMainWindow* win = MainWindow())
    win->setStatusbarText(text);
}

GString NativePath(const GString& os2Path)
{
  if (os2Path.isEmpty())
    return GString::Empty;
  char buffer[CCHMAXPATH * 4] = "";
  // A path that cannot be converted is returned as it came.
  if (LxToNativePath(os2Path.cstring(), buffer, sizeof(buffer)) != NO_ERROR)
    return os2Path;
  return GString(buffer);
}

// The comparison is exact, so the caller must pass the name in upper case, as the lists are
// written.
bool IsOneOf(const GString& upper, std::initializer_list<const char*> names)
{
  for (const char* n : names)
    if (upper == n)
      return true;
  return false;
}

// The order must match the pointer arrays in queryColorProfile and writeColorProfile, which pair
// colours with these keys by index.
const GString ColorSectionKeys[6] = {"MainBckColor", "MainFrgColor", "RunBckColor",
                                     "RunFrgColor",  "WaitBckColor", "WaitFrgColor"};

// The end of input, as the child's input queue carries it.
const GString EndOfInputText("\x1a");

}  // namespace

// ---- The child list ----

int VornCmdLineEntry::getRunningChildCount() const
{
  // This can be less than getChildCount, which also includes finished launchers until they are
  // collected.
  return runningLaunchers;
}

int VornCmdLineEntry::getChildCount() const
{
  GSynchronizer lock(&childLock);
  return children.getCount();
}

VornProcessLauncher& VornCmdLineEntry::getChild(int index) const
{
  // The lock covers the lookup, not the use of the reference: a launcher leaves the list once
  // garbageCollectChildren finds it finished.
  GSynchronizer lock(&childLock);
  return children[index];
}

void VornCmdLineEntry::garbageCollectChildren()
{
  GSynchronizer lock(&childLock);
  // Counting down lets an entry be removed without skipping the one after it.
  for (int i = children.getCount() - 1; i >= 0; i--) {
    VornProcessLauncher& launcher = children[i];
    if (launcher.isFinished() && !launcher.isRunning()) {
      // The pointer is cleared before its launcher leaves the list, or the next typed line would
      // go to a launcher no longer kept.
      if (waitingLauncher == &launcher)
        waitingLauncher = nullptr;
      // The thread must have exited before its launcher is removed. childLock is held during the
      // wait, so a launcher thread must not need that lock on its way out.
      launcher.waitUntilTheThreadHasExited();
      children.remove(i);
    }
  }
}

bool VornCmdLineEntry::isNoneConsoleCommand(const GString& prgName, const GString& paramStr, bool viaShell) const
{
  GEnvironment& env = GProgram::GetProgram().getEnvironment();
  // VornExecRules makes the decision; this method lends it the sepSessionApps and a search for
  // programs along the path.
  return VornExecRules::IsNoneConsoleCommand(
      sepSessionApps, [&env](const GString& name) { return env.locateExecutableFileInPath(name); }, prgName, paramStr,
      viaShell);
}

// ---- Macros ----

VornExecRules::MacroValues VornCmdLineEntry::getMacroValues(const GString& homeDir) const
{
  VornExecRules::MacroValues v;
  // Without an application the panel values stay as constructed and only the home directory is
  // filled in.
  if (Vorn* vorn = Vorn::FindVorn()) {
    const VornViewCommands::MacroValues m = VornViewCommands::CurrentMacroValues(*vorn);
    v.dir = m.directory;
    v.item = m.current;
    v.left = m.left;
    v.right = m.right;
  }
  v.home = NativePath(homeDir);
  return v;
}

GString VornCmdLineEntry::expandMacros(const GString& cmd, const GString& homeDir, VornExecRules::Quoting quoting) const
{
  GEnvironment& env = GProgram::GetProgram().getEnvironment();
  auto lookup = [&env](const GString& name, GString& value) {
    // An undefined variable gives false, which keeps it distinct from one that is defined but
    // empty.
    if (!env.isEnvironmentVarDefined(name.cstring()))
      return false;
    value = env.getEnvironmentVar(name.cstring(), "");
    return true;
  };
  return VornExecRules::ExpandMacros(cmd, getMacroValues(homeDir), lookup, &aliases, quoting);
}

// ---- executeCommand ----

namespace {

// The text as it runs: trimmed, and without the "@" signs before it, each
// of which silences the echo.
GString TrimCommand(const GString& expanded, int& flags)
{
  GString text = expanded;
  text.trim(GString::TrimEnds, " \t\r\n");
  // For "@@dir" this returns "dir" and clears EXEC_ECHO in the caller's flags, so the caller must
  // pass the set it will run with.
  while (!text.isEmpty() && text[0] == '@') {
    text = text.substring(1);
    flags &= ~VornCmdLineEntry::EXEC_ECHO;
  }
  return text;
}

}  // namespace

bool VornCmdLineEntry::isOwnCommandLine(const GString& command) const
{
  GString text = command;
  (void)text.trim();
  while (!text.isEmpty() && text.firstChar() == '@')
    text = text.substring(1).trim();
  // In a line such as calc "a>b" the sign lies within quotes and is passed over; without the
  // quotes the answer is false.
  bool inQuotes = false;
  for (int i = 0; i < text.length(); i++) {
    if (text[i] == '"')
      inQuotes = !inQuotes;
    else if (!inQuotes && (text[i] == '|' || text[i] == '<' || text[i] == '>'))
      return false;
  }
  // The text before the first blank is the command name. A shell command or a disabled one gives
  // false, so its line stays with the shell.
  const int blank = text.indexOf(' ');
  const InternalCommand* own = internalCommands.find(blank < 0 ? text : text.substring(0, blank));
  return own != nullptr && !own->isShellCommand() && !own->isDisabled();
}

bool VornCmdLineEntry::executeCommand(const GString& command, const GString& workDir, int flags)
{
  // Only the line as typed is traced: expanded values may hold secrets.
  GTRACE_(GLog::TEST, GString("cmd=\"%s\", workDir=\"%s\", flags=0x%X", GVArgs(command).add(workDir).add(flags)));
  garbageCollectChildren();
  // Shell syntax counts only where the user typed it: a file name that a
  // macro puts in can never turn the line into a shell line.
  bool shellLine = (flags & EXEC_REDIRECTED) != 0 || VornExecRules::HasShellSyntax(command);
  // Our own commands take such characters as text ("calc 2*(3+4)"); only a
  // pipe or a redirection still sends them to the shell.
  if (shellLine && (flags & EXEC_REDIRECTED) == 0 && isOwnCommandLine(command))
    shellLine = false;
  if (!echoOn)
    flags &= ~EXEC_ECHO;
  // The shell text is made for direct lines too, because launch may still find that the command is
  // a shell builtin. It gets its own copy of the flags, so the two expansions do not affect each
  // other's echo setting.
  int shellFlags = flags;
  const GString shellText = TrimCommand(expandMacros(command, workDir, VornExecRules::Quoting::Shell), shellFlags);
  const GString text =
      shellLine ? shellText : TrimCommand(expandMacros(command, workDir, VornExecRules::Quoting::Direct), flags);
  // The flag carries the decision on to the dispatcher and to launch, which do not look for shell
  // syntax again.
  if (shellLine)
    flags = shellFlags | EXEC_REDIRECTED;
  // A line of blanks or "@" signs alone ends here, before it is echoed or recorded.
  if (text.isEmpty())
    return false;
  const VornExecRules::SplitCommand split = VornExecRules::SplitProgramName(text, shellLine);
  // launch reads this member when it builds a shell route, so it must be set before the dispatcher
  // runs and holds only for this one command.
  pendingShellText = shellText;
  // The line as typed goes along with the split name and parameters, so the echo and the history
  // show its macros and not their values.
  const bool result = executeCommand(command, workDir, split.name, split.params, flags);
  pendingShellText = GString::Empty;
  return result;
}

void VornCmdLineEntry::executeTypedCommandInNewSession()
{
  // With the panels visible, text in a command line that is not shown is not run; with the panels
  // hidden the test does not apply.
  Vorn* vorn = Vorn::FindVorn();
  if (vorn != nullptr && vorn->options.PanelsVisible && !isCommandLineShown())
    return;
  const GString text = getText();
  if (text.isEmpty())
    return;
  int flags = EXEC_FORCE_NEW_SESSION | EXEC_ECHO;
  if (vorn != nullptr && vorn->options.conVarious.defaultCloseConOnExit)
    flags |= EXEC_CLOSE_ON_EXIT;
  (void)executeCommand(text, GString::Empty, flags);
  // The entry is emptied whether or not the command could be started.
  setText(GString::Empty);
}

void VornCmdLineEntry::executeUserCommand(GAbstractCommand* cmd)
{
  // The command's user data is the line to run. EXEC_NO_HISTORY keeps it out of the commands the
  // user typed.
  if (cmd != nullptr)
    (void)executeCommand(cmd->getUserData(), GString::Empty,
                         EXEC_FORCE_NEW_SESSION | EXEC_CLOSE_ON_EXIT | EXEC_ECHO | EXEC_NO_HISTORY);
}

// ---- The dispatcher ----

bool VornCmdLineEntry::executeCommand(const GString& origCmd, const GString& workDir, const GString& prgName,
                                      const GString& paramStr, int flags)
{
  GTRACE_(GLog::TEST, GString("origCmd=\"%s\", flags=0x%X", GVArgs(origCmd).add(flags)));
  const GCmdLineParameters words(paramStr);
  // Echoing and recording are separate steps because the branches below differ: CLS is recorded
  // without an echo, HIST echoed without a record, and R returns before either.
  auto echo = [&]() {
    if ((flags & EXEC_ECHO) == 0)
      return;
    VornConsoleMonitor* monitor = getConsoleMonitor();
    VornFilePanel* panel = Vorn::FindCurrentPanel();
    const GString dir = panel != nullptr ? panel->getCurrentSysDirectory(false) : GString::Empty;
    if (monitor != nullptr)
      monitor->appendText(GString("\n%s>%s\n", GVArgs(dir).add(origCmd)));
  };
  auto record = [&]() {
    if ((flags & EXEC_NO_HISTORY) == 0)
      (void)commandHistory.add(origCmd);
  };

  // A shell line passes by our own commands even if it begins with one: "set | sort" goes to the
  // shell whole.
  if ((flags & EXEC_REDIRECTED) != 0) {
    echo();
    record();
    return launch(origCmd, workDir, prgName, paramStr, flags);
  }

  const InternalCommand* internal = internalCommands.find(prgName);
  // A disabled command of our own is treated as unknown from here on, so its name falls through to
  // launch like that of any program.
  const bool disabled = internal != nullptr && !internal->isShellCommand() && internal->isDisabled();
  if (internal != nullptr && !internal->isShellCommand() && !disabled) {
    // A help switch anywhere among the parameters shows the help instead of running the command.
    for (int i = 0; i < words.getCount(); i++) {
      const GString& w = words.getParameter(i);
      if (w == "/?" || w == "-?") {
        record();
        echo();
        showHelpForCommand(prgName);
        return true;
      }
    }
  }
  GString upper = prgName;
  upper.toUpperCase();
  // This returns before record, which would make the R line itself the newest entry of the
  // history.
  if (!disabled && IsOneOf(upper, {"R", "REP"}))
    return runRepeatCommand(paramStr, workDir, flags);
  if (!disabled && IsOneOf(upper, {"CLS", "CLEAR"})) {
    record();
    clearConsole();
    return true;
  }
  echo();
  if (!IsOneOf(upper, {"H", "HIST"}))
    record();
  // Exactly a letter and a colon, as in "d:", changes the drive. The result is true even without a
  // panel or when the drive could not be activated.
  if (origCmd.length() == 2 && origCmd[1] == ':' && std::isalpha(static_cast<unsigned char>(origCmd[0]))) {
    if (VornFilePanel* panel = Vorn::FindCurrentPanel())
      (void)panel->activateDrive(origCmd[0], false);
    return true;
  }
  if (!disabled) {
    // The flag is set before runOwnCommand and launch because both receive it. ALIAS is in both
    // lists: runOwnCommand sees it first, and what it passes on is launched as internal.
    if (IsOneOf(upper, {"ALIAS", "FINDDUP", "HELP", "?", "H", "HIST", "INFO", "WHICH"}))
      flags |= EXEC_INTERNAL;
    if (IsOneOf(upper,
                {"CD", "CHDIR", "PUSHD", "POPD", "EXIT", "TAG", "UNTAG", "VER", "SET", "ALIAS", "CALC", "ECHO"})) {
      // runOwnCommand clears goesOn when it has dealt with the command. While it stays true, the
      // result is dropped and the same command goes on to launch.
      bool goesOn = true;
      const bool result = runOwnCommand(upper, origCmd, paramStr, words, flags, goesOn);
      if (!goesOn)
        return result;
    }
  }
  return launch(origCmd, workDir, prgName, paramStr, flags);
}

// ---- The launch ----

bool VornCmdLineEntry::launch(const GString& origCmd, const GString& workDir, const GString& prgName,
                              const GString& paramStr, int flags)
{
  VornProcessLauncher::Route route;
  route.forceNewSession = (flags & EXEC_FORCE_NEW_SESSION) != 0;
  route.runInternal = (flags & EXEC_INTERNAL) != 0;
  route.runShellObject = (flags & EXEC_SHELL_OBJECT) != 0;
  route.closeOnExit = (flags & EXEC_CLOSE_ON_EXIT) != 0;
  route.viaShell = (flags & EXEC_REDIRECTED) != 0;
  // A line without shell syntax may still name a shell builtin, which has no program to start and
  // so is rerouted through the shell. Routes already chosen as shell, internal or shell object are
  // left alone.
  if (!route.viaShell && !route.runInternal && !route.runShellObject) {
    GString lower = prgName;
    lower.toLowerCase();
    const InternalCommand* internal = internalCommands.find(prgName);
    // A disabled builtin is not rerouted, so its name is launched like that of a program.
    if (internal != nullptr && !internal->isDisabled() && VornInternalCommands::IsShellBuiltin(lower)) {
      route.viaShell = true;
      route.shellBuiltin = true;
      route.leavesFileSystemUnchanged = VornInternalCommands::LeavesFileSystemUnchanged(lower);
    }
  }
  // The text expanded for the shell is preferred. Without one, "dir" and "/w" are joined to "dir
  // /w", and an empty parameter string adds no trailing blank.
  if (route.viaShell)
    route.shellText = !pendingShellText.isEmpty() ? pendingShellText
                      : paramStr.isEmpty()        ? prgName
                                                  : prgName + " " + paramStr;

  auto* launcher = new VornProcessLauncher(*this, origCmd, workDir, prgName, paramStr, route);
  {
    // The launcher joins the list before its thread starts, so it can already be found there when
    // the thread's first message arrives.
    GSynchronizer lock(&childLock);
    children.add(launcher);
  }
  try {
    launcher->start();
  } catch (GException& e) {
    if (VornConsoleMonitor* monitor = getConsoleMonitor())
      monitor->appendText(GString(e.what()) + "\n");
    GTRACE_(GLog::PROD, GString("The launcher thread could not start: %s", GVArgs(e.what())));
    GSynchronizer lock(&childLock);
    // The lock was released in between, so the launcher is found by its address instead of being
    // taken for the last entry.
    for (int i = children.getCount() - 1; i >= 0; i--)
      if (&children[i] == launcher)
        children.remove(i);
    return false;
  }
  return true;
}

// ---- Breaking a child ----

void VornCmdLineEntry::breakChildProg(GProcessLauncher::BreakType type)
{
  // Without a running launcher the selector is not opened at all.
  if (getRunningChildCount() <= 0)
    return;
  bool tree = true;
  VornProcessLauncher* launcher = selectChildProcess(&type, &tree);
  // The program may have ended while the selector was open, so it is checked again before the
  // break.
  if (launcher == nullptr || !launcher->isChildProgRunning())
    return;
  if (!launcher->breakChildProg(type, tree)) {
    if (VornConsoleMonitor* monitor = getConsoleMonitor())
      monitor->appendText(GStringl("%ErrBreakChildProcess") + "\n");
  }
}

VornProcessLauncher* VornCmdLineEntry::selectChildProcess(GProcessLauncher::BreakType* type, bool* tree)
{
  // The type and tree values passed in are the selector's starting choices; they are replaced only
  // when a launcher was picked.
  VornDlgChildProcessSelector selector(*this, *type, *tree);
  GWindow* parent = MainWindow();
  VornProcessLauncher* launcher = selector.execute(parent != nullptr ? *parent : static_cast<GWindow&>(*this));
  if (launcher != nullptr) {
    *type = selector.getBreakType();
    *tree = selector.isBreakTree();
  }
  // The pointer must not outlast the dialog: the message that a launcher thread has finished sends
  // "RemoveItem" through it whenever it is not null.
  childSelectorDialog = nullptr;
  return launcher;
}

// ---- Typed input for a child ----

bool VornCmdLineEntry::sendLineToWaitingChild(const GString& line)
{
  VornProcessLauncher* launcher = waitingLauncher;
  // False tells the caller that no child is waiting and the line is still unused.
  if (launcher == nullptr)
    return false;
  if (VornConsoleMonitor* monitor = getConsoleMonitor())
    monitor->gotoPos(monitor->getLinesCount(), 0, true);
  launcher->queueStdInText(line + "\n");
  // One line answers one wait; a child that reads again has to announce it with another message.
  // The pointer is cleared before the colours are chosen, since updateColorsByState looks at it.
  waitingLauncher = nullptr;
  updateColorsByState();
  SetStatusbarText(GString::Empty);
  return true;
}

bool VornCmdLineEntry::sendEndOfInputToWaitingChild()
{
  VornProcessLauncher* launcher = waitingLauncher;
  if (launcher == nullptr)
    return false;
  if (VornConsoleMonitor* monitor = getConsoleMonitor()) {
    monitor->gotoPos(monitor->getLinesCount(), 0, true);
    // The "^D" is only for display; the child gets EndOfInputText, without a line end.
    monitor->appendText("^D\n");
  }
  launcher->queueStdInText(EndOfInputText);
  waitingLauncher = nullptr;
  updateColorsByState();
  return true;
}

// ---- Colours and their settings ----

void VornCmdLineEntry::updateColorsByState()
{
  // Waiting outranks running: with two children running and one of them waiting for input, the
  // wait colours show.
  if (waitingLauncher != nullptr) {
    setForegroundColor(colorOptions.waitFrg);
    setBackgroundColor(colorOptions.waitBck);
  } else if (getRunningChildCount() > 0) {
    setForegroundColor(colorOptions.runFrg);
    setBackgroundColor(colorOptions.runBck);
  } else {
    setForegroundColor(colorOptions.mainFrg);
    setBackgroundColor(colorOptions.mainBck);
  }
}

bool VornCmdLineEntry::onBackgroundColorChanged(const GColor& c)
{
  // The tests must keep the order of updateColorsByState, or a new colour would be stored for a
  // state other than the one shown.
  if (waitingLauncher != nullptr)
    colorOptions.waitBck = c;
  else if (getRunningChildCount() > 0)
    colorOptions.runBck = c;
  else
    colorOptions.mainBck = c;
  (void)GMultiLineEditor::onBackgroundColorChanged(c);
  return true;
}

bool VornCmdLineEntry::onForegroundColorChanged(const GColor& c)
{
  // As with the background, the new colour belongs to the state the entry is in now.
  if (waitingLauncher != nullptr)
    colorOptions.waitFrg = c;
  else if (getRunningChildCount() > 0)
    colorOptions.runFrg = c;
  else
    colorOptions.mainFrg = c;
  (void)GMultiLineEditor::onForegroundColorChanged(c);
  return true;
}

void VornCmdLineEntry::queryColorProfile(const GString& section)
{
  const GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // The pointers follow ColorSectionKeys by index. Each present colour serves as the default, so a
  // missing key leaves it unchanged.
  GColor* colors[6] = {&colorOptions.mainBck, &colorOptions.mainFrg, &colorOptions.runBck,
                       &colorOptions.runFrg,  &colorOptions.waitBck, &colorOptions.waitFrg};
  for (int i = 0; i < 6; i++)
    *colors[i] = ini.getColor(section, ColorSectionKeys[i], *colors[i]);
  // Only the main pair is applied here; the run and wait colours appear when their state comes.
  setBackgroundColor(colorOptions.mainBck);
  setForegroundColor(colorOptions.mainFrg);
}

void VornCmdLineEntry::writeColorProfile(const GString& section, bool doWrite)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  const GColor* colors[6] = {&colorOptions.mainBck, &colorOptions.mainFrg, &colorOptions.runBck,
                             &colorOptions.runFrg,  &colorOptions.waitBck, &colorOptions.waitFrg};
  for (int i = 0; i < 6; i++)
    ini.putObject(section, ColorSectionKeys[i], *colors[i], doWrite);
}

// ---- The launchers' messages ----

bool VornCmdLineEntry::onUserMessage(GUserMessage& msg)
{
  const GString id = msg.getParam1String();
  auto* launcher = dynamic_cast<VornProcessLauncher*>(msg.getParam2());
  // The launcher may come as the second parameter or as the user data. An object of another class
  // gives null, so the branches that call methods on it must test for that.
  if (launcher == nullptr)
    launcher = dynamic_cast<VornProcessLauncher*>(msg.getUserData());
  if (id == "UM_PROCESSLAUNCHERTHREADHASSTARTED") {
    // The run colours are set directly here, so they do not depend on the count of running
    // launchers being up to date.
    waitingLauncher = nullptr;
    setForegroundColor(colorOptions.runFrg);
    setBackgroundColor(colorOptions.runBck);
    updateWindow();
    return true;
  }
  if (id == "UM_PROCESSLAUNCHERTHREADHASFINISHED") {
    // An open selector must drop the finished launcher, so that the user can no longer pick it.
    if (childSelectorDialog != nullptr)
      (void)childSelectorDialog->sendDialogMessage(GDialogMessageHandler::GM_USER, "RemoveItem", launcher);
    waitingLauncher = nullptr;
    updateColorsByState();
    return true;
  }
  if (id == "UmChildWaitsForStdInData") {
    // A launcher that has stopped waiting meanwhile is not waited for.
    if (launcher == nullptr || !launcher->isChildProgRunning())
      return true;
    waitingLauncher = launcher;
    SetStatusbarText(GString(GStringl("%Txt_Cmd_ChildProcessWaitsForInput"),
                             GVArgs(static_cast<int>(launcher->getChildPid())).add(launcher->getOrigCmd())));
    updateColorsByState();
    return true;
  }
  if (id == "UmChildNoLongerWaits") {
    // Only the launcher being waited for can end the wait; a late message from another one leaves
    // the present wait, its colours and its status text alone.
    if (waitingLauncher == launcher) {
      waitingLauncher = nullptr;
      updateColorsByState();
      SetStatusbarText(GString::Empty);
    }
    return true;
  }
  if (id == "UmSetStatusbarText") {
    SetStatusbarText(msg.getParam2String());
    return true;
  }
  if (id == "UM_CHILD_PROCESS_HAS_LAUNCHED") {
    if (VornMainWindow* win = MainWindow())
      win->updateCellCountChildProcesses();
    return true;
  }
  if (id == "UM_CHILD_PROCESS_HAS_FINISHED") {
    if (VornMainWindow* win = MainWindow())
      win->updateCellCountChildProcesses();
    // Both panels are read again unless the message carries "true". Any other text, an empty one
    // included, counts as a possible change to the files.
    if (msg.getParam2String() != "true") {
      if (VornFilePanel* panel = Vorn::FindCurrentPanel()) {
        (void)panel->getOppositePanel().reRead(true, -1);
        (void)panel->reRead(true, -1);
        (void)panel->activatePanelDriveAndDir(true, nullptr, true);
      }
    }
    return true;
  }
  // The message is consumed without action and does not reach the base class.
  if (id == "UM_RESTORE_VORN_ICON")
    return true;
  return GMultiLineEditor::onUserMessage(msg);
}
