// The multi-line entry field class (WC_MLE), private to the window layer.
#ifndef OS2_PM_CONTROLS_MLE_H
#define OS2_PM_CONTROLS_MLE_H

namespace os2::pm {

void registerMleClass();

}  // namespace os2::pm

#endif
