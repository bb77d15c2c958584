/*
 * Collects output in a 512-byte buffer and passes it to a file or a given handle. Single bytes and
 * small blocks wait in the buffer until flush() hands them to writeThrough(); a block that does
 * not fit is written directly after a flush, which keeps the bytes in order. Text blocks are
 * translated by GTextMode::Write and come back as single bytes, so a lone byte write is not
 * translated.
 */
#include "quor/io/GFileOutputStream.h"

#include <cstring>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/io/GTextMode.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

GFileOutputStream::GFileOutputStream(const GString& path, bool createIfMissing, bool unused, bool textMode)
    : path(path), handle(0), autoClose(true), textMode(textMode), buffer(new unsigned char[BufferSize])
{
  (void)unused;
  GTRACE_(GLog::DEBUG, GString("name=\"%s\"", GVArgs(path)));
  init(createIfMissing);
}

GFileOutputStream::GFileOutputStream(GSysFileHandle handle, bool autoClose, bool textMode, const GString& path)
    : path(path), handle(handle), autoClose(autoClose), textMode(textMode), buffer(new unsigned char[BufferSize])
{
  GTRACE_(GLog::DEBUG,
          GString("hfile=0x%04X, autoClose=%s, textMode=%s, path=\"%s\"", GVArgs(static_cast<unsigned>(handle))
                                                                              .add(GString::ValueOf(autoClose))
                                                                              .add(GString::ValueOf(textMode))
                                                                              .add(path)));
}

GFileOutputStream::~GFileOutputStream()
{
  GTRACE_(GLog::DEBUG, GString("path=\"%s\"", GVArgs(path)));
  try {
    // This flush serves a handle without autoClose, for which close() returns before writing
    // anything.
    flush();
    close();
  } catch (GException& e) {
    GTRACE_(GLog::PROD, GString("Bytes for \"%s\" may be lost: %s", GVArgs(path).add(e.getMessage())));
  }
  // Whatever failed above, an owned handle is not left open.
  if (autoClose && handle != 0) {
    APIRET rc = GFile::CloseFile(handle);
    (void)rc;
    handle = 0;
  }
}

void GFileOutputStream::init(bool createIfMissing)
{
  if (!createIfMissing && !GFile::ExistFile(path))
    gthrow_(GFileNotFoundException(GString("Filename: ") + path));
  int errorCode = 0;
  handle = GFile::OpenFile(path, &errorCode, true, 3, 2, 0, nullptr);
  if (handle == 0)
    gthrow_(GOpenFileException(
        GString("%s\n\nFilename:\n%s", GVArgs(GSystem::GetApiRetString(static_cast<APIRET>(errorCode))).add(path))));
}

// Writes in chunks that fit an int and goes on after a partial write: if 300 of 512 bytes are
// taken, the next call offers the other 212.
void GFileOutputStream::writeThrough(const unsigned char* bytes, long long count)
{
  while (count > 0) {
    const int chunk = count > 0x40000000 ? 0x40000000 : static_cast<int>(count);
    int written = 0;
    APIRET rc = GFile::WriteToFile(handle, bytes, chunk, &written);
    // Success with no bytes written is reported as a full disk; without this the loop would never
    // end.
    if (rc != NO_ERROR || written <= 0)
      gthrow_(GIOException(GSystem::GetApiRetString(rc != NO_ERROR ? rc : static_cast<APIRET>(ERROR_DISK_FULL)),
                           static_cast<int>(rc != NO_ERROR ? rc : static_cast<APIRET>(ERROR_DISK_FULL))));
    bytes += written;
    count -= written;
  }
}

void GFileOutputStream::flush()
{
  if (bufferCount <= 0)
    return;
  // The buffer is empty afterwards also when the write fails, so that a
  // later flush does not write the same bytes a second time.
  const int count = bufferCount;
  bufferCount = 0;
  writeThrough(buffer.get(), count);
}

void GFileOutputStream::write(int byte)
{
  // Making room first keeps the index below 512: at 512 the buffer is written out and the byte
  // goes to index 0.
  if (bufferCount >= BufferSize)
    flush();
  buffer[bufferCount++] = static_cast<unsigned char>(byte);
}

void GFileOutputStream::write(const void* data, int size, int count)
{
  if (size <= 0 || count <= 0)
    return;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  // Widened before multiplying, since 70000 x 70000 is more than an int can hold.
  const long long n = static_cast<long long>(size) * count;
  if (textMode) {
    GTextMode::Write(bytes, n, [this](int byte) { write(byte); });
    return;
  }
  // With 500 bytes waiting, 12 more fill the buffer exactly and stay there; 13 cause a flush and a
  // direct write.
  if (bufferCount + n <= BufferSize) {
    std::memcpy(buffer.get() + bufferCount, bytes, static_cast<size_t>(n));
    bufferCount += static_cast<int>(n);
    return;
  }
  flush();
  writeThrough(bytes, n);
}

void GFileOutputStream::close()
{
  // A handle that is not owned is left alone and its bytes stay in the buffer, so such a caller
  // uses flush().
  if (!autoClose || handle == 0)
    return;
  flush();
  const GSysFileHandle h = handle;
  // Cleared before the result is checked, so that neither a second close() nor the destructor
  // closes the handle again. If the flush above throws, the handle is still set and the destructor
  // closes it.
  handle = 0;
  APIRET rc = GFile::CloseFile(h);
  if (rc != NO_ERROR)
    gthrow_(GIOException(GSystem::GetApiRetString(rc), static_cast<int>(rc)));
}
