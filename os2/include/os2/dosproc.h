// Control Program: child processes, named pipes and sessions.
//
// Children are Linux programs. Each runs in a process group of its own, gets
// only the standard handles its start names, and starts in the directory the
// start names (by default the current directory of the current drive). The
// parent's own standard handles are never changed by a start.
//
// Index:
//   1. Processes
//   2. Named pipes
//   3. Sessions
#ifndef OS2_DOSPROC_H
#define OS2_DOSPROC_H

#include "os2/base.h"
#include "os2/dosexcept.h"

#define ERROR_BAD_FORMAT 11
#define ERROR_INVALID_EXE_SIGNATURE 191
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_BAD_PIPE 230
#define ERROR_PIPE_BUSY 231
#define ERROR_NO_DATA 232
#define ERROR_PIPE_NOT_CONNECTED 233
#define ERROR_INVALID_PROCID 303
#define ERROR_SMG_SESSION_NOT_FOUND 369

// --- 1. Processes --------------------------------------------------------------------

typedef struct _RESULTCODES {
  ULONG codeTerminate;  // after an asynchronous start: the child's process ID
  ULONG codeResult;     // the exit code
} RESULTCODES, *PRESULTCODES;

#define EXEC_SYNC 0
#define EXEC_ASYNC 1
#define EXEC_ASYNCRESULT 2

// Termination codes.
#define TC_EXIT 0
#define TC_HARDERROR 1
#define TC_TRAP 2
#define TC_KILLPROCESS 3
#define TC_EXCEPTION 4

// args is the OS/2 argument block: the program name, a zero byte, the
// parameter text, two zero bytes. The parameter text is split into the
// child's arguments as an OS/2 C program splits its command line (blanks
// separate; double quotes group; \" is a quote); the layer's command
// processor gets the text whole, since it splits its own command line. env is
// an environment block ("NAME=value" entries each ended by a zero byte, one
// more zero at the end), or null for the process's own.
APIRET DosExecPgm(PCHAR failName, LONG cbFailName, ULONG execFlags, PCSZ args, PCSZ env, PRESULTCODES result,
                  PCSZ programName);

// The layer's own start: what DosExecPgm does, with the child's standard
// handles and its directory given. A handle of LXEXEC_INHERIT gives the child
// the parent's own standard handle; a null directory the current directory of
// the current drive. A child whose standard output is a pipe is taken to
// write to the program's console monitor and gets TERM=dumb.
#define LXEXEC_INHERIT ((HFILE)0xFFFFFFFF)
typedef struct _LXEXECOPTIONS {
  HFILE hfStdIn;
  HFILE hfStdOut;
  HFILE hfStdErr;
  PCSZ pszDirectory;  // OS/2 path
} LXEXECOPTIONS, *PLXEXECOPTIONS;

APIRET LxExecPgm(PCHAR failName, LONG cbFailName, ULONG execFlags, PCSZ args, PCSZ env, PRESULTCODES result,
                 PCSZ programName, const LXEXECOPTIONS* options);

// One argument as DosExecPgm's splitting gives it back exactly: quoted when it
// holds a blank, a tab or a quote, or is empty. cb is the buffer's size; a
// short buffer answers ERROR_BUFFER_OVERFLOW.
APIRET LxQuoteArgument(PCSZ argument, PSZ buffer, ULONG cb);

// DosWaitChild actions and options.
#define DCWA_PROCESS 0
#define DCWA_PROCESSTREE 1
#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

// A child's result can be asked for more than once: the layer keeps it until
// its process ID is given to a new child. A running child answers
// ERROR_CHILD_NOT_COMPLETE with DCWW_NOWAIT.
APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES result, PPID endedPid, PID pid);

// DosKillProcess actions. The process (or its group, for a tree) gets SIGTERM,
// and SIGKILL once a grace time has passed without its end.
#define DKP_PROCESSTREE 0
#define DKP_PROCESS 1
APIRET DosKillProcess(ULONG action, PID pid);

// XCPT_SIGNAL_INTR (Ctrl+C) is SIGINT and XCPT_SIGNAL_BREAK (Ctrl+Break)
// SIGQUIT, sent to the child's process group. Declared in dosexcept.h.
APIRET DosSendSignalException(PID pid, ULONG exception);

// The layer's own signal to a child of this process: LXSIG_INTERRUPT is
// SIGINT, LXSIG_TERMINATE SIGTERM and LXSIG_KILL SIGKILL, to the child alone
// or, with tree, to its process group. The signal goes through a process
// file descriptor taken while the child cannot be reaped, so it never
// reaches another process that got the ID of an ended child. A child that
// has ended answers ERROR_INVALID_PROCID.
#define LXSIG_INTERRUPT 0
#define LXSIG_TERMINATE 1
#define LXSIG_KILL 2
APIRET LxSignalChild(PID pid, ULONG signal, BOOL tree);

// Application types. A file without an execute permission is no program; an
// ELF file that links a windowing library is a PM program; any other
// executable file or script is a text program that can run in a window.
#define FAPPTYP_NOTSPEC 0x0000
#define FAPPTYP_NOTWINDOWCOMPAT 0x0001
#define FAPPTYP_WINDOWCOMPAT 0x0002
#define FAPPTYP_WINDOWAPI 0x0003
#define FAPPTYP_BOUND 0x0008
#define FAPPTYP_DLL 0x0010
#define FAPPTYP_DOS 0x0020
#define FAPPTYP_WINDOWSREAL 0x0200
#define FAPPTYP_WINDOWSPROT 0x0400
#define FAPPTYP_WINDOWSPROT31 0x1000
APIRET DosQueryAppType(PCSZ programName, PULONG flags);

