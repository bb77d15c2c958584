// GExtendedAttributes: reading, changing and writing the extended attributes
// of one file, and the direct removal of one attribute.
//
// Index:
//   1. System structures
//   2. Construction and reading
//   3. Lookups
//   4. Changes in memory
//   5. Writing and removing
//   6. Comparing

#include "quor/vfs/GExtendedAttributes.h"

#include <cstddef>
#include <cstring>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// For static functions, which have no object to log. The message expression stands inside the
// test, so its text is built only when debug logging is on.
#define EA_STRACE_(method, message)                                     \
  do {                                                                  \
    if (GLog::Filter(GLog::DEBUG))                                      \
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, method, message); \
  } while (0)

// The same for members; it needs this and would not compile in a static function.
#define EA_TRACE_(method, message)                                          \
  do {                                                                      \
    if (GLog::Filter(GLog::DEBUG))                                          \
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, method, message); \
  } while (0)

namespace {

// --- 1. System structures ------------------------------------------------------------

constexpr size_t FeaHeader = offsetof(FEA2, szName);
constexpr size_t GeaHeader = offsetof(GEA2, szName);
// The entries start behind the list's own length field, so the size of a one-entry list is this
// offset plus the entry header, the name, its NUL and the value.
constexpr size_t FeaListHeader = offsetof(FEA2LIST, list);
constexpr size_t GeaListHeader = offsetof(GEA2LIST, list);
// Room for any value the system can hold, so that a value that grew since
// it was enumerated still fits.
constexpr size_t MaxValueRoom = 0x10000;

// A zeroed buffer of whole 8-byte words, so that the structures laid into it
// are aligned.
class WordBuffer
{
private:
  std::vector<ULONGLONG> words;

public:
  // Rounds up to whole words: 13 bytes give (13 + 7) / 8 = 2 words, so size() reports 16.
  explicit WordBuffer(size_t bytes) : words((bytes + 7) / 8, 0) {}
  char* data() { return reinterpret_cast<char*>(words.data()); }
  size_t size() const { return words.size() * 8; }
};

GString Quoted(const GString& s)
{
  return GString("\"%s\"", GVArgs(s));
}

// The type word is stored low byte first, so 0xFFFD appears as FD FF.
bool IsTextValue(const std::vector<unsigned char>& value)
{
  return value.size() >= 2 && value[0] == 0xFD && value[1] == 0xFF;
}

// Layout of a text value: two type bytes, two length bytes (low byte first), then the characters
// without a NUL. Other types and values with nothing after the four header bytes give an empty
// text.
GString TextOf(const std::vector<unsigned char>& value)
{
  if (value.size() <= 4 || !IsTextValue(value))
    return GString::Empty;
  // The bytes 2C 01 give 0x2C + 0x100 = 300.
  size_t length = static_cast<size_t>(value[2]) | (static_cast<size_t>(value[3]) << 8);
  // The stored length is data from the file; it is cut to the bytes really present so that the
  // append stays inside the value.
  if (length > value.size() - 4)
    length = value.size() - 4;
  GString text(static_cast<int>(length) + 1);
  text.append(reinterpret_cast<const char*>(value.data() + 4), static_cast<int>(length));
  return text;
}

}  // namespace

// --- 2. Construction and reading -----------------------------------------------------

GExtendedAttributes::GExtendedAttributes(const GString& fileName) : removedEAs(new GKeyBag<GString>(4, -3, true))
{
  EA_TRACE_("GExtendedAttributes::GExtendedAttributes(const GString &)",
            GString("fileName=%s", GVArgs(Quoted(fileName))));
  queryEAs(FileRef{true, fileName.cstring(), 0});
}

GExtendedAttributes::GExtendedAttributes(const GFile& file) : removedEAs(new GKeyBag<GString>(4, -3, true))
{
  // The path is held in a local because FileRef keeps just the char pointer, which must stay valid
  // until queryEAs() has returned.
  const GString path = file.getFullPath();
  EA_TRACE_("GExtendedAttributes::GExtendedAttributes(const GFile &)", GString("file=%s", GVArgs(Quoted(path))));
  queryEAs(FileRef{true, path.cstring(), 0});
}

