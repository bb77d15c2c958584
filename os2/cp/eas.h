// Extended attributes as Linux user attributes.
//
// The OS/2 attribute NAME is the Linux attribute user.NAME, its value stored
// raw with the type word first. Names compare ignoring case: a write replaces
// an attribute whose name differs only in case and keeps the stored name.
#ifndef OS2_CP_EAS_H
#define OS2_CP_EAS_H

#include "os2/dosfile.h"

namespace os2 {

// An open file (fd >= 0) or a path. Reads through a path follow a link, as
// the link shows its target; writes through a path act on the link itself
// and so never change the target.
struct EaTarget {
  int fd = -1;
  const char* path = nullptr;
};

// Writes the attributes of an FEA2LIST; an empty value removes one.
[[nodiscard]] APIRET SetEas(EaTarget target, PFEA2LIST list, PULONG oError);
// Fills eaop->fpFEA2List with the attributes named in eaop->fpGEA2List.
[[nodiscard]] APIRET QueryEas(EaTarget target, PEAOP2 eaop);
// The size of an FEA2LIST holding every attribute of the file.
[[nodiscard]] APIRET EaListSize(EaTarget target, ULONG* cbList);

}  // namespace os2

#endif
