/*
 * Builds line, block and exact reads on the single-byte read() of a subclass. Both loops over
 * read() stop at -1, and readExact() repeats the block read until the count is reached, so a
 * subclass that overrides the block read changes readExact() too.
 */
#include "quor/io/GInputStream.h"

#include "quor/GThread.h"
#include "quor/exceptions/GIOException.h"
#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GInputStream::GInputStream() {}

GInputStream::~GInputStream() {}

void GInputStream::readLine(GString& str)
{
  str.clear();
  for (int c = read(); c != -1; c = read()) {
    // Tested before appending: a line of 1048576 bytes passes, and the next byte throws. The empty
    // name selects the message without a source.
    if (str.length() >= MaxLineLength)
      ThrowLineTooLong(GString::Empty);
    str.append(static_cast<char>(c));
    if (c == '\n')
      break;
  }
}

void GInputStream::ThrowLineTooLong(const GString& source)
{
  GString text("A line is longer than %d bytes: this is no text", GVArgs(MaxLineLength));
  if (!source.isEmpty())
    text = GString("A line of %s is longer than %d bytes: this is no text", GVArgs(source).add(MaxLineLength));
  gthrow_(GIOException(text));
}

int GInputStream::read(void* buffer, int count)
{
  if (count <= 0)
    return 0;
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  int stored = 0;
  while (stored < count) {
    int c = read();
    if (c == -1)
      break;
    bytes[stored++] = static_cast<unsigned char>(c);
  }
  return stored;
}

void GInputStream::readExact(void* buffer, int count)
{
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  int pos = 0;
  while (pos < count) {
    // Asks only for the rest, so short answers add up: 10 wanted and 4 received leaves 6 for the
    // next round.
    int n = read(bytes + pos, count - pos);
    if (n < 0)
      gthrow_(GIOException("Unexpected EOF"));
    if (n == 0) {
      // The bytes have not arrived yet (a pipe whose writer is still busy).
      GThread::Sleep(45);
      continue;
    }
    pos += n;
  }
}
