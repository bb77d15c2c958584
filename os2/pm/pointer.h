// Pointers with images, for the modules that make them (file icons) and
// draw them (WinDrawPointer).
#ifndef OS2_PM_POINTER_H
#define OS2_PM_POINTER_H

#include <cstdint>
#include <vector>

#include "os2/win.h"

namespace os2::pm {

// A pointer from a picture of cx x cy pels (0xAARRGGBB, rows top-down,
// alpha not premultiplied); NULLHANDLE for an empty or oversized picture.
// A second picture of miniCx x miniCx pels, where given, is the one DP_MINI
// draws. A call without the lock.
[[nodiscard]] HPOINTER createImagePointer(int cx, int cy, const uint32_t* argb, POINTL hotSpot, int miniCx = 0,
                                          const uint32_t* mini = nullptr);

// The picture of a pointer, with the lock held; false for a pointer without
// one (the system pointers) or an unknown handle.
bool pointerImage(HPOINTER hptr, int& cx, int& cy, const std::vector<uint32_t>*& argb, bool mini = false);
bool isPointer(HPOINTER hptr);

}  // namespace os2::pm

#endif
