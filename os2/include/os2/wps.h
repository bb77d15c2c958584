// Workplace Shell objects: opening objects and files by their association,
// and program objects and shadows on the desktop.
//
// An object is a file or directory (an OS/2 path) or one of the object IDs
// "<WP_DESKTOP>" (the desktop directory) and "<XWP_TRASHCAN>" (the trash can).
#ifndef OS2_WPS_H
#define OS2_WPS_H

#include "os2/base.h"
#include "os2/win.h"

typedef ULONG HOBJECT;

#define OPEN_DEFAULT 0
#define OPEN_CONTENTS 1
#define OPEN_SETTINGS 2

#define CO_FAILIFEXISTS 0
#define CO_REPLACEIFEXISTS 1
#define CO_UPDATEIFEXISTS 2

// 0 when the object does not exist.
HOBJECT WinQueryObject(PCSZ objectId);

// Opens the object with the desktop's default application. Opening an object
// again while it is being opened only surfaces it, as on OS/2.
BOOL WinOpenObject(HOBJECT object, ULONG view, BOOL flag);

// Only the class "WPProgram" is known: it becomes a desktop entry in the
// location's folder. The setup string holds KEY=VALUE pairs separated by
// ";"; "^" makes the character after it literal, so values may hold ";".
// EXENAME (the program), PARAMETERS and STARTUPDIR are read. A title or value
// holding a control character is refused.
HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setupString, PCSZ location, ULONG flags);

// A shadow is a symbolic link to the object in the folder of dest; 0 when a
// file of that name exists there.
HOBJECT WinCreateShadow(HOBJECT object, HOBJECT dest, ULONG reserved);

// The desktop's icon of a file or directory, drawn with WinDrawPointer at
// the DP_NORMAL and DP_MINI sizes; NULLHANDLE when the file does not exist or
// no installed icon theme has a picture for it. The private flag is ignored.
HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL fPrivate);
BOOL WinFreeFileIcon(HPOINTER hptr);

#endif
