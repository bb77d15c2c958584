// The OS/2 interfaces the program uses, as this platform layer provides them.
// Code above the layer includes this header only, as OS/2 code would.
#ifndef OS2_H
#define OS2_H

#include "os2/base.h"
#include "os2/dos.h"
#include "os2/heap.h"
#include "os2/prf.h"
#include "os2/wps.h"
#include "os2/win.h"
#include "os2/gpi.h"
#include "os2/drg.h"

#endif
