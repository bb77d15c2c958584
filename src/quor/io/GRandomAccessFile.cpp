/*
 * Reads, writes and positions one file through a single handle, with the mode deciding which of
 * these is allowed. Nothing is buffered except one byte that GTextMode::Read may leave in
 * lookahead, so the system's position is the caller's position or one byte past it. The block
 * reads and the seeks have to allow for that byte. Public reads and writes check the mode first
 * and then go through GTextMode or directly to the system.
 */
#include "quor/io/GRandomAccessFile.h"

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/io/GTextMode.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

// GTRACE_ needs one GObject base to name; this class has two.
#define RAF_TRACE_(level, message)                                                                                     \
  do {                                                                                                                 \
    if (GLog::Filter(level))                                                                                           \
      GLog::Log(&typeid(*this), static_cast<GInputStream*>(this), __FILE__, __LINE__, __PRETTY_FUNCTION__, (message)); \
  } while (0)

GRandomAccessFile::GRandomAccessFile(const GString& path, const GString& mode, bool textMode)
    : textMode(textMode), file(path)
{
  RAF_TRACE_(GLog::DEBUG,
             GString("name=\"%s\", mode=\"%s\", text=%s", GVArgs(path).add(mode).add(GString::ValueOf(textMode))));
  init(mode);
}

GRandomAccessFile::~GRandomAccessFile()
{
  RAF_TRACE_(GLog::DEBUG, GString("fileDescr=\"%s\"", GVArgs(file.getFullPath())));
  // The handle is always owned here. A failed close can only be logged, because a destructor must
  // not throw.
  if (handle != 0) {
    APIRET rc = GFile::CloseFile(handle);
    if (rc != NO_ERROR)
      RAF_TRACE_(GLog::PROD,
                 GString("Closing \"%s\" failed: %s", GVArgs(file.getFullPath()).add(GSystem::GetApiRetString(rc))));
  }
}

// Sets both access flags before opening, since they choose the way the file is opened. An unknown
// mode throws before the file is touched.
void GRandomAccessFile::init(const GString& mode)
{
  if (mode != "r" && mode != "w" && mode != "rw" && mode != "a")
    gthrow_(GIllegalArgumentException("Mode must be r, w, rw or a."));
  readable = mode == "r" || mode == "rw";
  writable = mode == "w" || mode == "rw" || mode == "a";
  const GString path = file.getFullPath();
  // Only mode "r" needs an existing file; the other three are writable and skip this test.
  if (!writable && !GFile::ExistFile(path))
    gthrow_(GFileNotFoundException(GString("Filename: ") + path));
  int errorCode = 0;
  // True for "r" alone; "rw" is readable as well but takes the other branch.
  if (readable && !writable)
    handle = GFile::OpenFile(path, &errorCode, false, 0, 0, 0x01, nullptr);
  else
    handle = GFile::OpenFile(path, &errorCode, true, 1, 0, 0x01, nullptr);
  if (handle == 0)
    gthrow_(GOpenFileException(
        GString("%s\n\nFilename:\n%s", GVArgs(GSystem::GetApiRetString(static_cast<APIRET>(errorCode))).add(path))));
}

GString GRandomAccessFile::toString() const
{
  return file.toString();
}

void GRandomAccessFile::requireReadable() const
{
  if (!readable)
    gthrow_(GIOException("File not readable."));
}

void GRandomAccessFile::requireWritable() const
{
  if (!writable)
    gthrow_(GIOException("File not writable."));
}

// --- 1. Input ------------------------------------------------------------------------

int GRandomAccessFile::readRaw()
{
  // The byte put back comes first, since the system has already moved past it.
  if (lookahead != -1) {
    int c = lookahead;
    lookahead = -1;
    return c;
  }
  // One byte is asked for at a time, so the system never runs ahead of what was read. This costs a
  // system call for each byte, but seeks and writes need no buffer to be dropped first.
  unsigned char byte = 0;
  int n = 0;
  APIRET rc = GFile::ReadFromFile(handle, &byte, 1, &n);
  if (rc != NO_ERROR)
    gthrow_(GIOException(GString("Filename: ") + file.getFullPath(), static_cast<int>(rc)));
  return n == 1 ? byte : -1;
}

int GRandomAccessFile::read()
{
  requireReadable();
  return GTextMode::Read(textMode, lookahead, endMarkSeen, [this] { return readRaw(); });
}

void GRandomAccessFile::readLine(GString& str)
{
  // Cleared before the mode check, so the caller's string is empty also when that check throws.
  str.clear();
  requireReadable();
  GInputStream::readLine(str);
}

