// The frame window. For now it only keeps its client filling it and hands
// WM_CLOSE to the client; the title bar, system menu, buttons, sizing border
// and menu bar belong to the built-in controls and come later.
#include "frame.h"

#include "../pm.h"

namespace os2::pm {

namespace {

// Places FID_CLIENT where the frame's layout puts it.
void layoutFrame(HWND hwndFrame)
{
  HWND client = WinWindowFromID(hwndFrame, FID_CLIENT);
  if (client == NULLHANDLE)
    return;
  RECTL r = frameClientRect(hwndFrame);
  (void)WinSetWindowPos(client, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                        SWP_MOVE | SWP_SIZE);
}

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_CREATE: {
    // The creation data is the creation flags, as WinCreateStdWindow and
    // dialog templates pass them.
    const ULONG* flags = static_cast<const ULONG*>(PVOIDFROMMP(mp1));
    if (flags != nullptr && !WinSetWindowULong(hwnd, FrameCreateFlags, *flags))
      return MRFROMLONG(TRUE);
    return 0;
  }
  case WM_SIZE:
    layoutFrame(hwnd);
    return 0;
  case WM_CLOSE: {
    // The client decides what closing means; without one the default ends
    // the message loop.
    HWND client = WinWindowFromID(hwnd, FID_CLIENT);
    if (client != NULLHANDLE)
      return WinSendMsg(client, WM_CLOSE, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

RECTL frameClientRect(HWND hwndFrame)
{
  // Until the frame has decorations its client covers all of it.
  RECTL r{0, 0, 0, 0};
  if (!WinQueryWindowRect(hwndFrame, &r))
    return RECTL{0, 0, 0, 0};
  return r;
}

void registerFrameClass()
{
  registerPredefinedClass(uintptr_t(WC_FRAME), "", frameProc, CS_FRAME, FrameWindowData);
}

}  // namespace os2::pm
