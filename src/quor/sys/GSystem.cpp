/*
 * Wraps calls of the OS/2 API in static methods that take and return the program's own types. Most
 * failures of the system come back as false, an empty string or a fallback value, while an ID
 * outside a lookup table throws GIllegalArgumentException. The platform identifier is cached after
 * the first query, and the millisecond clock keeps its state behind a lock. The clipboard methods
 * share one pattern: open, work, close, with nothing done when the open fails.
 */
#include "quor/sys/GSystem.h"

#include "quor/exceptions/GIllegalStateException.h"
#include "quor/primitives/GStringl.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "quor/GProgram.h"
#include "quor/exceptions/GIOException.h"
#include "quor/io/GFileInputStream.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFileItem.h"

namespace {

// 0xFFFF until the first query. Every thread that computes it writes the
// same value, so a relaxed atomic is enough.
std::atomic<unsigned short> CachedPlatformID{0xFFFF};

// Passing the index as both first and last asks for a single value. A failure is logged and gives
// 0, so a failed query of the major version leads GetPlatformIDForVersion() to Warp 3.
[[nodiscard]] ULONG QueryVersionPart(ULONG index, const char* errorFormat)
{
  ULONG value = 0;
  APIRET rc = DosQuerySysInfo(index, index, &value, sizeof(value));
  if (rc != NO_ERROR) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "GSystem::GetPlatformID()",
                GString(errorFormat, GVArgs(GSystem::GetApiRetString(rc))));
    return 0;
  }
  return value;
}

}  // namespace

// The first call adds the whole reading, since lastReading starts at 0. Going from 0xFFFFFFF0 to
// 0x10 adds 0x20, that is 32 ms. Two calls must lie less than one full turn of the counter apart,
// about 49.7 days, or that turn is missed. Both fields change here, so callers on several threads
// need a lock.
unsigned long long GSystem::MillisClock::advance(ULONG reading)
{
  // Unsigned arithmetic makes the difference right across one wrap of the
  // counter, so no time is lost when the counter passes zero.
  total += static_cast<ULONG>(reading - lastReading);
  lastReading = reading;
  return total;
}

// Version 20.10 is OS/2 2.1, 20.11 to 20.29 count as 2.11, 20.30 is Warp 3, 20.40 is Warp 4 and
// 20.45 is Warp 4.5. The tests run upwards, so each one relies on the smaller values having
// returned already. A major version other than 20 counts as Warp 3, which the start-up check
// accepts.
unsigned short GSystem::GetPlatformIDForVersion(ULONG major, ULONG minor)
{
  if (major != 20)
    return PLATFORM_OS2_WARP3;
  if (minor < 10)
    return PLATFORM_OS2_20;
  if (minor == 10)
    return PLATFORM_OS2_21;
  if (minor < 30)
    return PLATFORM_OS2_211;
  if (minor < 40)
    return PLATFORM_OS2_WARP3;
  if (minor < 45)
    return PLATFORM_OS2_WARP4;
  return PLATFORM_OS2_WARP45;
}

GString GSystem::GetPlatformNameForID(unsigned short id)
{
  switch (id) {
  case PLATFORM_OS2_20:
    return "OS/2 2.0";
  case PLATFORM_OS2_21:
    return "OS/2 2.1";
  case PLATFORM_OS2_211:
    return "OS/2 2.11";
  case PLATFORM_OS2_WARP3:
    return "OS/2 Warp 3.0";
  case PLATFORM_OS2_WARP4:
    return "OS/2 Warp 4.0";
  case PLATFORM_OS2_WARP45:
    return "OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)";
  // An identifier outside the list, such as the cache's 0xFFFF, ends here.
  default:
    return "Unknown";
  }
}

unsigned short GSystem::GetPlatformID()
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  unsigned short id = CachedPlatformID.load(std::memory_order_relaxed);
  // No identifier has the value 0xFFFF, so it can mark the empty cache. The result is stored even
  // if a query failed, so there is no second attempt.
  if (id == 0xFFFF) {
    ULONG major = QueryVersionPart(QSV_VERSION_MAJOR, "Error getting major OS/2 version. Error message is: %s");
    ULONG minor = QueryVersionPart(QSV_VERSION_MINOR, "Error getting minor OS/2 version. Error message is: %s");
    id = GetPlatformIDForVersion(major, minor);
    CachedPlatformID.store(id, std::memory_order_relaxed);
  }
  return id;
}

