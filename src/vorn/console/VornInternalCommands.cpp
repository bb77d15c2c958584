// Index: a command - the table - the commands of a launcher thread (WHICH
// and FINDDUP in VornInternalCommands-search.cpp).

#include "vorn/console/VornInternalCommands.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"

namespace {

// These become plain InternalCommand entries, each with its own profile section. Being listed only
// makes a name known; what runs in a launcher thread is decided in RunInLauncher.
const char* const OwnCommands[] = {"ALIAS",   "CALC", "CD",   "CHDIR", "CLS",  "CLEAR", "ECHO",  "EXIT",
                                   "FINDDUP", "H",    "HIST", "HELP",  "INFO", "POPD",  "PUSHD", "R",
                                   "REP",     "SET",  "TAG",  "UNTAG", "VER",  "WHICH"};

// The shell's built-ins that are not also commands of our own.
const char* const ShellCommands[] = {"EXPORT", "UNSET", "TYPE", "TEST", "[",    "UMASK", "ULIMIT",
                                     "TIMES",  "PWD",   "FOR",  "IF",   "CASE", "WHILE", "EXEC"};

// Lower case, for an exact comparison. It holds the names of ShellCommands plus echo, set and
// alias, which the table carries as commands of our own. The size must match the list: a larger
// one would leave empty entries at the end, and an empty name would then count as a built-in.
constexpr std::array<std::string_view, 17> ShellBuiltins = {"echo", "export", "set",    "unset", "type",  "test",
                                                            "[",    "umask",  "ulimit", "times", "alias", "pwd",
                                                            "for",  "if",     "case",   "while", "exec"};

// A subset of ShellBuiltins. Names such as for, if, while and exec stay out because they can run
// other commands, which may change files.
constexpr std::array<std::string_view, 8> ReadOnlyBuiltins = {"echo",  "set",   "type", "pwd",
                                                              "times", "umask", "test", "["};

// The command's name is appended, so CD keeps its state in the section "InternalCommands, CD".
const GString OwnSectionPrefix = "InternalCommands, ";

// The text of a command's two helps.
GString HelpKey(const GString& name)
{
  // The doubled percent sign yields a single one, as the text keys start with it: CD gives
  // "%TxtInternalCommandHelp_CD". The constructor loads the short help as part 1 of that text and
  // the detailed help as part 2.
  return GString("%%TxtInternalCommandHelp_%s", GVArgs(name));
}

}  // namespace

// ---- A command ----

InternalCommand::InternalCommand(const GString& name, bool shellCommand)
    : name(name), shortHelp(GStringl::LoadText(HelpKey(name).cstring(), 1, 0)),
      detailedHelp(GStringl::LoadText(HelpKey(name).cstring(), 2, 0)), shellCommand(shellCommand)
{}

InternalCommand::~InternalCommand() {}

void InternalCommand::queryProfile(const GSectionBag& ini)
{
  disabled = ini.getBool(OwnSectionPrefix + name, "isDisabled", disabled);
}

void InternalCommand::writeProfile(GSectionBag& ini, bool doWrite) const
{
  ini.putBool(OwnSectionPrefix + name, "isDisabled", disabled, doWrite);
}

// One section shared by the shell's built-ins, with the command's name as the key, unlike the
// section per command of the base class.
const GString InternalCommandToShell::SectionName = "InternalCommands (Transfer to SHELL)";

InternalCommandToShell::InternalCommandToShell(const GString& name, bool shellCommand)
    : InternalCommand(name, shellCommand)
{}

InternalCommandToShell::~InternalCommandToShell() {}

void InternalCommandToShell::queryProfile(const GSectionBag& ini)
{
  // The stored value means "goes to the shell", the opposite of disabled, so both the default and
  // the result are negated. With disabled set and no key, the default is false, false is read, and
  // disabled stays set.
  setDisabled(!ini.getBool(SectionName, getName(), !isDisabled()));
}

void InternalCommandToShell::writeProfile(GSectionBag& ini, bool doWrite) const
{
  // Must keep the same negation as queryProfile, or each save and load would flip the state.
  ini.putBool(SectionName, getName(), !isDisabled(), doWrite);
}

// ---- The table ----

VornInternalCommands::VornInternalCommands() : GKeyBag<InternalCommand>(60, 10, true)
{
  // The class chosen here decides how an entry is kept in the profile: own commands store a
  // disabled flag, the shell's built-ins the reverse of it.
  for (const char* name : OwnCommands)
    (void)put(name, new InternalCommand(name, false));
  for (const char* name : ShellCommands)
    (void)put(name, new InternalCommandToShell(name, true));
}

VornInternalCommands::~VornInternalCommands() {}

bool VornInternalCommands::IsShellBuiltin(const GString& lowerName)
{
  // The view borrows the argument's buffer, which outlives the search. The comparison is by case,
  // so "Echo" is not found: the caller has to lower the name first.
  const std::string_view n(lowerName.cstring());
  return std::find(ShellBuiltins.begin(), ShellBuiltins.end(), n) != ShellBuiltins.end();
}

bool VornInternalCommands::LeavesFileSystemUnchanged(const GString& lowerName)
{
  const std::string_view n(lowerName.cstring());
  return std::find(ReadOnlyBuiltins.begin(), ReadOnlyBuiltins.end(), n) != ReadOnlyBuiltins.end();
}

