/*
 * Fills a panel's list from a file system search, filters and measures it, sorts it and hands out
 * its records. read starts a fresh name pool while the former one lives on as a local, so that
 * tags can be carried over by name. Each kept entry goes through add, which stores the name,
 * appends the record and updates widths and count. Sorting is a separate call: it orders small
 * keys first and then moves the records into that order. Records point straight into the pool, so
 * the two must be emptied together. Counters and cancel flag are accessed atomically for another
 * thread; the list itself has no lock.
 */
#include "vorn/panel/VornFileItemContainer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include "os2/utf8.h"
#include "quor/primitives/GCharacter.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// --- 1. The name pool ----------------------------------------------------------------

const char* VornFileItemContainer::NamePool::add(const char* a, int lengthA, const char* b, int lengthB)
{
  // The extra byte is for the terminating NUL: "readme" and ".txt" need 6 + 4 + 1 = 11 bytes.
  size_t need = static_cast<size_t>(lengthA) + static_cast<size_t>(lengthB) + 1;
  char* p = nullptr;
  if (need > BlockSize) {
    // A name longer than a block gets a block of its own; the current block
    // stays in use.
    large.push_back(std::make_unique<char[]>(need));
    bytes += need;
    p = large.back().get();
  } else {
    // The rest of a block is given up when a name does not fit: with 65530 of 65536 bytes used, a
    // need of 7 opens a new block. An empty pool counts as full (used equals BlockSize), so the
    // first name opens a block too and blocks.back() exists below.
    if (need > BlockSize - used) {
      blocks.push_back(std::make_unique<char[]>(BlockSize));
      bytes += BlockSize;
      used = 0;
    }
    p = blocks.back().get() + used;
    used += need;
  }
  std::memcpy(p, a, static_cast<size_t>(lengthA));
  std::memcpy(p + lengthA, b, static_cast<size_t>(lengthB));
  p[need - 1] = '\0';
  return p;
}

// Invalidates every pointer add returned, so items still using the names have to go first. Setting
// used to BlockSize rather than 0 makes the next add open a block instead of reaching into an
// empty vector.
void VornFileItemContainer::NamePool::clear()
{
  blocks.clear();
  large.clear();
  used = BlockSize;
  bytes = 0;
}

VornFileItemContainer::VornFileItemContainer()
{
  items.reserve(4096);
}

VornFileItemContainer::~VornFileItemContainer() = default;

// --- 2. Reading ----------------------------------------------------------------------

int VornFileItemContainer::MeasureBytes(const char* text, int length, const int* charWidths)
{
  // Without a width table every name measures 0, and add falls back on its minimum and the extra
  // widths.
  if (charWidths == nullptr)
    return 0;
  int width = 0;
  for (int i = 0; i < length; i++) {
    // The index is the byte as unsigned: a signed char would read before
    // the table for every non-ASCII byte. Continuation bytes add nothing.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (os2::utf8::IsContinuation(c))
      continue;
    // For "é", the bytes C3 A9, this adds the entry at 195 once; A9 was skipped above.
    width += charWidths[c];
  }
  return width;
}

int VornFileItemContainer::getPreloadCount() const
{
  return std::atomic_ref<const int>(preloadCount).load();
}

// Affects a search that polls the flag through the pointer read gave it. read clears the flag when
// it starts, so a request counts for the read in progress and is not kept for a later one.
void VornFileItemContainer::requestCancel()
{
  std::atomic_ref<bool>(cancelRequested).store(true);
}