GString GSystem::GetPlatformName()
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  return GetPlatformNameForID(GetPlatformID());
}

// Asks the system's message file first, then the program's own resources, and last uses a fixed
// English text with the number. An error inside this lookup therefore still gives the caller
// something to show or log.
GString GSystem::GetApiRetString(APIRET rc)
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  if (rc == NO_ERROR)
    return GString::Empty;
  char buffer[511];
  ULONG length = 0;
  char fileName[] = "OSO001.MSG";
  APIRET msgRc = DosGetMessage(nullptr, 0, buffer, sizeof(buffer), rc, fileName, &length);
  // A length beyond the buffer would make the trimming and the append below read past its end, so
  // it is treated as a failure.
  if (msgRc == NO_ERROR && length <= sizeof(buffer)) {
    // "Text" followed by CR and LF has length 6 and is cut to 4. The append then works by count
    // and needs no terminator in the buffer.
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
      --length;
    GString text(static_cast<int>(length) + 1);
    text.append(buffer, static_cast<int>(length));
    return text;
  }
  // The localised text, when a program object has resources that know the
  // key; before that (or without such a text) a plain one, since the key
  // itself would be read as a format.
  static const char UnknownKey[] = "%ERROR_Unknown_Error";
  try {
    GString format = GStringl::LoadText(UnknownKey, 1, 0);
    if (!format.equals(UnknownKey))
      return GString(format, GVArgs(static_cast<int>(rc)));
  } catch (const GIllegalStateException&) {}
  return GString("Unknown error code: %d", GVArgs(static_cast<int>(rc)));
}

unsigned long long GSystem::CurrentTimeMillis()
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  // Created on the first call and never destroyed, so that callers during
  // the end of the process still find it.
  static GObject* lock = new GObject();
  // The clock outlives each call, so the total continues from the last reading. It is touched only
  // after the lock is taken, because advance() reads and writes both of its fields.
  static MillisClock clock;
  GSynchronizer sync(lock);
  ULONG reading = 0;
  // Without a new reading the last total is returned, which keeps the result from going backwards.
  if (DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &reading, sizeof(reading)) != NO_ERROR)
    return clock.current();
  return clock.advance(reading);
}

// --- 1. Workplace Shell --------------------------------------------------------------

bool GSystem::OpenShellObject(const GString& name)
{
  GSTATIC_TRACE_(GLog::DEBUG, name);
  // "C:\DIR\" names the directory C:\DIR, while "C:\" is the drive's root.
  GString object = name;
  const int len = object.length();
  // The length test protects the access to len - 2, and a lone "\" stays as it is.
  if (len > 1 && object[len - 1] == '\\' && object[len - 2] != ':')
    object.removeLastChar();
  HOBJECT handle = WinQueryObject(object.cstring());
  if (handle == 0)
    return false;
  // The shell opens a closed object with the first call and brings it to
  // the front with the second.
  const bool first = WinOpenObject(handle, OPEN_DEFAULT, TRUE) != FALSE;
  // Both calls are made before the results are combined, so a failed first call does not suppress
  // the second.
  const bool second = WinOpenObject(handle, OPEN_DEFAULT, TRUE) != FALSE;
  return first && second;
}

// Adds a short beep and a log record to a failed OpenShellObject(), and still returns the failure
// to the caller.
bool GSystem::OpenRecycleBinObject()
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  const char* const id = "<XWP_TRASHCAN>";
  bool ok = OpenShellObject(id);
  if (!ok) {
    Beep(400, 50);
    if (GLog::Filter(GLog::PROD))
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "GSystem::OpenRecycleBinObject()",
                GString("Could not open shell object: %s", GVArgs(id)));
  }
  return ok;
}

// The value "a;b^c" becomes "a^;b^^c". The caret has to be escaped too, otherwise one in the value
// would act on the character after it.
GString GSystem::EscapeSetupValue(const GString& value)
{
  GString out(value.length() + 8);
  for (int i = 0; i < value.length(); i++) {
    char c = value[i];
    if (c == ';' || c == '^')
      out += '^';
    out += c;
  }
  return out;
}

