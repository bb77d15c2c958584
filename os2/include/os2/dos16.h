// The one call of the 16-bit Control Program that the program reaches, through
// QSHIM16 only. There is no 16-bit mode here: the layer answers it directly.
#ifndef OS2_DOS16_H
#define OS2_DOS16_H

#include "os2/base.h"

// The free physical memory in bytes: the kernel's available memory, clamped to
// 32 bits. Returns 0 on success.
USHORT DosMemAvail(PULONG pulAvailMem);

#endif