// --- 2. Named pipes ------------------------------------------------------------------
// A pipe of the \PIPE\ name space is a kernel pipe with one server end and
// one client end, each a file handle; names ignore case. Only inbound and
// outbound byte pipes of one instance exist.

typedef HFILE HPIPE;
typedef HPIPE* PHPIPE;
typedef ULONG HSEM;

#define NP_ACCESS_INBOUND 0x0000
#define NP_ACCESS_OUTBOUND 0x0001
#define NP_ACCESS_DUPLEX 0x0002
#define NP_NOINHERIT 0x0080
#define NP_WRITEBEHIND 0x0000
#define NP_NOWRITEBEHIND 0x4000
#define NP_WAIT 0x0000
#define NP_NOWAIT 0x8000
#define NP_READMODE_BYTE 0x0000
#define NP_READMODE_MESSAGE 0x0100
#define NP_TYPE_BYTE 0x0000
#define NP_TYPE_MESSAGE 0x0400
#define NP_UNLIMITED_INSTANCES 0x00FF

// Pipe states of DosPeekNPipe.
#define NP_STATE_DISCONNECTED 1
#define NP_STATE_LISTENING 2
#define NP_STATE_CONNECTED 3
#define NP_STATE_CLOSING 4

typedef struct _AVAILDATA {
  USHORT cbpipe;     // bytes in the pipe
  USHORT cbmessage;  // bytes in the current message (0: byte pipes only)
} AVAILDATA, *PAVAILDATA;

// The server end is the reading end of an inbound pipe and the writing end of
// an outbound one; the client end comes from DosOpen of the name.
APIRET DosCreateNPipe(PCSZ name, PHPIPE serverEnd, ULONG openMode, ULONG pipeMode, ULONG cbOutBuf, ULONG cbInBuf,
                      ULONG timeoutMillis);
// Without a client yet, a pipe in NP_NOWAIT mode answers
// ERROR_PIPE_NOT_CONNECTED and goes on listening; in NP_WAIT mode the call
// waits for the client.
APIRET DosConnectNPipe(HPIPE pipe);
// NP_NOWAIT or NP_WAIT, with NP_READMODE_BYTE, for either end.
APIRET DosSetNPHState(HPIPE pipe, ULONG state);
// cb 0 asks only for the bytes waiting; a larger buffer gets a copy of them
// without taking them from the pipe.
APIRET DosPeekNPipe(HPIPE pipe, PVOID buffer, ULONG cb, PULONG cbActual, PAVAILDATA avail, PULONG state);

// Pipe semaphore states.
#define NPSS_EOI 0
#define NPSS_RDATA 1
#define NPSS_WSPACE 2
#define NPSS_CLOSE 3
#define NPSS_WAIT 0x01
#define NPSS_SERVER 0x02

typedef struct _PIPESEMSTATE {
  BYTE fStatus;
  BYTE fFlag;
  USHORT usKey;
  USHORT usAvail;
} PIPESEMSTATE, *PPIPESEMSTATE;

// Attaches an event semaphore to a pipe end under a key. The layer does not
// post it; DosQueryNPipeSemState answers from the pipes' state at the call:
// one record for each pipe end attached to the semaphore, then an NPSS_EOI
// record where it fits. NPSS_WAIT on a writing end means that a process of
// the group of the child that was given the other end is blocked reading it.
APIRET DosSetNPipeSem(HPIPE pipe, HSEM sem, ULONG key);
APIRET DosQueryNPipeSemState(HSEM sem, PPIPESEMSTATE states, ULONG cb);

// --- 3. Sessions ---------------------------------------------------------------------

typedef struct _STARTDATA {
  USHORT Length;  // sizeof(STARTDATA)
  USHORT Related;
  USHORT FgBg;
  USHORT TraceOpt;
  PSZ PgmTitle;
  PSZ PgmName;
  PBYTE PgmInputs;
  PBYTE TermQ;
  PBYTE Environment;
  USHORT InheritOpt;
  USHORT SessionType;
  PSZ IconFile;
  ULONG PgmHandle;
  USHORT PgmControl;
  USHORT InitXPos;
  USHORT InitYPos;
  USHORT InitXSize;
  USHORT InitYSize;
  USHORT Reserved;
  PSZ ObjectBuffer;
  ULONG ObjectBuffLen;
} STARTDATA, *PSTARTDATA;

#define SSF_RELATED_INDEPENDENT 0
#define SSF_RELATED_CHILD 1
#define SSF_FGBG_FORE 0
#define SSF_FGBG_BACK 1
#define SSF_TRACEOPT_NONE 0
#define SSF_INHERTOPT_SHELL 0
#define SSF_INHERTOPT_PARENT 1
#define SSF_TYPE_DEFAULT 0
#define SSF_TYPE_FULLSCREEN 1
#define SSF_TYPE_WINDOWABLEVIO 2
#define SSF_TYPE_PM 3
#define SSF_TYPE_WINDOWEDVDM 7
#define SSF_CONTROL_VISIBLE 0x0000
#define SSF_CONTROL_NOAUTOCLOSE 0x0008

// A text program runs in a terminal window ($TERMINAL, else
// x-terminal-emulator, else xterm); without SSF_CONTROL_NOAUTOCLOSE the
// window closes when the program ends, with it the terminal waits for Enter.
// A PM program starts on its own. Either is detached and never waited for.
// Without a display the start answers ERROR_SMG_SESSION_NOT_FOUND.
APIRET DosStartSession(PSTARTDATA startData, PULONG sessionID, PPID pid);

#endif