GExtendedAttributes::GExtendedAttributes(GSysFileHandle handle) : removedEAs(new GKeyBag<GString>(4, -3, true))
{
  EA_TRACE_("GExtendedAttributes::GExtendedAttributes(GSysFileHandle)",
            GString("handle=0x%04X", GVArgs(static_cast<unsigned>(handle))));
  queryEAs(FileRef{false, nullptr, handle});
}

// The removal list is a plain pointer owned by this object; the attributes free themselves through
// their unique_ptr.
GExtendedAttributes::~GExtendedAttributes()
{
  delete removedEAs;
}

// Fetches one value by name through a request list with a single entry. On false, value is left
// untouched. expectedLength serves the log message alone and takes no part in the check.
bool GExtendedAttributes::ValueOf(const FileRef& file, const GString& name, USHORT expectedLength,
                                  std::vector<unsigned char>* value)
{
  WordBuffer gea(GeaListHeader + GeaHeader + static_cast<size_t>(name.length()) + 1);
  auto* geaList = reinterpret_cast<GEA2LIST*>(gea.data());
  // The length must cover the NUL behind the name, although cbName does not count it.
  geaList->cbList = static_cast<ULONG>(GeaListHeader + GeaHeader + name.length() + 1);
  geaList->list[0].oNextEntryOffset = 0;
  geaList->list[0].cbName = static_cast<BYTE>(name.length());
  std::memcpy(geaList->list[0].szName, name.cstring(), static_cast<size_t>(name.length()) + 1);

  // cbValue is a 16-bit field, so a value has at most 65535 bytes and fits the extra room of
  // 65536.
  const size_t feaSize = FeaListHeader + FeaHeader + static_cast<size_t>(name.length()) + 1 + MaxValueRoom;
  WordBuffer fea(feaSize);
  auto* feaList = reinterpret_cast<FEA2LIST*>(fea.data());
  // Going in, cbList tells the system how much room there is; coming back, it tells how much was
  // filled, which the check below compares with the entry.
  feaList->cbList = static_cast<ULONG>(feaSize);

  EAOP2 eaop{};
  eaop.fpGEA2List = geaList;
  eaop.fpFEA2List = feaList;
  APIRET rc = file.isPath ? DosQueryPathInfo(file.path, FIL_QUERYEASFROMLIST, &eaop, sizeof(eaop))
                          : DosQueryFileInfo(file.handle, FIL_QUERYEASFROMLIST, &eaop, sizeof(eaop));
  // The buffer starts zeroed, so after a failed call the entry's length still reads as 0 in the
  // test and in the log message.
  const FEA2& entry = feaList->list[0];
  // An empty value means that the attribute has gone since it was listed.
  if (rc != NO_ERROR || entry.cbValue == 0 ||
      feaList->cbList < FeaListHeader + FeaHeader + entry.cbName + 1 + static_cast<size_t>(entry.cbValue)) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "GExtendedAttributes::QueryEAs(bool, void *)",
                GString("The value of the extended attribute %s could not be read (rc=%d, %d of %d bytes); "
                        "it is left out.",
                        GVArgs(Quoted(name))
                            .add(static_cast<int>(rc))
                            .add(static_cast<int>(entry.cbValue))
                            .add(static_cast<int>(expectedLength))));
    return false;
  }
  // The value follows the name and its NUL: for a name of 4 characters it starts 5 bytes after
  // szName.
  const auto* bytes = reinterpret_cast<const unsigned char*>(entry.szName) + entry.cbName + 1;
  value->assign(bytes, bytes + entry.cbValue);
  return true;
}

