// Control Program (Dos*), one header per area.
#ifndef OS2_DOS_H
#define OS2_DOS_H

#include "os2/dossem.h"
#include "os2/dosthread.h"
#include "os2/dosexcept.h"
#include "os2/dosmisc.h"
#include "os2/dosfile.h"
#include "os2/dosenv.h"
#include "os2/dosdev.h"
#include "os2/dosmodule.h"
#include "os2/dosproc.h"

#endif
