// GVfsZip: the ZIP archive file system.
//
// Contents: record layouts - helpers - construction - reading the
// directory - extraction - capability answers.

#include "quor/vfs/GVfsZip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/primitives/GBuffer.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

namespace {

// ---- Record layouts ----
// Every field is little-endian; the records are read as bytes and decoded
// field by field, so neither packing nor the host's byte order matters.

constexpr ULONG EndRecordSignature = 0x06054b50;
constexpr ULONG CentralHeaderSignature = 0x02014b50;
constexpr ULONG LocalHeaderSignature = 0x04034b50;
constexpr int EndRecordSize = 22;
constexpr int CentralHeaderSize = 46;
constexpr int LocalHeaderSize = 30;
constexpr int ChunkSize = 65536;

// General-purpose flags.
constexpr USHORT FlagEncrypted = 0x0001;
constexpr USHORT FlagDataDescriptor = 0x0008;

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

// ---- Helpers ----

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

// ---- Construction ----

GVfsZip::ZipItem::ZipItem() {}

GVfsZip::ZipItem::~ZipItem() {}

GVfsZip::GVfsZip(const GString& archivePath)
    : GVfsArchiveFile(archivePath), archiveFile(new GRandomAccessFile(archivePath, "r", false))
{}

GVfsZip::~GVfsZip() {}

int GVfsZip::readAt(long long offset, void* buffer, int count)
{
  GSynchronizer lock(this);
  // A recorded offset beyond the end names no data; it is no seek error.
  if (offset >= archiveFile->length())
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
  return archiveFile->length();
}

GString GVfsZip::notFoundMessage(const char* text) const
{
  return GString(text) + archiveItem.getFullPath();
}

GString GVfsZip::MakeSafeEntryName(const GString& storedName)
{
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
    safe += part;
  }
  if (!safe.isEmpty() && len > 0 && (storedName.lastChar() == '/' || storedName.lastChar() == '\\'))
    safe += '/';
  return safe;
}

// ---- Reading the directory ----

