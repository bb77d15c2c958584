// Direct manipulation: dragging items between windows of the program, and
// with other programs through the display.
//
// A DRAGINFO is followed in memory by its DRAGITEMs. The information and the
// string handles in it live until the side that owns them frees them: the
// target after a drop, the source when nothing was dropped.
#ifndef OS2_DRG_H
#define OS2_DRG_H

#include "os2/win.h"

typedef LHANDLE HSTR;

#define DM_RENDERPREPARE 0x0327
#define DM_RENDERCOMPLETE 0x0328
#define DM_RENDER 0x0329
#define DM_ENDCONVERSATION 0x032B
#define DM_DROPHELP 0x032C
#define DM_DRAGLEAVE 0x032D
#define DM_DRAGOVER 0x032E
#define DM_DROP 0x032F

// The drop indicator, low word of the answer to DM_DRAGOVER.
#define DOR_NODROP 0x0000
#define DOR_DROP 0x0001
#define DOR_NODROPOP 0x0002
#define DOR_NEVERDROP 0x0003

// Operations: what the drag does (usOperation) and what an item allows
// (fsSupportedOps).
#define DO_COPYABLE 0x0001
#define DO_MOVEABLE 0x0002
#define DO_LINKABLE 0x0004
#define DO_DEFAULT 0xBFFE
#define DO_UNKNOWN 0xBFFF
#define DO_COPY 0x0010
#define DO_MOVE 0x0020
#define DO_LINK 0x0018

#define DMFL_TARGETSUCCESSFUL 0x0001
#define DMFL_TARGETFAIL 0x0002

#define DRG_ICON 0x00000001
#define DRG_BITMAP 0x00000002
#define DRG_STRETCH 0x00000008

#define DRM_OS2FILE "DRM_OS2FILE"
#define DRF_UNKNOWN "DRF_UNKNOWN"
#define DRT_UNKNOWN "Unknown"
#define DRT_TEXT "Plain Text"

typedef struct _DRAGITEM {
  HWND hwndItem;
  ULONG ulItemID;
  HSTR hstrType;
  HSTR hstrRMF;
  HSTR hstrContainerName;
  HSTR hstrSourceName;
  HSTR hstrTargetName;
  SHORT cxOffset;
  SHORT cyOffset;
  USHORT fsControl;
  USHORT fsSupportedOps;
} DRAGITEM, *PDRAGITEM;

typedef struct _DRAGINFO {
  ULONG cbDraginfo;
  USHORT cbDragitem;
  USHORT usOperation;
  HWND hwndSource;
  SHORT xDrop;  // the drop point, screen coordinates
  SHORT yDrop;
  USHORT cditem;
  USHORT usReserved;
} DRAGINFO, *PDRAGINFO;

typedef struct _DRAGIMAGE {
  USHORT cb;
  USHORT cptl;
  LHANDLE hImage;  // an HPOINTER with DRG_ICON
  SIZEL sizlStretch;
  ULONG fl;
  SHORT cxOffset;  // from the pointer's hot spot to the image's lower left
  SHORT cyOffset;
} DRAGIMAGE, *PDRAGIMAGE;

typedef struct _DRAGTRANSFER {
  ULONG cb;
  HWND hwndClient;
  PDRAGITEM pditem;
  HSTR hstrSelectedRMF;
  HSTR hstrRenderToName;
  ULONG ulTargetInfo;
  USHORT usOperation;
  USHORT fsReply;
} DRAGTRANSFER, *PDRAGTRANSFER;

PDRAGINFO DrgAllocDraginfo(ULONG cditem);
BOOL DrgAccessDraginfo(PDRAGINFO pdinfo);
BOOL DrgFreeDraginfo(PDRAGINFO pdinfo);
BOOL DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem);
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem);
BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);

HSTR DrgAddStrHandle(PCSZ psz);
BOOL DrgDeleteStrHandle(HSTR hstr);
// The length of the string without its terminating zero; 0 for a bad handle.
ULONG DrgQueryStrNameLen(HSTR hstr);
// Copies at most cbBuffer - 1 bytes and a zero; answers the bytes copied.
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
// Whether the item's rendering and format string offers the mechanism and
// format; a null mechanism or format matches any.
BOOL DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt);

PDRAGTRANSFER DrgAllocDragtransfer(ULONG cdxfer);
BOOL DrgFreeDragtransfer(PDRAGTRANSFER pdxfer);
// Sends a message of the conversation (DM_RENDER, DM_ENDCONVERSATION, ...)
// to the other side, from any thread.
MRESULT DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A presentation space for target emphasis, drawn outside WM_PAINT.
HPS DrgGetPS(HWND hwnd);
BOOL DrgReleasePS(HPS hps);

// Runs the drag until the drop, Esc or the end of the drag. Answers the
// target window that took the drop, NULLHANDLE when nothing was dropped on a
// window of the program (a drop on another program's window included).
HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate, PVOID pRsvd);

#endif
