// The 32-to-16-bit thunk of OS/2 has no counterpart here: there is no 16-bit
// mode, so the exports call the layer's DosMemAvail directly and keep the
// result semantics of the original (the 16-bit code, zero-extended).
#include "QSHIM16.h"

#include "os2/dos16.h"

extern "C" {

ULONG QSHIM16_Test(ULONG value)
{
  return value;
}

ULONG QSHIM16_GetFreePhysicalRam(PULONG freeBytes)
{
  // A null pointer goes on to the query, which refuses it, as on OS/2.
  return DosMemAvail(freeBytes);
}
}
