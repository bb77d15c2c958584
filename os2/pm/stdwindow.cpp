// WinCreateStdWindow: a frame window and its client. The frame's decorations
// are the frame control's business; this file only puts the two together.
#include "controls/frame.h"
#include "pm.h"

using namespace os2::pm;

namespace {

// Frame styles of the creation flags that have one.
ULONG frameStylesOf(ULONG fcf)
{
  static const struct {
    ULONG fcf;
    ULONG fs;
  } map[] = {
      {FCF_ICON, FS_ICON},           {FCF_ACCELTABLE, FS_ACCELTABLE},   {FCF_SHELLPOSITION, FS_SHELLPOSITION},
      {FCF_TASKLIST, FS_TASKLIST},   {FCF_NOBYTEALIGN, FS_NOBYTEALIGN}, {FCF_NOMOVEWITHOWNER, FS_NOMOVEWITHOWNER},
      {FCF_DLGBORDER, FS_DLGBORDER}, {FCF_BORDER, FS_BORDER},           {FCF_SIZEBORDER, FS_SIZEBORDER}};
  ULONG fs = 0;
  for (const auto& m : map)
    if ((fcf & m.fcf) != 0)
      fs |= m.fs;
  return fs;
}

}  // namespace

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG flClientStyle, ULONG hmod, ULONG idResources, PHWND phwndClient)
{
  (void)hmod;  // the layer reads no resources
  if (phwndClient != nullptr)
    *phwndClient = NULLHANDLE;
  if (pflCreateFlags == nullptr) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  ULONG fcf = *pflCreateFlags;
  // The shell places a top-level frame; anything else starts empty until
  // its creator positions it.
  LONG x = 0, y = 0, cx = 0, cy = 0;
  if ((fcf & FCF_SHELLPOSITION) != 0 && (hwndParent == HWND_DESKTOP || hwndParent == NULLHANDLE)) {
    LONG screenX = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    x = screenX / 8;
    y = screenY / 8;
    cx = screenX * 3 / 4;
    cy = screenY * 3 / 4;
  }
  // The frame shows only once its client is in place.
  ULONG frameStyle = (flStyle | frameStylesOf(fcf)) & ~WS_VISIBLE;
  HWND frame = WinCreateWindow(hwndParent == NULLHANDLE ? HWND_DESKTOP : hwndParent, WC_FRAME, pszTitle, frameStyle, x,
                               y, cx, cy, NULLHANDLE, HWND_TOP, idResources, &fcf, nullptr);
  if (frame == NULLHANDLE)
    return NULLHANDLE;
  HWND client = NULLHANDLE;
  if (pszClientClass != nullptr) {
    // The client is visible inside its frame and lies below the frame's
    // controls; the frame owns it, so its notifications go to the frame.
    RECTL r = frameClientRect(frame);
    client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, r.xLeft, r.yBottom,
                             r.xRight - r.xLeft, r.yTop - r.yBottom, frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    if (client == NULLHANDLE) {
      // The caller learns why the client failed, not how the frame went.
      ERRORID error = thread().lastError;
      (void)WinDestroyWindow(frame);
      thread().lastError = error;
      return NULLHANDLE;
    }
  }
  if ((flStyle & WS_VISIBLE) != 0 && !WinShowWindow(frame, TRUE)) {
    ERRORID error = thread().lastError;
    (void)WinDestroyWindow(frame);
    thread().lastError = error;
    return NULLHANDLE;
  }
  if (phwndClient != nullptr)
    *phwndClient = client;
  return frame;
}
