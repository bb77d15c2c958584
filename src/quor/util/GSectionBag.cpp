/*
 * Keeps settings as named sections of key and value strings, loaded whole from one file and saved
 * whole again. The constructor reads and checks the text, then parse fills the sections; a
 * rejected file leaves them empty and its reason in unreadable. Typed getters convert what find
 * returns and fall back to the caller's default, while the typed putters end in putString, which
 * sets dirty on a real change. Saving goes through write, which first moves a rejected file aside,
 * then fills a temporary file and swaps it in, or writes in place where no new file may be
 * created.
 */
#include "quor/util/GSectionBag.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GOpenFileException.h"
#include "quor/io/GFileInputStream.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFile.h"

namespace {

// A line end inside a name, key or value would write extra lines that read
// back as new keys or even new sections, and Ctrl+Z ends a text file for its
// reader, which would lose everything after it; each becomes a blank.
constexpr const char* LineBreakers = "\r\n\x1a";

// The flag is set but never cleared here, so one variable can gather the answer over many calls.
GString OneLine(const GString& text, bool* changed)
{
  if (std::strpbrk(text.cstring(), LineBreakers) == nullptr)
    return text;
  *changed = true;
  GString line = text;
  line.replaceAll(LineBreakers, ' ');
  return line;
}

// Why a text is no settings text, or empty. A written bag never holds a
// zero byte; random bytes nearly always do.
GString CheckText(const GString& text)
{
  const int len = text.length();
  int lineStart = 0;
  for (int i = 0; i < len; i++) {
    const char c = text[i];
    if (c == '\0')
      return GString("it holds a zero byte at offset %d", GVArgs(i));
    // The line feed itself is not counted: a line of exactly MaxLineLength bytes passes, and one
    // more byte fails it.
    if (c == '\n')
      lineStart = i + 1;
    else if (i - lineStart >= GInputStream::MaxLineLength)
      return GString("a line is longer than %d bytes", GVArgs(GInputStream::MaxLineLength));
  }
  return GString::Empty;
}

// A temporary file of an earlier save ("ini" and five hex digits, as
// CreateTemporaryFile names it) that has stood for a minute: no save takes
// that long, so it was cut short.
bool IsStaleTemporary(const GString& dir, const GString& name)
{
  if (name.length() != 12 || !name.beginsWith("ini") || !name.endsWith(".tmp"))
    return false;
  for (int i = 3; i < 8; i++)
    if (std::strchr("0123456789abcdefABCDEF", name[i]) == nullptr)
      return false;
  FILESTATUS3 info{};
  if (DosQueryPathInfo((dir + name).cstring(), FIL_STANDARD, &info, sizeof info) != NO_ERROR)
    return false;
  std::tm written{};
  // File dates count years from 1980 and tm from 1900, hence 80: a stored 40 becomes 120, the year
  // 2020.
  written.tm_year = info.fdateLastWrite.year + 80;
  written.tm_mon = info.fdateLastWrite.month - 1;
  written.tm_mday = info.fdateLastWrite.day;
  written.tm_hour = info.ftimeLastWrite.hours;
  written.tm_min = info.ftimeLastWrite.minutes;
  written.tm_sec = info.ftimeLastWrite.twosecs * 2;
  written.tm_isdst = -1;
  const std::time_t at = std::mktime(&written);
  // A time that cannot be converted, or one in the future, counts as not stale, so the file stays.
  return at != static_cast<std::time_t>(-1) && std::difftime(std::time(nullptr), at) > 60;
}

// Best effort: error codes are ignored, so a leftover that cannot be removed does not stop the
// save. The directory must end in a slash, because names are appended to it directly.
void RemoveStaleTemporaries(const GString& dir)
{
  GFile::List list;
  if (list.fill(dir + "ini*.tmp", true, false, true, true) != NO_ERROR)
    return;
  for (int i = 0, n = list.getCount(); i < n; i++) {
    const GString& name = list.getItem(i).getName();
    if (IsStaleTemporary(dir, name))
      (void)GFile::RemoveFile(dir + name);
  }
}

[[noreturn]] void ThrowWriteError(const GString& path, APIRET rc)
{
  gthrow_(GIOException(GString("Could not write %s: %s", GVArgs(path).add(GSystem::GetApiRetString(rc))),
                       static_cast<int>(rc)));
}

}  // namespace

