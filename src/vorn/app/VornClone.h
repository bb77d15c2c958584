#ifndef VORNCLONE_H
#define VORNCLONE_H

#include <functional>
#include <vector>

#include "quor/primitives/GString.h"

class GSectionBag;
class GWindow;
class Vorn;

// A second, independent instance of the program that starts with this
// one's settings. It gets them in a private file of its own, which it
// deletes when it ends ("-delIni").
namespace VornClone {

// The arguments after the program's path; a script path that is empty is
// left out.
std::vector<GString> Arguments(const GString& settingsFile, const GString& rcFile, const GString& localeRcFile);

// The command line as the user reads it: the program quoted only when it
// holds a blank, every other path always quoted.
GString CommandLine(const GString& program, const std::vector<GString>& arguments);

// Where the copy goes: the user's runtime directory, else TEMP, else TMP.
// env answers a variable's value, empty when unset.
GString SettingsDirectory(const std::function<GString(const char*)>& env);

// Writes the bag into a new file "vorn????.tmp" in dir, created exclusively
// and private to the user; its path, or empty when no file could be made.
GString WriteSettingsCopy(const GSectionBag& ini, const GString& dir, GString& triedPath);

// The whole command: the copy in dir (SettingsDirectory when empty), then
// the start. A copy that cannot be written is reported over owner and
// nothing starts. starter runs the program; the real one when empty.
using Starter = std::function<bool(const GString& program, const std::vector<GString>& arguments)>;
bool Clone(Vorn& vorn, GWindow* owner, const GString& dir = GString::Empty, const Starter& starter = Starter());

// Starts the program from its argument vector, in the program's directory,
// without waiting for it.
bool StartProgram(const GString& program, const std::vector<GString>& arguments);

}  // namespace VornClone

#endif
