#ifndef GRANDOMACCESSFILE_H
#define GRANDOMACCESSFILE_H

#include "quor/io/GInputStream.h"
#include "quor/io/GOutputStream.h"
#include "quor/vfs/GFile.h"

// A file that is read, written and positioned, without a read buffer. Mode
// "r" opens an existing file for reading; "w", "rw" and "a" create a new file.
class GRandomAccessFile : public GInputStream, public GOutputStream
{
private:
  bool textMode;
  bool readable = false;
  bool writable = false;
  GFile file;
  GSysFileHandle handle = 0;
  int lookahead = -1;
  bool endMarkSeen = false;

public:
  // Throws GIllegalArgumentException "Mode must be r, w, rw or a.",
  // GFileNotFoundException or GOpenFileException.
  GRandomAccessFile(const GString& path, const GString& mode, bool textMode = false);
  virtual ~GRandomAccessFile() override;
  GRandomAccessFile(const GRandomAccessFile&) = delete;
  GRandomAccessFile& operator=(const GRandomAccessFile&) = delete;

  // Input.
  virtual int read() override;
  virtual void readLine(GString& str) override;
  virtual int read(void* buffer, int count) override;
  // Throws "Unexpected EOF" when the file ends first.
  virtual void readExact(void* buffer, int count) override;

  // Output.
  virtual void flush() override;
  virtual void write(int byte) override;
  virtual void write(const void* buffer, int size, int count) override;

  // Positions; each throws GIOException.
  void seek(long long offset);
  void seekFromCurrent(long long offset);
  void seekFromEnd(long long offset);
  long long length();

  GSysFileHandle getHandle() const { return handle; }
  virtual GString toString() const override;

private:
  void init(const GString& mode);
  void requireReadable() const;
  void requireWritable() const;
  void checkSeek(APIRET rc) const;
  int readRaw();
  void writeBytes(const unsigned char* bytes, long long count);
};

#endif