// Builds the list in the order the file system delivers it; sorting is left to the caller. The
// locals' order matters: tags is declared after previousPool and so is destroyed before the names
// it views.
VornFileItemContainer::ReadResult VornFileItemContainer::read(const ReadContext& context, const GString& path,
                                                              int tagged)
{
  GVfs& vfs = *context.vfs;
  const VornFilePanelFilterOptions& filter = *context.filter;
  // With another path the old tags mean nothing; a count of 0 leaves the set below empty.
  if (path != lastReadPath)
    tagged = 0;
  lastReadPath = path;

  // The previous names stay valid until the new list is complete, so the
  // remembered tags need no copies of their own.
  NamePool previousPool = std::move(pool);
  // Moving the pool away empties its vectors but leaves its two numbers as they were. Without this
  // reset, used could still promise room in a block that is gone.
  pool.clear();
  // Views into previousPool, not copies. The set has to be filled before the items are dropped,
  // because the tag marks are in the items.
  std::unordered_set<std::string_view> tags;
  if (tagged >= 1) {
    tags.reserve(static_cast<size_t>(tagged));
    for (const VornFileItem& item : items)
      if (item.isTagged())
        tags.emplace(item.getFileNamePtr(), static_cast<size_t>(item.getFileNameLength()));
  }
  // The old records go before the new ones are made, so that a re-read of
  // a large directory never holds two arrays of them.
  const size_t previousCount = items.size();
  // Swapping with a temporary releases the array's memory; clear() would keep its capacity.
  std::vector<VornFileItem>().swap(items);
  // The former count is a good guess for a re-read: 100,000 entries then fit without the array
  // growing and moving its records on the way.
  items.reserve(std::max<size_t>(4096, previousCount));

  ReadResult result;
  // State and counters are reset before the search begins, so that a progress display does not
  // show the last read's numbers.
  readState.store(READSTATE_FINDFIRST);
  readCount.store(0);
  std::atomic_ref<bool>(cancelRequested).store(false);
  std::atomic_ref<int>(preloadCount).store(0);

  bool slow = vfs.findFirstMightTakeLongTime();
  if (slow && context.sendEvent)
    context.sendEvent("STARTING_FINDFIRST");
  bool preservesCase = vfs.isFileNameCasePreserving();

  GFileItem entry;
  // The first entry arrives together with the handle, hence the loop below handles an entry before
  // it asks for the next. A handle of 0 means there is nothing to list and nothing to close.
  int handle = vfs.findFirst(entry, GString::Empty, &cancelRequested, &preloadCount);
  readState.store(READSTATE_READING);
  if (slow && context.sendEvent)
    context.sendEvent("FINISHED_FINDFIRST");

  bool sawUpDir = false;
  // The usual filter lets every name pass; it needs no match per entry.
  const bool matchesAll = filter.include == "*" || filter.include == "*.*";
  // Ends the search on a normal return and also when an exception leaves the loop, for instance
  // from findNext or a callback.
  struct Closer {
    GVfs& vfs;
    int handle;
    ~Closer()
    {
      if (handle != 0)
        vfs.findClose(handle);
    }
  } closer{vfs, handle};

  std::string lower;
  while (handle != 0) {
    const GString& name = entry.getName();
    const GString& ext = entry.getExtension();
    bool isDir = entry.isDirectory();
    bool upDir = entry.isUpDir();
    bool keep = true;
    // ".." stays even when directories are switched off, so that the user can still go up; it is
    // dropped at the root. "." is not listed.
    if (isDir) {
      if (!filter.showDirs && !upDir)
        keep = false;
      else if (entry.isThisDir())
        keep = false;
      else if (upDir && context.atRoot)
        keep = false;
    } else if (!filter.showFiles) {
      keep = false;
    }
    // The attribute filters spare "..": a hidden parent directory must not take away the way up.
    if (keep && !upDir &&
        ((filter.hideArchived && entry.isArchive()) || (filter.hideHidden && entry.isHidden()) ||
         (filter.hideSystem && entry.isSystem()) || (filter.hideReadOnly && entry.isReadOnly())))
      keep = false;
    // Name masks apply to files; directories pass whatever they are called. Exclusion wins over
    // inclusion: with include "*.txt" and exclude "a*", "ab.txt" is dropped and "b.txt" stays.
    if (keep && !isDir && !(matchesAll && filter.exclude.isEmpty())) {
      GString fileName = entry.getFileName();
      if (!GFile::IsFileNameInFilterList(fileName, filter.include, ';') ||
          (!filter.exclude.isEmpty() && GFile::IsFileNameInFilterList(fileName, filter.exclude, ';')))
        keep = false;
    }
    if (keep) {
      if (upDir)
        sawUpDir = true;
      if (preservesCase) {
        add(entry, name.cstring(), name.length(), ext.cstring(), ext.length(), context, result);
      } else {
        // Names from a file system that does not preserve case are stored in lower case. Folding
        // byte by byte keeps the length, so the joined text still splits at the same place:
        // "README" and ".TXT" become "readme.txt", split at 6. The buffer is reused for the next
        // entry, which is fine because add copies it into the pool.
        lower.assign(name.cstring(), static_cast<size_t>(name.length()));
        lower.append(ext.cstring(), static_cast<size_t>(ext.length()));
        for (char& c : lower)
          c = GCharacter::ToLowerCase(c);
        add(entry, lower.data(), name.length(), lower.data() + name.length(), ext.length(), context, result);
      }
      VornFileItem& item = items.back();
      // Looks up the name as stored, after any lower-casing, since the remembered names were
      // stored the same way. The match is exact, byte for byte.
      if (!tags.empty() &&
          tags.count(std::string_view(item.getFileNamePtr(), static_cast<size_t>(item.getFileNameLength()))) != 0) {
        item.setTagged(true);
        result.numTagged++;
        result.sizeTagged += item.size;
      }
    }
    // Asked after the entry was dealt with, also when the filter dropped it. A stop keeps the
    // items read so far, and the ".." below is still added.
    if (context.isStopRequested && context.isStopRequested())
      break;
    if (!vfs.findNext(handle, entry))
      break;
  }

  // Some searches deliver no "..", yet outside the root the panel needs one. It is appended last
  // with the highest ordinal; the sort puts it first regardless.
  if (!sawUpDir && !context.atRoot) {
    GFileItem up;
    up.clear();
    up.attributes = FILE_DIRECTORY;
    up.size = 0;
    up.allocatedSize = 0;
    add(up, "..", 2, "", 0, context, result);
    // Zero stamps, whatever setEntry packed from the cleared entry.
    items.back().timeCreate = {};
    items.back().timeWrite = {};
    items.back().timeAccess = {};
  }
  return result;
}

