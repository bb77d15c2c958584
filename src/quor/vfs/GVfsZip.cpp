// GVfsZip: the ZIP archive file system.
//
// Index:
//   1. Record layouts
//   2. Helpers
//   3. Construction
//   4. Reading the directory
//   5. Extraction
//   6. Capability answers

#include "quor/vfs/GVfsZip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os2/utf8.h"

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/primitives/GBuffer.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

namespace {

// --- 1. Record layouts ---------------------------------------------------------------
// Every field is little-endian; the records are read as bytes and decoded
// field by field, so neither packing nor the host's byte order matters.

constexpr ULONG EndRecordSignature = 0x06054b50;
constexpr ULONG CentralHeaderSignature = 0x02014b50;
constexpr ULONG LocalHeaderSignature = 0x04034b50;
constexpr ULONG Zip64LocatorSignature = 0x07064b50;
constexpr int Zip64LocatorSize = 20;
constexpr int EndRecordSize = 22;
constexpr int CentralHeaderSize = 46;
constexpr int LocalHeaderSize = 30;
constexpr int ChunkSize = 65536;

// General-purpose flags.
constexpr USHORT FlagEncrypted = 0x0001;
constexpr USHORT FlagUtf8Name = 0x0800;

// The extra field that carries a UTF-8 name beside a name in the code page.
constexpr USHORT UnicodePathExtra = 0x7075;
// A 32-bit field at this value says the real one is in a ZIP64 record.
constexpr ULONG Zip64Marker32 = 0xFFFFFFFF;
constexpr USHORT Zip64Marker16 = 0xFFFF;

constexpr USHORT MethodStored = 0;
constexpr USHORT MethodDeflated = 8;

USHORT U16(const unsigned char* p)
{
  return static_cast<USHORT>(p[0] | (p[1] << 8));
}

ULONG U32(const unsigned char* p)
{
  return static_cast<ULONG>(p[0]) | (static_cast<ULONG>(p[1]) << 8) | (static_cast<ULONG>(p[2]) << 16) |
         (static_cast<ULONG>(p[3]) << 24);
}

// --- 2. Helpers ----------------------------------------------------------------------

// The raw inflater of one extraction; ended on every way out.
class Inflater
{
public:
  z_stream stream;