void VornInternalCommands::queryProfile(const GSectionBag& ini)
{
  // The call is virtual, so each entry reads its state from its own kind of section.
  for (int i = 0; i < getCount(); i++)
    getIndexedItem(i).queryProfile(ini);
}

void VornInternalCommands::writeProfile(GSectionBag& ini, bool doWrite) const
{
  for (int i = 0; i < getCount(); i++)
    getIndexedItem(i).writeProfile(ini, doWrite);
}

// ---- The commands of a launcher thread ----

namespace {

// HIST [N]: the last N commands, oldest first, numbered as REP takes them.
GString HistoryList(const GString& paramStr, const std::vector<GString>& history)
{
  // Text that is not a number and a negative number both fall back to 10; zero lists nothing.
  const int count = static_cast<int>(history.size());
  int n = 10;
  if (!paramStr.isEmpty()) {
    try {
      n = GInteger::ParseInt(paramStr, 0);
    } catch (GNumberFormatException&) {
      n = 10;
    }
  }
  if (n < 0)
    n = 10;
  // Without this limit, a number above the size of the history would start the loop at a negative
  // index.
  n = std::min(n, count);
  GString out;
  // The number counts back from the end, so the newest command is 001. With 12 commands and N = 3,
  // indexes 9, 10 and 11 are printed as 003, 002 and 001.
  for (int i = count - n; i < count; i++)
    out += GString("%03d: %s\n", GVArgs(count - i).add(history[i]));
  return out;
}

// Numbered like the history: the top of the stack comes last and is 001. An empty stack gives an
// empty text.
GString DirStackList(const std::vector<GString>& stack)
{
  const int count = static_cast<int>(stack.size());
  GString out;
  for (int i = 0; i < count; i++)
    out += GString("%03d: %s\n", GVArgs(count - i).add(stack[i]));
  return out;
}

// Numbers run upward from 001 here, in the order of the snapshot, unlike the two lists above.
GString AliasList(const std::vector<std::pair<GString, GString>>& aliases)
{
  GString out;
  int number = 0;
  for (const auto& [name, value] : aliases)
    out += GString("%03d: %s=%s\n", GVArgs(++number).add(name).add(value));
  return out;
}

// A text starts a numbered line only where the one before it ended a line.
GString InfoList(const std::vector<GString>& texts)
{
  // The texts "a", "b\n" and "c\n" give "01: ab" and "02: c": the second continues the first one's
  // line, and the number rises only when a line ends.
  GString out;
  int number = 1;
  bool lineStart = true;
  for (const GString& text : texts) {
    // An empty text must not reach the lines below: it would print a number with nothing after it
    // and clear lineStart, so the next text would get no number.
    if (text.isEmpty())
      continue;
    if (lineStart)
      out += GString("%02d: ", GVArgs(number));
    out += text;
    lineStart = text.endsWith("\n");
    if (lineStart)
      number++;
  }
  return out;
}

GString Underline(int length)
{
  GString line(length + 1);
  for (int i = 0; i < length; i++)
    line += '~';
  return line;
}

// "?": the shell's commands wrapped under their heading, then our own.
void PrintHelp(const VornLauncherSnapshot& snapshot, const VornInternalCommands::Writer& write)
{
  // The heading contains the shell's path, and its length also sets where the names below it wrap.
  const GString heading = GStringl("%Txt_HlpShellCommands", GVArgs(snapshot.shellPath));
  GString first = "\n" + heading + "\n" + Underline(heading.length()) + "\n";
  int column = 0;
  for (const GString& name : snapshot.shellCommands) {
    // Two more for the comma and blank. Under a heading of 30 characters the limit is 28: names of
    // 6, 5, 4 and 4 letters reach 27, and one more letter makes 30, so the line breaks before that
    // name.
    column += name.length() + 2;
    if (column >= heading.length() - 2) {
      column = 0;
      first += "\n";
    }
    first += name + ", ";
  }
  write(first);

  const GString ownHeading = GStringl("%Txt_HlpInternalCommands");
  GString second = "\n\n" + ownHeading + "\n" + Underline(ownHeading.length()) + "\n";
  second += GStringl("%TxtInternalCommandHelp_X");
  second += "\n";
  for (const GString& help : snapshot.ownCommandShortHelps)
    second += help + "\n";
  write(second);
}

}  // namespace

// Works from the snapshot and its arguments, apart from WHICH and FINDDUP, which read the
// environment and the disk. Whether a command is switched off is not checked here, so that has to
// be settled before the call.
void VornInternalCommands::RunInLauncher(const GString& name, const GString& paramStr,
                                         const VornLauncherSnapshot& snapshot, const Writer& write)
{
  // Only this copy is lowered; the message for an unknown command repeats the name as it was
  // passed in.
  const GString lower = GString(name).toLowerCase();
  if (lower == "help")
    write(GStringl("%TxtCmdLineHelp1"));
  else if (lower == "?")
    PrintHelp(snapshot, write);
  else if (lower == "h" || lower == "hist")
    write(HistoryList(paramStr, snapshot.commandHistory));
  else if (lower == "popd")
    write(DirStackList(snapshot.dirStack));
  else if (lower == "alias")
    write(AliasList(snapshot.aliases));
  else if (lower == "info")
    write(InfoList(snapshot.infoTexts));
  else if (lower == "which")
    RunWhich(paramStr, write);
  else if (lower == "finddup")
    RunFindDup(paramStr, write);
  else
    write(GStringl("%Txt_Cmd_Err_UnknownCmdX", GVArgs(name)) + "\n");
}