// Lists the names first and fetches each value with a second call, because the enumeration level
// used here delivers names and lengths but no values. The first call that fails or delivers no
// entry ends the list without an error, so an object without attributes can also mean that the
// file could not be queried.
void GExtendedAttributes::queryEAs(const FileRef& file)
{
  WordBuffer work(12416);
  const ULONG refType = file.isPath ? ENUMEA_REFTYPE_PATH : ENUMEA_REFTYPE_FHANDLE;
  const void* ref = file.isPath ? static_cast<const void*>(file.path) : static_cast<const void*>(&file.handle);
  // The system numbers the attributes from 1.
  for (ULONG entryNumber = 1;; entryNumber++) {
    // Set anew in each round, since the call overwrites it with the number of entries it
    // delivered.
    ULONG count = 1;
    APIRET rc = DosEnumAttribute(refType, ref, entryNumber, work.data(), 8192, &count, ENUMEA_LEVEL_NO_VALUE);
    if (rc != NO_ERROR || count != 1)
      break;
    const auto* dena = reinterpret_cast<const DENA2*>(work.data());
    auto ea = std::make_unique<HOLDFEA>();
    // The flag byte is kept so that writeAll() can hand it back unchanged.
    ea->fEA = dena->fEA;
    ea->cbName = dena->cbName;
    ea->name.append(dena->szName, dena->cbName);
    EA_TRACE_("GExtendedAttributes::QueryEAs(bool, void *)", GString("\tNext EA-name is: %s", GVArgs(ea->name)));
    // A value that cannot be read is left out, never carried as zeros: a
    // copy would write the zeros, and a write-back would corrupt the source.
    if (!ValueOf(file, ea->name, dena->cbValue, &ea->value))
      continue;
    // Taken from the bytes actually read; the length from the enumeration may be outdated by now.
    ea->cbValue = static_cast<USHORT>(ea->value.size());
    eas.push_back(std::move(ea));
  }
}

// --- 3. Lookups ----------------------------------------------------------------------

bool GExtendedAttributes::isRemoved(const GString& name) const
{
  return removedEAs->containsKey(name);
}

// Looks at the loaded attributes alone and also finds one that is scheduled for removal, so
// readers must ask isRemoved() as well. The entry remains owned by eas.
HOLDFEA* GExtendedAttributes::find(const GString& name) const
{
  for (const auto& ea : eas)
    if (ea->name.equalsIgnoreCase(name))
      return ea.get();
  return nullptr;
}

// Leaves out attributes scheduled for removal, exactly as getIndexedEA() does, so that indexes
// from 0 to the count minus 1 are valid.
int GExtendedAttributes::getEACount() const
{
  int count = 0;
  for (const auto& ea : eas) {
    if (isRemoved(ea->name))
      continue;
    EA_TRACE_("GExtendedAttributes::getEACount()", GString("\t%s", GVArgs(ea->name)));
    count++;
  }
  EA_TRACE_("GExtendedAttributes::getEACount()", GString("Returns: %d", GVArgs(count)));
  return count;
}

// The index counts just the attributes not scheduled for removal: with A, B and C loaded and B
// scheduled, index 1 gives C. Indexes therefore shift after removeEA() or setEAString(). A bad
// index gives nullptr.
const HOLDFEA* GExtendedAttributes::getIndexedEA(int index) const
{
  EA_TRACE_("GExtendedAttributes::getIndexedEA(int)", GString("index=%d", GVArgs(index)));
  if (index < 0)
    return nullptr;
  int position = 0;
  for (const auto& ea : eas) {
    if (isRemoved(ea->name))
      continue;
    if (position++ == index)
      return ea.get();
  }
  return nullptr;
}

GString GExtendedAttributes::getIndexedEAName(int index) const
{
  const HOLDFEA* ea = getIndexedEA(index);
  return ea != nullptr ? ea->name : GString::Empty;
}

int GExtendedAttributes::getIndexedEAType(int index) const
{
  const HOLDFEA* ea = getIndexedEA(index);
  return ea != nullptr && IsTextValue(ea->value) ? 1 : 0;
}

// An empty result can mean a missing or removed attribute, a value of another type or an empty
// text; isEADefined() tells whether the attribute is there at all.
GString GExtendedAttributes::getEAString(const GString& name) const
{
  EA_TRACE_("GExtendedAttributes::getEAString(const GString &)", GString("name=%s", GVArgs(Quoted(name))));
  if (isRemoved(name))
    return GString::Empty;
  const HOLDFEA* ea = find(name);
  return ea != nullptr ? TextOf(ea->value) : GString::Empty;
}

bool GExtendedAttributes::isEADefined(const GString& name) const
{
  EA_TRACE_("GExtendedAttributes::isEADefined(const GString &)", GString("name=%s", GVArgs(Quoted(name))));
  return !isRemoved(name) && find(name) != nullptr;
}

// --- 4. Changes in memory ------------------------------------------------------------

