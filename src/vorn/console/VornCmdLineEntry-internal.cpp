// The program's own commands that run on the GUI thread.
//
// Index: help - REP - CLS - the other own commands - the launcher's copies.

#include <malloc.h>
#include <sys/utsname.h>

#include "os2.h"
#include "quor/GProgram.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GExpressionParser.h"
#include "quor/util/GExpressionParserRValue.h"
#include "quor/vfs/GFile.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/dialogs/VornDlgAbout.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// How deep REP runs inside REP; a repeated command never repeats again.
int RepeatDepth = 0;

// Counts one level of repetition for as long as it lives. The destructor takes the level back even
// when the command throws; copying is forbidden because each copy would count down without having
// counted up.
struct RepeatScope {
  RepeatScope() { RepeatDepth++; }
  ~RepeatScope() { RepeatDepth--; }
  RepeatScope(const RepeatScope&) = delete;
  RepeatScope& operator=(const RepeatScope&) = delete;
};

// The program name of a command line as the dispatcher splits it, with an
// alias in its place resolved once.
GString ProgramNameOf(const GString& command, const VornAliases& aliases)
{
  // Works on a trimmed copy and drops leading @ signs with the blanks after them, so "@ @rep 3"
  // yields "rep".
  GString text = command;
  text.trim();
  while (text.beginsWith("@"))
    text = text.substring(1).trim();
  GString name;
  // Quotes are left out of the name but keep blanks inside it: "my prog" x in quotes as typed
  // gives the name my prog. The signs |, < and > end the name even between quotes.
  bool inQuotes = false;
  for (int i = 0; i < text.length(); i++) {
    const char c = text[i];
    if (c == '"') {
      inQuotes = !inQuotes;
      continue;
    }
    if (c == '|' || c == '<' || c == '>' || (!inQuotes && (c == ' ' || c == '\t')))
      break;
    name += c;
  }
  // The second call gets an empty alias table, which is what limits the resolving to one step and
  // makes alias loops harmless. With the alias again=rep 2, the command "again" gives "rep". An
  // alias that stands for its own name is not followed.
  if (const GString* value = aliases.getValue(name); value != nullptr && !value->equalsIgnoreCase(name))
    return ProgramNameOf(*value, VornAliases());
  return name;
}

// Compares in upper case after alias resolving, so "@rep 3" and an alias for REP both count as
// repetitions.
bool IsRepeatCommand(const GString& command, const VornAliases& aliases)
{
  const GString name = ProgramNameOf(command, aliases).toUpperCase();
  return name == "R" || name == "REP";
}

// Exactly one letter and a colon: "C:" passes, "C:\" is a path and does not.
bool IsDriveOnly(const GString& s)
{
  return s.length() == 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':';
}

// A Linux absolute path becomes the drive path that names it; anything else
// is taken as the panels take paths.
GString PanelPath(const GString& target)
{
  if (!target.beginsWith("/"))
    return target;
  char os2[CCHMAXPATH];
  // When the conversion fails the target goes on unchanged, so the panel is the one to accept or
  // refuse it.
  if (LxFromNativePath(target.cstring(), os2, sizeof os2) != NO_ERROR)
    return target;
  return GString(os2);
}

// The single word, or the whole parameter string when there are more.
GString TargetOf(const GString& paramStr, const GCmdLineParameters& words)
{
  // Taking the whole string for several words lets a directory with blanks be named without
  // quotes, as in CD My Files.
  return words.getCount() == 1 ? words.getParameter(0) : paramStr;
}

GString SystemVersion()
{
  struct utsname u {};
  // An empty result means the version is unknown; VER then leaves its line out.
  if (uname(&u) != 0)
    return GString::Empty;
  return GString("%s %s", GVArgs(u.sysname).add(u.release));
}

// Without a monitor the text is dropped silently, so callers need no check of their own.
void Write(const VornCmdLineEntry& entry, const GString& text)
{
  if (VornConsoleMonitor* monitor = entry.getConsoleMonitor())
    monitor->appendText(text);
}

}  // namespace

// ---- Help ----

void VornCmdLineEntry::showHelpForCommand(const GString& name)
{
  const InternalCommand* cmd = internalCommands.find(name);
  if (cmd == nullptr)
    return;
  GString text = cmd->getDetailedHelp();
  // The line end is added so that the next output starts on a line of its own.
  if (!text.endsWith("\n"))
    text += "\n";
  Write(*this, text);
}

