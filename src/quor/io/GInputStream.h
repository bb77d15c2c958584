#ifndef GINPUTSTREAM_H
#define GINPUTSTREAM_H

#include "quor/primitives/GObject.h"

class GString;

// An abstract source of bytes. A subclass supplies the single-byte read; the
// line and block reads are built on it and work unchanged on every stream.
class GInputStream : public GObject
{
public:
  GInputStream();
  virtual ~GInputStream() override;

  // The next byte as 0 to 255, or -1 at the end of the input.
  virtual int read() = 0;

  // Empties str, then appends every byte up to and including the first LF.
  // At the end of the input the line ends without LF; with nothing read it is empty.
  // A line longer than MaxLineLength throws GIOException (ThrowLineTooLong):
  // no text read line by line has such lines, and a device or a binary file
  // would fill the memory.
  virtual void readLine(GString& str);

  static constexpr int MaxLineLength = 1 << 20;
  [[noreturn]] static void ThrowLineTooLong(const GString& source);

  // Stores up to count bytes and answers how many; 0 at the end (or for count <= 0).
  virtual int read(void* buffer, int count);

  // Returns only when count bytes are stored. A block read of no bytes counts as
  // data that has not arrived yet, so it waits 45 ms and tries again; a negative
  // answer throws GIOException "Unexpected EOF".
  virtual void readExact(void* buffer, int count);
};

#endif
