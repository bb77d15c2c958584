// Control Program: files, directories, drives, paths and extended attributes.
#ifndef OS2_DOSFILE_H
#define OS2_DOSFILE_H

#include <cstddef>

#include "os2/base.h"

// Return codes of the file area beyond those in base.h.
#define ERROR_INVALID_ACCESS 12
#define ERROR_SEEK 25
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_GEN_FAILURE 31
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_BAD_NETPATH 53
#define ERROR_NETWORK_ACCESS_DENIED 65
#define ERROR_DRIVE_LOCKED 108
#define ERROR_NO_MORE_SEARCH_HANDLES 113
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_LEVEL 124
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_SEEK_ON_DEVICE 132
#define ERROR_BAD_PATHNAME 161
#define ERROR_INVALID_EA_NAME 254
#define ERROR_EA_LIST_INCONSISTENT 255
#define ERROR_DIRECTORY 267
#define ERROR_EAS_DIDNT_FIT 275

// Lengths of paths and of one path component, with the terminator.
#define CCHMAXPATH 260
#define CCHMAXPATHCOMP 256

// Attribute bits. FILE_LINK and FILE_EXEC are the layer's own, above OS/2's:
// the entry is a symbolic link (the other bits describe its target), and the
// file has an execute permission.
#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020
#define FILE_LINK 0x00010000
#define FILE_EXEC 0x00020000

// DosFindFirst: bits shifted into the second byte must be set in an entry.
#define MUST_HAVE_READONLY (FILE_READONLY << 8)
#define MUST_HAVE_HIDDEN (FILE_HIDDEN << 8)
#define MUST_HAVE_SYSTEM (FILE_SYSTEM << 8)
#define MUST_HAVE_DIRECTORY (FILE_DIRECTORY << 8)
#define MUST_HAVE_ARCHIVED (FILE_ARCHIVED << 8)

// DosOpen open flags (what to do when the file exists or is missing).
#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

// DosOpen action results.
#define FILE_EXISTED 0x0001
#define FILE_CREATED 0x0002
#define FILE_TRUNCATED 0x0003

// DosOpen open mode.
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_NO_LOCALITY 0x0000
#define OPEN_FLAGS_SEQUENTIAL 0x0100
#define OPEN_FLAGS_RANDOM 0x0200
#define OPEN_FLAGS_RANDOMSEQUENTIAL 0x0300
#define OPEN_FLAGS_NO_CACHE 0x1000
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000
#define OPEN_FLAGS_WRITE_THROUGH 0x4000
#define OPEN_FLAGS_DASD 0x8000
// The layer's own: a file created through this open gets mode 0600, and the
// open refuses a symbolic link as its last component (log and temporary files).
#define OPEN_FLAGS_LX_PRIVATE 0x00010000

// DosSetFilePtr origins.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// Information levels of the query and set calls.
#define FIL_STANDARD 1
#define FIL_QUERYEASIZE 2
#define FIL_QUERYEASFROMLIST 3
#define FIL_STANDARDL 11
#define FIL_QUERYEASIZEL 12
// The layer's own search level for walks that need only names and kinds: a
// FILEFINDBUF3L with the name and, of the attributes, only FILE_DIRECTORY,
// FILE_LINK and FILE_HIDDEN (for a name that starts with a dot); times and
// sizes are 0. It mostly costs no call per entry beyond the directory read.
// DosFindFirst only; a mask that needs any bit but the directory's answers
// ERROR_INVALID_PARAMETER, as this level does not know the others.
#define FIL_LXKINDSL 0x0100

// DosSetPathInfo options.
#define DSPI_WRTTHRU 0x10

// DosError: hard-error pop-ups do not exist here; the call is accepted.
#define FERR_DISABLEHARDERR 0x0000
#define FERR_ENABLEHARDERR 0x0001
#define FERR_ENABLEEXCEPTION 0x0000
#define FERR_DISABLEEXCEPTION 0x0002