// A program file gets a program object with its start directory and title. Anything else gets a
// shadow, for which startupDir and title are not used.
void GSystem::CreateSystemShellObject(const GString& path, const GString& startupDir, const GString& title)
{
  GSTATIC_TRACE_(GLog::DEBUG, path);
  bool program = false;
  try {
    program = GFileItem(path).isProgramFile();
  } catch (GException&) {
    // A file that is gone gets no object, silently like every other failure.
    return;
  }
  if (program) {
    // A path may hold ";", which would otherwise start another setup key.
    GString setup = GString("EXENAME=") + EscapeSetupValue(path) + ";STARTUPDIR=" + EscapeSetupValue(startupDir);
    (void)WinCreateObject("WPProgram", title.cstring(), setup.cstring(), "<WP_DESKTOP>", CO_FAILIFEXISTS);
    return;
  }
  HOBJECT object = WinQueryObject(path.cstring());
  HOBJECT desktop = WinQueryObject("<WP_DESKTOP>");
  // A shadow needs both its original and the folder that receives it, so a zero handle for either
  // ends the method without effect.
  if (object != 0 && desktop != 0)
    (void)WinCreateShadow(object, desktop, 0);
}

// --- 2. Configuration ----------------------------------------------------------------

GString GSystem::ScanSystemConfig(const GString& name)
{
  GSTATIC_TRACE_(GLog::DEBUG, name);
  return GString::Empty;
}

// Returns the value of the first matching line and reads no further. An empty result can mean a
// missing name, an empty value or a file that could not be read.
GString GSystem::ScanConfigFile(const GString& path, const GString& name)
{
  GSTATIC_TRACE_(GLog::DEBUG, path);
  try {
    GFileInputStream is(path, true);
    GString line(4096);
    for (;;) {
      is.readLine(line);
      // The scan relies on readLine() keeping the line end: a blank line in the middle of the file
      // still holds its "\n" here, and only the end of the file gives an empty string.
      if (line.isEmpty())
        return GString::Empty;
      while (line.endsWith('\n') || line.endsWith('\r'))
        line.removeLastChar();
      int pos = 0;
      const int len = line.length();
      while (pos < len && (line[pos] == ' ' || line[pos] == '\t'))
        pos++;
      // For the name "PATH" and the line "  Path = C:\X", pos is 2 here, 6 after the name, 7 at
      // the equals sign and 9 at the value, so "C:\X" is returned.
      if (len - pos < name.length() || !GString(line.cstring() + pos).equalsIgnoreCaseNum(name, name.length()))
        continue;
      pos += name.length();
      while (pos < len && (line[pos] == ' ' || line[pos] == '\t'))
        pos++;
      // This also rejects longer names that merely begin with the wanted one: in "PATHS=1" the
      // character after "PATH" is "S".
      if (pos >= len || line[pos] != '=')
        continue;
      pos++;
      while (pos < len && (line[pos] == ' ' || line[pos] == '\t'))
        pos++;
      // Blanks at the end of the value are kept; only the line end was removed.
      return line.substring(pos);
    }
  } catch (GIOException&) {
    return GString::Empty;
  }
}

// Depends on ScanSystemConfig(), so the result is empty here.
GString GSystem::GetLibPath()
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  return ScanSystemConfig("LIBPATH");
}

GString GSystem::GetSystemRegistryString(const GString& application, const GString& key, const GString& defaultValue)
{
  GSTATIC_TRACE_(GLog::DEBUG, key);
  constexpr ULONG size = 32001;
  // The buffer is on the heap because 32001 bytes would weigh heavily on a small thread stack.
  std::unique_ptr<char[]> buffer(new char[size]);
  ULONG stored =
      PrfQueryProfileString(HINI_USERPROFILE, application.cstring(), key.cstring(), nullptr, buffer.get(), size);
  // The profile call gets no default of its own, so a count of 0 is the sign to use the caller's.
  if (stored == 0)
    return defaultValue;
  return GString(buffer.get());
}

GString GSystem::GetUserApplicationDataDirectory(bool make)
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  // Linux keeps a program's settings in the user's configuration directory,
  // beside the layer's user profile, never in the home directory itself.
  // Linux paths are far longer than CCHMAXPATH.
  std::vector<char> buffer(16384);
  GString dir;
  // Directories are created only when make is set, so merely asking for the path leaves the disk
  // unchanged. If the query fails, the program's own directory serves instead.
  if (LxQueryUserDir(LXUD_CONFIG | (make ? LXUD_MAKE : 0), buffer.data(), static_cast<ULONG>(buffer.size())) ==
      NO_ERROR)
    dir = buffer.data();
  else
    dir = GProgram::GetProgram().getProgramDirectory();
  return GFile::AppendSlash(dir);
}

