// List boxes (WC_LISTBOX).
#ifndef OS2_PM_CONTROLS_LISTBOX_H
#define OS2_PM_CONTROLS_LISTBOX_H

namespace os2::pm {

void registerListBoxClass();

}  // namespace os2::pm

#endif
