// Directory search (find.cpp): what other modules and tests reach of it.
#ifndef OS2_CP_FIND_H
#define OS2_CP_FIND_H

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace os2 {

// The spelling under which the directory stores the entry st describes,
// asked for by a name that a file system ignoring case took for it: the
// asked name when it is stored as it stands, else the entry with the same
// identity. False when none is found.
[[nodiscard]] bool StoredSpelling(const std::string& dir, const std::string& asked, const struct statx& st,
                                  std::string* stored);

}  // namespace os2

#endif