void GVfsZip::loadItems(bool* cancel, int* counter)
{
  GSynchronizer lock(this);
  items.removeAll();
  auto cancelled = [cancel] { return cancel != nullptr && *cancel; };

  // The end record: the first signature met going backwards from the end.
  // The tail is read in one block and searched in memory.
  long long directoryOffset = -1;
  try {
    const long long size = archiveLength();
    const int tail = static_cast<int>(std::min<long long>(size, MaxEndRecordDistance));
    if (tail >= EndRecordSize) {
      std::vector<unsigned char> block(static_cast<size_t>(tail));
      if (readAt(size - tail, block.data(), tail) == tail) {
        for (int p = tail - EndRecordSize; p >= 0 && !cancelled(); p--) {
          if (U32(&block[static_cast<size_t>(p)]) == EndRecordSignature) {
            directoryOffset = U32(&block[static_cast<size_t>(p) + 16]);
            break;
          }
        }
      }
    }
  } catch (GIOException&) {
    directoryOffset = -1;
  }
  if (cancelled())
    return;
  if (directoryOffset < 0)
    gthrow_(GIOException(notFoundMessage("End-Of-Central-Directory not found in ZIP-file: ")));

  // The entries are collected first and put into the bag in key order, so
  // that each one is appended rather than inserted into the middle; the
  // stable sort keeps the first of two equal names in front, and the bag
  // keeps it. Whatever was read before an error is kept, as the reading is
  // not repeated.
  struct Pending {
    GString key;
    std::unique_ptr<ZipItem> item;
  };
  std::vector<Pending> pending;
  auto storePending = [this, &pending] {
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.key.compare(b.key) < 0; });
    for (Pending& p : pending) {
      if (items.put(p.key, p.item.get()))
        (void)p.item.release();
    }
    pending.clear();
  };

  // A block reader over the directory: records are taken from memory and
  // the file is read 64 KiB at a time.
  std::vector<unsigned char> buffer(ChunkSize);
  long long bufferStart = directoryOffset;
  size_t bufferLength = 0;
  size_t bufferPos = 0;
  auto fetch = [&](size_t need) -> size_t {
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
  };
  auto skip = [&](long long count) {
    if (count <= static_cast<long long>(bufferLength - bufferPos)) {
      bufferPos += static_cast<size_t>(count);
    } else {
      bufferStart += static_cast<long long>(bufferPos) + count;
      bufferLength = 0;
      bufferPos = 0;
    }
  };

  try {
    for (int ordinal = 0; !cancelled(); ordinal++) {
      if (fetch(CentralHeaderSize) < static_cast<size_t>(CentralHeaderSize))
        break;
      const unsigned char* h = buffer.data() + bufferPos;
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
      const ULONG localHeaderOffset = U32(h + 42);
      bufferPos += CentralHeaderSize;

      if (nameLength >= MaxNameLength)
        gthrow_(GIOException(notFoundMessage("Central-Directory filename too long in ZIP-file: ")));
      if (fetch(static_cast<size_t>(nameLength)) < static_cast<size_t>(nameLength))
        gthrow_(GIOException(notFoundMessage("Error reading filename element from ZIP-file: ")));
      // The name ends at its first zero byte, as a C string would.
      const char* nameBytes = reinterpret_cast<const char*>(buffer.data() + bufferPos);
      const int usedLength = static_cast<int>(strnlen(nameBytes, static_cast<size_t>(nameLength)));
      GString storedName;
      storedName.append(nameBytes, usedLength);
      bufferPos += static_cast<size_t>(nameLength);
      skip(static_cast<long long>(extraLength) + commentLength);
      if (counter != nullptr)
        (*counter)++;

      const GString name = MakeSafeEntryName(storedName);
      if (name.isEmpty()) {
        GTRACE_(GLog::PROD, GString("Skipped the ZIP entry \"%s\": its name leaves no path.", GVArgs(storedName)));
        continue;
      }
      std::unique_ptr<ZipItem> item(new ZipItem());
      item->ordinal = ordinal;
      item->path = GFile(name);
      SetDosTimeStamp(item->timeWrite, date, time);
      item->timeCreate = item->timeWrite;
      item->timeAccess = item->timeWrite;
      item->size = uncompressedSize;
      item->allocatedSize = compressedSize;
      item->localHeaderOffset = localHeaderOffset;
      item->attributes = isSlash(name.lastChar()) ? FILE_DIRECTORY : FILE_ARCHIVED;
      item->crc32 = crc;
      item->compressedSize = compressedSize;
      item->flags = flags;
      item->method = method;
      pending.push_back({name, std::move(item)});
    }
  } catch (...) {
    storePending();
    throw;
  }
  storePending();
}

// ---- Extraction ----

GVfs::File* GVfsZip::preparePhysicalFile(const GString& fileName, WorkStatus& status, const GString& tempPrefix)
{
  const GString key = fileName.contains('/') ? fileName : getCurrentDirectory(true) + fileName;
  // A copy, taken under the monitor: the bag may be read again meanwhile on
  // the thread that lists the archive.
  std::unique_ptr<ZipItem> entry;
  {
    GSynchronizer lock(this);
    if (const ZipItem* found = dynamic_cast<const ZipItem*>(items.get(key)))
      entry.reset(new ZipItem(*found));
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
  ULONG compressedSize = U32(header + 18);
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
  // With a data descriptor the local header may leave the sizes at 0; the
  // central directory has them.
  if ((flags & FlagDataDescriptor) != 0)
    compressedSize = entry->compressedSize;

  GBuffer<unsigned char> input(ChunkSize);
  GBuffer<unsigned char> output(ChunkSize);
  Inflater inflater;
  z_stream& strm = inflater.stream;

  const unsigned long long expectedSize = entry->size;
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

    long long position = entry->localHeaderOffset + LocalHeaderSize + nameLength + extraLength;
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

  const APIRET rc = entry->setPathInfo(temp.path);
  if (rc != NO_ERROR)
    GTRACE_(GLog::PROD,
            GString("Could not set the time stamps of %s: %d", GVArgs(temp.path).add(static_cast<int>(rc))));
  const GString physicalPath = temp.release();
  return new File(key, physicalPath, false, true);
}

// ---- Capability answers ----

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
