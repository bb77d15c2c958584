// The window layer's display, as tests may exchange it.
#ifndef OS2_PM_INPUT_H
#define OS2_PM_INPUT_H

#include <memory>

#include "../display/display.h"

namespace os2::pm {

// Puts another display in place of the one in use and answers the old one,
// so that a test can watch what the layer asks of a display. Surfaces made
// on the old display stay with it; a call without the lock.
std::unique_ptr<display::Display> replaceDisplay(std::unique_ptr<display::Display> next);

}  // namespace os2::pm

#endif
