// The process environment at the border: the Linux environment in OS/2 form
// for the program, and an OS/2 environment block in Linux form for a child.
#ifndef OS2_CP_ENVIRONMENT_H
#define OS2_CP_ENVIRONMENT_H

#include <string>
#include <string_view>
#include <vector>

namespace os2 {

// The program's environment block, built once from the Linux environment:
// PATH, HOME, TMP, TEMP and COMSPEC in OS/2 form, TMP and TEMP set from
// TMPDIR (else /tmp) and COMSPEC to the layer's command processor when unset;
// every other entry unchanged and in the order the process received it.
[[nodiscard]] const char* ProcessEnvironmentBlock();

// The same conversion over a given list of "NAME=value" entries.
[[nodiscard]] std::string MakeOs2EnvironmentBlock(const std::vector<std::string>& nativeEntries);

// An OS/2 environment block as the entries of a Linux child: the variables
// converted at start are converted back, every other name and value is kept
// exactly. With consoleMonitor set, TERM is "dumb", since the child's output
// goes to the program's console monitor rather than to a terminal.
[[nodiscard]] std::vector<std::string> NativeEnvironment(const char* os2Block, bool consoleMonitor);

// The entry of a block for a name: exact first, else the one entry whose name
// matches ignoring case; null when none or more than one match.
[[nodiscard]] const char* FindEnvironmentValue(const char* block, std::string_view name);

}  // namespace os2

#endif