// Search handles.
typedef ULONG HDIR;
typedef HDIR* PHDIR;
#define HDIR_SYSTEM ((HDIR)1)
#define HDIR_CREATE ((HDIR)0xFFFFFFFF)

// Extended attribute value types (the first word of a value) and flags.
#define EAT_BINARY 0xFFFE
#define EAT_ASCII 0xFFFD
#define EAT_BITMAP 0xFFFB
#define EAT_METAFILE 0xFFFA
#define EAT_ICON 0xFFF9
#define EAT_EA 0xFFEE
#define EAT_MVMT 0xFFDF
#define EAT_MVST 0xFFDE
#define EAT_ASN1 0xFFDD
#define FEA_NEEDEA 0x80
// The layer's own flag: a text value kept without its type word on Linux (as
// other programs wrote it). It reads with the EAT_ASCII header added, and an
// EAT_ASCII value written with the flag is stored as its text alone.
#define LXFEA_UNTYPED 0x01

// DosEnumAttribute.
#define ENUMEA_REFTYPE_FHANDLE 0
#define ENUMEA_REFTYPE_PATH 1
#define ENUMEA_LEVEL_NO_VALUE 1

// DosQueryFSAttach levels and attach types.
#define FSAIL_QUERYNAME 1
#define FSAIL_DEVNUMBER 2
#define FSAIL_DRVNUMBER 3
#define FSAT_CHARDEV 1
#define FSAT_PSEUDODEV 2
#define FSAT_LOCALDRV 3
#define FSAT_REMOTEDRV 4

// DosQueryFSInfo levels.
#define FSIL_ALLOC 1
#define FSIL_VOLSER 2

// File information at FIL_STANDARD (24 bytes) and FIL_STANDARDL. The 64-bit
// sizes keep their natural alignment, so they can be read by reference.
// A zero date and time on a set call leaves that stamp unchanged.
typedef struct _FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
} FILESTATUS3, *PFILESTATUS3;

typedef struct _FILESTATUS3L {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  LONGLONG cbFile;
  LONGLONG cbFileAlloc;
  ULONG attrFile;
} FILESTATUS3L, *PFILESTATUS3L;

// FIL_QUERYEASIZE adds the size of the file's attributes as an FEA2LIST.
typedef struct _FILESTATUS4 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  ULONG cbList;
} FILESTATUS4, *PFILESTATUS4;

typedef struct _FILESTATUS4L {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  LONGLONG cbFile;
  LONGLONG cbFileAlloc;
  ULONG attrFile;
  ULONG cbList;
} FILESTATUS4L, *PFILESTATUS4L;

static_assert(sizeof(FILESTATUS3) == 24, "FILESTATUS3 is 24 bytes");