void GExtendedAttributes::setEAString(const GString& name, const GString& value)
{
  EA_TRACE_("GExtendedAttributes::setEAString(const GString &, const GString &)",
            GString("name=%s, value=%s", GVArgs(Quoted(name)).add(Quoted(value))));
  if (name.isEmpty() || name.length() > MaxNameLength)
    gthrow_(GIllegalArgumentException(
        GString("Extended attribute names have 1 to %d characters: %s", GVArgs(MaxNameLength).add(Quoted(name)))));
  // 65531 characters plus the 4 header bytes make 65535, the largest number cbValue can hold.
  if (value.length() > MaxTextLength)
    gthrow_(GIllegalArgumentException(GString("The text of the extended attribute %s is longer than %d characters.",
                                              GVArgs(Quoted(name)).add(MaxTextLength))));
  // Setting takes back an earlier removeEA(). If the name stayed scheduled, writeAll() would skip
  // the new value and then delete the attribute from the file.
  removedEAs->remove(name);
  HOLDFEA* ea = find(name);
  if (ea == nullptr) {
    auto added = std::make_unique<HOLDFEA>();
    added->cbName = static_cast<BYTE>(name.length());
    added->name = name;
    // The pointer is taken before the move. It stays valid because the move hands over ownership
    // while the object keeps its place on the heap.
    ea = added.get();
    eas.push_back(std::move(added));
  }
  // A value of another type before becomes a text value; the stored name and
  // the flag byte stay.
  const int length = value.length();
  // The text "abc" becomes the 7 bytes FD FF 03 00 61 62 63.
  ea->value.assign(static_cast<size_t>(length) + 4, 0);
  ea->value[0] = 0xFD;
  ea->value[1] = 0xFF;
  ea->value[2] = static_cast<unsigned char>(length & 0xFF);
  ea->value[3] = static_cast<unsigned char>((length >> 8) & 0xFF);
  std::memcpy(ea->value.data() + 4, value.cstring(), static_cast<size_t>(length));
  ea->cbValue = static_cast<USHORT>(ea->value.size());
}

// Schedules the removal and leaves the loaded entry in place; the file changes when writeEAs()
// runs. A name that was not loaded can be scheduled too, since the removal searches the target
// file itself.
void GExtendedAttributes::removeEA(const GString& name)
{
  EA_TRACE_("GExtendedAttributes::removeEA(const GString &)", GString("name=%s", GVArgs(Quoted(name))));
  if (!removedEAs->containsKey(name))
    removedEAs->put(name, new GString());
}

// --- 5. Writing and removing ---------------------------------------------------------

APIRET GExtendedAttributes::WriteOne(const FileRef& file, BYTE fEA, const GString& name, const unsigned char* value,
                                     USHORT cbValue)
{
  // The length handed to the system is exact: list header, entry header, name with NUL, and value.
  const size_t listSize = FeaListHeader + FeaHeader + static_cast<size_t>(name.length()) + 1 + cbValue;
  WordBuffer buffer(listSize + 128);
  auto* list = reinterpret_cast<FEA2LIST*>(buffer.data());
  list->cbList = static_cast<ULONG>(listSize);
  FEA2& entry = list->list[0];
  entry.oNextEntryOffset = 0;
  entry.fEA = fEA;
  entry.cbName = static_cast<BYTE>(name.length());
  entry.cbValue = cbValue;
  std::memcpy(entry.szName, name.cstring(), static_cast<size_t>(name.length()) + 1);
  // A removal passes a null value with length 0, and memcpy must not be given a null pointer.
  if (cbValue > 0)
    std::memcpy(entry.szName + name.length() + 1, value, cbValue);
  EAOP2 eaop{};
  eaop.fpFEA2List = list;
  // Despite its name, FIL_QUERYEASIZE is the level that sets attributes from a list. Writing
  // through to the disk can be asked for with a path but not with a handle.
  return file.isPath ? DosSetPathInfo(file.path, FIL_QUERYEASIZE, &eaop, sizeof(eaop), DSPI_WRTTHRU)
                     : DosSetFileInfo(file.handle, FIL_QUERYEASIZE, &eaop, sizeof(eaop));
}

// Writes the attributes one by one and stops at the first failure. Those already written then stay
// in the file, and the removals stay scheduled for another try.
APIRET GExtendedAttributes::writeAll(const FileRef& file)
{
  for (const auto& ea : eas) {
    // An attribute about to be removed need not be written first.
    if (isRemoved(ea->name))
      continue;
    APIRET rc = WriteOne(file, ea->fEA, ea->name, ea->value.data(), static_cast<USHORT>(ea->value.size()));
    if (rc != NO_ERROR)
      return rc;
  }
  // A removal that fails is logged and does not change the result.
  discardRemovedEAs(file);
  return NO_ERROR;
}

