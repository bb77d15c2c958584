#ifndef GOUTPUTSTREAM_H
#define GOUTPUTSTREAM_H

#include "quor/primitives/GObject.h"

class GString;
class GVArgs;

// An abstract sink of bytes. A subclass supplies flush and the single-byte
// write; the block write and the printing are built on them.
class GOutputStream : public GObject
{
public:
  GOutputStream();
  virtual ~GOutputStream() override;

  virtual void flush() = 0;
  // Writes the low 8 bits of the value.
  virtual void write(int byte) = 0;
  // Writes size x count bytes.
  virtual void write(const void* buffer, int size, int count);
  // Answers the number of characters written.
  virtual int print(const GString& str);
  virtual int printf(const char* format, const GVArgs& args);
};

#endif
