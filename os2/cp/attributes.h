// OS/2 attributes and times of Linux files.
//
// Read-only is the owner's write permission; hidden is a leading dot or the
// hidden bit kept, with system and archive, in the attribute user.os2.attr;
// FILE_LINK and FILE_EXEC are the layer's own bits. Times are local FDATE and
// FTIME with two-second resolution.
#ifndef OS2_CP_ATTRIBUTES_H
#define OS2_CP_ATTRIBUTES_H

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string_view>

#include "os2/dosfile.h"

namespace os2 {

// The attribute holding the bits that Linux has no place for; the EA calls
// never show it.
inline constexpr const char* AttrXattr = "user.os2.attr";
inline constexpr ULONG XattrBits = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

// What the information and search calls report of one entry.
struct FileFacts {
  ULONG attributes = 0;
  FDATE createDate{};
  FTIME createTime{};
  FDATE accessDate{};
  FTIME accessTime{};
  FDATE writeDate{};
  FTIME writeTime{};
  ULONGLONG size = 0;
  ULONGLONG allocated = 0;
};

inline constexpr unsigned StatxMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_ATIME | STATX_MTIME | STATX_BTIME | STATX_INO;

// The bits of user.os2.attr, or -1 where the file has none or its file
// system keeps no such attributes.
[[nodiscard]] int ReadAttrByte(const char* path);
[[nodiscard]] int ReadAttrByteFd(int fd);

// Facts from a statx record. hiddenName: the name starts with a dot (and is
// neither "." nor ".."); attrByte as ReadAttrByte answers it.
[[nodiscard]] FileFacts FactsOf(const struct statx& st, bool isLink, bool hiddenName, int attrByte);
// The facts of a dangling link: a file of size 0 with the link's own times.
[[nodiscard]] FileFacts DanglingLinkFacts(const struct statx& linkSt, bool hiddenName);

[[nodiscard]] bool IsHiddenName(std::string_view name);

void ToFDateTime(const struct statx_timestamp& t, FDATE* date, FTIME* time);
// False for a zero date and time, which means "leave unchanged".
[[nodiscard]] bool FromFDateTime(FDATE date, FTIME time, struct timespec* out);

// Applies the attribute bits to an open file (fd >= 0) or a path: the
// permission bits and user.os2.attr. Attributes that the file system cannot
// keep are dropped silently, as OS/2 drops them on FAT.
[[nodiscard]] APIRET ApplyAttributes(int fd, const char* path, ULONG attributes);

}  // namespace os2

#endif
