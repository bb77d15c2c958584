#ifndef GSYSTEM_H
#define GSYSTEM_H

#include "os2.h"
#include "quor/primitives/GString.h"

// System-wide services of the platform, as static operations only.
class GSystem
{
public:
  GSystem() = delete;

  // Platform identifiers, ordered by OS/2 version.
  enum : unsigned short {
    PLATFORM_OS2_20 = 1010,
    PLATFORM_OS2_21 = 1020,
    PLATFORM_OS2_211 = 1030,
    PLATFORM_OS2_WARP3 = 1040,
    PLATFORM_OS2_WARP4 = 1050,
    PLATFORM_OS2_WARP45 = 1060
  };

  // Follows a 32-bit millisecond counter that wraps, as a 64-bit total.
  class MillisClock
  {
  private:
    ULONG lastReading = 0;
    unsigned long long total = 0;

  public:
    unsigned long long advance(ULONG reading);
    unsigned long long current() const { return total; }
  };

  // The identifier of the running platform, asked of the system once.
  static unsigned short GetPlatformID();
  static GString GetPlatformName();
  // The identifier for an OS/2 version, and the name for an identifier.
  static unsigned short GetPlatformIDForVersion(ULONG major, ULONG minor);
  static GString GetPlatformNameForID(unsigned short id);

  // The system's text for a return code, without trailing line ends; "" for 0.
  static GString GetApiRetString(APIRET rc);

  // Milliseconds since the system started; never decreases.
  static unsigned long long CurrentTimeMillis();

  // ---- Workplace Shell ----
  // Opens an object by its ID (such as "<WP_DESKTOP>") or a file or directory
  // by its association; false when there is no such object.
  static bool OpenShellObject(const GString& name);
  static bool OpenRecycleBinObject();
  // A program object on the desktop for a program file, else a shadow of the
  // file. Failures are silent.
  static void CreateSystemShellObject(const GString& path, const GString& startupDir, const GString& title);
  // A value made literal for a setup string ("KEY=VALUE;..."): "^" escapes.
  static GString EscapeSetupValue(const GString& value);

  // ---- Configuration ----
  // The value of a "name=value" line of the boot drive's CONFIG.SYS; "" when
  // there is none. This platform has no CONFIG.SYS, so the answer is always
  // "" (a file of that name would belong to someone else).
  static GString ScanSystemConfig(const GString& name);
  // The same scan over a given file: lines that begin (after blanks and tabs)
  // with the name in any case, then "=" with blanks and tabs around it.
  static GString ScanConfigFile(const GString& path, const GString& name);
  static GString GetLibPath();
  // The user profile's value, else the default.
  static GString GetSystemRegistryString(const GString& application, const GString& key, const GString& defaultValue);

  // The program's variable "home", else the program's directory; with a
  // trailing separator.
  static GString GetUserApplicationDataDirectory();

  // ---- Processes and sound ----
  enum BreakType : unsigned char { BT_CtrlC = 0, BT_CtrlBreak = 1, BT_Kill = 2, BT_Exit = 3 };
  // Signals (types 0 and 1) or kills (2 and 3) a process, or with tree its
  // whole tree; true when the system call succeeded.
  static bool BreakProcess(PID pid, BreakType type, bool tree);
  static void Beep(int frequency, int milliseconds);
};

#endif
