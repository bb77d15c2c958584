#include "quor/util/GSectionBag.h"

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
// back as new keys or even new sections, so each becomes a blank.
GString OneLine(const GString& text, bool* changed)
{
  if (text.indexOfEither('\r', '\n') < 0)
    return text;
  *changed = true;
  GString line = text;
  line.replaceAll("\r\n", ' ');
  return line;
}

}  // namespace

// ---- Reading ----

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
    text.append(block, n);
  }
  parse(text);
}

GSectionBag::~GSectionBag() {}

void GSectionBag::parse(const GString& text)
{
  auto* unnamed = new GKeyBag<GString>(25, -3, false);
  sections.put(GString::Empty, unnamed);
  GKeyBag<GString>* current = unnamed;

  bool inHeader = false;
  bool inKey = false;
  bool inValue = false;
  GString token(256);
  GString key(64);
  const int len = text.length();
  for (int i = 0; i <= len; i++) {
    const bool atEnd = i == len;
    const char c = atEnd ? '\n' : text[i];
    if (c == '\n') {
      if (!key.isEmpty() && !inKey && inValue) {
        key.trim();
        token.trim();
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

// ---- Writing ----

void GSectionBag::writeToStream(GOutputStream& os) const
{
  // Printed piece by piece rather than through a format, so that every byte
  // of a name or value goes out as it is.
  bool changed = false;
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
              "Line ends in settings names or values were written as blanks.");
}

void GSectionBag::write(const GString& path)
{
  GTRACE_(GLog::DEBUG, path);
  GFile target(path);
  GString dir = target.getDrive() + target.getDirectory();
  if (dir.isEmpty())
    dir = ".";
  const GString temp = GFile::CreateTemporaryFile("ini", dir);
  try {
    {
      GFileOutputStream os(temp, true, false, true);
      writeToStream(os);
      os.close();
    }
    // The layer never lets a move replace a file, so the old file steps aside
    // under a name of its own first. At every moment either the old or the
    // new text is complete on disk under one of the names.
    GString backup;
    if (GFile::ExistFile(path)) {
      backup = GFile::GetUniqueFileName(dir, "ini", ".bak");
      APIRET rc = GFile::MoveFile(path, backup, true);
      if (rc != NO_ERROR)
        gthrow_(GIOException(GString("Could not replace %s: %s", GVArgs(path).add(GSystem::GetApiRetString(rc))),
                             static_cast<int>(rc)));
    }
    APIRET rc = GFile::MoveFile(temp, path, true);
    if (rc != NO_ERROR) {
      if (!backup.isEmpty() && GFile::MoveFile(backup, path, true) != NO_ERROR && GLog::Filter(GLog::PROD))
        GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GSectionBag::write(const GString &)",
                  GString("The previous settings are in %s.", GVArgs(backup)));
      gthrow_(GIOException(GString("Could not write %s: %s", GVArgs(path).add(GSystem::GetApiRetString(rc))),
                           static_cast<int>(rc)));
    }
    if (!backup.isEmpty())
      (void)GFile::RemoveFile(backup);
  } catch (...) {
    (void)GFile::RemoveFile(temp);
    throw;
  }
  dirty = false;
}

void GSectionBag::writeIfDirty()
{
  if (dirty)
    write(fileName);
}

// ---- Getters ----

const GString* GSectionBag::find(const GString& section, const GString& key) const
{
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
  if (value == nullptr || !GInteger::IsValidInteger(*value))
    return def;
  return GInteger::ParseInt(*value, 0);
}

int GSectionBag::getInt(const GString& section, const GString& key, int lower, int upper, int def) const
{
  int value = getInt(section, key, def);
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
  return static_cast<char>(GInteger::ParseInt(*value, 0) & 0xFF);
}

GColor GSectionBag::getColor(const GString& section, const GString& key, const GColor& def) const
{
  GString value = getString(section, key, GString::Empty);
  if (value.isEmpty())
    return def;
  return GColor::ParseColor(value, def);
}

// ---- Putters ----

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
  putInt(section, key, static_cast<unsigned char>(value), doWrite);
}

void GSectionBag::putObject(const GString& section, const GString& key, const GObject& value, bool doWrite)
{
  if (doWrite)
    putString(section, key, value.toString(), true);
}

// ---- Removal and enumeration ----

bool GSectionBag::deleteKey(const GString& section, const GString& key)
{
  GKeyBag<GString>* bag = sections.get(section);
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
  return sections.getIndexedItem(index);
}

GKeyBag<GString>* GSectionBag::getSectionBag(const GString& section) const
{
  return sections.get(section);
}
