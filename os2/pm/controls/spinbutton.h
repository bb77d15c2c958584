// Spin buttons (WC_SPINBUTTON).
#ifndef OS2_PM_CONTROLS_SPINBUTTON_H
#define OS2_PM_CONTROLS_SPINBUTTON_H

namespace os2::pm {

void registerSpinButtonClass();

}  // namespace os2::pm

#endif
