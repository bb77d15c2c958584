// Which file system holds a path, for walks that must stay on one.

#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>

#include "errors.h"
#include "paths.h"
#include "os2/dosfile.h"

namespace os2 {
namespace {

// Kernel file systems that show the system's state, never user files; a
// walk of a whole drive has no business in them.
[[nodiscard]] bool IsPseudoType(long type)
{
  switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
  case 0x9fa0ul:      // proc
  case 0x62656572ul:  // sysfs
  case 0x27e0ebul:    // cgroup
  case 0x63677270ul:  // cgroup2
  case 0x64626720ul:  // debugfs
  case 0x74726163ul:  // tracefs
  case 0x73636673ul:  // securityfs
  case 0x6165676cul:  // pstore
  case 0xcafe4a11ul:  // bpf
  case 0x1cd1ul:      // devpts
  case 0x19800202ul:  // mqueue
  case 0x62656570ul:  // configfs
  case 0x65735543ul:  // fusectl
  case 0x42494e4dul:  // binfmt_misc
  case 0xf97cff8cul:  // selinuxfs
  case 0xde5e81e4ul:  // efivarfs
  case 0x6e736673ul:  // nsfs
  case 0x0187ul:      // autofs
    return true;
  default:
    return false;
  }
}

}  // namespace
}  // namespace os2

using namespace os2;

APIRET LxQueryFileSystemId(PCSZ path, PLXFSID id)
{
  if (id == nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (lstat(p.native.c_str(), &st) != 0)
    return ApiretFromErrno(errno);
  id->deviceHigh = static_cast<ULONG>(static_cast<unsigned long long>(st.st_dev) >> 32);
  id->deviceLow = static_cast<ULONG>(static_cast<unsigned long long>(st.st_dev) & 0xFFFFFFFFull);
  id->pseudo = FALSE;
  // A link says nothing of a file system: it is never entered.
  if (!S_ISLNK(st.st_mode)) {
    struct statfs fs {};
    if (statfs(p.native.c_str(), &fs) == 0 && IsPseudoType(static_cast<long>(fs.f_type)))
      id->pseudo = TRUE;
  }
  return NO_ERROR;
}

APIRET LxIsOnFileSystem(PCSZ path, const LXFSID* id, PBOOL on)
{
  if (id == nullptr || on == nullptr)
    return ERROR_INVALID_PARAMETER;
  *on = FALSE;
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (lstat(p.native.c_str(), &st) != 0)
    return ApiretFromErrno(errno);
  // One device is one file system: its kind is the one of id, and no
  // statfs is needed to tell it.
  const unsigned long long device = (static_cast<unsigned long long>(id->deviceHigh) << 32) | id->deviceLow;
  if (!S_ISLNK(st.st_mode) && static_cast<unsigned long long>(st.st_dev) == device && !id->pseudo)
    *on = TRUE;
  return NO_ERROR;
}
