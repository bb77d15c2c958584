// The notebook class (WC_NOTEBOOK), private to the window layer.
#ifndef OS2_PM_CONTROLS_NOTEBOOK_H
#define OS2_PM_CONTROLS_NOTEBOOK_H

namespace os2::pm {

void registerNotebookClass();

}  // namespace os2::pm

#endif
