// Control Program: system information and the texts of return codes.
#ifndef OS2_DOSMISC_H
#define OS2_DOSMISC_H

#include "os2/base.h"

// Indexes of DosQuerySysInfo; each value is one ULONG.
#define QSV_MAX_PATH_LENGTH 1
#define QSV_MAX_TEXT_SESSIONS 2
#define QSV_MAX_PM_SESSIONS 3
#define QSV_MAX_VDM_SESSIONS 4
#define QSV_BOOT_DRIVE 5           // 1 is A:
#define QSV_DYN_PRI_VARIATION 6
#define QSV_MAX_WAIT 7
#define QSV_MIN_SLICE 8
#define QSV_MAX_SLICE 9
#define QSV_PAGE_SIZE 10
#define QSV_VERSION_MAJOR 11
#define QSV_VERSION_MINOR 12
#define QSV_VERSION_REVISION 13
#define QSV_MS_COUNT 14            // milliseconds since boot, wraps at 32 bits
#define QSV_TIME_LOW 15            // seconds since 1970-01-01 UTC, low half
#define QSV_TIME_HIGH 16           // and high half
#define QSV_TOTPHYSMEM 17
#define QSV_TOTRESMEM 18
#define QSV_TOTAVAILMEM 19
#define QSV_MAXPRMEM 20
#define QSV_MAXSHMEM 21
#define QSV_TIMER_INTERVAL 22      // tenths of a millisecond
#define QSV_MAX_COMP_LENGTH 23
#define QSV_FOREGROUND_FS_SESSION 24
#define QSV_FOREGROUND_PROCESS 25
#define QSV_MAX QSV_FOREGROUND_PROCESS

// Fills buf with the values of indexes iStart to iLast, one ULONG each.
APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID buf, ULONG cb);

// The text of a system message, with %1 to %9 replaced by the entries of
// table. The text is not zero-terminated; *pcbMsg receives its length. There
// is no message file on this platform: the file name is accepted and ignored.
APIRET DosGetMessage(PCHAR* table, ULONG cTable, PCHAR buf, ULONG cbBuf, ULONG msgNumber, PSZ file, PULONG pcbMsg);

#endif
