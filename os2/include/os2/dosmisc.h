// Control Program: system information and the texts of return codes.
#ifndef OS2_DOSMISC_H
#define OS2_DOSMISC_H

#include "os2/base.h"

// Indexes of DosQuerySysInfo; each value is one ULONG.
#define QSV_MAX_PATH_LENGTH 1
#define QSV_MAX_TEXT_SESSIONS 2
#define QSV_MAX_PM_SESSIONS 3
#define QSV_MAX_VDM_SESSIONS 4
#define QSV_BOOT_DRIVE 5  // 1 is A:
#define QSV_DYN_PRI_VARIATION 6
#define QSV_MAX_WAIT 7
#define QSV_MIN_SLICE 8
#define QSV_MAX_SLICE 9
#define QSV_PAGE_SIZE 10
#define QSV_VERSION_MAJOR 11
#define QSV_VERSION_MINOR 12
#define QSV_VERSION_REVISION 13
#define QSV_MS_COUNT 14   // milliseconds since boot, wraps at 32 bits
#define QSV_TIME_LOW 15   // seconds since 1970-01-01 UTC, low half
#define QSV_TIME_HIGH 16  // and high half
#define QSV_TOTPHYSMEM 17
#define QSV_TOTRESMEM 18
#define QSV_TOTAVAILMEM 19
#define QSV_MAXPRMEM 20
#define QSV_MAXSHMEM 21
#define QSV_TIMER_INTERVAL 22  // tenths of a millisecond
#define QSV_MAX_COMP_LENGTH 23
#define QSV_FOREGROUND_FS_SESSION 24
#define QSV_FOREGROUND_PROCESS 25
#define QSV_MAX QSV_FOREGROUND_PROCESS

// Fills buf with the values of indexes iStart to iLast, one ULONG each.
APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID buf, ULONG cb);
// The system's swap space in bytes, all of it and the free part, as the
// kernel counts it over every swap area. Linux has no swap file with a
// minimum-free reserve; both are 0 without swap.
APIRET LxQuerySwap(ULONGLONG* total, ULONGLONG* free);
// The memory in bytes, all of it and what DosMemAvail counts as available
// (the kernel's MemAvailable), in full: the 32-bit figures of
// DosQuerySysInfo and DosMemAvail stop at 4 GB.
APIRET LxQueryMemory(ULONGLONG* total, ULONGLONG* available);
// The milliseconds since the system started, in full: QSV_MS_COUNT wraps
// after 49.7 days.
APIRET LxQueryUptime(ULONGLONG* millis);
// The number of processes and of threads in the system, as DosQuerySysState
// would count them, without a record of each.
APIRET LxQueryTaskCounts(ULONG* processes, ULONG* threads);

// The text of a system message, with %1 to %9 replaced by the entries of
// table. The text is not zero-terminated; *pcbMsg receives its length. There
// is no message file on this platform: the file name is accepted and ignored.
APIRET DosGetMessage(PCHAR* table, ULONG cTable, PCHAR buf, ULONG cbBuf, ULONG msgNumber, PSZ file, PULONG pcbMsg);

// DosQuerySysState: the processes of the system with their threads. The
// buffer starts with a QSPTRREC; process records follow one another, each
// directly behind the thread records of the one before it, and a record type
// other than QS_PROCREC_TYPE ends the chain. Records are 4-byte aligned.
#define QS_PROCESS 0x0001
#define QS_THREAD 0x0100
#define QS_PROCREC_TYPE 1

#pragma pack(push, 4)
typedef struct _QSGREC {
  ULONG cThrds;  // threads in the system
  ULONG c32SSem;
  ULONG cMFTNodes;
} QSGREC, *PQSGREC;

typedef struct _QSTREC {
  ULONG RecType;
  ULONG tid;  // the kernel's thread id
  ULONG slot;
  ULONG sleepid;
  ULONG priority;
  ULONG systime;
  ULONG usertime;
} QSTREC, *PQSTREC;

typedef struct _QSPREC {
  ULONG RecType;     // QS_PROCREC_TYPE
  PQSTREC pThrdRec;  // cTCB thread records of this process
  ULONG pid;
  ULONG ppid;
  ULONG type;
  ULONG stat;
  ULONG cTCB;
} QSPREC, *PQSPREC;

typedef struct _QSPTRREC {
  PQSGREC pGlobalRec;
  PQSPREC pProcRec;
} QSPTRREC, *PQSPTRREC;
#pragma pack(pop)

static_assert(sizeof(QSTREC) == 28, "a thread record is 28 bytes");

// Only process records with their threads (QS_PROCESS | QS_THREAD) of all
// processes (pid 0) are served. ERROR_BUFFER_OVERFLOW when they do not fit.
APIRET DosQuerySysState(ULONG entityList, ULONG entityLevel, PID pid, TID tid, PVOID buffer, ULONG cbBuffer);

#define ERROR_INVALID_FREQUENCY 395

// Sounds a tone of freq Hz (37 to 32767) for the duration in milliseconds and
// returns when it has ended. There is no speaker here: the bell character
// goes to the controlling terminal, when there is one.
APIRET DosBeep(ULONG freq, ULONG duration);

#endif
