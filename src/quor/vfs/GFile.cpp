// GFile: the path model, the static file services and the per-drive cache of
// current directories.
//
// Index:
//   1. Shared state
//   2. Construction and parts
//   3. Splitting and joining
//   4. Wildcard filters
//   5. Unique, short and program names
//   6. Opening and handle calls
//   7. Names, attributes and existence
//   8. Removing
//   9. Temporary files and contents
//   10. Current drive and directories
//   11. Directory listing

#include "quor/vfs/GFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "quor/GProgram.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/io/GRandomAccessFile.h"
#include "quor/primitives/GAtomicCounter.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "quor/vfs/GFileItem.h"

// Trace records name the operation by its signature, as the log's readers
// know it, not by the compiler's spelling of it.
#define FILE_STRACE_(method, message)                                   \
  do {                                                                  \
    if (GLog::Filter(GLog::DEBUG))                                      \
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, method, message); \
  } while (0)

// The message is evaluated inside the test. This matters here because messages call getFullPath(),
// which builds a string and traces by itself.
#define FILE_TRACE_(method, message)                                        \
  do {                                                                      \
    if (GLog::Filter(GLog::DEBUG))                                          \
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, method, message); \
  } while (0)

namespace {

// --- 1. Shared state -----------------------------------------------------------------

const char* const ShortNameChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char* const UniqueNameFillers = "abcdefguijklmnopqerstuvxyz1234567890_";
// Must equal the length of the string above: indexes run from 0 to 36, and a larger count would
// pick the terminating NUL.
constexpr int UniqueNameFillerCount = 37;

// A directory that holds every name of a kind is still no reason to loop
// for ever; the tries end with an exception.
constexpr int MaxUniqueNameTries = 4096;
constexpr int MaxTemporaryFileTries = 1000;

// These bits let entries of the kinds named into a search; they do not demand them, so a plain
// file without any of them is found as well.
constexpr ULONG FindAllMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;

// Starts from the low 32 bits of the clock, so that separate runs begin with different names;
// within a run each temporary file takes the next value.
GAtomicCounter<int>& UniqueNameCounter()
{
  static GAtomicCounter<int> counter(static_cast<int>(GSystem::CurrentTimeMillis() & 0xFFFFFFFFu));
  return counter;
}

// One entry per drive letter; empty until the drive is first asked.
GArray<GString>& CurDirs()
{
  // Created on first use and not deleted, so it can still be used while static objects are being
  // destroyed. Slot 0 is drive A. The array also serves as the lock for its entries.
  static GArray<GString>* dirs = [] {
    auto* a = new GArray<GString>(26, -3);
    for (int i = 0; i < 26; i++)
      a->add(new GString());
    return a;
  }();
  return *dirs;
}

bool IsFilterBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

GString Quoted(const GString& s)
{
  return GString("\"%s\"", GVArgs(s));
}

// A failed close is just logged: the callers already have their results, and nothing they return
// depends on it.
void CloseSearch(HDIR hdir)
{
  APIRET rc = DosFindClose(hdir);
  if (rc != NO_ERROR && GLog::Filter(GLog::PROD))
    GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "DosFindClose(HDIR)",
              GString("DosFindClose() returned %d.", GVArgs(static_cast<int>(rc))));
}

// The common way to open files for OpenFile() and CreateTemporaryFile(), which adds a mode bit of
// its own. It returns 0 on failure, with the reason in errorCode.
GSysFileHandle OpenWithMode(const GString& path, int* errorCode, bool writable, char createMode, char shareMode,
                            char flags, char* action, ULONG extraMode)
{
  int localError = 0;
  char localAction = 0;
  // Null outputs are pointed at locals, so that the code below can set both without testing.
  int& err = errorCode != nullptr ? *errorCode : localError;
  char& act = action != nullptr ? *action : localAction;
  err = 0;
  act = 0;
  // The bits of flags: 0x01 random access, 0x02 start at the end, 0x04 refuse a path where a file
  // already exists.
  const bool random = (flags & 0x01) != 0;
  const bool append = (flags & 0x02) != 0;
  // Refuses contradictions before touching the disk: appending without write access, appending
  // together with random access, and creating through a read-only open.
  if ((append && !writable) || (append && random) || (!writable && createMode != 0)) {
    err = ERROR_INVALID_PARAMETER;
    return 0;
  }
  // The error code stays 0 here, unlike in the other failures. CreateTemporaryFile() relies on
  // that to tell a name that is taken from a real error.
  if ((flags & 0x04) != 0 && GFile::ExistFile(path))
    return 0;

  ULONG openFlags;
  // Mode 0 opens an existing file and fails otherwise; 2 and 3 create the file or replace its
  // contents; other values, such as the 1 used for temporary files, create a new file and fail if
  // there is one.
  if (!writable || createMode == 0)
    openFlags = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
  else if (createMode == 2 || createMode == 3)
    openFlags = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
  else
    openFlags = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS;

  // Errors come back as return codes instead of a system message box, and child processes do not
  // inherit the handle.
  ULONG openMode = OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | extraMode;
  openMode |= writable ? OPEN_ACCESS_READWRITE : OPEN_ACCESS_READONLY;
  openMode |= random ? OPEN_FLAGS_RANDOM : OPEN_FLAGS_SEQUENTIAL;
  // Bit 0 denies others reading, bit 1 denies them writing; 3 denies both and 0 nothing.
  switch (shareMode & 0x03) {
  case 3:
    openMode |= OPEN_SHARE_DENYREADWRITE;
    break;
  case 1:
    openMode |= OPEN_SHARE_DENYREAD;
    break;
  case 2:
    openMode |= OPEN_SHARE_DENYWRITE;
    break;
  default:
    openMode |= OPEN_SHARE_DENYNONE;
    break;
  }

  HFILE handle = 0;
  ULONG sysAction = 0;
  APIRET rc = DosOpen(path.cstring(), &handle, &sysAction, 0, FILE_NORMAL, openFlags, openMode, nullptr);
  // Callers know failure by the handle 0, so a zero handle must not pass as success and gets an
  // error code of its own.
  if (rc != NO_ERROR || handle == 0) {
    err = rc != NO_ERROR ? static_cast<int>(rc) : ERROR_OPEN_FAILED;
    return 0;
  }
  if (append) {
    // The position only matters for the writes to come, which fail visibly.
    APIRET seekRc = GFile::SeekFromEnd(handle, 0);
    (void)seekRc;
  }
  // Tells the caller what happened: 1 opened, 2 created, 3 replaced. CreateTemporaryFile() accepts
  // nothing but 2.
  act = sysAction == FILE_CREATED ? 2 : sysAction == FILE_TRUNCATED ? 3 : 1;
  return handle;
}

