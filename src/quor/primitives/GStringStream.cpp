#include "quor/primitives/GStringStream.h"

GStringStream::GStringStream(const GString& text) : text(text) {}

GStringStream::~GStringStream() {}

int GStringStream::read()
{
  if (pos >= text.length())
    return -1;
  return static_cast<unsigned char>(text.charAt(pos++));
}