int GRandomAccessFile::read(void* buffer, int count)
{
  requireReadable();
  if (count <= 0)
    return 0;
  // Text has to go byte by byte through read(), which handles line ends and the end mark; at the
  // end this answers 0, as a binary read does.
  if (textMode)
    return GInputStream::read(buffer, count);
  // Binary blocks go to the system in one call, after a byte read ahead.
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  int stored = 0;
  if (lookahead != -1) {
    bytes[stored++] = static_cast<unsigned char>(lookahead);
    lookahead = -1;
    // A request for one byte is already satisfied and must not reach the system with a count of 0.
    if (stored == count)
      return stored;
  }
  int n = 0;
  APIRET rc = GFile::ReadFromFile(handle, bytes + stored, count - stored, &n);
  if (rc != NO_ERROR)
    gthrow_(GIOException(GString("%s (Filename: %s)", GVArgs(GSystem::GetApiRetString(rc)).add(file.getFullPath())),
                         static_cast<int>(rc)));
  // May be less than count. With one byte from lookahead and none from the file the answer is 1,
  // and the next call answers 0.
  return stored + n;
}

void GRandomAccessFile::readExact(void* buffer, int count)
{
  requireReadable();
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  int pos = 0;
  while (pos < count) {
    int n = read(bytes + pos, count - pos);
    // A file that has ended is an error here, where the base class would wait and try again.
    if (n <= 0)
      gthrow_(GIOException("Unexpected EOF"));
    pos += n;
  }
}

// --- 2. Output -----------------------------------------------------------------------

void GRandomAccessFile::flush() {}

// Repeats until the system has taken all bytes, in chunks of at most 1073741824 so that the count
// fits an int. 3000000000 bytes go out as two full chunks and one of 852516352, if none is cut
// short.
void GRandomAccessFile::writeBytes(const unsigned char* bytes, long long count)
{
  while (count > 0) {
    const int chunk = count > 0x40000000 ? 0x40000000 : static_cast<int>(count);
    int written = 0;
    APIRET rc = GFile::WriteToFile(handle, bytes, chunk, &written);
    // No error but nothing written counts as a full disk; otherwise the loop would not end.
    if (rc != NO_ERROR || written <= 0) {
      const APIRET code = rc != NO_ERROR ? rc : static_cast<APIRET>(ERROR_DISK_FULL);
      gthrow_(GIOException(GSystem::GetApiRetString(code), static_cast<int>(code)));
    }
    bytes += written;
    count -= written;
  }
}

void GRandomAccessFile::write(int byte)
{
  requireWritable();
  const unsigned char b = static_cast<unsigned char>(byte);
  writeBytes(&b, 1);
}

void GRandomAccessFile::write(const void* buffer, int size, int count)
{
  // Comes before the size check, so even an empty write to a file opened with "r" throws.
  requireWritable();
  if (size <= 0 || count <= 0)
    return;
  const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
  const long long n = static_cast<long long>(size) * count;
  if (textMode) {
    // The single-byte write() puts out its byte unchanged, so line ends are not translated twice.
    GTextMode::Write(bytes, n, [this](int byte) { write(byte); });
    return;
  }
  writeBytes(bytes, n);
}

// --- 3. Positions --------------------------------------------------------------------

void GRandomAccessFile::checkSeek(APIRET rc) const
{
  // The seeks pass their system result through here, so a failure carries the system's text and
  // code.
  if (rc != NO_ERROR)
    gthrow_(GIOException(GString("Seek error: ") + GSystem::GetApiRetString(rc), static_cast<int>(rc)));
}

void GRandomAccessFile::seek(long long offset)
{
  requireReadable();
  if (offset < 0)
    gthrow_(GIOException(GString("Invalid offset: ") + offset));
  // Both belong to the old position: a kept byte would be read before those at the new one, and a
  // kept end mark would make the text seem ended.
  lookahead = -1;
  endMarkSeen = false;
  checkSeek(GFile::SeekFromStart(handle, offset));
}

void GRandomAccessFile::seekFromCurrent(long long offset)
{
  // A move by 0 returns early and keeps the byte read ahead, since the caller's position does not
  // change.
  requireReadable();
  if (offset == 0)
    return;
  // A byte read ahead in text mode is one the caller has not seen yet.
  if (lookahead != -1) {
    // The system stands one byte past the caller. With the caller at 10 and the system at 11, a
    // move by 5 becomes 4 and ends at 15; a move by 1 becomes 0 and just drops the byte.
    offset -= 1;
    lookahead = -1;
  }
  endMarkSeen = false;
  checkSeek(GFile::SeekFromCurrent(handle, offset));
}

// The offset goes to the system as it is, and a position it refuses comes back as a seek error.
void GRandomAccessFile::seekFromEnd(long long offset)
{
  requireReadable();
  lookahead = -1;
  endMarkSeen = false;
  checkSeek(GFile::SeekFromEnd(handle, offset));
}

long long GRandomAccessFile::length()
{
  // Written bytes are not held back in this class, so the system's size needs no correction.
  return GFile::GetFileSize(handle);
}
