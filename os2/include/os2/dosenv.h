// Control Program: the process environment.
//
// The environment block (PIB pib_pchenv) holds "NAME=value" entries, each
// ended by a zero byte, and one more zero byte at the end. Names keep their
// case; a lookup takes the exact name first and otherwise the one name that
// matches ignoring case.
#ifndef OS2_DOSENV_H
#define OS2_DOSENV_H

#include "os2/base.h"

#define ERROR_ENVVAR_NOT_FOUND 203

// *value receives a pointer into the process environment block, valid for the
// rest of the run; ERROR_ENVVAR_NOT_FOUND when no name matches.
APIRET DosScanEnv(PCSZ name, PSZ* value);

#endif
