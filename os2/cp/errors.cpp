// Linux errno values turned into OS/2 return codes, in one place, so every
// call of the layer answers the same code for the same failure. Calls that
// know more (a missing parent directory, attributes that a file system cannot
// hold) refine the answer where they make the call.

#include "errors.h"

#include <cerrno>

#include "os2/dosfile.h"

namespace os2 {

APIRET ApiretFromErrno(int err)
{
  switch (err) {
  case 0:
    return NO_ERROR;
  case EPERM:
  case EACCES:
  case EISDIR:
    return ERROR_ACCESS_DENIED;
  case ENOENT:
    return ERROR_FILE_NOT_FOUND;
  case ENOTDIR:
  case ELOOP:
    return ERROR_PATH_NOT_FOUND;
  case EINTR:
    return ERROR_INTERRUPT;
  case EIO:
    return ERROR_GEN_FAILURE;
  case ENXIO:
  case ENOMEDIUM:
    return ERROR_NOT_READY;
  case ENODEV:
    return ERROR_INVALID_DRIVE;
  case E2BIG:
  case EINVAL:
  case EFAULT:
  case EDOM:
  case ERANGE:
    return ERROR_INVALID_PARAMETER;
  case EBADF:
    return ERROR_INVALID_HANDLE;
  case ENOMEM:
    return ERROR_NOT_ENOUGH_MEMORY;
  case EBUSY:
    return ERROR_DEVICE_IN_USE;
  case ETXTBSY:
    return ERROR_SHARING_VIOLATION;
  case EEXIST:
    return ERROR_FILE_EXISTS;
  case EXDEV:
    return ERROR_NOT_SAME_DEVICE;
  case ENFILE:
  case EMFILE:
    return ERROR_TOO_MANY_OPEN_FILES;
  case EFBIG:
  case ENOSPC:
  case EDQUOT:
    return ERROR_DISK_FULL;
  case ESPIPE:
    return ERROR_SEEK_ON_DEVICE;
  case EROFS:
    return ERROR_WRITE_PROTECT;
  case EMLINK:
    return ERROR_CANNOT_MAKE;
  case EPIPE:
    return ERROR_BROKEN_PIPE;
  case ENAMETOOLONG:
    return ERROR_FILENAME_EXCED_RANGE;
  case ENOTEMPTY:
    return ERROR_DIR_NOT_EMPTY;
  case ENOSYS:
    return ERROR_INVALID_FUNCTION;
  case EOPNOTSUPP:
    return ERROR_NOT_SUPPORTED;
  case EAGAIN:
  case EDEADLK:
    return ERROR_LOCK_VIOLATION;
  case ETIMEDOUT:
    return ERROR_TIMEOUT;
  case ESTALE:
  case ENETDOWN:
  case ENETUNREACH:
  case EHOSTDOWN:
  case EHOSTUNREACH:
  case ECONNREFUSED:
  case ECONNRESET:
  case ENOLINK:
  case EREMOTEIO:
    return ERROR_BAD_NETPATH;
  default:
    return ERROR_GEN_FAILURE;
  }
}

}  // namespace os2
