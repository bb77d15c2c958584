// What the process, pipe and session modules share.
//
// Index:
//   1. process.cpp
//   2. pipes.cpp
#ifndef OS2_CP_PROCESS_H
#define OS2_CP_PROCESS_H

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "os2/base.h"

namespace os2 {

// --- 1. process.cpp ------------------------------------------------------------------

// A parameter text split as an OS/2 C program splits its command line:
// blanks and tabs separate, double quotes group (also within a word), and
// backslashes are literal except before a quote, where 2n backslashes give n
// and open or close a group and 2n+1 give n and a literal quote.
[[nodiscard]] std::vector<std::string> SplitArguments(std::string_view text);

// The Linux path of a program named in OS/2 form.
[[nodiscard]] APIRET NativeProgramPath(const char* os2Name, std::string* native);

// The current directory of the current drive, as a Linux path.
[[nodiscard]] std::string CurrentNativeDirectory();

// The first directory of the Linux PATH that holds an executable file of the
// name; empty when none does.
[[nodiscard]] std::string FindInNativePath(const std::string& name);

// Pointers to the texts, ended by a null, for exec and spawn calls.
[[nodiscard]] std::vector<char*> ArgvOf(std::vector<std::string>& texts);

// --- 2. pipes.cpp --------------------------------------------------------------------

// Whether a name lies in the \PIPE\ name space (either separator, any case).
[[nodiscard]] bool IsPipeName(const char* name);
// DosOpen of a pipe name: the client end of the pipe.
[[nodiscard]] APIRET OpenPipeClient(const char* name, ULONG openMode, PHFILE phf, PULONG action);
// Records that the child process group was given an end of the pipe with
// this inode, so that a later query can tell whether it waits for input.
void NoteChildOfPipe(dev_t dev, ino_t ino, pid_t group);

}  // namespace os2

#endif
