// WinMessageBox. Start-up needs it before any window or resource exists, so
// it is built on nothing but the standard error stream; the window system
// gives it a window of its own on a display, behind this same entry.

#include <unistd.h>

#include <cerrno>
#include <string>

#include "../cp/fd.h"
#include "os2/win.h"

namespace os2::pm {
namespace {

// The answer that commits the caller to nothing, for a box nobody can see.
[[nodiscard]] ULONG UnattendedAnswer(ULONG style)
{
  switch (style & 0x000F) {
  case MB_OK:
  case MB_ENTER:
    return MBID_OK;
  case MB_OKCANCEL:
  case MB_RETRYCANCEL:
  case MB_YESNOCANCEL:
  case MB_CANCEL:
  case MB_ENTERCANCEL:
    return MBID_CANCEL;
  case MB_YESNO:
    return MBID_NO;
  case MB_ABORTRETRYIGNORE:
    return MBID_ABORT;
  default:
    return MBID_ERROR;
  }
}

}  // namespace
}  // namespace os2::pm

ULONG WinMessageBox(HWND, HWND, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
  ULONG answer = os2::pm::UnattendedAnswer(flStyle);
  if (answer == MBID_ERROR)
    return MBID_ERROR;
  std::string line = pszCaption != nullptr ? pszCaption : "";
  line += ": ";
  line += pszText != nullptr ? pszText : "";
  line += '\n';
  if (!os2::WriteAll(STDERR_FILENO, line))
    return MBID_ERROR;
  return answer;
}