// ---- REP ----

bool VornCmdLineEntry::runRepeatCommand(const GString& paramStr, const GString& workDir, int flags)
{
  // Looks for the newest history item that begins with the parameter, and reads the parameter as a
  // number if there is none. Every path that ends in a message returns true; otherwise the result
  // is that of the repeated command.
  const int count = commandHistory.getCount();
  if (count <= 0) {
    Write(*this, GStringl("%Txt_Cmd_HIST_NoCmdInHist"));
    return true;
  }
  // A repeated command that is itself a repetition, however it got into
  // the history, would repeat for ever.
  if (RepeatDepth > 0) {
    Write(*this, GStringl("%Txt_Cmd_REP_NoMatch"));
    return true;
  }
  // Of the caller's flags just these two are passed on; echo is set in any case.
  const int repFlags = EXEC_ECHO | (flags & (EXEC_FORCE_NEW_SESSION | EXEC_CLOSE_ON_EXIT));
  auto repeat = [&](int index) {
    // The scope must enclose the call: a REP reached while the command runs here then finds
    // RepeatDepth above zero and stops with a message.
    RepeatScope scope;
    return executeHistoricCommand(index, workDir, repFlags);
  };
  auto repeatable = [&](int index) { return !IsRepeatCommand(commandHistory.getItem(index), aliases); };

  GString prefix = paramStr;
  prefix.trim();
  // The search runs from the end of the list and comes before the number, so with "7z x a" in the
  // history, REP 7 repeats that command and not the seventh one.
  for (int i = count - 1; i >= 0; i--) {
    const GString& item = commandHistory.getItem(i);
    if (repeatable(i) && item.beginsWith(prefix, true))
      return repeat(i);
  }
  // An empty parameter is not a number, and one sign other than 0 to 9 is enough to rule a number
  // out; "-1" ends in the message for no match.
  bool digits = !prefix.isEmpty();
  for (int i = 0; i < prefix.length() && digits; i++)
    digits = prefix[i] >= '0' && prefix[i] <= '9';
  if (digits) {
    int n = 0;
    try {
      n = GInteger::ParseInt(prefix);
    } catch (GNumberFormatException&) {
      n = 0;  // Beyond any history.
    }
    // Numbers count back from the end of the list: with 5 items, REP 1 means index 4 and REP 5
    // index 0. A number that points at another repetition is refused, whereas the search above
    // skips such items.
    if (n <= 0 || n > count || !repeatable(count - n)) {
      Write(*this, GStringl("%Txt_Cmd_REP_IllegalIndex"));
      return true;
    }
    return repeat(count - n);
  }
  Write(*this, GStringl("%Txt_Cmd_REP_NoMatch"));
  return true;
}

// ---- CLS ----

void VornCmdLineEntry::clearConsole()
{
  // The text goes first so that malloc_trim, at the end, can give the freed memory back to the
  // system.
  if (VornConsoleMonitor* monitor = getConsoleMonitor())
    monitor->removeAllText();
  Vorn* vorn = Vorn::FindVorn();
  if (vorn != nullptr && vorn->isMainWindowUp())
    vorn->getVornMainWindow().setStatusbarText(GString::Empty);
  (void)malloc_trim(0);
}

// ---- The other own commands ----

