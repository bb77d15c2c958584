// What the parts of GWindow share among themselves and with nobody else.
#ifndef GWINDOW_PRIVATE_H
#define GWINDOW_PRIVATE_H

#include <unordered_map>

#include "os2.h"

class GWindow;

namespace gwindow {

// The library window of each system window handle it has made or wrapped.
std::unordered_map<HWND, GWindow*>& WindowMap();

// A library message's payload while the message is queued, so that the
// payload of a message dropped undelivered is released exactly once.
void RegisterPayload(const void* p);
// True when the payload was registered; it is not afterwards.
bool TakePayload(const void* p);
// Releases what an undelivered library message carries: a waiting
// thread, an owned user message, an owned command copy.
void ReleaseUndelivered(ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace gwindow

#endif
