// Choosing the display backend.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "headless/HeadlessDisplay.h"
#include "x11/X11Display.h"

namespace os2::display {

// OS2_DISPLAY, once set, decides alone, even when empty; DISPLAY matters only without it.
bool x11Wanted()
{
  const char* wanted = std::getenv("OS2_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  return wanted != nullptr ? std::strcmp(wanted, "x11") == 0 : (x != nullptr && *x != '\0');
}

std::unique_ptr<Display> openDisplay()
{
  const char* wanted = std::getenv("OS2_DISPLAY");
  bool x11 = x11Wanted();
  if (wanted != nullptr && std::strcmp(wanted, "x11") != 0 && std::strcmp(wanted, "headless") != 0)
    std::fprintf(stderr, "os2 display: unknown OS2_DISPLAY \"%s\"; using the headless display\n", wanted);
  if (x11) {
    // A failed X11 start falls through to headless, even when x11 was asked for by name.
    if (std::unique_ptr<Display> real = openX11Display())
      return real;
    std::fprintf(stderr, "os2 display: using the headless display\n");
  }
  auto d = std::make_unique<HeadlessDisplay>();
  // Headless is the last resort, so callers must be ready for a null result.
  if (!d->isOpen()) {
    std::fprintf(stderr, "os2 display: the headless display cannot open\n");
    return nullptr;
  }
  return d;
}

}  // namespace os2::display
