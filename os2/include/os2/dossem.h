// Control Program: semaphores, time, threads and information blocks.
#ifndef OS2_DOSSEM_H
#define OS2_DOSSEM_H

#include "os2/base.h"

#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN ((ULONG)0)
#define DC_SEM_SHARED 0x01

// Event semaphores: a posted event stays posted until reset and wakes every waiter.
APIRET DosCreateEventSem(PCSZ name, PHEV phev, ULONG attributes, BOOL initiallyPosted);
APIRET DosCloseEventSem(HEV hev);
APIRET DosPostEventSem(HEV hev);
APIRET DosResetEventSem(HEV hev, PULONG postCount);
APIRET DosWaitEventSem(HEV hev, ULONG timeoutMillis);
APIRET DosQueryEventSem(HEV hev, PULONG postCount);

// Mutex semaphores: recursive for the owning thread.
APIRET DosCreateMutexSem(PCSZ name, PHMTX phmtx, ULONG attributes, BOOL initiallyOwned);
APIRET DosCloseMutexSem(HMTX hmtx);
APIRET DosRequestMutexSem(HMTX hmtx, ULONG timeoutMillis);
APIRET DosReleaseMutexSem(HMTX hmtx);

// Date and time, local.
typedef struct _DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;  // minutes from UTC, negative east of Greenwich as on OS/2
  UCHAR weekday;   // 0 is Sunday
} DATETIME, *PDATETIME;

APIRET DosGetDateTime(PDATETIME dt);
APIRET DosSleep(ULONG millis);

// Thread and process information blocks. Thread ids are small numbers of the
// layer's own; 1 is the thread that first used the layer (the main thread).
typedef struct _TIB2 {
  ULONG tib2_ultid;
  ULONG tib2_ulpri;
} TIB2, *PTIB2;

typedef struct _TIB {
  PVOID tib_pexchain;
  PVOID tib_pstack;
  PVOID tib_pstacklimit;
  PTIB2 tib_ptib2;
  ULONG tib_version;
  ULONG tib_ordinal;
} TIB, *PTIB;

typedef struct _PIB {
  ULONG pib_ulpid;
  ULONG pib_ulppid;
  ULONG pib_hmte;
  PCHAR pib_pchcmd;
  PCHAR pib_pchenv;
  ULONG pib_flstatus;
  ULONG pib_ultype;
} PIB, *PPIB;

APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);

#endif