bool VornCmdLineEntry::runOwnCommand(const GString& upperName, const GString& origCmd, const GString& paramStr,
                                     const GCmdLineParameters& words, int& flags, bool& goesOn)
{
  // goesOn tells the caller that the command is not finished here. The result is false where wrong
  // usage was answered with help, otherwise true. upperName must be in upper case, as the
  // comparisons are exact.
  goesOn = false;
  VornFilePanel* panel = Vorn::FindCurrentPanel();
  // Read before any command moves the panel; PUSHD relies on this to store the directory it
  // leaves.
  const GString curDir = panel != nullptr ? panel->getCurrentSysDirectory(false) : GFile::GetCurrentDir(0);

  if (upperName == "CD" || upperName == "CHDIR") {
    if (words.getCount() == 0) {
      Write(*this, curDir + "\n");
      return true;
    }
    const GString target = TargetOf(paramStr, words);
    if (IsDriveOnly(target)) {
      // The letter becomes a drive number, A = 1: "c:" gives 'C' - 64 = 67 - 64 = 3. A drive alone
      // asks for its directory and does not move the panel.
      const int drive = GCharacter::ToUpperCase(target[0]) - 64;
      try {
        Write(*this, GFile::GetCurrentDir(drive) + "\n");
      } catch (GFile::DriveQueryException& e) {
        Write(*this, GSystem::GetApiRetString(static_cast<APIRET>(e.getErrorCode())) + "\n");
      }
      return true;
    }
    if (panel != nullptr)
      (void)panel->activateDir(PanelPath(target));
    return true;
  }

  if (upperName == "PUSHD") {
    if (words.getCount() == 0) {
      dirStack.add(new GString(curDir));
      return true;
    }
    // The old directory is stored after the panel has moved, so a failed PUSHD leaves the stack as
    // it was.
    if (panel != nullptr && panel->activateDir(PanelPath(TargetOf(paramStr, words))))
      dirStack.add(new GString(curDir));
    return true;
  }

  if (upperName == "POPD") {
    if (words.getCount() == 0) {
      if (dirStack.isEmpty()) {
        Write(*this, GStringl("%Txt_Cmd_POPD_EmptyDirStack"));
        return true;
      }
      // Copied before the entry is removed. The entry is gone afterwards even if the panel cannot
      // go there.
      const GString top = dirStack.get(dirStack.getCount() - 1);
      dirStack.remove(dirStack.getCount() - 1);
      if (panel != nullptr)
        (void)panel->activateDir(PanelPath(top));
      return true;
    }
    if (words.getCount() == 1 && words.getParameter(0) == "*") {
      dirStack.removeAll();
      return true;
    }
    // An empty stack is answered here; a filled one is listed further on, with EXEC_INTERNAL set
    // for it.
    if (words.getCount() == 1 && words.getParameter(0) == "?") {
      if (dirStack.isEmpty()) {
        Write(*this, "No items in the Directory Stack.\n");
        return true;
      }
      flags |= EXEC_INTERNAL;
      goesOn = true;
      return true;
    }
    showHelpForCommand("POPD");
    return false;
  }

  if (upperName == "EXIT") {
    Vorn* vorn = Vorn::FindVorn();
    if (vorn != nullptr && vorn->isMainWindowUp())
      vorn->getVornMainWindow().cmdCloseAndExit();
    return true;
  }

  if (upperName == "TAG" || upperName == "UNTAG") {
    if (words.getCount() == 0) {
      showHelpForCommand(upperName);
      return false;
    }
    if (panel == nullptr)
      return true;
    for (int i = 0; i < words.getCount(); i++) {
      // Each pattern works on a fresh copy of the panel's options, so the panel keeps its own
      // pattern after TAG *.c *.h.
      VornFilePanelSelectOptions opts = panel->selectOptions;
      opts.pattern = words.getParameter(i);
      if (upperName == "TAG")
        (void)panel->select(opts);
      else
        (void)panel->unselect(opts);
    }
    return true;
  }

  if (upperName == "VER") {
    // The shell has no VER of its own here: the system's version is told
    // with ours.
    GString text =
        GStringl("%Txt_Cmd_VER_Ver", GVArgs(VornDlgAbout::getVersionString()).add(VornDlgAbout::getCopyrightString()));
    const GString system = SystemVersion();
    if (!system.isEmpty())
      text += system + "\n";
    Write(*this, text);
    return true;
  }

  if (upperName == "SET") {
    if (paramStr.isEmpty()) {
      goesOn = true;
      return true;
    }
    // The first equals sign divides name and value: in SET A=B=C the name is A. The string is
    // passed on whole.
    if (const int eq = paramStr.indexOf('='); eq >= 0) {
      // A variable without a name would reach every child as "=value".
      if (paramStr.substring(0, eq).trim().isEmpty()) {
        showHelpForCommand("SET");
        return false;
      }
      GProgram::GetProgram().setEnvironmentVar(paramStr);
    } else {
      // An unknown variable is shown with an empty value, as "NAME=".
      Write(*this, GString("%s=%s\n",
                           GVArgs(paramStr).add(GProgram::GetProgram().getEnvironmentVar(paramStr, GString::Empty))));
    }
    return true;
  }

  if (upperName == "ALIAS") {
    if (paramStr.isEmpty()) {
      goesOn = true;
      return true;
    }
    if (paramStr.indexOf('=') >= 0) {
      (void)aliases.define(paramStr);
      return true;
    }
    // The upper-case name is for display; the lookup takes the name as typed.
    const GString name = GString(paramStr).toUpperCase();
    if (const GString* value = aliases.getValue(paramStr))
      Write(*this, GString("%s=%s\n", GVArgs(name).add(*value)));
    else
      Write(*this, GStringl("%Txt_Cmd_ALIAS_UndefinedAlias", GVArgs(name)));
    return true;
  }

  if (upperName == "CALC") {
    // The expression is cut from the original text where that starts with the command's letter:
    // "calc 2*3" loses four characters and is trimmed to "2*3". With another first sign, such as
    // @, that cut would hit the wrong place, and paramStr is used.
    GString expr = origCmd;
    expr.trim();
    if (!expr.isEmpty() && GCharacter::ToUpperCase(expr[0]) == upperName[0])
      expr = expr.substring(upperName.length()).trim();
    else
      expr = paramStr;
    if (expr.isEmpty()) {
      Write(*this, GStringl("%Txt_Cmd_CALC_NoExpr"));
      return true;
    }
    try {
      aptr<GExpressionParser::RValue> value = GExpressionParser::GetParsedExpression(expr);
      Write(*this, GString("= %s\n", GVArgs(value->getStringValue())));
    } catch (GSyntaxErrorException& e) {
      // Puts a caret under the faulty place: column 4 gives four blanks, then ^, so column 0 is
      // the first character.
      GString text = expr + "\n";
      for (int i = 0; i < e.getColumn(); i++)
        text += ' ';
      text += "^\n";
      text += e.getMessage();
      text += "\n";
      Write(*this, text);
    }
    return true;
  }

  if (upperName == "ECHO") {
    const GString on = GStringl("%Txt_Cmd_ECHO_On");
    const GString off = GStringl("%Txt_Cmd_ECHO_Off");
    // Both the English and the translated words switch the echo, but just as the whole parameter:
    // ECHO on the way is text to print and goes on.
    if (paramStr.equalsIgnoreCase("ON") || paramStr.equalsIgnoreCase(on)) {
      echoOn = true;
    } else if (paramStr.equalsIgnoreCase("OFF") || paramStr.equalsIgnoreCase(off)) {
      echoOn = false;
    } else if (paramStr.isEmpty()) {
      Write(*this, GStringl("%Txt_Cmd_ECHO_EchoIsOnOrOff", GVArgs(echoOn ? on : off)));
    } else {
      goesOn = true;
    }
    return true;
  }

  goesOn = true;
  return true;
}

