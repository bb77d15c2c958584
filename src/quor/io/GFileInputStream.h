#ifndef GFILEINPUTSTREAM_H
#define GFILEINPUTSTREAM_H

#include <memory>

#include "quor/io/GInputStream.h"
#include "quor/primitives/GString.h"
#include "quor/vfs/GFile.h"

// A buffered stream over a file, opened by name or given as a handle. In text
// mode CR LF reads as LF and the byte 26 ends the input.
class GFileInputStream : public GInputStream
{
public:
  static constexpr int BufferSize = 512;

private:
  GString path;
  GSysFileHandle handle;
  bool autoClose;
  bool textMode;
  int lookahead = -1;
  int bufferPos = 0;
  int bufferCount = 0;
  std::unique_ptr<unsigned char[]> buffer;
  // Set by the byte 26 in text mode: nothing after it belongs to the text.
  bool endMarkSeen = false;

public:
  // Throws GFileNotFoundException for a missing file and GOpenFileException
  // when the file cannot be opened.
  explicit GFileInputStream(const GString& path, bool textMode = false);
  // Takes the handle as it is; closes it at the end only with autoClose.
  GFileInputStream(GSysFileHandle handle, bool autoClose, bool textMode, const GString& path);
  virtual ~GFileInputStream() override;
  GFileInputStream(const GFileInputStream&) = delete;
  GFileInputStream& operator=(const GFileInputStream&) = delete;

  virtual int read() override;
  // Reads the line from the buffer in runs, with the same result as the
  // byte reads the base class would make.
  virtual void readLine(GString& str) override;
  // Bytes already buffered come first, so block and byte reads can be mixed.
  virtual int read(void* buffer, int count) override;
  // A file has no more bytes to come once it has ended: a read of none there
  // throws "Unexpected EOF" rather than waiting for ever.
  virtual void readExact(void* buffer, int count) override;

  GSysFileHandle getHandle() const { return handle; }
  const GString& getPath() const { return path; }

private:
  void init();
  int readRaw();
};

#endif
