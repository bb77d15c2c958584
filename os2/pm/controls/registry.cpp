// The predefined window classes. Each built-in control registers its class
// here, so that adding one never changes the core of the layer.
#include "../pm.h"
#include "dialog.h"
#include "frame.h"
#include "menu.h"

namespace os2::pm {

void registerBuiltInControls()
{
  // The built-in controls (frame, title bar, menu, buttons, entry field, list
  // box and the rest) add their registerPredefinedClass lines here.
  registerFrameClass();
  registerMenuClass();
  registerMessageBoxClasses();
}

}  // namespace os2::pm