// Directory search entries. Entries in a buffer are chained by
// oNextEntryOffset (0 ends the chain) and take only the room their name needs;
// sizeof is the room of an entry with the longest name (286 and 296 bytes).
// Entries start at multiples of 4 (FILEFINDBUF3) and 8 (FILEFINDBUF3L), so
// every field is aligned.
#pragma pack(push, 2)
typedef struct _FILEFINDBUF3 {
  ULONG oNextEntryOffset;
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  UCHAR cchName;
  CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF3, *PFILEFINDBUF3;
#pragma pack(pop)

typedef struct _FILEFINDBUF3L {
  ULONG oNextEntryOffset;
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  LONGLONG cbFile;
  LONGLONG cbFileAlloc;
  ULONG attrFile;
  UCHAR cchName;
  CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF3L, *PFILEFINDBUF3L;

static_assert(sizeof(FILEFINDBUF3) == 286, "FILEFINDBUF3 is 286 bytes");
static_assert(sizeof(FILEFINDBUF3L) == 296, "FILEFINDBUF3L is 296 bytes");

// Extended attributes. An FEA2 is followed by its name, a zero byte and
// cbValue bytes of value (the type word first); a DENA2 has the same layout
// with the value left out. A GEA2 is followed by its name and a zero byte.
// cbList counts the whole list including itself.
#pragma pack(push, 1)
typedef struct _FEA2 {
  ULONG oNextEntryOffset;
  BYTE fEA;
  BYTE cbName;
  USHORT cbValue;
  CHAR szName[1];
} FEA2, *PFEA2;

typedef FEA2 DENA2;
typedef PFEA2 PDENA2;

typedef struct _FEA2LIST {
  ULONG cbList;
  FEA2 list[1];
} FEA2LIST, *PFEA2LIST;

typedef struct _GEA2 {
  ULONG oNextEntryOffset;
  BYTE cbName;
  CHAR szName[1];
} GEA2, *PGEA2;

typedef struct _GEA2LIST {
  ULONG cbList;
  GEA2 list[1];
} GEA2LIST, *PGEA2LIST;
#pragma pack(pop)

typedef struct _EAOP2 {
  PGEA2LIST fpGEA2List;
  PFEA2LIST fpFEA2List;
  ULONG oError;
} EAOP2, *PEAOP2;

// File system attached to a drive: iType, then the device name, the file
// system's name and its attach data, one after the other with terminators.
#pragma pack(push, 1)
typedef struct _FSQBUFFER2 {
  USHORT iType;
  USHORT cbName;
  USHORT cbFSDName;
  USHORT cbFSAData;
  UCHAR szName[1];
  UCHAR szFSDName[1];
  UCHAR rgFSAData[1];
} FSQBUFFER2, *PFSQBUFFER2;

typedef struct _VOLUMELABEL {
  BYTE cch;
  CHAR szVolLabel[12];
} VOLUMELABEL, *PVOLUMELABEL;

// FSIL_VOLSER: the 32-bit serial number, then the label (17 bytes).
typedef struct _FSINFO {
  ULONG ulVSN;
  VOLUMELABEL vol;
} FSINFO, *PFSINFO;
#pragma pack(pop)

static_assert(sizeof(FSINFO) == 17, "FSINFO is 17 bytes");

// FSIL_ALLOC: sizes in sectors and allocation units.
typedef struct _FSALLOCATE {
  ULONG idFileSystem;
  ULONG cSectorUnit;
  ULONG cUnit;
  ULONG cUnitAvail;
  USHORT cbSector;
} FSALLOCATE, *PFSALLOCATE;

typedef LONGLONG* PLONGLONG;

// Handles and file I/O. Handles 0, 1 and 2 are the standard handles.
APIRET DosOpen(PCSZ fileName, PHFILE phf, PULONG action, ULONG cbFile, ULONG attribute, ULONG openFlags, ULONG openMode,
               PEAOP2 eaop2);
APIRET DosOpenL(PCSZ fileName, PHFILE phf, PULONG action, LONGLONG cbFile, ULONG attribute, ULONG openFlags,
                ULONG openMode, PEAOP2 eaop2);
APIRET DosClose(HFILE hf);
// The kind of object behind a handle: a regular file, a character or block
// device, or anything else (a FIFO, a socket), which reads as a pipe.
#define HANDTYPE_FILE 0x0000
#define HANDTYPE_DEVICE 0x0001
#define HANDTYPE_PIPE 0x0002
APIRET DosQueryHType(HFILE hf, PULONG type, PULONG attribute);
APIRET DosRead(HFILE hf, PVOID buffer, ULONG cbRead, PULONG cbActual);
APIRET DosWrite(HFILE hf, const VOID* buffer, ULONG cbWrite, PULONG cbActual);
APIRET DosSetFilePtr(HFILE hf, LONG distance, ULONG method, PULONG newPosition);
APIRET DosSetFilePtrL(HFILE hf, LONGLONG distance, ULONG method, PLONGLONG newPosition);
APIRET DosSetFileSize(HFILE hf, ULONG size);
APIRET DosSetFileSizeL(HFILE hf, LONGLONG size);
APIRET DosDupHandle(HFILE hf, PHFILE newHandle);
APIRET DosResetBuffer(HFILE hf);
APIRET DosSetMaxFH(ULONG count);
APIRET DosError(ULONG flags);

// Information and attributes; level 2 (FIL_QUERYEASIZE) on the set calls
// writes the attributes of an FEA2LIST.
APIRET DosQueryFileInfo(HFILE hf, ULONG level, PVOID info, ULONG cbInfo);
APIRET DosSetFileInfo(HFILE hf, ULONG level, PVOID info, ULONG cbInfo);
APIRET DosQueryPathInfo(PCSZ path, ULONG level, PVOID info, ULONG cbInfo);
APIRET DosSetPathInfo(PCSZ path, ULONG level, PVOID info, ULONG cbInfo, ULONG options);
APIRET DosEnumAttribute(ULONG refType, const VOID* fileRef, ULONG entryNumber, PVOID buffer, ULONG cbBuffer,
                        PULONG count, ULONG level);

// Names in the file system. DosMove never replaces an existing target.
APIRET DosMove(PCSZ oldName, PCSZ newName);
APIRET DosDelete(PCSZ fileName);
APIRET DosCreateDir(PCSZ dirName, PEAOP2 eaop2);
APIRET DosDeleteDir(PCSZ dirName);

// Directory search.
APIRET DosFindFirst(PCSZ fileSpec, PHDIR phdir, ULONG attribute, PVOID buffer, ULONG cbBuffer, PULONG count,
                    ULONG level);
APIRET DosFindNext(HDIR hdir, PVOID buffer, ULONG cbBuffer, PULONG count);
APIRET DosFindClose(HDIR hdir);

// Drives (A: = 1) and their current directories.
APIRET DosQueryCurrentDisk(PULONG driveNumber, PULONG logicalDrives);
APIRET DosSetDefaultDisk(ULONG driveNumber);
APIRET DosQueryCurrentDir(ULONG driveNumber, PBYTE buffer, PULONG cbBuffer);
APIRET DosSetCurrentDir(PCSZ dirName);
APIRET DosQueryFSAttach(PCSZ deviceName, ULONG ordinal, ULONG level, PFSQBUFFER2 buffer, PULONG cbBuffer);
APIRET DosQueryFSInfo(ULONG driveNumber, ULONG level, PVOID buffer, ULONG cbBuffer);

// The layer's own calls.
// Paths for Linux programs: an OS/2 path (any separator, relative or
// drive-relative) to the Linux path it names, and back.
APIRET LxToNativePath(PCSZ os2Path, PCHAR buffer, ULONG cbBuffer);
APIRET LxFromNativePath(PCSZ nativePath, PCHAR buffer, ULONG cbBuffer);
// One Linux name (no separators) in its OS/2 form: the characters OS/2 forbids
// in names are mapped as listings map them, so names from elsewhere (archive
// members) read the same as local ones.
APIRET LxNameFromNative(PCSZ nativeName, PCHAR buffer, ULONG cbBuffer);
// Maps a drive letter to a directory for the rest of the run (tests use it);
// the drive's current directory becomes its root.
APIRET LxMapDrive(CHAR driveLetter, PCSZ nativeDir);
// Makes a new directory of mode 0700 with a unique name of the prefix and six
// more characters in the parent directory, and answers its OS/2 path.
APIRET LxCreatePrivateDir(PCSZ parentDir, PCSZ prefix, PCHAR buffer, ULONG cbBuffer);
// Whether names on the file system holding the path differ by case.
APIRET LxQueryCaseSensitive(PCSZ path, PBOOL caseSensitive);
// Moves a file or directory into the desktop's trash can. Returns 0 only once
// it is there; where no trash can serves the path's file system it fails and
// leaves the entry where it was.
APIRET LxMoveToTrash(PCSZ path);
// The file system that holds a path (a link as the last component is not
// followed): an identity that two paths share exactly when they are on the
// same mount, and whether it is one of the kernel's pseudo file systems
// (proc, sysfs, cgroup and the like), which hold no user files.
typedef struct _LXFSID {
  ULONG deviceHigh;
  ULONG deviceLow;
  BOOL pseudo;
} LXFSID;
typedef LXFSID* PLXFSID;
APIRET LxQueryFileSystemId(PCSZ path, PLXFSID id);
// Whether the path, not a link, lies on the file system id tells and that
// file system is no pseudo one: the check of each directory of a walk that
// stays on one file system, without the statfs of LxQueryFileSystemId.
APIRET LxIsOnFileSystem(PCSZ path, const LXFSID* id, PBOOL on);
// Puts a finished file in the place of the target in one step (DosMove never
// replaces): the target is never missing or partial, and the new file and its
// directory are flushed. A link at the target is followed; the target's mode,
// owner and extended attributes are kept; a read-only target answers
// ERROR_ACCESS_DENIED. A target with other hard links, or in a directory that
// takes no new entry, is overwritten in place. The temporary file is gone
// after success and left to the caller after a failure.
APIRET LxReplaceFile(PCSZ tempPath, PCSZ targetPath);
// Calls for copying files as the file manager does (cp/copy.cpp).
// Copies up to cb bytes from the file position of one handle to that of the
// other inside the kernel, moving both positions; 0 bytes at the end of the
// source. ERROR_NOT_SUPPORTED where the pair of files cannot be copied so
// (the caller reads and writes instead).
APIRET LxCopyFileRange(HFILE from, HFILE to, ULONG cb, PULONG cbActual);
// Reserves the first size bytes of a file for writing, so that a full disk
// shows before the first byte; ERROR_NOT_SUPPORTED where the file system
// cannot reserve (nothing is changed then), ERROR_DISK_FULL without room.
APIRET LxAllocateFile(HFILE hf, LONGLONG size);
// Gives dst the permission bits (mode & 0777) and the access and modification
// times, to the nanosecond, of src. Neither path's last link is followed: a
// link gets only its times.
APIRET LxCopyPathInfo(PCSZ src, PCSZ dst);
// Makes dst a new symbolic link with the target text of the link src; an
// existing dst answers ERROR_ACCESS_DENIED.
APIRET LxCopyLink(PCSZ src, PCSZ dst);
// Puts the regular file from in the place of to with one rename, keeping
// nothing of the old file; to must be a regular file or missing (a link or
// a directory there answers ERROR_ACCESS_DENIED). The directory is flushed.
APIRET LxRenameOver(PCSZ from, PCSZ to);
// What a path names: its device and inode and its kind, the last link
// followed only when asked. Missing paths answer as DosQueryPathInfo does.
#define LXPK_FILE 1
#define LXPK_DIRECTORY 2
#define LXPK_LINK 3
#define LXPK_OTHER 4
typedef struct _LXPATHID {
  ULONGLONG device;
  ULONGLONG inode;
  ULONG kind;
} LXPATHID, *PLXPATHID;
APIRET LxQueryPathId(PCSZ path, BOOL followLink, PLXPATHID id);
// Whether path, every link on its way followed, is the directory dir or lies
// below it; a path that does not exist yet is judged by the part that does.
APIRET LxQueryPathWithin(PCSZ dir, PCSZ path, PBOOL within);
// The user's directory of the system's programs of one kind, in OS/2 form
// without a trailing separator: LXUD_CONFIG is tarvo in the XDG configuration
// directory, LXUD_STATE tarvo in the XDG state directory. With LXUD_MAKE
// added, missing levels are made private (mode 0700) on the way.
#define LXUD_CONFIG 1
#define LXUD_STATE 2
#define LXUD_MAKE 0x100
APIRET LxQueryUserDir(ULONG kind, PCHAR buffer, ULONG cbBuffer);
// For the tests: a hook called with a drive's Linux root just before the
// layer asks its file system (stat, statvfs) on a helper thread, so a test
// can make one drive's query block; null removes it. And the number of such
// queries still hanging past their time limit.
typedef void (*PFNLXDRIVEQUERY)(PCSZ nativeRoot);
APIRET LxSetDriveQueryHook(PFNLXDRIVEQUERY hook);
APIRET LxQueryHangingDriveQueries(PULONG count);

#endif
