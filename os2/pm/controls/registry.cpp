// The predefined window classes. Each built-in control registers its class
// here, so that adding one never changes the core of the layer.
#include "../pm.h"
#include "button.h"
#include "dialog.h"
#include "entryfield.h"
#include "frame.h"
#include "listbox.h"
#include "menu.h"
#include "mle.h"
#include "notebook.h"
#include "scrollbar.h"
#include "spinbutton.h"

namespace os2::pm {

void registerBuiltInControls()
{
  // The built-in controls (frame, title bar, menu, buttons, entry field, list
  // box and the rest) add their registerPredefinedClass lines here.
  registerFrameClass();
  registerMenuClass();
  registerMessageBoxClass();
  registerButtonClass();
  registerScrollBarClass();
  registerEntryFieldClass();
  registerListBoxClass();
  registerSpinButtonClass();
  registerMleClass();
  registerNotebookClass();
}

}  // namespace os2::pm
