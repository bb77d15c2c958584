// The frame window class (WC_FRAME), private to the window layer.
#ifndef OS2_PM_CONTROLS_FRAME_H
#define OS2_PM_CONTROLS_FRAME_H

#include "os2/win.h"

namespace os2::pm {

// Window word of a frame that keeps its creation flags (FCF_*), after the
// words QWL_USER and QWS_FLAGS to QWS_YMINIMIZE.
constexpr LONG FrameCreateFlags = 0x18;
constexpr ULONG FrameWindowData = 0x20;

// The part of the frame that its client fills, in frame coordinates.
RECTL frameClientRect(HWND hwndFrame);

void registerFrameClass();

}  // namespace os2::pm

#endif
