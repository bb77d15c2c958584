// Index: a command - the table - the commands of a launcher thread.

#include "vorn/console/VornInternalCommands.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"

namespace {

const char* const OwnCommands[] = {"ALIAS",   "CALC", "CD",   "CHDIR", "CLS",  "CLEAR", "ECHO",  "EXIT",
                                   "FINDDUP", "H",    "HIST", "HELP",  "INFO", "POPD",  "PUSHD", "R",
                                   "REP",     "SET",  "TAG",  "UNTAG", "VER",  "WHICH"};

// The shell's built-ins that are not also commands of our own.
const char* const ShellCommands[] = {"EXPORT", "UNSET", "TYPE", "TEST", "[",    "UMASK", "ULIMIT",
                                     "TIMES",  "PWD",   "FOR",  "IF",   "CASE", "WHILE", "EXEC"};

constexpr std::array<std::string_view, 17> ShellBuiltins = {"echo", "export", "set",    "unset", "type",  "test",
                                                            "[",    "umask",  "ulimit", "times", "alias", "pwd",
                                                            "for",  "if",     "case",   "while", "exec"};

constexpr std::array<std::string_view, 8> ReadOnlyBuiltins = {"echo",  "set",   "type", "pwd",
                                                              "times", "umask", "test", "["};

const GString OwnSectionPrefix = "InternalCommands, ";

// The key of a command's help texts: "TxtInternalCommandHelp_" and its name.
GString HelpText(const GString& name, int alternative)
{
  const GString key = GString("%") + "TxtInternalCommandHelp_" + name;
  return GStringl::LoadText(key.cstring(), alternative, 0);
}

}  // namespace

// ---- A command ----

InternalCommand::InternalCommand(const GString& name, bool shellCommand)
    : name(name), shortHelp(HelpText(name, 1)), detailedHelp(HelpText(name, 2)), shellCommand(shellCommand)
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

const GString InternalCommandToShell::SectionName = "InternalCommands (Transfer to SHELL)";

InternalCommandToShell::InternalCommandToShell(const GString& name, bool shellCommand)
    : InternalCommand(name, shellCommand)
{}

InternalCommandToShell::~InternalCommandToShell() {}

void InternalCommandToShell::queryProfile(const GSectionBag& ini)
{
  setDisabled(!ini.getBool(SectionName, getName(), !isDisabled()));
}

void InternalCommandToShell::writeProfile(GSectionBag& ini, bool doWrite) const
{
  ini.putBool(SectionName, getName(), !isDisabled(), doWrite);
}

// ---- The table ----

VornInternalCommands::VornInternalCommands() : GKeyBag<InternalCommand>(60, 10, true)
{
  for (const char* name : OwnCommands)
    (void)put(name, new InternalCommand(name, false));
  for (const char* name : ShellCommands)
    (void)put(name, new InternalCommandToShell(name, true));
}

VornInternalCommands::~VornInternalCommands() {}

bool VornInternalCommands::IsShellBuiltin(const GString& lowerName)
{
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
  for (int i = 0; i < getCount(); i++)
    getIndexedItem(i).queryProfile(ini);
}

void VornInternalCommands::writeProfile(GSectionBag& ini, bool doWrite) const
{
  for (int i = 0; i < getCount(); i++)
    getIndexedItem(i).writeProfile(ini, doWrite);
}

// ---- The commands of a launcher thread ----

void VornInternalCommands::RunInLauncher(const GString& name, const GString& /*paramStr*/,
                                         const VornLauncherSnapshot& /*snapshot*/, const Writer& write)
{
  // To come: the listings, WHICH and FINDDUP.
  write(GStringl("%Txt_Cmd_Err_UnknownCmdX", GVArgs(name)) + "\n");
}
