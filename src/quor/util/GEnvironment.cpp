/*
 * Fills a table of names and values from an environment block, then answers lookups and applies
 * changes to it. Text comes in by two ways: storeRaw takes it unchanged for the constructors and
 * putVar, while setEnvironmentVar parses a typed assignment and expands its references. The
 * private helpers take no monitor themselves; outside the constructors their callers hold it. An
 * index handed out is good only until the next change to the table.
 */
#include "quor/util/GEnvironment.h"

#include <cstring>

#include "os2.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"
#include "quor/util/GSearchPath.h"
#include "quor/vfs/GFile.h"

GEnvironment::GEnvironment() : vars(256, -3, false)
{
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  APIRET rc = DosGetInfoBlocks(&tib, &pib);
  // On failure the object stays empty but usable: lookups then give their defaults, and SET can
  // still add variables.
  if (rc != NO_ERROR || pib == nullptr || pib->pib_pchenv == nullptr) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GEnvironment::GEnvironment()",
                GString("No process environment (rc=%d).", GVArgs(static_cast<int>(rc))));
    return;
  }
  // strlen(p) + 1 steps over a text and its zero byte, so "A=1" advances by 4; an empty text ends
  // the block.
  for (const char* p = pib->pib_pchenv; *p != '\0'; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p, '=');
    if (eq != nullptr)
      storeRaw(GString(GString(p), 0, static_cast<int>(eq - p)), GString(eq + 1));
  }
}

GEnvironment::GEnvironment(const char* block) : vars(256, -3, false)
{
  for (const char* p = block; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p, '=');
    if (eq != nullptr)
      storeRaw(GString(GString(p), 0, static_cast<int>(eq - p)), GString(eq + 1));
  }
}

GEnvironment::~GEnvironment() {}

// The received environment is stored as it came: its entries are data, not
// SET commands, so blanks, empty values and percent signs are kept, and a
// child gets back every variable exactly. A later entry of the same name
// replaces the earlier one.
void GEnvironment::storeRaw(const GString& name, const GString& value)
{
  // The match must be exact: with findIndex, a received Path would overwrite PATH and a child
  // would lose one of the two.
  int index = vars.findEntryIndex(name);
  if (index >= 0)
    vars.updateAt(index, new GString(value));
  else
    vars.put(name, new GString(value));
}

int GEnvironment::findIndex(const GString& name) const
{
  // The exact name wins even when other spellings exist: with Path and PATH stored, PATH is found
  // but path gives -1.
  int index = vars.findEntryIndex(name);
  if (index >= 0)
    return index;
  int found = -1;
  for (int i = 0, n = vars.getCount(); i < n; i++) {
    if (vars.getKey(i).equalsIgnoreCase(name)) {
      if (found >= 0)
        return -1;  // Two names differ only by case: neither is a better guess.
      found = i;
    }
  }
  return found;
}

void GEnvironment::setEnvironmentVar(const GString& assignment)
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  int eq = assignment.indexOf('=');
  // Values may be secrets: only the name goes to the log.
  GTRACE_(GLog::DEBUG, eq < 0 ? assignment : assignment.substring(0, eq));
  if (assignment.isEmpty() || eq < 0)
    return;
  GString name = assignment.substring(0, eq);
  name.trim();

  int pos = eq + 1;
  const int len = assignment.length();
  while (pos < len && std::strchr(" \t\n\v\f\r", assignment[pos]) != nullptr)
    pos++;

  GString value(1024);
  int refStart = -1;  // where the name of an open %reference% begins
  // With PATH holding C:\OS2, PATH=%PATH%;D:\X becomes C:\OS2;D:\X, because lookups see the old
  // value until the store below. Inserted text is not scanned again, so percent signs in it stay
  // as they are.
  for (int i = pos; i < len; i++) {
    char c = assignment[i];
    if (c != '%') {
      if (refStart < 0)
        value += c;
      continue;
    }
    if (refStart < 0) {
      refStart = i + 1;
    } else if (refStart == i) {
      // Two percent signs in a row yield one, and the second opens a new reference: A%%PATH% gives
      // A% followed by the value of PATH.
      value += '%';
      refStart = i + 1;
    } else {
      GString refName = assignment.substring(refStart, i);
      int index = findIndex(refName);
      if (index >= 0) {
        value += vars.getIndexedItem(index);
        refStart = -1;
      } else {
        // An unknown name stays in the text, and its closing percent sign may open the next
        // reference: %NO%PATH% keeps %NO and still expands PATH.
        value += '%';
        value += refName;
        refStart = i + 1;
      }
    }
  }
  if (refStart >= 0) {
    value += '%';
    value += assignment.substring(refStart);
  }

  // SET of an existing variable in another case changes that variable, as a
  // user who types "set path=" expects; only a new name keeps the case typed.
  int index = findIndex(name);
  // The test is on the expanded value, so a lone reference to a variable stored with an empty
  // value removes this one too.
  if (value.isEmpty()) {
    if (index >= 0)
      vars.removeAt(index);
  } else if (index >= 0) {
    vars.updateAt(index, new GString(value));
  } else {
    vars.put(name, new GString(value));
  }
}

