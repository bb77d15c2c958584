#ifndef VORNEXECRULES_H
#define VORNEXECRULES_H

#include <functional>

#include "quor/primitives/GString.h"

class VornAliases;
class VornSepSessionAppsList;

// How a command line is read before it runs: its shell syntax, the macros
// and references it holds, its program name, and whether its program needs a
// terminal of its own. Only what the user typed can make a line a shell
// line; every value put in by a macro is quoted so that it stays one word.
namespace VornExecRules {

// The line holds something only a shell understands: a pipe, a
// redirection, a list, a substitution, a glob or a quote of the shell.
bool HasShellSyntax(const GString& typed);

// The value as one word for the shell: in POSIX single quotes.
GString QuoteForShell(const GString& value);

// How inserted values are quoted: for the shell, or for the direct start.
enum class Quoting { Shell, Direct };

// What the macros stand for; the item texts are empty when there is no
// current item. Paths are given as the child sees them.
struct MacroValues {
  GString dir;
  GString item;
  GString left;
  GString right;
  GString home;
};

// The value of an environment variable; false when it is not defined.
using EnvLookup = std::function<bool(const GString& name, GString& value)>;

// Macros, environment references and aliases of the command line, token by
// token. Without env no reference is expanded; without aliases no alias.
GString ExpandMacros(const GString& cmd, const MacroValues& values, const EnvLookup& env, const VornAliases* aliases,
                     Quoting quoting);

// A command text cut into its program name and its parameters.
struct SplitCommand {
  GString name;
  GString params;
};
// With stopAtRedirection a pipe or redirection character ends the name.
SplitCommand SplitProgramName(const GString& text, bool stopAtRedirection);

// Finds a program along PATH; its full path, or "" when none.
using Locate = std::function<GString(const GString& name)>;

// Whether the command's program must start in a terminal of its own.
bool IsNoneConsoleCommand(const VornSepSessionAppsList& list, const Locate& locate, const GString& prgName,
                          const GString& paramStr, bool viaShell);

}  // namespace VornExecRules

#endif
