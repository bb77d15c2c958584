// QSHIM16: the program's bridge to the 16-bit Control Program. The executable
// links it at load time, so the program does not start without it.
#ifndef QSHIM16_H
#define QSHIM16_H

#include <os2.h>

extern "C" {

// Returns its argument; shows that the library is loaded and callable.
ULONG QSHIM16_Test(ULONG value);

// Fills *freeBytes with the free physical memory and returns the 16-bit
// return code of the query, zero-extended (0 is success).
ULONG QSHIM16_GetFreePhysicalRam(PULONG freeBytes);
}

#endif