// Takes the name separately from the entry because read may have lower-cased it. The pool copy
// comes first, since the record keeps just the pointer.
void VornFileItemContainer::add(const GFileItem& entry, const char* name, int nameLength, const char* ext,
                                int extLength, const ReadContext& context, ReadResult& result)
{
  const char* fileName = pool.add(name, nameLength, ext, extLength);
  items.emplace_back(fileName, nameLength + extLength, nameLength);
  VornFileItem& item = items.back();
  item.setEntry(entry);
  // The position in reading order, from 0. It stays with the record when sorting moves it, which
  // is how the unsorted key can restore that order.
  item.ordinal = static_cast<int>(items.size()) - 1;
  int nameWidth = MeasureBytes(name, nameLength, context.charWidths);
  int extWidth = MeasureBytes(ext, extLength, context.charWidths);
  // A directory's name is not split into columns: "lib.d" counts fully toward the name width and
  // leaves the extension width alone.
  if (item.isDirectory()) {
    nameWidth += extWidth;
    extWidth = 0;
  } else if (result.maxExtWidth < extWidth) {
    result.maxExtWidth = extWidth;
  }
  if (result.maxNameWidth < nameWidth)
    result.maxNameWidth = nameWidth;
  // The minimum of 6 applies before the hidden indicator is added. With name 40, extension 20,
  // extra 16 and indicator 8 the width is max(6, 78) + 8 = 86.
  item.itemWidth = std::max(6, extWidth + nameWidth + 2 + context.extraItemWidth) + context.hiddenIndicatorWidth;
  readCount.store(static_cast<int>(items.size()));
}

// --- 3. Sorting ----------------------------------------------------------------------

