// Control Program: starting threads and their priorities. The thread and
// process information blocks are declared in os2/dossem.h.
#ifndef OS2_DOSTHREAD_H
#define OS2_DOSTHREAD_H

#include "os2/base.h"

// The run-time library's thread start: runs start(arg) on a new thread with a
// stack of at least stackSize bytes and answers the new thread's ID, or -1
// when the system refuses the thread. The stack argument is ignored, as the
// OS/2 run-time libraries do; the layer allocates every stack itself.
int _beginthread(void (*start)(void*), void* stack, unsigned stackSize, void* arg);

// Scopes of DosSetPriority.
#define PRTYS_PROCESS 0
#define PRTYS_PROCESSTREE 1
#define PRTYS_THREAD 2

// Priority classes.
#define PRTYC_NOCHANGE 0
#define PRTYC_IDLETIME 1
#define PRTYC_REGULAR 2
#define PRTYC_TIMECRITICAL 3
#define PRTYC_FOREGROUNDSERVER 4

// Limits of the delta within a class.
#define PRTYD_MINIMUM (-31)
#define PRTYD_MAXIMUM 31

#define ERROR_INVALID_PROCID 303
#define ERROR_INVALID_PDELTA 304
#define ERROR_INVALID_PCLASS 307
#define ERROR_INVALID_SCOPE 308
#define ERROR_INVALID_THREADID 309

// Sets the priority of a thread (id 0 is the calling thread) or of every
// thread of the process (id 0 or the process ID). A class starts at level 0
// and the delta is applied to that; PRTYC_NOCHANGE applies the delta to the
// current level. Levels run from 0 to 31. Linux may refuse to raise a
// priority without privilege; the call then still succeeds and the thread
// information block shows the priority asked for.
APIRET DosSetPriority(ULONG scope, ULONG priorityClass, LONG delta, ULONG id);

#endif
