// Profile functions: the user profile, as far as the program reads it.
#ifndef OS2_PRF_H
#define OS2_PRF_H

#include "os2/base.h"

typedef ULONG HINI;

#define HINI_PROFILE ((HINI)0)
#define HINI_USERPROFILE ((HINI)-1)
#define HINI_SYSTEMPROFILE ((HINI)-2)

// Copies the value of key in application app, or else the default, into the
// buffer (cut to bufferMax - 1 bytes and zero-terminated). Returns the number
// of bytes stored including the zero, or 0 when nothing was stored (no value
// and no default, a null application or key, or no room).
ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultValue, PVOID buffer, ULONG bufferMax);

#endif
