// The one table from Linux errno values to OS/2 return codes.
#ifndef OS2_CP_ERRORS_H
#define OS2_CP_ERRORS_H

#include "os2/base.h"

namespace os2 {

// The OS/2 return code for an errno value; 0 for 0.
[[nodiscard]] APIRET ApiretFromErrno(int err);

}  // namespace os2

#endif
