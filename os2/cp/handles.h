// The table of file handles over Linux descriptors.
//
// Handles are small integers of our own; 0, 1 and 2 are the standard
// handles. Every descriptor the layer opens has O_CLOEXEC. Open files are
// recorded by device and inode with their access and share modes, so a
// conflicting open within the process fails as OS/2's would.
#ifndef OS2_CP_HANDLES_H
#define OS2_CP_HANDLES_H

#include <memory>
#include <string>

#include "fd.h"
#include "os2/base.h"

namespace os2 {

struct ShareRecord;

// One handle of the table. A duplicated handle gets its own descriptor and
// shares the open's share record, which ends with the last of them.
struct OpenFile {
  UniqueFd fd;
  std::shared_ptr<ShareRecord> share;
  ULONG access = 0;        // OPEN_ACCESS_READONLY, _WRITEONLY or _READWRITE
  bool regular = false;    // a regular file (reads and writes are whole)
  std::string nativePath;  // the Linux path it was opened by, empty if none
};

// The open file behind a handle, held for the duration of a call so that a
// concurrent DosClose cannot hand its descriptor number to another file.
[[nodiscard]] std::shared_ptr<OpenFile> LookupHandle(HFILE hf);
// Puts a descriptor of another module (a pipe end) into the table.
[[nodiscard]] APIRET AdoptDescriptor(UniqueFd fd, ULONG access, PHFILE phf);

}  // namespace os2

#endif
