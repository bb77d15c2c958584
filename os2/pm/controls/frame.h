// The frame window class (WC_FRAME) and its title bar (WC_TITLEBAR) and
// min/max buttons, private to the window layer.
#ifndef OS2_PM_CONTROLS_FRAME_H
#define OS2_PM_CONTROLS_FRAME_H

#include "os2/win.h"

namespace os2::pm {

// Window words of a frame after PM's own (QWL_USER and QWS_FLAGS to
// QWS_YMINIMIZE): its creation flags (FCF_*).
constexpr LONG FrameCreateFlags = 0x18;
constexpr ULONG FrameWindowData = 0x20;

// The part of the frame that its client fills, in frame coordinates.
RECTL frameClientRect(HWND hwndFrame);

// Starts moving or sizing the frame of hwnd by the mouse, as the title bar and
// the sizing border do: the window manager's when there is one, else the
// layer's own with the pointer captured by hwnd, which then passes its mouse
// messages to frameTrackMouse until the button goes up. pressedAt is the
// press message's point.
void frameBeginTrack(HWND hwnd, HWND hwndFrame, int how, MPARAM pressedAt);
bool frameTrackMouse(HWND hwnd, ULONG msg);

void registerFrameClass();

}  // namespace os2::pm

#endif