GString GSystem::GetUserStateDirectory(bool make)
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  std::vector<char> buffer(16384);
  GString dir;
  // Differs from GetUserApplicationDataDirectory() only in the LXUD_STATE selector; the fallback
  // and the closing separator are the same.
  if (LxQueryUserDir(LXUD_STATE | (make ? LXUD_MAKE : 0), buffer.data(), static_cast<ULONG>(buffer.size())) == NO_ERROR)
    dir = buffer.data();
  else
    dir = GProgram::GetProgram().getProgramDirectory();
  return GFile::AppendSlash(dir);
}

bool GSystem::BreakProcess(PID pid, BreakType type, bool tree)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("pid=%d, type=%d, tree=%d",
                                      GVArgs(static_cast<int>(pid)).add(static_cast<int>(type)).add(tree ? 1 : 0)));
  APIRET rc;
  switch (type) {
  case BT_CtrlC:
    rc = DosSendSignalException(pid, XCPT_SIGNAL_INTR);
    break;
  case BT_CtrlBreak:
    rc = DosSendSignalException(pid, XCPT_SIGNAL_BREAK);
    break;
  case BT_Kill:
  case BT_Exit:
    // BT_Kill and BT_Exit share this call, and the tree flag selects its scope.
    rc = DosKillProcess(tree ? DKP_PROCESSTREE : DKP_PROCESS, pid);
    break;
  default:
    // A value outside the enum returns before any system call is made.
    return false;
  }
  return rc == NO_ERROR;
}

// A failure is only traced, so callers such as OpenRecycleBinObject() can use the sound without
// checking it.
void GSystem::Beep(int frequency, int milliseconds)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("freq=%d, ms=%d", GVArgs(frequency).add(milliseconds)));
  APIRET rc = DosBeep(static_cast<ULONG>(frequency), static_cast<ULONG>(milliseconds));
  if (rc != NO_ERROR)
    GSTATIC_TRACE_(GLog::DEBUG, GString("DosBeep: %s", GVArgs(GetApiRetString(rc))));
}

// --- 3. The window system ------------------------------------------------------------

namespace {

// The main thread's anchor block, else the calling thread's.
HAB WindowSystemHAB()
{
  // MainHAB is set only while QuorSys_OS2::Main() runs, which resets it at the end; outside that
  // time the thread's own anchor block is used.
  return QuorSys_OS2::MainHAB != NULLHANDLE ? QuorSys_OS2::MainHAB : WinQueryAnchorBlock(HWND_DESKTOP);
}

}  // namespace

bool GSystem::SetMouseCursorShape(int id)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("id=%d", GVArgs(id)));
  // The order must match MouseCursorShapeID, because the ID is the index.
  static const LONG Pointers[] = {SPTR_ARROW,    SPTR_TEXT,     SPTR_WAIT,   SPTR_MOVE,
                                  SPTR_SIZENWSE, SPTR_SIZENESW, SPTR_SIZEWE, SPTR_SIZENS};
  if (id < 0 || id > 7)
    gthrow_(GIllegalArgumentException(GString("Unknown mouse cursor shape ID: %d", GVArgs(id))));
  // FALSE asks for the shared system pointer and not a copy, so there is nothing to destroy
  // afterwards.
  HPOINTER pointer = WinQuerySysPointer(HWND_DESKTOP, Pointers[id], FALSE);
  if (pointer == NULLHANDLE)
    return false;
  return WinSetPointer(HWND_DESKTOP, pointer) != FALSE;
}

bool GSystem::IsShiftKeyToggledOn(int id)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("id=%d", GVArgs(id)));
  static const LONG Keys[] = {VK_SHIFT, VK_ALT, VK_CTRL, VK_CAPSLOCK, VK_NUMLOCK, VK_SCRLLOCK};
  if (id < 0 || id > 5)
    gthrow_(GIllegalArgumentException(GString("Unsupported key id: %d", GVArgs(id))));
  // The low bit is the toggle state. The high bit tells whether the key is down and is masked out,
  // so 0x8000 gives false and 0x8001 gives true.
  return (WinGetKeyState(HWND_DESKTOP, Keys[id]) & 0x0001) != 0;
}

