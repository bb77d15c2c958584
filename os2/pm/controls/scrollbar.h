// Scroll bars (WC_SCROLLBAR).
#ifndef OS2_PM_CONTROLS_SCROLLBAR_H
#define OS2_PM_CONTROLS_SCROLLBAR_H

namespace os2::pm {

void registerScrollBarClass();

}  // namespace os2::pm

#endif
