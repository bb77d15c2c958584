#ifndef GFILEOUTPUTSTREAM_H
#define GFILEOUTPUTSTREAM_H

#include <memory>

#include "quor/io/GOutputStream.h"
#include "quor/primitives/GString.h"
#include "quor/vfs/GFile.h"

// A buffered stream into a file, opened by name (created or replaced) or
// given as a handle. In text mode every LF of a block write goes out as
// CR LF.
class GFileOutputStream : public GOutputStream
{
public:
  static constexpr int BufferSize = 512;

private:
  GString path;
  GSysFileHandle handle;
  bool autoClose;
  bool textMode;
  int bufferCount = 0;
  std::unique_ptr<unsigned char[]> buffer;

public:
  // Without createIfMissing a missing file throws GFileNotFoundException; a
  // file that cannot be opened throws GOpenFileException. The second flag
  // changes nothing.
  GFileOutputStream(const GString& path, bool createIfMissing, bool unused = false, bool textMode = false);
  // Takes the handle as it is; closes it at the end only with autoClose.
  GFileOutputStream(GSysFileHandle handle, bool autoClose, bool textMode, const GString& path);
  // Flushes and closes; a failure there can only be logged, so a caller who
  // must know calls close() first.
  virtual ~GFileOutputStream() override;
  GFileOutputStream(const GFileOutputStream&) = delete;
  GFileOutputStream& operator=(const GFileOutputStream&) = delete;

  virtual void flush() override;
  virtual void write(int byte) override;
  virtual void write(const void* buffer, int size, int count) override;

  // Flushes and closes an owned handle; throws GIOException when either fails.
  void close();

  GSysFileHandle getHandle() const { return handle; }
  const GString& getPath() const { return path; }

private:
  void init(bool createIfMissing);
  void writeThrough(const unsigned char* bytes, long long count);
};

#endif