GString GEnvironment::getEnvironmentVar(const char* name, const char* defaultValue) const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  int index = findIndex(GString(name));
  if (index >= 0)
    return vars.getIndexedItem(index);
  return GString(defaultValue);
}

bool GEnvironment::isEnvironmentVarDefined(const char* name) const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  return findIndex(GString(name)) >= 0;
}

int GEnvironment::findExactIndex(const GString& name) const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  return vars.findEntryIndex(name);
}

void GEnvironment::putVar(const GString& name, const GString& value)
{
  GSynchronizer sync(this);
  storeRaw(name, value);
}

void GEnvironment::removeVarAt(int index)
{
  GSynchronizer sync(this);
  if (index >= 0 && index < vars.getCount())
    vars.removeAt(index);
}

void GEnvironment::removeAllVars()
{
  GSynchronizer sync(this);
  vars.removeAll();
}

int GEnvironment::getCount() const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  return vars.getCount();
}

// The index is passed on untested; it must be from 0 to getCount() - 1 at the time of the call.
GString GEnvironment::getIndexedKey(int index) const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  return vars.getKey(index);
}

GString GEnvironment::getIndexedValue(int index) const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  return vars.getIndexedItem(index);
}

// With '=' and three zero bytes as arguments, each entry becomes a zero-terminated NAME=value
// text, the layout that the block constructor reads.
GString GEnvironment::makeString(char separator, char lineEnd, char end1, char end2) const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  GString str(4096);
  for (int i = 0, n = vars.getCount(); i < n; i++) {
    str += vars.getKey(i);
    str.append(separator);
    str += vars.getIndexedItem(i);
    str.append(lineEnd);
  }
  str.append(end1);
  str.append(end2);
  return str;
}

GString GEnvironment::toString() const
{
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  GString str(4096);
  for (int i = 0, n = vars.getCount(); i < n; i++) {
    str += vars.getKey(i);
    str += '=';
    str += vars.getIndexedItem(i);
    str += '\n';
  }
  return str;
}

GString GEnvironment::locateExecutableFileInPath(const GString& fileName) const
{
  GTRACE_(GLog::DEBUG, fileName);
  // Held over the whole search, so a SET on another thread waits for the file lookups.
  // getEnvironmentVar below enters the same monitor again, so it must allow nested entry by its
  // owner.
  GSynchronizer sync(const_cast<GEnvironment*>(this));
  GFile file(fileName);
  GFile result;
  if (file.containsDrive() || file.containsDirectory()) {
    if (GFile::LocateExecutableFileInDir(GString::Empty, fileName, result))
      return result.getFullPath();
    return GString::Empty;
  }
  GSearchPath search(getEnvironmentVar("PATH", ""));
  for (int i = 0, n = search.dirs.getCount(); i < n; i++) {
    if (GFile::LocateExecutableFileInDir(search.dirs.get(i), fileName, result))
      return result.getFullPath();
  }
  return GString::Empty;
}