// --- 1. Reading ----------------------------------------------------------------------

GSectionBag::GSectionBag(const GString& fileName, bool ignoreCase) : fileName(fileName), sections(25, -3, ignoreCase)
{
  if (fileName.isEmpty())
    return;
  std::unique_ptr<GFileInputStream> is;
  try {
    is = std::make_unique<GFileInputStream>(fileName, true);
  } catch (GOpenFileException&) {
    return;
  }
  GString text(8200);
  char block[4097];
  for (;;) {
    int n = is->read(block, static_cast<int>(sizeof block));
    if (n <= 0)
      break;
    // Tested before the append, so text never grows past the limit; a file of exactly MaxFileSize
    // bytes is accepted.
    if (text.length() + n > MaxFileSize) {
      unreadable = GString("it is larger than %d bytes", GVArgs(MaxFileSize));
      break;
    }
    text.append(block, n);
  }
  if (unreadable.isEmpty())
    unreadable = CheckText(text);
  if (!unreadable.isEmpty()) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GSectionBag::GSectionBag(const GString &, bool)",
                GString("The settings file %s is not read: %s. It is kept as %s.bad when the settings are saved.",
                        GVArgs(fileName).add(unreadable).add(fileName)));
    return;
  }
  parse(text);
}

GSectionBag::~GSectionBag() {}

// Walks the text one character at a time; token collects the current header, key or value, and the
// flags say which. The line "a = b=c" gives key a and value b=c, because a value takes every
// character up to the line end.
void GSectionBag::parse(const GString& text)
{
  // Receives the keys ahead of the first header. Section names follow the constructor's
  // ignoreCase, but bags of keys are built with false.
  auto* unnamed = new GKeyBag<GString>(25, -3, false);
  sections.put(GString::Empty, unnamed);
  GKeyBag<GString>* current = unnamed;

  bool inHeader = false;
  bool inKey = false;
  bool inValue = false;
  GString token(256);
  GString key(64);
  const int len = text.length();
  // Runs one step past the text and feeds in a line feed there, so that a last line without one is
  // stored too.
  for (int i = 0; i <= len; i++) {
    const bool atEnd = i == len;
    const char c = atEnd ? '\n' : text[i];
    if (c == '\n') {
      // A line with no equals sign stores nothing. That also drops the carriage return after a
      // header in a CRLF file, which the code below takes for the start of a key.
      if (!key.isEmpty() && !inKey && inValue) {
        key.trim();
        token.trim();
        // The first of duplicate keys wins: a=1 followed by a=2 keeps 1.
        if (!current->containsKey(key))
          current->put(key, new GString(token));
      }
      token.clear();
      key.clear();
      inHeader = inKey = inValue = false;
      continue;
    }
    if (c == '[' && !inHeader && !inKey && !inValue) {
      inHeader = true;
      key.clear();
      token.clear();
    } else if (inHeader) {
      // Without the closing bracket the line changes nothing, and the keys after it still go to
      // the previous section.
      if (c == ']') {
        inHeader = false;
        token.trim();
        current = sections.get(token);
        if (current == nullptr) {
          current = new GKeyBag<GString>(50, -2, false);
          sections.put(token, current);
        }
        token.clear();
      } else {
        token += c;
      }
    } else if (key.isEmpty() && !inKey) {
      token.clear();
      if (c != '=') {
        inKey = true;
        token += c;
      }
    } else if (inKey) {
      if (c == '=') {
        key = token;
        key.trim();
        inKey = false;
        inValue = true;
        token.clear();
      } else {
        token += c;
      }
    } else if (inValue) {
      token += c;
    }
  }
}

// --- 2. Writing ----------------------------------------------------------------------

void GSectionBag::writeToStream(GOutputStream& os) const
{
  // Printed piece by piece rather than through a format, so that every byte
  // of a name or value goes out as it is.
  bool changed = false;
  // The layout is the one parse reads back; a named section without entries still gets its header.
  for (int i = 0, n = sections.getCount(); i < n; i++) {
    const GString& name = sections.getKey(i);
    if (!name.isEmpty()) {
      os.print("\n[");
      os.print(OneLine(name, &changed));
      os.print("]\n");
    }
    const GKeyBag<GString>& section = sections.getIndexedItem(i);
    for (int k = 0, m = section.getCount(); k < m; k++) {
      os.print(OneLine(section.getKey(k), &changed));
      os.print("=");
      os.print(OneLine(section.getIndexedItem(k), &changed));
      os.print("\n");
    }
  }
  if (changed && GLog::Filter(GLog::PROD))
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GSectionBag::writeToStream(GOutputStream &)",
              "Line ends or end-of-file marks in settings names or values were written as blanks.");
}

