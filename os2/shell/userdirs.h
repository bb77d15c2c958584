// The user's directories by the XDG rules, for the layer's own files and for
// the program's (LxQueryUserDir).
#ifndef OS2_SHELL_USERDIRS_H
#define OS2_SHELL_USERDIRS_H

#include <string>
#include <vector>

namespace os2 {

// $HOME when it is absolute, else the password database's home directory,
// else empty.
[[nodiscard]] std::string UserHomeDir();

// The XDG base directory that the variable names when it is absolute, else
// the home directory followed by the fallback ("/.config"), else empty.
[[nodiscard]] std::string XdgBaseDir(const char* variable, const char* homeFallback);

// The absolute entries of $XDG_DATA_DIRS in their order, or the standard
// /usr/local/share and /usr/share when it names none.
[[nodiscard]] std::vector<std::string> XdgDataDirs();

}  // namespace os2

#endif