namespace {

// Sorting compares names millions of times; the ASCII fold is inlined
// here rather than called per byte.
inline unsigned char FoldAscii(char c)
{
  // Unsigned, so that the bytes of non-ASCII characters order after ASCII instead of turning
  // negative. They pass unfolded: "Ä" and "ä" stay different.
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

int CompareIgnoringAsciiCase(const char* a, int lengthA, const char* b, int lengthB)
{
  int n = std::min(lengthA, lengthB);
  for (int i = 0; i < n; i++) {
    if (a[i] == b[i])
      continue;
    unsigned char ca = FoldAscii(a[i]);
    unsigned char cb = FoldAscii(b[i]);
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  // When one name is the start of the other, the shorter comes first: "abc" before "abcd".
  return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

// Compares instead of subtracting, because the difference of two unsigned sizes would wrap.
template <class T>
int Order(T a, T b)
{
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The sort orders these small records, not the items: names, flags and
// ordinal are at hand, numbers are read from the item; index is the item's
// position before the sort. A sort by a number takes the numbered key,
// which holds the first of its numbers too.
struct SortKey {
  const char* name;
  unsigned int nameLength;
  // Shares one word with the two flags below, which keeps the key at 24 bytes.
  unsigned int fileNameLength : 30;
  unsigned int directory : 1;
  unsigned int upDir : 1;
  unsigned int index;
  int ordinal;

  // Named like the accessors of VornFileItem, so that the comparison templates accept a key or an
  // item.
  const char* getFileNamePtr() const { return name; }
  int getNameLength() const { return static_cast<int>(nameLength); }
  int getFileNameLength() const { return static_cast<int>(fileNameLength); }
  bool isDirectory() const { return directory != 0; }
  bool isUpDir() const { return upDir != 0; }
};
static_assert(sizeof(SortKey) == 24, "the keys of 100,000 items should stay within 2.4 MB");

struct NumberedSortKey : SortKey {
  unsigned long long number;
};

bool IsNumberKey(VornFilePanelSortOptions::SORT_WHAT what)
{
  return what == VornFilePanelSortOptions::SORT_BY_DATE || what == VornFilePanelSortOptions::SORT_BY_TIME ||
         what == VornFilePanelSortOptions::SORT_BY_SIZE;
}

// Must yield the value CompareKey would compare for the same key, or the two paths would sort
// differently.
unsigned long long NumberOf(const VornFileItem& item, VornFilePanelSortOptions::SORT_WHAT what)
{
  switch (what) {
  case VornFilePanelSortOptions::SORT_BY_DATE:
    return item.timeWrite.date;
  case VornFilePanelSortOptions::SORT_BY_TIME:
    return item.timeWrite.time;
  case VornFilePanelSortOptions::SORT_BY_SIZE:
    return item.size;
  default:
    return 0;
  }
}

// A nonzero how reverses the key. Negation is enough because the comparisons return -1, 0 or 1.
int Directed(int result, const VornFilePanelSortOptions& options, int keyIndex)
{
  return options.how[keyIndex] != 0 ? -result : result;
}

// Not passed through Directed, so ".." stays on top in descending order too.
template <class T>
int CompareUpDir(const T& a, const T& b)
{
  bool upA = a.isUpDir(), upB = b.isUpDir();
  return upA == upB ? 0 : (upA ? -1 : 1);
}

// The names and flags come from a and b, the numbers from their items.
template <class T>
int CompareKey(const T& a, const VornFileItem& itemA, const T& b, const VornFileItem& itemB,
               const VornFilePanelSortOptions& options, int keyIndex)
{
  int result = 0;
  switch (options.what[keyIndex]) {
  case VornFilePanelSortOptions::SORT_UNSORTED:
    result = Order(a.ordinal, b.ordinal);
    break;
  case VornFilePanelSortOptions::SORT_BY_TYPE:
    result = Order(a.isDirectory() ? 0 : 1, b.isDirectory() ? 0 : 1);
    break;
  case VornFilePanelSortOptions::SORT_BY_NAME: {
    // Directories compare by their whole name, files without the extension: the directory "lib.d"
    // enters with 5 bytes, the file "lib.d" with 3.
    int la = a.isDirectory() ? a.getFileNameLength() : a.getNameLength();
    int lb = b.isDirectory() ? b.getFileNameLength() : b.getNameLength();
    result = CompareIgnoringAsciiCase(a.getFileNamePtr(), la, b.getFileNamePtr(), lb);
    break;
  }
  case VornFilePanelSortOptions::SORT_BY_EXTENSION: {
    // Directories count as having no extension and so precede files that have one in ascending
    // order. The dot is part of the compared tail.
    int la = a.isDirectory() ? 0 : a.getFileNameLength() - a.getNameLength();
    int lb = b.isDirectory() ? 0 : b.getFileNameLength() - b.getNameLength();
    result = CompareIgnoringAsciiCase(a.getFileNamePtr() + a.getNameLength(), la,
                                      b.getFileNamePtr() + b.getNameLength(), lb);
    break;
  }
  case VornFilePanelSortOptions::SORT_BY_DATE:
    // The packed word orders like the calendar: 5 March 2024 is 132645637 and 1 April 2024 is
    // 132645889.
    result = Order(itemA.timeWrite.date, itemB.timeWrite.date);
    break;
  case VornFilePanelSortOptions::SORT_BY_TIME:
    result = Order(itemA.timeWrite.time, itemB.timeWrite.time);
    break;
  case VornFilePanelSortOptions::SORT_BY_SIZE:
    result = Order(itemA.size, itemB.size);
    break;
  default:
    return 0;
  }
  return Directed(result, options, keyIndex);
}

template <class T>
int CompareAll(const T& a, const VornFileItem& itemA, const T& b, const VornFileItem& itemB,
               const VornFilePanelSortOptions& options)
{
  if (a.isUpDir() || b.isUpDir())
    return CompareUpDir(a, b);
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++) {
    int r = CompareKey(a, itemA, b, itemB, options, i);
    if (r != 0)
      return r;
  }
  return 0;
}

// As CompareAll; a numbered key brings the number of key numberKey.
template <class Key>
int CompareSortKeys(const Key& a, const Key& b, const VornFileItem* base, const VornFilePanelSortOptions& options,
                    int numberKey)
{
  if (a.isUpDir() || b.isUpDir())
    return CompareUpDir(a, b);
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++) {
    int r = 0;
    // Decided at compile time, since a plain SortKey has no number member. The stored number
    // spares a visit to the two large records; other keys still go through CompareKey.
    if constexpr (std::is_same_v<Key, NumberedSortKey>)
      r = i == numberKey ? Directed(Order(a.number, b.number), options, i)
                         : CompareKey(a, base[a.index], b, base[b.index], options, i);
    else
      r = CompareKey(a, base[a.index], b, base[b.index], options, i);
    if (r != 0)
      return r;
  }
  return 0;
}

template <class Key>
void SortItems(std::vector<VornFileItem>& items, const VornFilePanelSortOptions& options, int numberKey)
{
  std::vector<Key> keys(items.size());
  for (size_t i = 0; i < items.size(); i++) {
    const VornFileItem& item = items[i];
    Key& key = keys[i];
    key.name = item.getFileNamePtr();
    key.nameLength = static_cast<unsigned int>(item.getNameLength());
    key.fileNameLength = static_cast<unsigned int>(item.getFileNameLength());
    key.directory = item.isDirectory() ? 1u : 0u;
    key.upDir = item.isUpDir() ? 1u : 0u;
    key.index = static_cast<unsigned int>(i);
    key.ordinal = item.ordinal;
    if constexpr (std::is_same_v<Key, NumberedSortKey>)
      key.number = NumberOf(item, options.what[numberKey]);
  }
  // Names that differ only in case compare equal and keep their present
  // order (after a read, the reading order), so that a re-read shows them
  // where they were. The stable sort's buffer holds half the keys; an
  // in-place sort needs none but takes up to twice as long here.
  const VornFileItem* const base = items.data();
  // base stays valid here because only keys move during the sort; each key finds its record by its
  // old index.
  std::stable_sort(keys.begin(), keys.end(), [&options, base, numberKey](const Key& a, const Key& b) {
    return CompareSortKeys(a, b, base, options, numberKey) < 0;
  });
  // The records are large and a second array of them would double the
  // panel's peak memory: they move into place along the permutation's
  // cycles, with one record held aside per cycle. A key whose record is in
  // place is marked done.
  constexpr unsigned int Done = ~0u;
  // After the sort, keys[i].index names the old position of the record that belongs at i. For
  // records C, A, B the indexes are 1, 2, 0: C is held aside, A moves to 0, B to 1, and C goes
  // into 2. Slots 1 and 2 are then marked done and skipped.
  for (size_t start = 0; start < keys.size(); start++) {
    if (keys[start].index == Done)
      continue;
    size_t from = keys[start].index;
    if (from == start) {
      keys[start].index = Done;
      continue;
    }
    VornFileItem held = std::move(items[start]);
    size_t to = start;
    while (from != start) {
      items[to] = std::move(items[from]);
      keys[to].index = Done;
      to = from;
      from = keys[to].index;
    }
    items[to] = std::move(held);
    keys[to].index = Done;
  }
}

}  // namespace

// Each item serves as its own key. Unlike CompareItems, this gives ".." no precedence.
int VornFileItemContainer::CompareItems_(const VornFileItem& a, const VornFileItem& b,
                                         const VornFilePanelSortOptions& options, int keyIndex)
{
  return CompareKey(a, a, b, b, options, keyIndex);
}

int VornFileItemContainer::CompareItems(const VornFileItem& a, const VornFileItem& b,
                                        const VornFilePanelSortOptions& options)
{
  return CompareAll(a, a, b, b, options);
}

void VornFileItemContainer::sort(const VornFilePanelSortOptions& options)
{
  // The first numeric key in rank is the one carried in the sort keys. With type, size, name, date
  // that is size at index 1; dates are read from the items when it comes to them.
  int numberKey = -1;
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT && numberKey < 0; i++)
    if (IsNumberKey(options.what[i]))
      numberKey = i;
  if (numberKey < 0)
    SortItems<SortKey>(items, options, numberKey);
  else
    SortItems<NumberedSortKey>(items, options, numberKey);
}

// --- 4. Access -----------------------------------------------------------------------

VornFileItem& VornFileItemContainer::getItem(int index)
{
  // Checked while still signed; after the cast a negative index would be a huge one.
  if (index < 0 || index >= getItemCount())
    gthrow_(GArrayIndexOutOfBoundsException(GString("Index %d out of bounds", GVArgs(index))));
  return items[static_cast<size_t>(index)];
}

const VornFileItem& VornFileItemContainer::getItem(int index) const
{
  return const_cast<VornFileItemContainer*>(this)->getItem(index);
}

void VornFileItemContainer::renameItem(int index, const GString& name, const GString& extension)
{
  // Fetched first, so that a bad index throws before the pool grows. The old name's bytes stay in
  // the pool until it is next emptied.
  VornFileItem& item = getItem(index);
  const char* p = pool.add(name.cstring(), name.length(), extension.cstring(), extension.length());
  item.setFileName(p, name.length() + extension.length(), name.length());
}

int VornFileItemContainer::findItem(const GString& fileName) const
{
  for (size_t i = 0; i < items.size(); i++)
    if (items[i].isFileName(fileName.cstring(), fileName.length()))
      return static_cast<int>(i);
  return -1;
}

void VornFileItemContainer::freeItems()
{
  // Items before pool, as they point into it. The last path is kept, but with the items gone a
  // re-read finds no tags to restore.
  items.clear();
  pool.clear();
}

void VornFileItemContainer::freeItemIcons()
{
  for (VornFileItem& item : items)
    item.setIcon(nullptr, false);
}