void GSectionBag::write(const GString& path)
{
  GTRACE_(GLog::DEBUG, path);
  GFile target(path);
  GString dir = target.getDrive() + target.getDirectory();
  if (dir.isEmpty())
    dir = ".";
  // Saving under another name leaves the rejected file in place, with its reason still set for a
  // save under its own name.
  if (!unreadable.isEmpty() && path == fileName)
    keepUnreadableFile(path);
  {
    GString slashed = dir;
    GFile::AppendSlash(slashed);
    RemoveStaleTemporaries(slashed);
  }
  GString temp;
  try {
    // Created in the target's own directory, so that the replacement needs no move between
    // volumes.
    temp = GFile::CreateTemporaryFile("ini", dir);
  } catch (GIOException& e) {
    // A directory that takes no new file still lets the file itself be
    // written, as an editor would.
    if (e.getErrorCode() != ERROR_ACCESS_DENIED || !GFile::ExistFile(path))
      throw;
    writeInPlace(path);
    return;
  }
  try {
    {
      // The inner block ends the stream before the replacement, so nothing here still holds the
      // file when it is swapped in.
      GFileOutputStream os(temp, true, false, true);
      writeToStream(os);
      os.close();
    }
    // One step: the old text stays complete under the name until the new
    // one, flushed to disk, takes its place.
    APIRET rc = LxReplaceFile(temp.cstring(), path.cstring());
    if (rc != NO_ERROR)
      ThrowWriteError(path, rc);
  } catch (...) {
    // Reached for the error thrown above as well; dirty is left as it was, so writeIfDirty can try
    // again.
    if (GFile::ExistFile(temp))
      (void)GFile::RemoveFile(temp);
    throw;
  }
  dirty = false;
}

void GSectionBag::keepUnreadableFile(const GString& path)
{
  if (!GFile::ExistFile(path)) {
    unreadable.clear();
    return;
  }
  GString kept = path + ".bad";
  if (GFile::Exist(kept)) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    (void)localtime_r(&now, &local);
    (void)std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    kept = path + ".bad-" + stamp;
  }
  const APIRET rc = GFile::MoveFile(path, kept);
  if (GLog::Filter(GLog::PROD)) {
    const GString text = rc == NO_ERROR ? GString("The unreadable settings file is kept as %s.", GVArgs(kept))
                                        : GString("The unreadable settings file could not be kept as %s: %s",
                                                  GVArgs(kept).add(GSystem::GetApiRetString(rc)));
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GSectionBag::keepUnreadableFile(const GString &)", text);
  }
  // Not kept, it is not overwritten either.
  if (rc != NO_ERROR)
    ThrowWriteError(path, rc);
  // Without this the next save would take the file just written for the unreadable one and move it
  // aside.
  unreadable.clear();
}

void GSectionBag::writeInPlace(const GString& path)
{
  // Checked here since the write permission of a file does not stop root.
  const int attributes = GFile::GetFileAttributes(path);
  if (attributes >= 0 && (attributes & FILE_READONLY) != 0)
    ThrowWriteError(path, ERROR_ACCESS_DENIED);
  GFileOutputStream os(path, true, false, true);
  writeToStream(os);
  dirty = false;
  os.close();
}

void GSectionBag::writeIfDirty()
{
  // Loading fills the bags without setting dirty, so settings that were only read leave the file
  // untouched, even a rejected one.
  if (dirty)
    write(fileName);
}

// --- 3. Getters ----------------------------------------------------------------------

const GString* GSectionBag::find(const GString& section, const GString& key) const
{
  // The result points into the bag and is null when section or key is missing; the getters copy or
  // convert it at once.
  GKeyBag<GString>* bag = sections.get(section);
  return bag == nullptr ? nullptr : bag->get(key);
}