// The target may be another file than the one read, which copies the attributes to it. Attributes
// of other names already there stay, unless they are scheduled for removal.
APIRET GExtendedAttributes::writeEAs(const GString& fileName)
{
  EA_TRACE_("GExtendedAttributes::writeEAs(const GString &)", GString("fileName=%s", GVArgs(Quoted(fileName))));
  return writeAll(FileRef{true, fileName.cstring(), 0});
}

APIRET GExtendedAttributes::writeEAs(GSysFileHandle handle)
{
  EA_TRACE_("GExtendedAttributes::writeEAs(GSysFileHandle)",
            GString("handle=0x%04X", GVArgs(static_cast<unsigned>(handle))));
  return writeAll(FileRef{false, nullptr, handle});
}

void GExtendedAttributes::discardRemovedEAs(const FileRef& file)
{
  // The keys are walked by index, so the list must not shrink before the loop is done.
  for (int i = 0; i < removedEAs->getCount(); i++) {
    const GString& name = removedEAs->getKey(i);
    if (!GenDiscardEA(file, name) && GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GExtendedAttributes::discardRemovedEAs(bool, void *)",
                GString("The extended attribute %s was not removed.", GVArgs(Quoted(name))));
  }
  removedEAs->removeAll();
}

// Finds the attribute in the file first and then writes it with an empty value. The search is what
// makes the result meaningful: false also covers an attribute that was not there.
bool GExtendedAttributes::GenDiscardEA(const FileRef& file, const GString& name)
{
  EA_STRACE_("GExtendedAttributes::GenDiscardEA(bool, void *, const char *)", GString("name=%s", GVArgs(Quoted(name))));
  // Every attribute is looked at, one at a time, and only a whole name
  // counts, so that neither a long list nor a longer name that ends the same
  // way can mislead the search.
  WordBuffer work(FeaHeader + 256 + 8);
  const ULONG refType = file.isPath ? ENUMEA_REFTYPE_PATH : ENUMEA_REFTYPE_FHANDLE;
  const void* ref = file.isPath ? static_cast<const void*>(file.path) : static_cast<const void*>(&file.handle);
  GString stored;
  // Ends as soon as a name has matched; otherwise the break below ends it when the system has no
  // further entry.
  for (ULONG entryNumber = 1; stored.isEmpty(); entryNumber++) {
    ULONG count = 1;
    APIRET rc = DosEnumAttribute(refType, ref, entryNumber, work.data(), static_cast<ULONG>(work.size()), &count,
                                 ENUMEA_LEVEL_NO_VALUE);
    if (rc != NO_ERROR || count != 1)
      break;
    const auto* dena = reinterpret_cast<const DENA2*>(work.data());
    GString candidate;
    candidate.append(dena->szName, dena->cbName);
    // The system's own spelling is kept for the write, not the caller's, which may differ in case.
    if (candidate.equalsIgnoreCase(name))
      stored = candidate;
  }
  if (stored.isEmpty())
    return false;
  // The system removes an attribute that is written with an empty value.
  return WriteOne(file, 0, stored, nullptr, 0) == NO_ERROR;
}

// Works on the file alone; an object that has already loaded the attributes does not notice.
bool GExtendedAttributes::DiscardEA(const GString& fileName, const GString& eaName)
{
  EA_STRACE_("GExtendedAttributes::DiscardEA(const GString &, const GString &)",
             GString("fileName=%s, eaName=%s", GVArgs(Quoted(fileName)).add(Quoted(eaName))));
  return GenDiscardEA(FileRef{true, fileName.cstring(), 0}, eaName);
}

// --- 6. Comparing --------------------------------------------------------------------

bool GExtendedAttributes::hasEqualEAs(const GExtendedAttributes& other) const
{
  const int count = getEACount();
  if (count != other.getEACount())
    return false;
  for (int i = 0; i < count; i++) {
    // Each name is looked up by name in the other object, so the order of the attributes does not
    // matter.
    const GString name = getIndexedEAName(i);
    if (getEAString(name) != other.getEAString(name))
      return false;
  }
  return true;
}
