// Base types, return codes and helper macros shared by every area of the layer.
#ifndef OS2_BASE_H
#define OS2_BASE_H

#include <cstdint>

typedef unsigned long long ULONGLONG;
typedef long long LONGLONG;

// OS/2 is a 32-bit platform: ULONG and LONG stay 32 bits wide here, so that
// structures and return codes keep their meaning.
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
typedef ULONG BOOL;
typedef ULONG APIRET;
typedef void VOID;

typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef USHORT* PUSHORT;
typedef UCHAR* PUCHAR;
typedef BYTE* PBYTE;
typedef CHAR* PCHAR;
typedef CHAR* PSZ;
typedef const CHAR* PCSZ;
typedef void* PVOID;
typedef BOOL* PBOOL;

typedef ULONG HFILE;
typedef ULONG HEV;
typedef ULONG HMTX;
typedef ULONG TID;
typedef ULONG PID;
typedef HEV* PHEV;
typedef HMTX* PHMTX;
typedef HFILE* PHFILE;
typedef TID* PTID;
typedef PID* PPID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Return codes the program tests.
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DRIVE 15
#define ERROR_CURRENT_DIRECTORY 16
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_PROTECT 19
#define ERROR_NOT_READY 21
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_HANDLE_EOF 38
#define ERROR_NOT_SUPPORTED 50
#define ERROR_FILE_EXISTS 80
#define ERROR_CANNOT_MAKE 82
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INTERRUPT 95
#define ERROR_DEVICE_IN_USE 99
#define ERROR_TOO_MANY_SEMAPHORES 100
#define ERROR_SEM_OWNER_DIED 105
#define ERROR_BROKEN_PIPE 109
#define ERROR_OPEN_FAILED 110
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_DISK_FULL 112
#define ERROR_INVALID_NAME 123
#define ERROR_NO_CHILD_PROCESS 128
#define ERROR_CHILD_NOT_COMPLETE 129
#define ERROR_DIR_NOT_EMPTY 145
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_EAS_NOT_SUPPORTED 282
#define ERROR_TIMEOUT 640
#define ERROR_SEM_BUSY 301
#define ERROR_NOT_OWNER 288
#define ERROR_ALREADY_POSTED 299
#define ERROR_ALREADY_RESET 300
#define ERROR_TOO_MANY_POSTS 298
#define ERROR_TOO_MANY_SEM_REQUESTS 291
#define ERROR_MR_MSG_TOO_LONG 316
#define ERROR_MR_MID_NOT_FOUND 317
#define ERROR_MR_INV_IVCOUNT 320

// Packed file date and time, as the file-system calls return and accept them.
// Bit-fields fill a 16-bit word from its lowest bit, so the layout is the
// little-endian word: FDATE day in bits 0-4, month 5-8, years since 1980 9-15;
// FTIME seconds / 2 in bits 0-4, minutes 5-10, hours 11-15.
typedef struct _FDATE {
  USHORT day : 5;
  USHORT month : 4;
  USHORT year : 7;
} FDATE, *PFDATE;

typedef struct _FTIME {
  USHORT twosecs : 5;
  USHORT minutes : 6;
  USHORT hours : 5;
} FTIME, *PFTIME;

static_assert(sizeof(FDATE) == 2 && sizeof(FTIME) == 2, "FDATE and FTIME are 16-bit words");

// 16-bit halves of a 32-bit value.
#define LOUSHORT(l) ((USHORT)((ULONG)(l)&0xFFFF))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xFFFF))
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))

#endif