GString GSectionBag::getString(const GString& section, const GString& key, const GString& def) const
{
  const GString* value = find(section, key);
  return value == nullptr ? def : *value;
}

int GSectionBag::getInt(const GString& section, const GString& key, int def) const
{
  const GString* value = find(section, key);
  // Checked first, so that text that is no integer yields the caller's default and not whatever
  // ParseInt makes of it.
  if (value == nullptr || !GInteger::IsValidInteger(*value))
    return def;
  return GInteger::ParseInt(*value, 0);
}

int GSectionBag::getInt(const GString& section, const GString& key, int lower, int upper, int def) const
{
  int value = getInt(section, key, def);
  // The default is clamped too: with bounds 1 and 10, a missing key and default 0 give 1. If lower
  // exceeds upper, upper wins.
  if (value < lower)
    value = lower;
  if (value > upper)
    value = upper;
  return value;
}

bool GSectionBag::getBool(const GString& section, const GString& key, bool def) const
{
  const GString* value = find(section, key);
  return value == nullptr ? def : GBoolean::ParseBoolean(*value, def);
}

char GSectionBag::getChar(const GString& section, const GString& key, char def) const
{
  const GString* value = find(section, key);
  if (value == nullptr)
    return def;
  // The character is stored as a number, so 65 reads as A; the mask keeps the low byte, so 321
  // does too.
  return static_cast<char>(GInteger::ParseInt(*value, 0) & 0xFF);
}

GColor GSectionBag::getColor(const GString& section, const GString& key, const GColor& def) const
{
  GString value = getString(section, key, GString::Empty);
  // An empty stored value counts as a missing one.
  if (value.isEmpty())
    return def;
  return GColor::ParseColor(value, def);
}

// --- 4. Putters ----------------------------------------------------------------------

void GSectionBag::putString(const GString& section, const GString& key, const GString& value, bool doWrite)
{
  if (!doWrite)
    return;
  GKeyBag<GString>* bag = sections.get(section);
  if (bag == nullptr) {
    bag = new GKeyBag<GString>(5, 10, false);
    sections.put(section, bag);
    dirty = true;
  }
  int index = bag->findEntryIndex(key);
  if (index >= 0) {
    // Storing an equal value again leaves dirty alone, which spares a needless save.
    if (!bag->getIndexedItem(index).equals(value)) {
      bag->updateAt(index, new GString(value));
      dirty = true;
    }
  } else {
    bag->put(key, new GString(value));
    dirty = true;
  }
}

void GSectionBag::putInt(const GString& section, const GString& key, int value, bool doWrite)
{
  if (doWrite)
    putString(section, key, GInteger::ToString(value, 10, 0, '0'), true);
}

void GSectionBag::putBool(const GString& section, const GString& key, bool value, bool doWrite)
{
  putInt(section, key, value ? 1 : 0, doWrite);
}

void GSectionBag::putChar(const GString& section, const GString& key, char value, bool doWrite)
{
  // Goes through unsigned char so that byte 0xE9 is written as 233, not as -23 where char is
  // signed; getChar restores the same byte.
  putInt(section, key, static_cast<unsigned char>(value), doWrite);
}

void GSectionBag::putObject(const GString& section, const GString& key, const GObject& value, bool doWrite)
{
  if (doWrite)
    putString(section, key, value.toString(), true);
}

// --- 5. Removal and enumeration ------------------------------------------------------

bool GSectionBag::deleteKey(const GString& section, const GString& key)
{
  GKeyBag<GString>* bag = sections.get(section);
  // A section that loses its last key stays in the bag, and its header is still written.
  if (bag == nullptr || !bag->remove(key))
    return false;
  dirty = true;
  return true;
}

bool GSectionBag::deleteSection(const GString& section)
{
  if (!sections.remove(section))
    return false;
  dirty = true;
  return true;
}

GString GSectionBag::getIndexedSectionName(int index) const
{
  return sections.getKey(index);
}

GKeyBag<GString>& GSectionBag::getIndexedSectionBag(int index) const
{
  // Changes made directly through this bag do not set dirty, so writeIfDirty alone would not save
  // them; putString does.
  return sections.getIndexedItem(index);
}

GKeyBag<GString>* GSectionBag::getSectionBag(const GString& section) const
{
  // Null when there is no such section; unlike putString, this does not create one.
  return sections.get(section);
}