// Offsets are 64 bits wide, so positions beyond 4 GB work. The call insists on reporting the new
// position, which is dropped here.
APIRET Seek(GSysFileHandle handle, long long offset, ULONG method)
{
  LONGLONG position = 0;
  return DosSetFilePtrL(handle, offset, method, &position);
}

}  // namespace

const GString GFile::SlashStr("\\");

// --- 2. Construction and parts -------------------------------------------------------

GFile::DriveQueryException::DriveQueryException(const char* message, APIRET rc)
    : GIOException(message, static_cast<int>(rc))
{}

GFile::DriveQueryException::~DriveQueryException() {}

GFile::GFile() {}

GFile::GFile(const GString& path)
{
  FILE_TRACE_("GFile::GFile(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  // The path is stored as four parts that keep their separators, so that joining them gives back
  // the same text.
  SplitPath(path, &drive, &directory, &name, &extension);
}

// Joins a directory and a file name without splitting the file name at slashes: whatever stands in
// fileName goes into name and extension.
GFile::GFile(const GString& dir, const GString& fileName)
{
  FILE_TRACE_("GFile::GFile(const GString &, const GString &)",
              GString("dir=%s, fileName=%s", GVArgs(Quoted(dir)).add(Quoted(fileName))));
  directory = dir;
  // The directory "C:\docs" gives the drive "C:" and the directory "\docs", to which the slash is
  // added below.
  if (dir.length() >= 2 && GCharacter::IsLetter(dir.charAt(0)) && dir.charAt(1) == ':') {
    drive = dir.substring(0, 2);
    directory = dir.substring(2);
  }
  // An empty directory gets no slash: "C:" with "a.txt" must stay "C:a.txt", relative to the
  // drive's current directory, and not become a path from the root.
  if (!directory.isEmpty() && !IsSlash(directory.lastChar()))
    directory += SlashStr;
  name = fileName;
  // These two are kept whole in name. Cut at the last dot, ".." would become the name "." with the
  // extension ".", and isUpDir() would miss it.
  if (!IsThisDir(fileName) && !IsUpDir(fileName)) {
    // The last dot decides and goes with the extension: "a.tar.gz" gives "a.tar" and ".gz", and
    // ".profile" gives an empty name with the extension ".profile".
    int dot = fileName.lastIndexOf('.');
    if (dot >= 0) {
      name = fileName.substring(0, dot);
      extension = fileName.substring(dot);
    }
  }
}

GFile::GFile(const GFile& src)
    : GObject(), drive(src.drive), directory(src.directory), name(src.name), extension(src.extension)
{
  FILE_TRACE_("GFile::GFile(const GFile &)", GString("src=%s", GVArgs(Quoted(src.getFullPath()))));
}

GFile::~GFile() {}

GFile& GFile::operator=(const GFile& src)
{
  FILE_TRACE_("GFile::operator=(const GFile &)", GString("src=%s", GVArgs(Quoted(src.getFullPath()))));
  if (this != &src) {
    drive = src.drive;
    directory = src.directory;
    name = src.name;
    extension = src.extension;
  }
  return *this;
}

GFile& GFile::operator=(const GString& path)
{
  FILE_TRACE_("GFile::operator=(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  SplitPath(path, &drive, &directory, &name, &extension);
  return *this;
}

GObject& GFile::operator=(const GObject& src)
{
  // Assignment through a base reference still copies all four parts when the source really is a
  // file; other objects are left to the base class.
  if (const GFile* f = dynamic_cast<const GFile*>(&src))
    return *this = *f;
  return GObject::operator=(src);
}

GString GFile::getFileName() const
{
  return name + extension;
}

// Plain joining is enough, because the directory brings its trailing slash and the extension its
// dot.
GString GFile::getFullPath() const
{
  GString path(drive.length() + directory.length() + name.length() + extension.length() + 1);
  path += drive;
  path += directory;
  path += name;
  path += extension;
  FILE_TRACE_("GFile::getFullPath()", GString("Returns: %s", GVArgs(Quoted(path))));
  return path;
}

// Gives 1 for A up to 26 for Z in either case, so "c:" gives 3, and 0 when no drive is named.
int GFile::getDriveNum() const
{
  FILE_TRACE_("GFile::getDriveNum()", GString("drive=%s", GVArgs(Quoted(drive))));
  if (drive.isEmpty() || !GCharacter::IsLetter(drive.charAt(0)))
    return 0;
  return GCharacter::ToUpperCase(drive.charAt(0)) - 'A' + 1;
}

bool GFile::isThisDir() const
{
  return name == "." && extension.isEmpty();
}

bool GFile::isUpDir() const
{
  return name == ".." && extension.isEmpty();
}

void GFile::setName(const GString& name)
{
  FILE_TRACE_("GFile::setName(const GString &)", GString("name=%s", GVArgs(Quoted(name))));
  this->name = name;
}

// The text is appended to the name as it is, so it must bring its own dot, as in ".exe".
void GFile::setExtension(const GString& extension)
{
  FILE_TRACE_("GFile::setExtension(const GString &)", GString("extension=%s", GVArgs(Quoted(extension))));
  this->extension = extension;
}

// A drive or directory in the given text is dropped; those of this object stay.
void GFile::setFileName(const GString& fileName)
{
  FILE_TRACE_("GFile::setFileName(const GString &)", GString("fileName=%s", GVArgs(Quoted(fileName))));
  SplitPath(fileName, nullptr, nullptr, &name, &extension);
}

void GFile::setFullPath(const GString& path)
{
  FILE_TRACE_("GFile::setFullPath(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  SplitPath(path, &drive, &directory, &name, &extension);
}

// The same text as getFullPath() but without a trace record of its own.
GString GFile::toString() const
{
  return drive + directory + name + extension;
}

// --- 3. Splitting and joining --------------------------------------------------------

void GFile::SplitPath(const GString& path, GString* drive, GString* dir, GString* name, GString* ext)
{
  FILE_STRACE_("GFile::SplitPath(const GString &, GString *, GString *, GString *, GString *)",
               GString("path=%s", GVArgs(Quoted(path))));
  // The parts are collected in locals and handed over at the end. So an output may be the very
  // string passed as path, and a part that is absent overwrites its output with an empty text.
  GString d, di, n, e;
  const int len = path.length();
  if (len > 0 && (path == "." || path == "..")) {
    n = path;
  } else if (len > 0) {
    // Starting at the end means no name at all, which remains true for a path that ends in a slash
    // or colon: "C:\docs\" is all drive and directory.
    int nameStart = len;
    int dot = -1;
    const char last = path.charAt(len - 1);
    if (!IsSlash(last) && last != ':') {
      // Runs backwards to the nearest separator, so a dot in a directory name is not reached. For
      // "C:\a.b\c.txt" it notes the dot at 8 and stops at the slash at 6; the parts are "C:",
      // "\a.b\", "c" and ".txt".
      for (int i = len - 1;; i--) {
        const char c = path.charAt(i);
        if (IsSlash(c) || c == ':') {
          nameStart = i + 1;
          break;
        }
        // Going backwards, the first dot met is the last one of the name; earlier dots stay part
        // of the name.
        if (c == '.' && dot < 0)
          dot = i;
        if (i == 0) {
          nameStart = 0;
          break;
        }
      }
    }
    if (path.substring(nameStart) == "..") {
      // A last component of ".." names the parent entry, not an extension.
      n = "..";
    } else if (dot >= 0) {
      n = path.substring(nameStart, dot);
      e = path.substring(dot);
    } else {
      n = path.substring(nameStart);
    }
    // A name that starts at 0 has neither drive nor directory before it.
    if (nameStart > 0) {
      int dirStart = 0;
      // For "C:a.txt" the name starts at 2, so the drive is "C:" and the directory stays empty.
      if (len >= 2 && path.charAt(1) == ':') {
        d = path.substring(0, 2);
        dirStart = 2;
      }
      di = path.substring(dirStart, nameStart);
    }
  }
  if (drive != nullptr)
    *drive = d;
  if (dir != nullptr)
    *dir = di;
  if (name != nullptr)
    *name = n;
  if (ext != nullptr)
    *ext = e;
}

bool GFile::ContainsDrive(const GString& path)
{
  GString d;
  SplitPath(path, &d, nullptr, nullptr, nullptr);
  return !d.isEmpty();
}

GString GFile::FromUserPath(const GString& path)
{
  // Just a path with a leading forward slash is taken as a native one. Others, and those that
  // cannot be converted, come back unchanged.
  if (path.isEmpty() || path.charAt(0) != '/')
    return path;
  char os2Path[CCHMAXPATH * 4];
  if (LxFromNativePath(path.cstring(), os2Path, sizeof os2Path) != NO_ERROR)
    return path;
  return GString(os2Path);
}

bool GFile::ContainsExtension(const GString& path)
{
  GString e;
  SplitPath(path, nullptr, nullptr, nullptr, &e);
  return !e.isEmpty();
}

GString GFile::GetFileName(const GString& path)
{
  GString n, e;
  SplitPath(path, nullptr, nullptr, &n, &e);
  return n + e;
}

GString GFile::GetName(const GString& path)
{
  GString n;
  SplitPath(path, nullptr, nullptr, &n, nullptr);
  return n;
}

GString GFile::GetDrive(const GString& path)
{
  GString d;
  SplitPath(path, &d, nullptr, nullptr, nullptr);
  return d;
}

// Changes the caller's string and returns it. An empty path stays empty, since a lone slash would
// turn it into the root.
GString& GFile::AppendSlash(GString& path)
{
  if (!path.isEmpty() && !IsSlash(path.lastChar()))
    path += SlashStr;
  return path;
}

// Shortens the caller's string but keeps the separator: "C:\docs\a.txt" becomes "C:\docs\",
// "C:a.txt" becomes "C:" and "a.txt" becomes empty.
GString& GFile::CutFileName(GString& path)
{
  FILE_STRACE_("GFile::CutFileName(GString &)", GString("path=%s", GVArgs(Quoted(path))));
  int end = path.length();
  while (end > 0 && !IsSlash(path.charAt(end - 1)) && path.charAt(end - 1) != ':')
    end--;
  path.cutTailFrom(end);
  return path;
}

// --- 4. Wildcard filters -------------------------------------------------------------

bool GFile::IsFileNameInFilter(const GString& fileName, const GString& filter)
{
  FILE_STRACE_("GFile::IsFileNameInFilter(const GString &, const GString &)",
               GString("fileName=%s, filter=%s", GVArgs(Quoted(fileName)).add(Quoted(filter))));
  const char* f = filter.cstring();
  const char* n = fileName.cstring();
  // Walks filter and name side by side, ignoring case, until one of them is used up; the lines
  // after the loop judge what is left of the other.
  while (*f != '\0' && *n != '\0') {
    if (*f == '?') {
      f++;
      n++;
    } else if (*f == '*') {
      // Several stars in a row mean the same as one.
      while (*f == '*')
        f++;
      if (*f == '\0')
        return true;
      // One forward pass: the star takes everything up to the first match of
      // the next filter character, with no later retry.
      const char next = GCharacter::ToUpperCase(*f);
      // Stops on the matching character without consuming it; the next round compares it as an
      // ordinary one. With "*.txt" and "a.txt" the star takes "a" and the rest matches character
      // by character.
      while (*n != '\0' && GCharacter::ToUpperCase(*n) != next)
        n++;
    } else {
      if (GCharacter::ToUpperCase(*f) != GCharacter::ToUpperCase(*n))
        return false;
      f++;
      n++;
    }
  }
  for (; *f != '\0'; f++)
    if (*f != '*' && *f != '?')
      return false;
  // Name characters beyond the end of the filter are a mismatch: "a.t" does not accept "a.txt".
  return *n == '\0';
}

bool GFile::IsFileNameInFilterList(const GString& fileName, const GString& filterList, char separator)
{
  FILE_STRACE_("GFile::IsFileNameInFilterList(const GString &, const GString &, char)",
               GString("fileName=%s, filterList=%s", GVArgs(Quoted(fileName)).add(Quoted(filterList))));
  const int len = filterList.length();
  int i = 0;
  // Takes one filter per round and stops at the first that accepts the name. A list with no
  // filters in it accepts nothing.
  while (i < len) {
    // Skipping separators together with blanks keeps empty entries, as in "*.c;;*.h", from
    // becoming empty filters.
    while (i < len && (filterList.charAt(i) == separator || IsFilterBlank(filterList.charAt(i))))
      i++;
    if (i >= len)
      break;
    GString filter;
    // Quotes let a filter contain the separator: in *.c;"a;b.txt" the second filter is a;b.txt.
    // Without a closing quote the filter runs to the end of the list.
    if (filterList.charAt(i) == '"') {
      const int start = ++i;
      while (i < len && filterList.charAt(i) != '"')
        i++;
      filter = filterList.substring(start, i);
      if (i < len)
        i++;
    } else {
      const int start = i;
      // Blanks do not end an unquoted filter, so file names with spaces work; those around it are
      // trimmed below.
      while (i < len && filterList.charAt(i) != separator)
        i++;
      filter = filterList.substring(start, i);
    }
    filter.trim();
    if (IsFileNameInFilter(fileName, filter))
      return true;
  }
  return false;
}

// --- 5. Unique, short and program names ----------------------------------------------

GString GFile::GetUniqueFileName(const GString& dir, const GString& prefix, const GString& extension)
{
  FILE_STRACE_(
      "GFile::GetUniqueFileName(const GString &, const GString &, const GString &)",
      GString("dir=%s, prefix=%s, extension=%s", GVArgs(Quoted(dir)).add(Quoted(prefix)).add(Quoted(extension))));
  GString base = dir;
  if (base.isEmpty() || !IsSlash(base.lastChar()))
    base += SlashStr;
  // Without room for filler characters every try would form the same name.
  const int tries = prefix.length() >= 8 ? 1 : MaxUniqueNameTries;
  for (int attempt = 0; attempt < tries; attempt++) {
    GString fileName = prefix;
    // Fills the name up to 8 characters: the prefix "ab" gets six random ones. A longer prefix is
    // used uncut.
    while (fileName.length() < 8)
      fileName += UniqueNameFillers[std::rand() % UniqueNameFillerCount];
    GString path = base + fileName + extension;
    // The name is merely found to be free; nothing is created to hold it for the caller.
    if (!Exist(path))
      return path;
  }
  gthrow_(GIOException(
      GString("Could not find a free file name in %s for the prefix %s.", GVArgs(Quoted(base)).add(Quoted(prefix)))));
}

GString GFile::GetShortenedDirOrPath(const GString& path)
{
  FILE_STRACE_("GFile::GetShortenedDirOrPath(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  GString d, di, n, e;
  SplitPath(path, &d, &di, &n, &e);
  GString shortName, shortExt;
  // strchr also finds the terminating NUL of the set, hence the extra test.
  for (int i = 0; i < n.length(); i++)
    if (std::strchr(ShortNameChars, n.charAt(i)) != nullptr && n.charAt(i) != '\0')
      shortName += n.charAt(i);
  // The dot is not in the set, so shortExt holds the extension without it and can be measured
  // against 3.
  for (int i = 0; i < e.length(); i++)
    if (std::strchr(ShortNameChars, e.charAt(i)) != nullptr && e.charAt(i) != '\0')
      shortExt += e.charAt(i);
  // A name that already fits 8.3 stays as it is; only a longer one, or one
  // with characters outside the set, gets four characters, a tilde and a
  // random tail.
  if (shortName.length() <= 8 && shortExt.length() <= 3 && shortName.equalsIgnoreCase(n) &&
      (e.isEmpty() ? shortExt.isEmpty() : (GString(".") + shortExt).equalsIgnoreCase(e)))
    return path;
  // For "My long document.html" the name shrinks to "Mylo" and the extension to "htm". With the
  // tilde that leaves GetUniqueFileName() three characters to fill, for example "Mylo~k3x.htm".
  if (shortName.length() > 4)
    shortName.cutTailFrom(4);
  if (shortExt.length() > 3)
    shortExt.cutTailFrom(3);
  // Puts back the dot that the filtering took away, since GetUniqueFileName() appends the
  // extension as it is.
  if (e.firstChar() == '.')
    shortExt.insert('.', 0);
  return GetUniqueFileName(d + di, shortName + "~", shortExt);
}

bool GFile::LocateExecutableFileInDir(const GString& dir, const GString& fileName, GFile& result)
{
  FILE_STRACE_("GFile::LocateExecutableFileInDir(const GString &, const GString &, GFile &)",
               GString("dir=%s, fileName=%s", GVArgs(Quoted(dir)).add(Quoted(fileName))));
  // result is assigned just before a return of true; when nothing is found, the caller's file
  // stays as it was.
  GFile file(dir, fileName);
  // A name that brings an extension is tried exactly as given, and no other extension is tried
  // after it.
  if (file.containsExtension()) {
    if (!file.exist())
      return false;
    result = file;
    return true;
  }
  // Linux programs have no extension: a bare name counts when it is a file
  // with an execute permission.
  ULONG attributes = 0;
  if (FindOne(file.getFullPath(), &attributes, nullptr) && (attributes & FILE_DIRECTORY) == 0 &&
      (attributes & FILE_EXEC) != 0) {
    result = file;
    return true;
  }
  // The order decides when several exist: an .exe wins over a .cmd of the same name.
  static const char* const extensions[] = {".exe", ".com", ".cmd", ".bat"};
  for (const char* ext : extensions) {
    // Replaces the extension of the previous try, so they do not pile up.
    file.setExtension(ext);
    if (file.exist()) {
      result = file;
      return true;
    }
  }
  return false;
}

// --- 6. Opening and handle calls -----------------------------------------------------

GSysFileHandle GFile::OpenFile(const GString& path, int* errorCode, bool writable, char createMode, char shareMode,
                               char flags, char* action)
{
  return OpenWithMode(path, errorCode, writable, createMode, shareMode, flags, action, 0);
}

APIRET GFile::CloseFile(GSysFileHandle handle)
{
  return DosClose(handle);
}

// Reaching the end of the file is no error: the result is NO_ERROR with 0 bytes read.
APIRET GFile::ReadFromFile(GSysFileHandle handle, void* buffer, int count, int* bytesRead)
{
  ULONG actual = 0;
  // A negative count is refused before the cast, which would turn -1 into 4294967295. The number
  // of bytes then reads as 0.
  APIRET rc = count < 0 ? ERROR_INVALID_PARAMETER : DosRead(handle, buffer, static_cast<ULONG>(count), &actual);
  if (bytesRead != nullptr)
    *bytesRead = static_cast<int>(actual);
  return rc;
}

// A full disk can cut a write short without an error code, so callers must compare bytesWritten
// with count.
APIRET GFile::WriteToFile(GSysFileHandle handle, const void* buffer, int count, int* bytesWritten)
{
  ULONG actual = 0;
  APIRET rc = count < 0 ? ERROR_INVALID_PARAMETER : DosWrite(handle, buffer, static_cast<ULONG>(count), &actual);
  if (bytesWritten != nullptr)
    *bytesWritten = static_cast<int>(actual);
  return rc;
}

APIRET GFile::SeekFromStart(GSysFileHandle handle, long long offset)
{
  return Seek(handle, offset, FILE_BEGIN);
}

APIRET GFile::SeekFromCurrent(GSysFileHandle handle, long long offset)
{
  // Moving by nothing is answered without a system call, so this says nothing about whether the
  // handle is valid.
  if (offset == 0)
    return NO_ERROR;
  return Seek(handle, offset, FILE_CURRENT);
}

// A negative offset leads back into the file; 0 stands right behind the last byte, where appending
// starts.
APIRET GFile::SeekFromEnd(GSysFileHandle handle, long long offset)
{
  return Seek(handle, offset, FILE_END);
}

long long GFile::GetFileSize(GSysFileHandle handle)
{
  FILE_STRACE_("GFile::GetFileSize(GSysFileHandle)", GString("hfile=0x%04X", GVArgs(static_cast<unsigned>(handle))));
  FILESTATUS3L info{};
  // The L level reports the size in 64 bits, so files over 4 GB are measured correctly.
  APIRET rc = DosQueryFileInfo(handle, FIL_STANDARDL, &info, sizeof(info));
  if (rc != NO_ERROR)
    gthrow_(GIOException(GString("::DosQueryFileInfo() failed: %s", GVArgs(GSystem::GetApiRetString(rc)))));
  return info.cbFile;
}

void GFile::SetFileSize(GSysFileHandle handle, long long size)
{
  APIRET rc = DosSetFileSizeL(handle, size);
  // Failure is an exception here, unlike the calls above that return the system's code.
  if (rc != NO_ERROR)
    gthrow_(GIOException(GString("::DosSetFileSize() failed: %s", GVArgs(GSystem::GetApiRetString(rc))),
                         static_cast<int>(rc)));
}

// --- 7. Names, attributes and existence ----------------------------------------------

APIRET GFile::MoveFile(const GString& sourcePath, const GString& targetPath, bool skipDriveCheck)
{
  if (!skipDriveCheck) {
    GFile source(sourcePath);
    GFile target(targetPath);
    // Compares drive numbers, not letters, so "c:" and "C:" are the same drive. When either path
    // names no drive the check is passed over and DosMove decides.
    if (source.containsDrive() && target.containsDrive() && source.getDriveNum() != target.getDriveNum())
      return ERROR_NOT_SAME_DEVICE;
  }
  return DosMove(sourcePath.cstring(), targetPath.cstring());
}

APIRET GFile::CreateDirectory(const GString& path)
{
  // Creates a single level; the parent directory must already exist.
  return DosCreateDir(path.cstring(), nullptr);
}

APIRET GFile::SetFileAttributes(const GString& path, int attributes)
{
  // The structure is zeroed because the call also takes dates and times from it; zero in those
  // fields leaves the file's own stamps unchanged.
  FILESTATUS3 info{};
  info.attrFile = static_cast<ULONG>(attributes);
  return DosSetPathInfo(path.cstring(), FIL_STANDARD, &info, sizeof(info), 0);
}

int GFile::GetFileAttributes(const GString& path, int* errorCode)
{
  FILESTATUS3 info{};
  APIRET rc = DosQueryPathInfo(path.cstring(), FIL_STANDARD, &info, sizeof(info));
  if (errorCode != nullptr)
    *errorCode = static_cast<int>(rc);
  // -1 marks the failure because 0 is a valid answer, a file with no attribute set.
  if (rc != NO_ERROR)
    return -1;
  return static_cast<int>(info.attrFile);
}

// Asks for one entry and closes the search again. The path goes to a directory search, so it may
// contain wildcards; the first match then counts. The outputs are written only on success.
bool GFile::FindOne(const GString& path, ULONG* attributes, GString* foundName)
{
  // Asks for a search handle of its own, so that searches running elsewhere are not disturbed.
  HDIR hdir = HDIR_CREATE;
  FILEFINDBUF3 buffer{};
  ULONG count = 1;
  APIRET rc = DosFindFirst(path.cstring(), &hdir, FindAllMask, &buffer, sizeof(buffer), &count, FIL_STANDARD);
  if (rc != NO_ERROR)
    return false;
  CloseSearch(hdir);
  if (count < 1)
    return false;
  if (attributes != nullptr)
    *attributes = buffer.attrFile;
  if (foundName != nullptr) {
    // The stored name may differ in case from the one asked for, which GetStoredCasePath() makes
    // use of.
    foundName->clear();
    foundName->append(buffer.achName, buffer.cchName);
  }
  return true;
}

// Directories count as existing too; ExistFile() leaves them out.
bool GFile::Exist(const GString& path)
{
  FILE_STRACE_("GFile::Exist(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  return FindOne(path, nullptr, nullptr);
}

bool GFile::ExistFile(const GString& path)
{
  FILE_STRACE_("GFile::ExistFile(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  ULONG attributes = 0;
  return FindOne(path, &attributes, nullptr) && (attributes & FILE_DIRECTORY) == 0;
}

bool GFile::ExistDirectory(const GString& path)
{
  FILE_STRACE_("GFile::ExistDirectory(const GString &)", GString("path=%s", GVArgs(Quoted(path))));
  // A drive root such as "C:\" is answered from its form alone, without asking the system.
  if (path.length() == 3 && GCharacter::IsLetter(path.charAt(0)) && path.charAt(1) == ':' && IsSlash(path.charAt(2)))
    return true;
  // Otherwise the directory counts as existing when a search for *.* inside it finds at least one
  // entry.
  GFile all(path, "*.*");
  return FindOne(all.getFullPath(), nullptr, nullptr);
}

bool GFile::exist() const
{
  FILE_TRACE_("GFile::exist()", GString("path=%s", GVArgs(Quoted(toString()))));
  return Exist(toString());
}

// --- 8. Removing ---------------------------------------------------------------------

APIRET GFile::RemoveFile(const GString& path, bool trashCan)
{
  FILE_STRACE_("GFile::RemoveFile(const GString &, bool)",
               GString("path=%s, trashCan=%s", GVArgs(Quoted(path)).add(GString::ValueOf(trashCan))));
  GFileItem item(path);
  // A directory is refused here as if it were not there; RemoveDirectory() does the same with
  // files, so neither can remove the other's kind by mistake.
  if (item.isDirectory())
    return ERROR_FILE_NOT_FOUND;
  // The trash can answers 0 only once the entry is in it; where there is
  // none the entry stays, and the caller decides whether to delete for good.
  if (trashCan)
    return LxMoveToTrash(path.cstring());
  return DosDelete(path.cstring());
}

APIRET GFile::removeFile(bool trashCan) const
{
  FILE_TRACE_("GFile::removeFile(bool)", GString("trashCan=%s", GVArgs(GString::ValueOf(trashCan))));
  return RemoveFile(toString(), trashCan);
}

APIRET GFile::RemoveDirectory(const GString& path, bool trashCan, ULONG ownerWindow)
{
  (void)ownerWindow;
  FILE_STRACE_("GFile::RemoveDirectory(const GString &, bool, HWND)",
               GString("path=%s, trashCan=%s", GVArgs(Quoted(path)).add(GString::ValueOf(trashCan))));
  GString dir = path;
  // One trailing slash is dropped, so that "C:\docs\" and "C:\docs" name the same entry.
  if (!dir.isEmpty() && IsSlash(dir.lastChar()))
    dir.removeLastChar();
  GFileItem item(dir);
  if (!item.isDirectory())
    return ERROR_FILE_NOT_FOUND;
  if (trashCan)
    return LxMoveToTrash(dir.cstring());
  // A link to a directory is removed as a link; its target stays whole.
  return DosDeleteDir(dir.cstring());
}

// Changes the file on disk at once; false also means that it had no attribute of that name.
bool GFile::removeEA(const GString& eaName) const
{
  FILE_TRACE_("GFile::removeEA(const GString &)", GString("eaName=%s", GVArgs(Quoted(eaName))));
  return GExtendedAttributes::DiscardEA(toString(), eaName);
}

// --- 9. Temporary files and contents -------------------------------------------------

namespace {

// The program's environment, in OS/2 form, as SET commands have changed it;
// before a program object exists, the one the process started with.
GString ProgramEnvironmentVar(const char* name)
{
  // The program's own environment is asked first, so that a SET made during the run takes effect
  // here.
  if (GProgram* program = GProgram::FindProgram())
    return program->getEnvironmentVar(name, GString::Empty);
  PSZ value = nullptr;
  return DosScanEnv(name, &value) == NO_ERROR ? GString(value) : GString::Empty;
}

}  // namespace

// TMP comes first, and an empty value counts as not set. The result is empty when neither gives
// one.
GString GFile::GetTemporaryDirectory()
{
  GString directory = ProgramEnvironmentVar("TMP");
  return directory.isEmpty() ? ProgramEnvironmentVar("TEMP") : directory;
}

// Creates an empty file, closes it and returns its path; the caller opens it again and is left to
// delete it. The name has 8 characters: up to 4 of the prefix and hexadecimal digits for the rest.
GString GFile::CreateTemporaryFile(const GString& prefix, const GString& dir)
{
  GString directory = dir;
  if (directory.isEmpty()) {
    directory = GetTemporaryDirectory();
    if (directory.isEmpty())
      gthrow_(GIOException("Could not create temporary file. Environment variable TMP or TEMP is not set."));
  }
  AppendSlash(directory);
  GString pre = prefix.length() > 4 ? prefix.substring(0, 4) : prefix;
  const int digits = 8 - pre.length();
  // Builds the pattern with the digit count in it: for 5 digits it ends in %05x.tmp, so the prefix
  // "log" and the value 0x1A2B give "log01a2b.tmp".
  const GString format = GString("%s%s%0") + digits + "x.tmp";
  // Keeps as many low bits as the digits can show, 4 for each: 4 digits give 0xFFFF. Eight digits
  // are handled apart, because shifting a 32-bit value by 32 is undefined.
  const unsigned int mask = digits >= 8 ? 0xFFFFFFFFu : ((1u << (4 * digits)) - 1);
  APIRET lastError = NO_ERROR;
  for (int attempt = 0; attempt < MaxTemporaryFileTries; attempt++) {
    // Counting on, rather than drawing at random, gives each try a new name until the mask wraps
    // around.
    const unsigned int value = static_cast<unsigned int>(UniqueNameCounter()++) & mask;
    GString path(format, GVArgs(directory).add(pre).add(value));
    // Stays 0 when the open is refused because a file of that name exists, which the test below
    // treats as a reason to try the next name.
    int errorCode = 0;
    char action = 0;
    // Created exclusively and private to the user: the directory is often a
    // shared one, and what goes into the file may be private.
    GSysFileHandle handle = OpenWithMode(path, &errorCode, true, 1, 2, 0x04, &action, OPEN_FLAGS_LX_PRIVATE);
    // The file itself now holds the name, so the handle is no longer needed.
    if (handle != 0) {
      APIRET rc = CloseFile(handle);
      if (rc != NO_ERROR)
        gthrow_(GIOException(
            GString("Could not create temporary file %s: %s", GVArgs(Quoted(path)).add(GSystem::GetApiRetString(rc))),
            static_cast<int>(rc)));
      // Just a file created by this very call is handed out.
      if (action == 2)
        return path;
      continue;
    }
    // Only a name that is taken is worth another try; a missing or read-only
    // directory or a full disk fails every try alike.
    if (errorCode != 0 && errorCode != ERROR_OPEN_FAILED && errorCode != ERROR_FILE_EXISTS)
      gthrow_(GIOException(GString("Could not create temporary file %s: %s",
                                   GVArgs(Quoted(path)).add(GSystem::GetApiRetString(errorCode))),
                           errorCode));
    // Remembered for the exception that ends the loop after the last try.
    lastError = static_cast<APIRET>(errorCode);
  }
  gthrow_(GIOException(GString("Could not create temporary file in %s: no free name found.", GVArgs(Quoted(directory))),
                       static_cast<int>(lastError)));
}

namespace {

// Reads until the block is full or the file ends.
int ReadBlock(GRandomAccessFile& file, unsigned char* buffer, int count)
{
  int total = 0;
  // One read may deliver less than asked for. Filling the block keeps both files in step, since a
  // short block would otherwise look like a difference.
  while (total < count) {
    int n = file.read(buffer + total, count - total);
    if (n <= 0)
      break;
    total += n;
  }
  return total;
}

}  // namespace

bool GFile::IsSameContent(const GString& path1, const GString& path2)
{
  GRandomAccessFile file1(path1, "r");
  GRandomAccessFile file2(path2, "r");
  // Different lengths settle the matter without reading any contents.
  if (file1.length() != file2.length())
    return false;
  constexpr int BlockSize = 4096;
  std::unique_ptr<unsigned char[]> block1(new unsigned char[BlockSize]);
  std::unique_ptr<unsigned char[]> block2(new unsigned char[BlockSize]);
  for (;;) {
    const int n1 = ReadBlock(file1, block1.get(), BlockSize);
    // With equal lengths, the end of the first file means that all blocks compared equal; two
    // empty files are therefore the same.
    if (n1 <= 0)
      return true;
    // A count that differs, as when the second file shrinks or a read ends early, counts as a
    // difference and keeps memcmp to bytes that were read.
    const int n2 = ReadBlock(file2, block2.get(), BlockSize);
    if (n2 != n1 || std::memcmp(block1.get(), block2.get(), static_cast<size_t>(n1)) != 0)
      return false;
  }
}

bool GFile::IsSameContent(const GFile& file1, const GFile& file2)
{
  return IsSameContent(file1.getFullPath(), file2.getFullPath());
}

// --- 10. Current drive and directories -----------------------------------------------

int GFile::GetCurrentDriveNum()
{
  // The drive number runs from 1 for A. The map of existing drives is required by the call and not
  // used here.
  ULONG driveNum = 0;
  ULONG driveMap = 0;
  APIRET rc = DosQueryCurrentDisk(&driveNum, &driveMap);
  if (rc != NO_ERROR)
    gthrow_(DriveQueryException(GString("DosQueryCurrentDisk() failed: %s", GVArgs(GSystem::GetApiRetString(rc))), rc));
  return static_cast<int>(driveNum);
}

// Asks the system afresh and does not touch the cache. driveIndex counts from 0 for A, unlike the
// drive numbers elsewhere.
GString GFile::QueryCurrentDir(int driveIndex)
{
  // Keeps a drive that is not ready from raising a system message box; the query then fails with a
  // return code.
  APIRET rc = DosError(FERR_DISABLEHARDERR);
  if (rc != NO_ERROR)
    GSTATIC_TRACE_(GLog::PROD, GString("DosError() returned %d.", GVArgs(static_cast<int>(rc))));
  // Linux directories can be deeper than OS/2's 256 bytes; the call says how
  // much room it needs.
  ULONG size = 256;
  std::unique_ptr<BYTE[]> buffer;
  // Tried again with the size the system asked for. The tries are limited because the directory
  // can change, and need still more room, between two calls.
  for (int attempt = 0; attempt < 4; attempt++) {
    buffer.reset(new BYTE[size]);
    // A copy goes to the call, which overwrites it with the size needed; size still tells how
    // large the buffer is.
    ULONG room = size;
    // The system numbers drives from 1 and takes 0 as the current one, hence the addition.
    rc = DosQueryCurrentDir(static_cast<ULONG>(driveIndex + 1), buffer.get(), &room);
    if (rc != ERROR_BUFFER_OVERFLOW || room <= size)
      break;
    size = room;
  }
  if (rc != NO_ERROR)
    gthrow_(DriveQueryException(GString("DosQueryCurrentDir() failed: %s", GVArgs(GSystem::GetApiRetString(rc))), rc));
  GString dir;
  // The system's answer has neither drive nor leading backslash, so they are put in front: index 2
  // and "docs\x" give "C:\docs\x", and the root, an empty answer, gives "C:\".
  dir += static_cast<char>('A' + driveIndex);
  dir += ':';
  dir += '\\';
  dir += reinterpret_cast<const char*>(buffer.get());
  return GetStoredCasePath(dir);
}

GString GFile::GetStoredCasePath(const GString& path)
{
  GString result;
  bool first = true;
  const int len = path.length();
  int i = 0;
  // Rebuilds the path one component at a time. Each is looked up below the part already corrected
  // and replaced by the name found on disk, so "c:\docs" becomes "C:\Docs" when the directory is
  // stored that way.
  while (i < len) {
    // Repeated slashes count as one, and a trailing one is dropped.
    while (i < len && IsSlash(path.charAt(i)))
      i++;
    if (i >= len)
      break;
    const int start = i;
    while (i < len && !IsSlash(path.charAt(i)))
      i++;
    GString component = path.substring(start, i);
    // The first component is taken as the drive, which has no directory entry to look up; it is
    // just put in upper case.
    if (first) {
      result = component.toUpperCase();
      first = false;
      continue;
    }
    GString stored;
    // If one component cannot be found, the whole path is returned as given, not half corrected.
    if (!FindOne(result + SlashStr + component, nullptr, &stored))
      return path;
    result += SlashStr;
    result += stored;
  }
  // A drive alone needs its slash back: "C:" would mean the current directory of the drive, not
  // its root.
  if (result.length() == 2 && result.charAt(1) == ':')
    result += SlashStr;
  return result;
}

GString GFile::GetCurrentDir(int drive)
{
  // 0 stands for the current drive and is resolved first, so that the range check and the index
  // below work with 1 to 26.
  if (drive == 0)
    drive = GetCurrentDriveNum();
  if (drive < 0 || drive > 26)
    gthrow_(GIllegalArgumentException(GString("drive=%d", GVArgs(drive))));
  GArray<GString>& dirs = CurDirs();
  // The lock covers both the look at the entry and its filling, and SetCurrentDir() takes the same
  // one. The entry is copied into the result before the lock is released.
  GSynchronizer lock(&dirs);
  GString& entry = dirs.get(drive - 1);
  // If the query throws, the entry stays empty and the next call asks again.
  if (entry.isEmpty())
    entry = QueryCurrentDir(drive - 1);
  return entry;
}

APIRET GFile::SetCurrentDir(const GString& path)
{
  GArray<GString>& dirs = CurDirs();
  // Held through the system calls and the update of the cache, so that GetCurrentDir() does not
  // see the old entry once the directory has changed.
  GSynchronizer lock(&dirs);
  GFile file(path);
  // The drive is switched first, so that a path with a drive also makes that drive the current
  // one. If this fails, neither directory nor cache is touched.
  if (file.containsDrive()) {
    const int driveNum = file.getDriveNum();
    APIRET rc =
        driveNum == 0 ? static_cast<APIRET>(ERROR_INVALID_DRIVE) : DosSetDefaultDisk(static_cast<ULONG>(driveNum));
    if (rc != NO_ERROR)
      return rc;
  }
  const APIRET result = DosSetCurrentDir(path.cstring());
  try {
    // The cache follows the system even after a failed change.
    const int current = GetCurrentDriveNum();
    // Just the entry of the drive that is current now is renewed; the others keep what they had.
    dirs.set(current - 1, new GString(QueryCurrentDir(current - 1)));
  } catch (DriveQueryException& e) {
    // A failed query replaces the result of the change itself.
    return static_cast<APIRET>(e.getErrorCode());
  }
  return result;
}

bool GFile::IsCaseSensitiveFileSystem(const GString& path)
{
  BOOL caseSensitive = TRUE;
  // An empty path stands for the current directory and is asked for as ".".
  APIRET rc = LxQueryCaseSensitive(path.isEmpty() ? "." : path.cstring(), &caseSensitive);
  // Where the question cannot be answered, names are taken to differ by
  // case, so that no lookup picks a file of another name.
  return rc != NO_ERROR || caseSensitive != FALSE;
}

// --- 11. Directory listing -----------------------------------------------------------

GFile::List::Item::Item(const GString& fileName, int attributes, ULONG sizeLow, ULONG sizeHigh, ULONG allocatedLow,
                        ULONG allocatedHigh)
    : fileName(fileName), attributes(attributes), size((static_cast<unsigned long long>(sizeHigh) << 32) | sizeLow),
      allocatedSize((static_cast<unsigned long long>(allocatedHigh) << 32) | allocatedLow)
{}

GFile::List::Item::~Item() {}

GFile::List::List() : items(256, -3) {}

GFile::List::~List() {}

APIRET GFile::List::fill(const GString& pattern, bool includeFiles, bool includeDirs, bool includeHidden,
                         bool includeSystem)
{
  // Systems from that version on deliver 64-bit sizes; older ones get the 32-bit level.
  const ULONG level = GSystem::GetPlatformID() >= GSystem::PLATFORM_OS2_WARP45 ? FIL_STANDARDL : FIL_STANDARD;
  return fill(pattern, includeFiles, includeDirs, includeHidden, includeSystem, level);
}

APIRET GFile::List::fill(const GString& pattern, bool includeFiles, bool includeDirs, bool includeHidden,
                         bool includeSystem, ULONG level)
{
  // The old items go first, so after a failure the list is empty and does not show the previous
  // directory.
  items.removeAll();
  // A level other than FIL_STANDARDL is treated as FIL_STANDARD, here and in the calls below. The
  // choice must match the structure the entries are read with.
  const bool longSizes = level == FIL_STANDARDL;
  constexpr ULONG EntriesPerCall = 100;
  const size_t entrySize = longSizes ? sizeof(FILEFINDBUF3L) : sizeof(FILEFINDBUF3);
  const size_t bufferSize = EntriesPerCall * entrySize;
  // Whole 8-byte words keep the 64-bit fields of the entries aligned.
  std::unique_ptr<ULONGLONG[]> words(new ULONGLONG[(bufferSize + 7) / 8]);
  char* buffer = reinterpret_cast<char*>(words.get());

  HDIR hdir = HDIR_CREATE;
  // Going in, the number of entries wanted; coming back, the number delivered.
  ULONG count = EntriesPerCall;
  APIRET rc = DosFindFirst(pattern.cstring(), &hdir, FindAllMask, buffer, static_cast<ULONG>(bufferSize), &count,
                           longSizes ? FIL_STANDARDL : FIL_STANDARD);
  // No search is open at this point, so there is nothing to close. A pattern without matches also
  // ends here, with the system's code for it.
  if (rc != NO_ERROR)
    return rc;
  while (count > 0) {
    const char* entry = buffer;
    // The entries vary in length with their names, so the walk follows their offsets instead of
    // indexing an array.
    for (ULONG i = 0; i < count; i++) {
      ULONG attributes, sizeLow, sizeHigh = 0, allocLow, allocHigh = 0, next;
      const char* achName;
      int cchName;
      if (longSizes) {
        const auto* e = reinterpret_cast<const FILEFINDBUF3L*>(entry);
        attributes = e->attrFile;
        // The 64-bit sizes are passed on in halves that the item joins again: 5 GB, 0x140000000,
        // travels as the high part 1 and the low part 0x40000000.
        sizeLow = static_cast<ULONG>(static_cast<ULONGLONG>(e->cbFile) & 0xFFFFFFFFu);
        sizeHigh = static_cast<ULONG>(static_cast<ULONGLONG>(e->cbFile) >> 32);
        allocLow = static_cast<ULONG>(static_cast<ULONGLONG>(e->cbFileAlloc) & 0xFFFFFFFFu);
        allocHigh = static_cast<ULONG>(static_cast<ULONGLONG>(e->cbFileAlloc) >> 32);
        achName = e->achName;
        cchName = e->cchName;
        next = e->oNextEntryOffset;
      } else {
        const auto* e = reinterpret_cast<const FILEFINDBUF3*>(entry);
        attributes = e->attrFile;
        // This level has 32-bit sizes; the high halves keep their 0.
        sizeLow = e->cbFile;
        allocLow = e->cbFileAlloc;
        achName = e->achName;
        cchName = e->cchName;
        next = e->oNextEntryOffset;
      }
      GString entryName;
      entryName.append(achName, cchName);
      const bool isDir = (attributes & FILE_DIRECTORY) != 0;
      // The entries "." and ".." are left out even when directories are wanted, so a caller that
      // descends into directories does not run in circles.
      bool take = isDir ? includeDirs && !IsThisDir(entryName) && !IsUpDir(entryName) : includeFiles;
      // Hidden and system entries need their own permission on top of the one for files or
      // directories; an entry that is both needs both.
      if ((attributes & FILE_HIDDEN) != 0 && !includeHidden)
        take = false;
      if ((attributes & FILE_SYSTEM) != 0 && !includeSystem)
        take = false;
      if (take)
        items.add(new Item(entryName, static_cast<int>(attributes), sizeLow, sizeHigh, allocLow, allocHigh));
      // The last entry of a batch has the offset 0; adding it would read the same entry again.
      if (next == 0)
        break;
      // The offset counts from the start of this entry, not from the start of the buffer.
      entry += next;
    }
    // A batch that is not full is taken as the last, which saves one more call.
    if (count < EntriesPerCall)
      break;
    // Must be set again, since the call has replaced it with the number delivered.
    count = EntriesPerCall;
    // An error here ends the listing quietly: the entries gathered so far stay, and the result is
    // still NO_ERROR.
    if (DosFindNext(hdir, buffer, static_cast<ULONG>(bufferSize), &count) != NO_ERROR)
      break;
  }
  // Both ways out of the loop come through here, so the search handle is given back once.
  CloseSearch(hdir);
  return NO_ERROR;
}
