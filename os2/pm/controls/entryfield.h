// Single-line entry fields (WC_ENTRYFIELD).
#ifndef OS2_PM_CONTROLS_ENTRYFIELD_H
#define OS2_PM_CONTROLS_ENTRYFIELD_H

namespace os2::pm {

void registerEntryFieldClass();

}  // namespace os2::pm

#endif