int GSystem::GetSystemMetrics(int id)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("id=%d", GVArgs(id)));
  static const LONG Values[] = {SV_CYTITLEBAR, SV_CXDLGFRAME, SV_CYDLGFRAME, SV_INSERTMODE, SV_CXSCREEN,
                                SV_CYSCREEN,   SV_CXVSCROLL,  SV_CYHSCROLL,  SV_CXICON};
  // The small icon has no entry in the table, so its ID 9 must be handled before the range check.
  // It is half the normal width: 32 gives 16.
  if (id == SMID_CXICON_SMALL)
    return GetSystemMetrics(SMID_CXICON) / 2;
  if (id < 0 || id > 8)
    gthrow_(GIllegalArgumentException(GStringl("Unknown system metric ID: %d", GVArgs(id))));
  return static_cast<int>(WinQuerySysValue(HWND_DESKTOP, Values[id]));
}

GDimension GSystem::GetScreenSize()
{
  return GDimension(GetSystemMetrics(SMID_CXSCREEN), GetSystemMetrics(SMID_CYSCREEN));
}

int GSystem::GetHScrollBarHeight()
{
  return GetSystemMetrics(SMID_CYHSCROLL);
}

GColor GSystem::GetSystemColor(int id)
{
  GSTATIC_TRACE_(GLog::DEBUG, GString("id=%d", GVArgs(id)));
  // Indexed by SystemColorID. The 0 at index 4 only keeps the later entries in place, since
  // SCID_BLACK returns before the table is read. Index 14 repeats the window text colour of index
  // 1.
  static const LONG Colors[] = {
      SYSCLR_DIALOGBACKGROUND, SYSCLR_WINDOWTEXT, SYSCLR_BUTTONMIDDLE, SYSCLR_BUTTONDEFAULT, 0,
      SYSCLR_BUTTONLIGHT,      SYSCLR_BUTTONDARK, SYSCLR_MENU,         SYSCLR_MENUTEXT,      SYSCLR_MENUDISABLEDTEXT,
      SYSCLR_MENUHILITEBGND,   SYSCLR_MENUHILITE, SYSCLR_SCROLLBAR,    SYSCLR_ENTRYFIELD,    SYSCLR_WINDOWTEXT};
  if (id < 0 || id > 14)
    gthrow_(GIllegalArgumentException(GString("Unknown system color ID: %d", GVArgs(id))));
  if (id == SCID_BLACK)
    return GColor(0x000000);
  return GColor(static_cast<int>(WinQuerySysColor(HWND_DESKTOP, Colors[id], 0)));
}

bool GSystem::CopyTextToClipboard(const GString& text)
{
  GSTATIC_TRACE_(GLog::DEBUG, "GSystem::CopyTextToClipboard(const GString &)");
  HAB hab = WindowSystemHAB();
  if (!WinOpenClipbrd(hab))
    return false;
  // The window system copies a CF_TEXT pointer item when it is set, so the
  // block need only live until the call returns.
  std::unique_ptr<char[]> block(new char[text.length() + 1]);
  // The extra byte copies the terminating zero, by which readers of CF_TEXT find the end.
  memcpy(block.get(), text.cstring(), static_cast<size_t>(text.length()) + 1);
  const BOOL set = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block.get()), CF_TEXT, CFI_POINTER);
  (void)WinCloseClipbrd(hab);
  // The result is kept in a variable so that the clipboard is closed after a failed set as well;
  // left open, it would stay blocked for other programs.
  return set != FALSE;
}

GString GSystem::GetClipboardText()
{
  GSTATIC_TRACE_(GLog::DEBUG, "GSystem::GetClipboardText()");
  HAB hab = WindowSystemHAB();
  if (!WinOpenClipbrd(hab))
    return GString::Empty;
  GString text;
  const uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT);
  // The text is taken before the clipboard is closed, because the pointer belongs to the clipboard
  // and must not be used after that.
  if (data != 0)
    text = reinterpret_cast<const char*>(data);
  (void)WinCloseClipbrd(hab);
  return text;
}

// False can also mean that the clipboard could not be opened. The answer may be outdated by the
// time GetClipboardText() is called, since the clipboard is closed in between.
bool GSystem::IsAnyTextOnClipboard()
{
  GSTATIC_TRACE_(GLog::DEBUG, "GSystem::IsAnyTextOnClipboard()");
  HAB hab = WindowSystemHAB();
  if (!WinOpenClipbrd(hab))
    return false;
  const bool any = WinQueryClipbrdData(hab, CF_TEXT) != 0;
  (void)WinCloseClipbrd(hab);
  return any;
}
