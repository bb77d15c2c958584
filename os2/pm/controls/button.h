// Push, user, radio and check buttons (WC_BUTTON).
#ifndef OS2_PM_CONTROLS_BUTTON_H
#define OS2_PM_CONTROLS_BUTTON_H

namespace os2::pm {

void registerButtonClass();

}  // namespace os2::pm

#endif