// ---- The launcher's copies ----

VornLauncherSnapshot VornCmdLineEntry::takeLauncherSnapshot()
{
  // Everything is copied by value, so that the launcher can use it without reaching into lists
  // that change on the GUI thread.
  VornLauncherSnapshot s;
  for (int i = 0; i < commandHistory.getCount(); i++)
    s.commandHistory.push_back(commandHistory.getItem(i));
  for (int i = 0; i < dirStack.getCount(); i++)
    s.dirStack.push_back(dirStack.get(i));
  for (int i = 0; i < aliases.getCount(); i++)
    s.aliases.emplace_back(aliases.getKey(i), aliases.getValue(i));
  for (int i = 0; i < internalCommands.getCount(); i++) {
    const InternalCommand& cmd = internalCommands.getIndexedItem(i);
    // Disabled commands appear in neither list. Shell commands are passed by name, own commands by
    // their short help.
    if (cmd.isDisabled())
      continue;
    if (cmd.isShellCommand())
      s.shellCommands.push_back(cmd.getName());
    else
      s.ownCommandShortHelps.push_back(cmd.getShortHelp());
  }
  // Falls back to "sh" when COMSPEC is not set.
  s.shellPath = GProgram::GetProgram().getEnvironmentVar("COMSPEC", "sh");
  Vorn* vorn = Vorn::FindVorn();
  VornFilePanel* panel = Vorn::FindCurrentPanel();
  if (vorn != nullptr && panel != nullptr) {
    // The update precedes the reading of the info panel's items. Without a current panel infoTexts
    // stays empty.
    vorn->systemInfo.update();
    VornInfoPanel& info = panel->getOppositePanel().infoPanel;
    for (int i = 0; i < info.items.getCount(); i++) {
      const GString text = info.items.get(i).getText();
      if (!text.isEmpty())
        s.infoTexts.push_back(text);
    }
  }
  return s;
}
