#ifndef GSYSTEM_H
#define GSYSTEM_H

#include "os2.h"
#include "quor/gui/GColor.h"
#include "quor/gui/GDimension.h"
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

  // --- 1. Workplace Shell ------------------------------------------------------------
  // Opens an object by its ID (such as "<WP_DESKTOP>") or a file or directory
  // by its association; false when there is no such object.
  static bool OpenShellObject(const GString& name);
  static bool OpenRecycleBinObject();
  // A program object on the desktop for a program file, else a shadow of the
  // file. Failures are silent.
  static void CreateSystemShellObject(const GString& path, const GString& startupDir, const GString& title);
  // A value made literal for a setup string ("KEY=VALUE;..."): "^" escapes.
  static GString EscapeSetupValue(const GString& value);

  // --- 2. Configuration --------------------------------------------------------------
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

  // The user's configuration directory of the system's programs (tarvo in
  // the XDG configuration directory), else the program's directory; with a
  // trailing separator. With make, missing levels are made private, as
  // before a write.
  static GString GetUserApplicationDataDirectory(bool make = false);
  // The same for the state the programs keep, such as their logs (tarvo in
  // the XDG state directory).
  static GString GetUserStateDirectory(bool make = false);

  // --- 3. Processes and sound --------------------------------------------------------
  enum BreakType : unsigned char { BT_CtrlC = 0, BT_CtrlBreak = 1, BT_Kill = 2, BT_Exit = 3 };
  // Signals (types 0 and 1) or kills (2 and 3) a process, or with tree its
  // whole tree; true when the system call succeeded.
  static bool BreakProcess(PID pid, BreakType type, bool tree);
  static void Beep(int frequency, int milliseconds);

  // --- 4. The window system (clipboard and pointer on the main thread) ---------------
  enum MouseCursorShapeID : unsigned char {
    MCSI_ARROW = 0,
    MCSI_TEXT = 1,
    MCSI_WAIT = 2,
    MCSI_MOVE = 3,
    MCSI_SIZENWSE = 4,
    MCSI_SIZENESW = 5,
    MCSI_SIZEWE = 6,
    MCSI_SIZENS = 7
  };
  enum ShiftKeyId : unsigned char {
    SK_SHIFT = 0,
    SK_ALT = 1,
    SK_CTRL = 2,
    SK_CAPS_LOCK = 3,
    SK_NUM_LOCK = 4,
    SK_SCROLL_LOCK = 5
  };
  enum SystemMetricsID : unsigned char {
    SMID_CYTITLEBAR = 0,
    SMID_CXDLGFRAME = 1,
    SMID_CYDLGFRAME = 2,
    SMID_INSERTMODE = 3,
    SMID_CXSCREEN = 4,
    SMID_CYSCREEN = 5,
    SMID_CXVSCROLL = 6,
    SMID_CYHSCROLL = 7,
    SMID_CXICON = 8,
    SMID_CXICON_SMALL = 9
  };
  enum SystemColorID : unsigned char {
    SCID_DIALOGBACKGROUND = 0,
    SCID_WINDOWTEXT = 1,
    SCID_BUTTONMIDDLE = 2,
    SCID_BUTTONDEFAULT = 3,
    SCID_BLACK = 4,
    SCID_BUTTONLIGHT = 5,
    SCID_BUTTONDARK = 6,
    SCID_MENU = 7,
    SCID_MENUTEXT = 8,
    SCID_MENUDISABLEDTEXT = 9,
    SCID_MENUHILITEBGND = 10,
    SCID_MENUHILITE = 11,
    SCID_SCROLLBAR = 12,
    SCID_ENTRYFIELD = 13,
    SCID_WINDOWTEXT2 = 14
  };

  // Throws GIllegalArgumentException for an unknown ID; true when set.
  static bool SetMouseCursorShape(int id);
  // The toggle bit of the key; throws GIllegalArgumentException for an
  // unknown ID.
  static bool IsShiftKeyToggledOn(int id);
  // Throws GIllegalArgumentException for an unknown ID.
  static int GetSystemMetrics(int id);
  static GDimension GetScreenSize();
  static int GetHScrollBarHeight();
  // Read from the system at every call; ID 4 is always black. Throws
  // GIllegalArgumentException for an unknown ID.
  static GColor GetSystemColor(int id);
  // The text as one CF_TEXT item, unconverted; other formats stay.
  static bool CopyTextToClipboard(const GString& text);
  static GString GetClipboardText();
  static bool IsAnyTextOnClipboard();
};

#endif
