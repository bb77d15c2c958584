// DosBeep: the terminal's bell stands in for the PC speaker.

#include <fcntl.h>
#include <unistd.h>

#include "os2/dosmisc.h"
#include "os2/dossem.h"

APIRET DosBeep(ULONG freq, ULONG duration)
{
  if (freq < 0x25 || freq > 0x7FFF)
    return ERROR_INVALID_FREQUENCY;
  int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    // A bell that cannot ring is no error of the caller's, so neither result
    // changes the answer.
    if (write(fd, "\a", 1) != 1 || close(fd) != 0) {}
  }
  // OS/2 returns when the tone has ended; callers may rely on the pause.
  return DosSleep(duration);
}