  Inflater()
  {
    std::memset(&stream, 0, sizeof(stream));
    // Window bits -15: raw deflate data, without a zlib header.
    const int rc = inflateInit2_(&stream, -15, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
    if (rc != Z_OK)
      gthrow_(GIOException(GString("ZLib::inflateInit() returned: %d", GVArgs(rc))));
  }

  ~Inflater() { inflateEnd(&stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
};

// Removes the temporary file unless the extraction hands it on.
class TemporaryFile
{
public:
  GString path;

  TemporaryFile() {}
  ~TemporaryFile() { remove(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void remove()
  {
    if (path.isEmpty())
      return;
    try {
      APIRET rc = GFile::RemoveFile(path, false);
      if (rc != NO_ERROR)
        GSTATIC_TRACE_(GLog::PROD, GString("Could not remove %s: %d", GVArgs(path).add(static_cast<int>(rc))));
    } catch (GException& e) {
      GSTATIC_TRACE_(GLog::PROD, GString("Could not remove %s: %s", GVArgs(path).add(e.getMessage())));
    }
    path.clear();
  }

  GString release()
  {
    GString p = path;
    path.clear();
    return p;
  }
};

// The upper half of code page 437, the code page of names without the
// UTF-8 flag.
constexpr char16_t Cp437Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The UTF-8 name of the Unicode-path extra field, when the field is there,
// of its only version, and made from the very name stored beside it (its
// CRC-32 matches): a tool that renamed the entry later left a stale one.
bool UnicodePathName(std::string_view extra, std::string_view rawName, std::string* name)
{
  size_t p = 0;
  while (p + 4 <= extra.size()) {
    const auto* h = reinterpret_cast<const unsigned char*>(extra.data() + p);
    const USHORT id = U16(h);
    const size_t size = U16(h + 2);
    p += 4;
    if (size > extra.size() - p)
      return false;
    if (id == UnicodePathExtra && size >= 5 && h[4] == 1) {
      const ULONG recorded = U32(h + 5);
      const ULONG actual = static_cast<ULONG>(crc32(
          crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(rawName.data()), static_cast<uInt>(rawName.size())));
      std::string_view text = extra.substr(p + 5, size - 5);
      text = text.substr(0, std::min(text.size(), text.find('\0')));
      if (recorded != actual || text.empty() || !os2::utf8::IsValid(text))
        return false;
      name->assign(text);
      return true;
    }
    p += size;
  }
  return false;
}

// The entry's name as UTF-8, the code page of this system: the flag's word
// first, then the Unicode-path field, then a name that is UTF-8 as it
// stands, and else code page 437, which the old writers used.
// The name goes into a buffer the caller reuses from entry to entry.
void DecodeEntryName(std::string_view rawName, USHORT flags, std::string_view extra, std::string& name)
{
  // Most names are plain ASCII, which is valid UTF-8 without a closer look.
  const bool valid = std::all_of(rawName.begin(), rawName.end(), [](char c) { return (c & 0x80) == 0; }) ||
                     os2::utf8::IsValid(rawName);
  if ((flags & FlagUtf8Name) != 0 && valid) {
    name.assign(rawName);
  } else if (UnicodePathName(extra, rawName, &name)) {
    return;
  } else if (valid) {
    name.assign(rawName);
  } else {
    name.clear();
    for (char ch : rawName) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x80)
        name += ch;
      else
        os2::utf8::Append(name, Cp437Upper[c - 0x80]);
    }
  }
}

// A plain ASCII name of non-empty parts other than "." and "..", with no
// character that names may not hold: the common name, which the full
// treatment would give back unchanged.
bool IsKeptAsItIs(std::string_view name)
{
  const size_t length = name.size();
  const char* text = name.data();
  size_t partStart = 0;
  for (size_t i = 0; i <= length; i++) {
    if (i == length || text[i] == '/') {
      const size_t partLength = i - partStart;
      const bool trailingSlash = i == length && partLength == 0 && length > 0;
      if ((partLength == 0 && !trailingSlash) || (partLength == 1 && text[partStart] == '.') ||
          (partLength == 2 && text[partStart] == '.' && text[partStart + 1] == '.'))
        return false;
      partStart = i + 1;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F)
      return false;
    switch (c) {
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return false;
    default:
      break;
    }
  }
  return true;
}

bool IsAsciiLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void SetDosTimeStamp(GTimeStamp& stamp, USHORT date, USHORT time)
{
  stamp.getDate().set((date >> 9) + 1980, (date >> 5) & 15, date & 31);
  stamp.setTime(time >> 11, (time >> 5) & 63, (time & 31) * 2, 0);
}

}  // namespace

// --- 3. Construction -----------------------------------------------------------------

GVfsZip::GVfsZip(const GString& archivePath)
    : GVfsArchiveFile(archivePath), archiveFile(new GRandomAccessFile(archivePath, "r", false))
{}

GVfsZip::~GVfsZip() {}

int GVfsZip::readAt(long long offset, void* buffer, int count)
{
  GSynchronizer lock(this);
  // A recorded offset beyond the end names no data; it is no seek error.
  if (offset < 0 || offset >= archiveLength())
    return 0;
  archiveFile->seek(offset);
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  int total = 0;
  while (total < count) {
    const int n = archiveFile->read(bytes + total, count - total);
    if (n <= 0)
      break;
    total += n;
  }
  return total;
}

long long GVfsZip::archiveLength()
{
  GSynchronizer lock(this);
  if (knownLength < 0)
    knownLength = archiveFile->length();
  return knownLength;
}

GString GVfsZip::notFoundMessage(const char* text) const
{
  return GString(text) + archiveItem.getFullPath();
}

GString GVfsZip::MakeSafeEntryName(const GString& storedName)
{
  if (IsKeptAsItIs({storedName.cstring(), static_cast<size_t>(storedName.length())}))
    return storedName;
  GString safe(storedName.length() + 1);
  const int len = storedName.length();
  bool first = true;
  int i = 0;
  while (i < len) {
    const int start = i;
    while (i < len && storedName.charAt(i) != '/' && storedName.charAt(i) != '\\')
      i++;
    GString part(storedName, start, i - start);
    if (i < len)
      i++;
    // A drive in front ("C:" or "C:name") says where the entry came from,
    // never where it goes.
    if (first && part.length() >= 2 && IsAsciiLetter(part.charAt(0)) && part.charAt(1) == ':')
      part.remove(0, 2);
    first = false;
    if (part.isEmpty() || part == "." || part == "..")
      continue;
    part.replaceAll(':', '_');
    if (!safe.isEmpty())
      safe += '/';
    // A mapped character takes three bytes where it took one.
    std::vector<char> mapped(static_cast<size_t>(part.length()) * 3 + 1);
    if (LxNameFromNative(part.cstring(), mapped.data(), static_cast<ULONG>(mapped.size())) == NO_ERROR)
      safe += mapped.data();
    else
      safe += part;
  }
  if (!safe.isEmpty() && len > 0 && (storedName.lastChar() == '/' || storedName.lastChar() == '\\'))
    safe += '/';
  return safe;
}

// --- 4. Reading the directory --------------------------------------------------------
// loadItems finds the end record, from it the central directory, reads the
// directory's headers into pending entries and last lays them out in the
// table in key order; the steps follow in that order.

namespace {

// The progress dialog sets the flag and reads the counter on the GUI thread
// while the directory is read on a worker.
bool Cancelled(bool* cancel)
{
  return cancel != nullptr && std::atomic_ref<bool>(*cancel).load();
}

// A block reader over the directory: records are taken from memory and the
// file is read 64 KiB at a time.
class BlockReader
{
public:
  using ReadAt = std::function<int(long long offset, void* buffer, int count)>;

  BlockReader(ReadAt readAt, long long start) : readAt(std::move(readAt)), bufferStart(start), buffer(ChunkSize) {}

  // Brings up to need bytes at the position into memory; how many there are.
  size_t fetch(size_t need)
  {
    if (bufferLength - bufferPos >= need)
      return need;
    std::memmove(buffer.data(), buffer.data() + bufferPos, bufferLength - bufferPos);
    bufferStart += static_cast<long long>(bufferPos);
    bufferLength -= bufferPos;
    bufferPos = 0;
    if (buffer.size() < need)
      buffer.resize(need);
    while (bufferLength < need) {
      const int n = readAt(bufferStart + static_cast<long long>(bufferLength), buffer.data() + bufferLength,
                           static_cast<int>(buffer.size() - bufferLength));
      if (n <= 0)
        break;
      bufferLength += static_cast<size_t>(n);
    }
    return std::min(need, bufferLength);
  }

  const unsigned char* data() const { return buffer.data() + bufferPos; }
  size_t available() const { return bufferLength - bufferPos; }
  void advance(size_t count) { bufferPos += count; }

  void skip(long long count)
  {
    if (count <= static_cast<long long>(bufferLength - bufferPos)) {
      bufferPos += static_cast<size_t>(count);
    } else {
      bufferStart += static_cast<long long>(bufferPos) + count;
      bufferLength = 0;
      bufferPos = 0;
    }
  }

private:
  ReadAt readAt;
  long long bufferStart;
  std::vector<unsigned char> buffer;
  size_t bufferLength = 0;
  size_t bufferPos = 0;
};

// The positions of the entries in key order. The keys hold no zero byte,
// so unsigned byte order is the listing's; the directory position breaks
// ties, which keeps the first of two equal names in front. The first eight
// bytes, as one big-endian number, decide most comparisons without a look
// at the text.
template <class KeyOf>
std::vector<size_t> KeyOrder(size_t count, KeyOf keyOf)
{
  struct SortKey {
    unsigned long long prefix;
    const char* text;
    size_t length;
    size_t position;
  };
  std::vector<SortKey> byKey;
  byKey.reserve(count);
  for (size_t i = 0; i < count; i++) {
    const std::string_view key = keyOf(i);
    const size_t length = key.size();
    unsigned long long prefix = 0;
    for (size_t b = 0; b < 8; b++)
      prefix = (prefix << 8) | (b < length ? static_cast<unsigned char>(key[b]) : 0u);
    byKey.push_back({prefix, key.data(), length, i});
  }
  std::sort(byKey.begin(), byKey.end(), [](const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix)
      return a.prefix < b.prefix;
    const size_t common = std::min(a.length, b.length);
    const int c = common > 8 ? std::memcmp(a.text + 8, b.text + 8, common - 8) : 0;
    if (c != 0)
      return c < 0;
    if (a.length != b.length)
      return a.length < b.length;
    return a.position < b.position;
  });
  std::vector<size_t> order;
  order.reserve(byKey.size());
  for (const SortKey& k : byKey)
    order.push_back(k.position);
  return order;
}

}  // namespace

// The end record, and where it begins (-1 where none was found).
struct GVfsZip::EndRecord {
  long long offset = -1;
  unsigned char bytes[EndRecordSize] = {};
  bool hasZip64Locator = false;
};

// Where the central directory begins, and by how much every recorded
// offset moves.
struct GVfsZip::DirectoryPlace {
  long long offset = 0;
  long long shift = 0;
  // The count of the end record is a hint only (it may be wrong or capped).
  size_t expectedEntries = 0;
};

void GVfsZip::loadItems(bool* cancel, int* counter)
{
  GSynchronizer lock(this);
  members.clear();
  names.clear();
  knownLength = -1;
  EndRecord end;
  findEndRecord(cancel, end);
  if (Cancelled(cancel))
    return;
  if (end.offset < 0)
    gthrow_(GIOException(notFoundMessage("This is not a ZIP archive: ")));
  const DirectoryPlace place = locateDirectory(end);

  // The entries are collected in directory order first and then laid out
  // in key order, names and all, so that a listing walks both tables from
  // front to back. Whatever was read before an error is kept, as the
  // reading is not repeated; a ZIP64 member refuses the whole archive.
  std::vector<Member> pending;
  std::string pendingNames;
  // The record offsets of every entry read, in directory order.
  std::vector<long long> records;
  pending.reserve(place.expectedEntries);
  records.reserve(place.expectedEntries);
  try {
    readDirectory(place, cancel, counter, pending, pendingNames, records);
  } catch (...) {
    storeItems(pending, pendingNames, records, place.offset);
    throw;
  }
  storeItems(pending, pendingNames, records, place.offset);
}

// The first signature met going backwards from the end. The tail is read in
// one block and searched in memory.
void GVfsZip::findEndRecord(bool* cancel, EndRecord& end)
{
  try {
    const long long size = archiveLength();
    const int tail = static_cast<int>(std::min<long long>(size, MaxEndRecordDistance));
    if (tail < EndRecordSize)
      return;
    std::vector<unsigned char> block(static_cast<size_t>(tail));
    if (readAt(size - tail, block.data(), tail) != tail)
      return;
    for (int p = tail - EndRecordSize; p >= 0 && !Cancelled(cancel); p--) {
      if (U32(&block[static_cast<size_t>(p)]) == EndRecordSignature) {
        end.offset = size - tail + p;
        std::memcpy(end.bytes, &block[static_cast<size_t>(p)], EndRecordSize);
        unsigned char locator[4];
        end.hasZip64Locator = end.offset >= Zip64LocatorSize &&
                              readAt(end.offset - Zip64LocatorSize, locator, 4) == 4 &&
                              U32(locator) == Zip64LocatorSignature;
        return;
      }
    }
  } catch (GIOException&) {
    end.offset = -1;
  }
}

GVfsZip::DirectoryPlace GVfsZip::locateDirectory(const EndRecord& end)
{
  const USHORT diskNumber = U16(end.bytes + 4);
  const USHORT directoryDisk = U16(end.bytes + 6);
  const USHORT totalEntries = U16(end.bytes + 10);
  const ULONG directorySize = U32(end.bytes + 12);
  const ULONG recordedDirectoryOffset = U32(end.bytes + 16);
  // A field at its largest value defers to the ZIP64 record. Counts do not
  // matter, as the directory is read to its last header (an archive of
  // more than 65535 entries has them there), but a size or an offset there
  // would be read as a wrong one.
  const bool disksDefer = diskNumber == Zip64Marker16 || directoryDisk == Zip64Marker16;
  if (directorySize == Zip64Marker32 || recordedDirectoryOffset == Zip64Marker32 || (end.hasZip64Locator && disksDefer))
    gthrow_(GIOException(notFoundMessage("ZIP64 archives are not supported. ZIP-file: ")));
  if (diskNumber != 0 || directoryDisk != 0)
    gthrow_(GIOException(notFoundMessage("The ZIP-file is one part of a multi-part archive, "
                                         "which is not supported: ")));

  // Data put in front of an archive (a self-extracting program) moves the
  // directory by its length while the recorded offsets stay: the directory
  // really ends where the end record begins, and every recorded offset
  // moves by the same amount.
  DirectoryPlace place;
  place.offset = recordedDirectoryOffset;
  place.expectedEntries = std::min<size_t>(totalEntries, directorySize / CentralHeaderSize);
  const long long realStart = end.offset - static_cast<long long>(directorySize);
  if (!end.hasZip64Locator && realStart > place.offset) {
    unsigned char signature[4];
    const bool recordedHolds = readAt(place.offset, signature, 4) == 4 && U32(signature) == CentralHeaderSignature;
    if (!recordedHolds && readAt(realStart, signature, 4) == 4 && U32(signature) == CentralHeaderSignature) {
      place.shift = realStart - place.offset;
      place.offset = realStart;
    }
  }
  return place;
}

void GVfsZip::readDirectory(const DirectoryPlace& place, bool* cancel, int* counter, std::vector<Member>& pending,
                            std::string& pendingNames, std::vector<long long>& records)
{
  std::string storedName;
  BlockReader reader([this](long long offset, void* buffer, int count) { return readAt(offset, buffer, count); },
                     place.offset);
  for (int ordinal = 0; !Cancelled(cancel); ordinal++) {
    if (reader.fetch(CentralHeaderSize) < static_cast<size_t>(CentralHeaderSize))
      break;
    const unsigned char* h = reader.data();
    if (U32(h) != CentralHeaderSignature)
      break;
    const USHORT flags = U16(h + 8);
    const USHORT method = U16(h + 10);
    const USHORT time = U16(h + 12);
    const USHORT date = U16(h + 14);
    const ULONG crc = U32(h + 16);
    const ULONG compressedSize = U32(h + 20);
    const ULONG uncompressedSize = U32(h + 24);
    const int nameLength = U16(h + 28);
    const int extraLength = U16(h + 30);
    const int commentLength = U16(h + 32);
    const USHORT startDisk = U16(h + 34);
    const ULONG localHeaderOffset = U32(h + 42);
    reader.advance(CentralHeaderSize);

    // Sizes or an offset in a ZIP64 field would be taken for 4 GiB; the
    // archive is refused before anything of it is shown or extracted.
    if (compressedSize == Zip64Marker32 || uncompressedSize == Zip64Marker32 || localHeaderOffset == Zip64Marker32 ||
        startDisk == Zip64Marker16) {
      pending.clear();
      gthrow_(GIOException(notFoundMessage("ZIP64 archives are not supported. ZIP-file: ")));
    }
    if (nameLength >= MaxNameLength)
      gthrow_(GIOException(notFoundMessage("Central-Directory filename too long in ZIP-file: ")));
    const size_t variable = static_cast<size_t>(nameLength) + static_cast<size_t>(extraLength);
    if (reader.fetch(variable) < static_cast<size_t>(nameLength))
      gthrow_(GIOException(notFoundMessage("Error reading filename element from ZIP-file: ")));
    const char* nameBytes = reinterpret_cast<const char*>(reader.data());
    // An extra field cut short by the end of the file is no field.
    const size_t extraRead = std::min(variable, reader.available()) - static_cast<size_t>(nameLength);
    const std::string_view rawName(nameBytes, static_cast<size_t>(nameLength));
    const std::string_view extra(nameBytes + nameLength, extraRead);
    // The name ends at its first zero byte, as a C string would.
    const std::string_view usedName = rawName.substr(0, std::min(rawName.size(), rawName.find('\0')));
    DecodeEntryName(usedName, flags, extra, storedName);
    reader.skip(static_cast<long long>(variable) + commentLength);
    if (counter != nullptr)
      std::atomic_ref<int>(*counter).fetch_add(1);
    records.push_back(static_cast<long long>(localHeaderOffset) + place.shift);

    Member member;
    member.nameOffset = pendingNames.size();
    if (IsKeptAsItIs(storedName)) {
      pendingNames += storedName;
    } else {
      const GString safe = MakeSafeEntryName(storedName.c_str());
      if (safe.isEmpty()) {
        GTRACE_(GLog::PROD,
                GString("Skipped the ZIP entry \"%s\": its name leaves no path.", GVArgs(storedName.c_str())));
        continue;
      }
      pendingNames.append(safe.cstring(), static_cast<size_t>(safe.length()));
    }
    member.nameLength = static_cast<unsigned int>(pendingNames.size() - member.nameOffset);
    member.ordinal = ordinal;
    member.date = date;
    member.time = time;
    member.flags = flags;
    member.method = method;
    member.crc32 = crc;
    member.compressedSize = compressedSize;
    member.uncompressedSize = uncompressedSize;
    member.localHeaderOffset = static_cast<long long>(localHeaderOffset) + place.shift;
    pending.push_back(member);
  }
}

// The table is made once the keys are sorted, and the stable order keeps
// the first of two equal names, as the directory's readers always have.
void GVfsZip::storeItems(std::vector<Member>& pending, const std::string& pendingNames, std::vector<long long>& records,
                         long long directoryOffset)
{
  // The records in file order, for the limits of the entries' data. Most
  // directories list them so already, and then the next record of an entry
  // is the one that follows it in the directory.
  const bool inFileOrder = std::adjacent_find(records.begin(), records.end(),
                                              [](long long a, long long b) { return a >= b; }) == records.end();
  if (!inFileOrder)
    std::sort(records.begin(), records.end());
  auto pendingName = [&](size_t i) {
    return std::string_view(pendingNames.data() + pending[i].nameOffset, pending[i].nameLength);
  };
  members.reserve(pending.size());
  names.reserve(pendingNames.size());
  std::string_view previous;
  for (size_t position : KeyOrder(pending.size(), pendingName)) {
    const std::string_view name = pendingName(position);
    if (!members.empty() && name == previous)
      continue;
    previous = name;
    Member& m = members.emplace_back(pending[position]);
    m.nameOffset = names.size();
    names.append(name);
    // The path splits as GFile splits it: the last part after the last
    // slash, its extension from the last dot on.
    const size_t slash = name.rfind('/');
    m.nameStart = slash == std::string_view::npos ? 0 : static_cast<unsigned int>(slash + 1);
    const size_t dot = name.rfind('.');
    m.extensionStart =
        dot == std::string_view::npos || dot < m.nameStart ? m.nameLength : static_cast<unsigned int>(dot);
    // Each entry's data must end where the next record in the file begins.
    const long long at = m.localHeaderOffset;
    if (inFileOrder) {
      const size_t following = static_cast<size_t>(m.ordinal) + 1;
      m.dataLimit = following < records.size() ? records[following] : std::max(directoryOffset, at);
    } else {
      auto next = std::upper_bound(records.begin(), records.end(), at);
      m.dataLimit = next == records.end() ? std::max(directoryOffset, at) : *next;
      m.sharesRecord = next - records.begin() >= 2 && *(next - 2) == at;
    }
  }
  pending.clear();
  records.clear();
}

std::string_view GVfsZip::entryKey(int index) const
{
  return nameOf(members[static_cast<size_t>(index)]);
}

GVfsArchiveFile::EntryParts GVfsZip::entryParts(int index) const
{
  const Member& m = members[static_cast<size_t>(index)];
  const std::string_view name = nameOf(m);
  return {name.substr(0, m.nameStart), name.substr(m.nameStart, m.extensionStart - m.nameStart),
          name.substr(m.extensionStart)};
}

void GVfsZip::copyEntryFacts(int index, GFileItem& item) const
{
  const Member& m = members[static_cast<size_t>(index)];
  item.size = m.uncompressedSize;
  item.allocatedSize = m.compressedSize;
  SetDosTimeStamp(item.timeWrite, m.date, m.time);
  item.timeCreate = item.timeWrite;
  item.timeAccess = item.timeWrite;
}

// --- 5. Extraction -------------------------------------------------------------------

GVfs::File* GVfsZip::preparePhysicalFile(const GString& fileName, WorkStatus& status, const GString& tempPrefix)
{
  const GString key = fileName.contains('/') ? fileName : getCurrentDirectory(true) + fileName;
  // A copy, taken under the monitor: the table may be read again meanwhile
  // on the thread that lists the archive.
  std::optional<Member> entry;
  {
    GSynchronizer lock(this);
    const int index = findEntry({key.cstring(), static_cast<size_t>(key.length())});
    if (index >= 0)
      entry = members[static_cast<size_t>(index)];
  }
  if (!entry)
    gthrow_(GFileNotFoundException(key));

  unsigned char header[LocalHeaderSize];
  if (readAt(entry->localHeaderOffset, header, LocalHeaderSize) != LocalHeaderSize ||
      U32(header) != LocalHeaderSignature)
    gthrow_(GIOException(
        GString("Local header of \"%s\" not found in ZIP-file: %s", GVArgs(key).add(archiveItem.getFullPath()))));
  const USHORT flags = U16(header + 6);
  const USHORT method = U16(header + 8);
  const int nameLength = U16(header + 26);
  const int extraLength = U16(header + 28);

  // Anything but plain stored or deflated data would come out as garbage
  // that looks like a good file.
  if (((flags | entry->flags) & FlagEncrypted) != 0)
    gthrow_(GIOException(GString("Cannot extract \"%s\": the entry is encrypted. ZIP-file: %s",
                                 GVArgs(key).add(archiveItem.getFullPath()))));
  if (method != MethodStored && method != MethodDeflated)
    gthrow_(GIOException(GString("Cannot extract \"%s\": compression method %d is not supported. ZIP-file: %s",
                                 GVArgs(key).add(static_cast<int>(method)).add(archiveItem.getFullPath()))));
  // The size is the central directory's: a local header may leave it at 0
  // (a data descriptor follows) or at the ZIP64 marker (written from a
  // pipe). Data that reaches into another entry's record is refused: that
  // is how a small archive is made to expand without end.
  const unsigned long long compressedSize = entry->compressedSize;
  const long long dataStart = entry->localHeaderOffset + LocalHeaderSize + nameLength + extraLength;
  if (entry->sharesRecord || dataStart + static_cast<long long>(compressedSize) > entry->dataLimit)
    gthrow_(GIOException(GString("Cannot extract \"%s\": its data overlaps another entry. ZIP-file: %s",
                                 GVArgs(key).add(archiveItem.getFullPath()))));

  GBuffer<unsigned char> input(ChunkSize);
  GBuffer<unsigned char> output(ChunkSize);
  Inflater inflater;
  z_stream& strm = inflater.stream;

  const unsigned long long expectedSize = entry->uncompressedSize;
  TemporaryFile temp;
  temp.path = GFile::CreateTemporaryFile(tempPrefix);
  unsigned long long written = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  bool cancelled = false;
  {
    GFileOutputStream out(temp.path, true, false, false);
    auto emit = [&](const unsigned char* bytes, int count) {
      if (count <= 0)
        return;
      written += static_cast<unsigned long long>(count);
      // Output beyond the recorded size is an error already; stopping here
      // keeps a small archive from filling the disk.
      if (written > expectedSize)
        gthrow_(GIOException(GString("Entry \"%s\" is larger than recorded in ZIP-file: %s",
                                     GVArgs(key).add(archiveItem.getFullPath()))));
      out.write(bytes, count, 1);
      crc = crc32(crc, bytes, static_cast<uInt>(count));
      status.setProgress(static_cast<long long>(written));
    };

    long long position = dataStart;
    unsigned long long remaining = compressedSize;
    while (remaining > 0 && !(cancelled = status.isCancelRequested())) {
      const int want = static_cast<int>(std::min<unsigned long long>(remaining, ChunkSize));
      const int n = readAt(position, input.data, want);
      if (n <= 0)
        break;
      position += n;
      remaining -= static_cast<unsigned long long>(n);
      if (method == MethodStored) {
        emit(input.data, n);
        continue;
      }
      strm.next_in = input.data;
      strm.avail_in = static_cast<uInt>(n);
      do {
        if ((cancelled = status.isCancelRequested()))
          break;
        strm.next_out = output.data;
        strm.avail_out = ChunkSize;
        const int rc = inflate(&strm, Z_SYNC_FLUSH);
        if (rc == Z_STREAM_ERROR || rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR)
          gthrow_(GIOException(GString("ZLib::inflate() returned: %d", GVArgs(rc))));
        emit(output.data, ChunkSize - static_cast<int>(strm.avail_out));
      } while (strm.avail_out == 0);
      if (strm.avail_in != 0 && !cancelled)
        gthrow_(GIOException("Internal ZLib error: 'strm.avail_in != 0'"));
    }
    out.close();
  }

  if (cancelled) {
    temp.remove();
    return nullptr;
  }
  if (written != expectedSize)
    gthrow_(GIOException(GString("Entry \"%s\" is shorter than recorded (%d of %d bytes) in ZIP-file: %s",
                                 GVArgs(key).add(written).add(expectedSize).add(archiveItem.getFullPath()))));
  if (static_cast<ULONG>(crc) != entry->crc32)
    gthrow_(
        GIOException(GString("CRC error in entry \"%s\" of ZIP-file: %s", GVArgs(key).add(archiveItem.getFullPath()))));

  // The temporary file takes the entry's time stamps and attributes.
  Item facts;
  facts.attributes = isSlash(key.lastChar()) ? FILE_DIRECTORY : FILE_ARCHIVED;
  SetDosTimeStamp(facts.timeWrite, entry->date, entry->time);
  facts.timeCreate = facts.timeWrite;
  facts.timeAccess = facts.timeWrite;
  const APIRET rc = facts.setPathInfo(temp.path);
  if (rc != NO_ERROR)
    GTRACE_(GLog::PROD,
            GString("Could not set the time stamps of %s: %d", GVArgs(temp.path).add(static_cast<int>(rc))));
  const GString physicalPath = temp.release();
  return new File(key, physicalPath, false, true);
}

// --- 6. Capability answers -----------------------------------------------------------

const GString& GVfsZip::getFileSystemName()
{
  static const GString name("ZIP");
  return name;
}

GString& GVfsZip::appendSlash(GString& path) const
{
  if (!path.isEmpty() && !isSlash(path.lastChar()))
    path += '/';
  return path;
}
