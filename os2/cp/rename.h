// Renaming that never replaces an existing entry, on every file system.
#ifndef OS2_CP_RENAME_H
#define OS2_CP_RENAME_H

namespace os2 {

// Renames from to to, never over an existing entry: 0, or an errno value
// (EEXIST when the target exists). Where the file system has no rename
// flags, a file moves by a hard link and an unlink, and a directory (or a
// file on a file system without hard links) by a rename after checking
// that the target is missing.
[[nodiscard]] int RenameNoReplace(const char* from, const char* to);

// Tests take the path of file systems without rename flags with this.
void SetRenameFlagsMissingForTesting(bool missing);

}  // namespace os2

#endif
