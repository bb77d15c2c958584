// Drives and the translation of paths at the border between OS/2 and Linux.
//
// drives.cpp keeps the drive table (letters, their Linux roots and current
// directories) and reads the mount table; paths.cpp turns OS/2 paths into
// Linux paths and back, and maps the characters that OS/2 forbids in names.
//
// Index:
//   1. Drives (drives.cpp)
//   2. Paths (paths.cpp)
#ifndef OS2_CP_PATHS_H
#define OS2_CP_PATHS_H

#include <string>
#include <string_view>
#include <vector>

#include "os2/base.h"

namespace os2 {

// --- 1. Drives (drives.cpp) ----------------------------------------------------------

// The root and the current directory of a drive, as absolute Linux paths;
// false when the letter names no drive.
[[nodiscard]] bool DriveDirs(char letter, std::string* root, std::string* cwd);
// The current drive, 'A' to 'Z'.
[[nodiscard]] char CurrentDriveLetter();
// The drive whose root is the longest prefix of an absolute, normalised Linux
// path (C: at least), and the rest of the path below that root.
[[nodiscard]] char DriveOfNative(const std::string& native, std::string* rest);
// Whether the directory is the current directory of a drive.
[[nodiscard]] bool IsCurrentDirOfSomeDrive(const std::string& native);

// One line of the mount table.
struct Mount {
  std::string point;
  std::string fsType;
  std::string source;
  std::string superOptions;
  // Counts the reads of the table that changed: facts of a mount can be kept
  // while it stays the same.
  unsigned long generation = 0;
};
// The mount that holds an absolute Linux path; false when none is known.
[[nodiscard]] bool MountOf(const std::string& native, Mount* mount);

// --- 2. Paths (paths.cpp) ------------------------------------------------------------

// The pieces of a list such as $PATH, in order, without the empty ones
// (which in a Linux list would mean the working directory).
[[nodiscard]] std::vector<std::string> SplitPathList(std::string_view list, char separator);

// An OS/2 path resolved into a Linux one.
struct ResolvedPath {
  std::string native;  // absolute and normalised, no trailing '/' except "/"
  char drive = 0;      // 'A' to 'Z'
  bool atDriveRoot = false;
};

// Resolves an OS/2 path (either separator, absolute, drive-relative or
// relative) against the drive table. Wildcards and other characters OS/2
// forbids in names answer ERROR_INVALID_NAME.
[[nodiscard]] APIRET ResolvePath(const char* os2Path, ResolvedPath* out);
// Resolves everything but the last component, which is returned in OS/2 form
// as a search pattern (wildcards allowed there).
[[nodiscard]] APIRET ResolvePattern(const char* os2Path, ResolvedPath* dir, std::string* pattern);
// An absolute Linux path normalised lexically ("." and ".." and doubled '/').
[[nodiscard]] std::string NormaliseNative(std::string_view native);
// The directory of an absolute normalised Linux path ("/" for "/x" and "/").
[[nodiscard]] std::string NativeParentOf(const std::string& native);
// The OS/2 form of a Linux path (absolute or relative to the process's
// working directory): X:\A\B by the drive with the longest matching root.
[[nodiscard]] APIRET NativeToOs2(const std::string& native, std::string* os2Path);

// A Linux name in OS/2 form: characters OS/2 forbids become U+F000 plus the
// character, so that every name can be shown and typed back.
[[nodiscard]] std::string NameToOs2(std::string_view native);
// Whether NameToOs2 changes the name: it holds a forbidden character or
// the escape's range (U+F000 to U+F07F, whose UTF-8 starts with 0xEF).
[[nodiscard]] bool NameNeedsMapping(std::string_view native);
// An OS/2 name back in Linux form; ERROR_INVALID_NAME for a forbidden
// character that was not mapped (wildcards in particular).
[[nodiscard]] APIRET NameToNative(std::string_view os2Name, std::string* native);
[[nodiscard]] bool IsSeparator(char c);
[[nodiscard]] bool HasWildcards(std::string_view s);

}  // namespace os2

#endif
