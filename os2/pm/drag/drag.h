// The drag modules' shared part: the live drag information, and the entry
// through which drags of other programs arrive.
#ifndef OS2_PM_DRAG_DRAG_H
#define OS2_PM_DRAG_DRAG_H

#include <string>
#include <vector>

#include "../../display/display.h"
#include "os2/drg.h"

namespace os2::pm::drag {

// Whether the pointer names drag information that is still alive.
bool isLive(const DRAGINFO* pdinfo);
// Drops the source's hold on the information once the target owns it.
void releaseSourceHold(PDRAGINFO pdinfo);
// The Linux paths of the items that offer the file rendering.
std::vector<std::string> filePaths(PDRAGINFO pdinfo);
// A drag from another program over a window of ours, its leaving, or its
// drop (a call without the lock).
void foreignEvent(const display::InputEvent& event);
// KC_CTRL and KC_SHIFT as they are down now.
USHORT keysDown();
// The window of the program under a screen point, not counting `skip`
// (lock held).
HWND targetAt(POINTL screen, HWND skip);

}  // namespace os2::pm::drag

#endif
