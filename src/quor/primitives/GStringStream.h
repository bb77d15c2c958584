#ifndef GSTRINGSTREAM_H
#define GSTRINGSTREAM_H

#include "quor/io/GInputStream.h"
#include "quor/primitives/GString.h"

// An input stream over a private copy of a text, so that a tokenizer can read a
// string in memory as it reads a file.
class GStringStream : public GInputStream
{
private:
  GString text;
  int pos = 0;

public:
  explicit GStringStream(const GString& text);
  virtual ~GStringStream() override;

  GStringStream(const GStringStream&) = delete;
  GStringStream& operator=(const GStringStream&) = delete;

  // The next character as 0 to 255; -1 from the end on, however often it is asked.
  virtual int read() override;
  using GInputStream::read;
  // The same line as the byte-wise read gives, in one copy.
  virtual void readLine(GString& str) override;
};

#endif
