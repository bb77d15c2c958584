// Control Program: modules. The executable is the only module; its handle is
// the process information block's pib_hmte.
#ifndef OS2_DOSMODULE_H
#define OS2_DOSMODULE_H

#include "os2/base.h"

typedef ULONG HMODULE;
typedef HMODULE* PHMODULE;

#define ERROR_BAD_LENGTH 24

// The full path of the module in OS/2 form, zero-terminated. A buffer too
// small for it answers ERROR_BAD_LENGTH; a handle that names no module,
// ERROR_INVALID_HANDLE.
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);

#endif
