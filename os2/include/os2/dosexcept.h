// Control Program: exception handlers, the records of a processor fault, and
// the query of memory attributes.
//
// A processor fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE) is handed to the
// handlers registered for the faulting thread, newest first. The records
// keep OS/2's layout where it carries meaning and are pointer-wide where a
// 64-bit address or register must fit.
#ifndef OS2_DOSEXCEPT_H
#define OS2_DOSEXCEPT_H

#include <setjmp.h>

#include <cstdint>

#include "os2/base.h"

// Return values of an exception handler.
#define XCPT_CONTINUE_SEARCH 0x00000000
#define XCPT_CONTINUE_EXECUTION 0xFFFFFFFF

// Handler flags of a report.
#define EH_NONCONTINUABLE 0x01
#define EH_UNWINDING 0x02
#define EH_EXIT_UNWIND 0x04
#define EH_STACK_INVALID 0x08
#define EH_NESTED_CALL 0x10

// Exception numbers.
#define XCPT_GUARD_PAGE_VIOLATION 0x80000001
#define XCPT_ACCESS_VIOLATION 0xC0000005
#define XCPT_ILLEGAL_INSTRUCTION 0xC000001C
#define XCPT_INVALID_LOCK_SEQUENCE 0xC000001D
#define XCPT_ARRAY_BOUNDS_EXCEEDED 0xC0000093
#define XCPT_FLOAT_DENORMAL_OPERAND 0xC0000094
#define XCPT_FLOAT_DIVIDE_BY_ZERO 0xC0000095
#define XCPT_FLOAT_INEXACT_RESULT 0xC0000096
#define XCPT_FLOAT_INVALID_OPERATION 0xC0000097
#define XCPT_FLOAT_OVERFLOW 0xC0000098
#define XCPT_FLOAT_STACK_CHECK 0xC0000099
#define XCPT_FLOAT_UNDERFLOW 0xC000009A
#define XCPT_INTEGER_DIVIDE_BY_ZERO 0xC000009B
#define XCPT_INTEGER_OVERFLOW 0xC000009C
#define XCPT_PRIVILEGED_INSTRUCTION 0xC000009D
#define XCPT_SIGNAL 0xC0010003

// The first parameter of XCPT_SIGNAL.
#define XCPT_SIGNAL_INTR 1
#define XCPT_SIGNAL_KILLPROC 3
#define XCPT_SIGNAL_BREAK 4

// The first parameter of XCPT_ACCESS_VIOLATION; the second is the address.
#define XCPT_UNKNOWN_ACCESS 0x00
#define XCPT_READ_ACCESS 0x01
#define XCPT_WRITE_ACCESS 0x02
#define XCPT_EXECUTE_ACCESS 0x04
#define XCPT_SPACE_ACCESS 0x08
#define XCPT_LIMIT_ACCESS 0x10

#define EXCEPTION_MAXIMUM_PARAMETERS 4

// Pointer-wide unsigned integer, for addresses in records.
typedef uintptr_t ULONG_PTR;

typedef struct _EXCEPTIONREPORTRECORD {
  ULONG ExceptionNum;
  ULONG fHandlerFlags;
  struct _EXCEPTIONREPORTRECORD* NestedExceptionReportRecord;
  PVOID ExceptionAddress;
  ULONG cParameters;
  ULONG_PTR ExceptionInfo[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTIONREPORTRECORD, *PEXCEPTIONREPORTRECORD;

// Parts of the register context that a context record holds.
#define CONTEXT_CONTROL 0x01   // RBP, RIP, CS, RFLAGS, RSP, SS
#define CONTEXT_INTEGER 0x02   // RAX to R15
#define CONTEXT_SEGMENTS 0x04  // DS, ES, FS, GS

// The register context of the faulting thread, with the registers of x86-64.
typedef struct _CONTEXTRECORD {
  ULONG ContextFlags;
  ULONG ctx_SegGs;
  ULONG ctx_SegFs;
  ULONG ctx_SegEs;
  ULONG ctx_SegDs;
  ULONGLONG ctx_RegRax;
  ULONGLONG ctx_RegRbx;
  ULONGLONG ctx_RegRcx;
  ULONGLONG ctx_RegRdx;
  ULONGLONG ctx_RegRsi;
  ULONGLONG ctx_RegRdi;
  ULONGLONG ctx_RegR8;
  ULONGLONG ctx_RegR9;
  ULONGLONG ctx_RegR10;
  ULONGLONG ctx_RegR11;
  ULONGLONG ctx_RegR12;
  ULONGLONG ctx_RegR13;
  ULONGLONG ctx_RegR14;
  ULONGLONG ctx_RegR15;
  ULONGLONG ctx_RegRbp;
  ULONGLONG ctx_RegRip;
  ULONG ctx_SegCs;
  ULONG ctx_SegSs;
  ULONGLONG ctx_RFlags;
  ULONGLONG ctx_RegRsp;
} CONTEXTRECORD, *PCONTEXTRECORD;

struct _EXCEPTIONREGISTRATIONRECORD;

typedef ULONG EXCEPTIONHANDLER(PEXCEPTIONREPORTRECORD report, struct _EXCEPTIONREGISTRATIONRECORD* registration,
                               PCONTEXTRECORD context, PVOID dispatcherContext);

typedef struct _EXCEPTIONREGISTRATIONRECORD {
  struct _EXCEPTIONREGISTRATIONRECORD* prev_structure;
  EXCEPTIONHANDLER* ExceptionHandler;
} EXCEPTIONREGISTRATIONRECORD, *PEXCEPTIONREGISTRATIONRECORD;

// The value of prev_structure at the end of a thread's chain.
#define END_OF_CHAIN ((PEXCEPTIONREGISTRATIONRECORD)(intptr_t)-1)

// Puts the record at the head of the calling thread's chain. The record must
// stay in place until it is unset.
APIRET DosSetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration);
// Takes the record out of the calling thread's chain, together with every
// record registered after it: those belong to stretches that a recovery jump
// has left. ERROR_INVALID_PARAMETER when the record is not in the chain.
APIRET DosUnsetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration);

// A recovery point for an exception handler. Unlike the plain C jump, this
// one restores the signal mask, so that the thread can take the next fault
// after having been resumed from one.
typedef sigjmp_buf LXJMPBUF;
#define LxSetJmp(buf) sigsetjmp((buf), 1)
[[noreturn]] void LxLongJmp(LXJMPBUF buf, int value);

// Memory attributes.
#define PAG_READ 0x00000001
#define PAG_WRITE 0x00000002
#define PAG_EXECUTE 0x00000004
#define PAG_GUARD 0x00000008
#define PAG_COMMIT 0x00000010
#define PAG_SHARED 0x00002000
#define PAG_FREE 0x00004000
#define PAG_BASE 0x00010000

#define ERROR_INVALID_ADDRESS 487

// The attributes of the memory at address: *size is the number of bytes to
// look at on entry and the length of the run of equal attributes from the
// address on exit. An address that no program can ever use (the lowest 64
// KiB, beyond the user address space) answers ERROR_INVALID_ADDRESS; an
// unmapped address of the user address space is PAG_FREE.
APIRET DosQueryMem(PVOID address, PULONG size, PULONG flags);

#endif
