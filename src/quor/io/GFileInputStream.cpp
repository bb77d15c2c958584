/*
 * Reads a file or a given handle through a 512-byte buffer that byte, line and block reads share.
 * Bytes come from the system through readRaw() and pass GTextMode::Read, which may leave one byte
 * in lookahead; that byte belongs before those still in the buffer, so it has to be used up first.
 * Binary block reads take what is left in both and then go straight to the handle, past the
 * buffer. Text block reads are made of byte reads, and readExact() repeats block reads.
 */
#include "quor/io/GFileInputStream.h"

#include <algorithm>
#include <cstring>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/io/GTextMode.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

GFileInputStream::GFileInputStream(const GString& path, bool textMode)
    : path(path), handle(0), autoClose(true), textMode(textMode)
{
  GTRACE_(GLog::DEBUG, GString("name=\"%s\"", GVArgs(path)));
  init();
}

// The handle is not checked here; the destructor takes 0 as no handle. Without autoClose the
// caller keeps the ownership and has to close it.
GFileInputStream::GFileInputStream(GSysFileHandle handle, bool autoClose, bool textMode, const GString& path)
    : path(path), handle(handle), autoClose(autoClose), textMode(textMode)
{
  GTRACE_(GLog::DEBUG,
          GString("hfile=0x%04X, autoClose=%s, textMode=%s, path=\"%s\"", GVArgs(static_cast<unsigned>(handle))
                                                                              .add(GString::ValueOf(autoClose))
                                                                              .add(GString::ValueOf(textMode))
                                                                              .add(path)));
}

GFileInputStream::~GFileInputStream()
{
  GTRACE_(GLog::DEBUG, GString("path=\"%s\"", GVArgs(path)));
  if (autoClose && handle != 0) {
    APIRET rc = GFile::CloseFile(handle);
    if (rc != NO_ERROR)
      GTRACE_(GLog::PROD, GString("Closing \"%s\" failed: %s", GVArgs(path).add(GSystem::GetApiRetString(rc))));
  }
}

// Runs inside the constructor: when it throws, the destructor is not called, and there is no open
// handle to release.
void GFileInputStream::init()
{
  if (!GFile::ExistFile(path))
    gthrow_(GFileNotFoundException(GString("Filename: ") + path));
  int errorCode = 0;
  handle = GFile::OpenFile(path, &errorCode, false, 0, 0, 0, nullptr);
  if (handle == 0)
    gthrow_(GOpenFileException(
        GString("%s\n\nFilename:\n%s", GVArgs(GSystem::GetApiRetString(static_cast<APIRET>(errorCode))).add(path))));
}

int GFileInputStream::readRaw()
{
  if (lookahead != -1) {
    int c = lookahead;
    lookahead = -1;
    return c;
  }
  if (bufferPos < bufferCount)
    return buffer[bufferPos++];
  // Allocated at the first byte read, so a stream used only for binary blocks does without it.
  if (!buffer)
    buffer.reset(new unsigned char[BufferSize]);
  int n = 0;
  APIRET rc = GFile::ReadFromFile(handle, buffer.get(), BufferSize, &n);
  if (rc != NO_ERROR)
    gthrow_(GIOException(GString("Filename: ") + path, static_cast<int>(rc)));
  bufferPos = 0;
  bufferCount = 0;
  // Position and count are both 0 here and the end is not remembered, so the next call asks the
  // system again.
  if (n <= 0)
    return -1;
  bufferCount = n;
  bufferPos = 1;
  return buffer[0];
}

int GFileInputStream::read()
{
  return GTextMode::Read(textMode, lookahead, endMarkSeen, [this] { return readRaw(); });
}

void GFileInputStream::readLine(GString& str)
{
  str.clear();
  for (;;) {
    if (endMarkSeen)
      return;
    if (lookahead == -1 && bufferPos < bufferCount) {
      // A run of ordinary bytes goes in at once; the byte that ends it (LF,
      // or in text mode CR or 26) takes the byte path below.
      const unsigned char* start = buffer.get() + bufferPos;
      const unsigned char* end = buffer.get() + bufferCount;
      const unsigned char* stop = start;
      if (textMode) {
        while (stop < end && *stop != '\n' && *stop != '\r' && *stop != GTextMode::EndMark)
          ++stop;
      } else {
        const void* lf = std::memchr(start, '\n', static_cast<size_t>(end - start));
        stop = lf != nullptr ? static_cast<const unsigned char*>(lf) : end;
      }
      // Both length checks keep one limit: 1048576 bytes including the LF pass, one more throws.
      // At 1048500 bytes a run of 76 still fits and a run of 77 throws.
      if (static_cast<long long>(str.length()) + (stop - start) > MaxLineLength)
        ThrowLineTooLong(path);
      str.append(reinterpret_cast<const char*>(start), static_cast<int>(stop - start));
      bufferPos += static_cast<int>(stop - start);
      // The buffer ended inside the line. The next round finds it empty and lets read() refill it.
      if (stop == end)
        continue;
    }
    const int c = read();
    if (c == -1)
      return;
    if (str.length() >= MaxLineLength)
      ThrowLineTooLong(path);
    str.append(static_cast<char>(c));
    if (c == '\n')
      return;
  }
}

int GFileInputStream::read(void* buffer, int count)
{
  if (count <= 0)
    return 0;
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  if (textMode) {
    int stored = 0;
    while (stored < count) {
      int c = read();
      // At the end text mode answers -1 if nothing was stored, while a binary read answers 0.
      if (c == -1)
        return stored == 0 ? -1 : stored;
      bytes[stored++] = static_cast<unsigned char>(c);
    }
    return stored;
  }
  int stored = 0;
  if (lookahead != -1 && stored < count) {
    bytes[stored++] = static_cast<unsigned char>(lookahead);
    lookahead = -1;
  }
  if (bufferPos < bufferCount && stored < count) {
    int n = std::min(count - stored, bufferCount - bufferPos);
    std::memcpy(bytes + stored, this->buffer.get() + bufferPos, static_cast<size_t>(n));
    bufferPos += n;
    stored += n;
  }
  // Buffered bytes are answered without a further system read: with 12 left and 100 wanted the
  // result is 12.
  if (stored > 0)
    return stored;
  // Lookahead and buffer are used up by now, so reading directly into the caller's memory keeps
  // the bytes in order.
  int n = 0;
  APIRET rc = GFile::ReadFromFile(handle, bytes, count, &n);
  if (rc != NO_ERROR && rc != ERROR_BROKEN_PIPE)
    gthrow_(GIOException(GString("%s (Filename: %s)", GVArgs(GSystem::GetApiRetString(rc)).add(path)),
                         static_cast<int>(rc)));
  return rc == ERROR_BROKEN_PIPE ? 0 : n;
}

void GFileInputStream::readExact(void* buffer, int count)
{
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  int pos = 0;
  while (pos < count) {
    int n = read(bytes + pos, count - pos);
    // Covers both answers for the end, -1 in text mode and 0 in binary mode.
    if (n <= 0)
      gthrow_(GIOException("Unexpected EOF"));
    pos += n;
  }
}
