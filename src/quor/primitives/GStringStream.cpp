#include "quor/primitives/GStringStream.h"

GStringStream::GStringStream(const GString& text) : text(text) {}

GStringStream::~GStringStream() {}

int GStringStream::read()
{
  if (pos >= text.length())
    return -1;
  return static_cast<unsigned char>(text.charAt(pos++));
}

void GStringStream::readLine(GString& str)
{
  // The tokenizers read their scripts line by line; a call per byte was a
  // fifth of a script's compile time.
  str.clear();
  const int length = text.length();
  if (pos >= length)
    return;
  const int lineFeed = text.indexOf('\n', pos);
  const int end = lineFeed < 0 ? length : lineFeed + 1;
  str.append(text.cstring() + pos, end - pos);
  pos = end;
}
