#ifndef GTEXTMODE_H
#define GTEXTMODE_H

// The text mode of the file streams: CR LF reads as LF, a byte 26 (Ctrl+Z)
// ends the text, and every LF written goes out as CR LF.
namespace GTextMode {

constexpr int EndMark = 26;

// The next byte of the text, or -1 at its end. readRaw gives the source's
// next byte (the one kept in lookahead first); the byte after a lone CR is
// kept raw in lookahead, so that a byte 26 there still ends the text when
// its turn comes.
template <class ReadRaw>
int Read(bool textMode, int& lookahead, bool& endMarkSeen, ReadRaw readRaw)
{
  if (endMarkSeen)
    return -1;
  const int c = readRaw();
  if (!textMode)
    return c;
  if (c == EndMark) {
    endMarkSeen = true;
    return -1;
  }
  if (c == '\r') {
    const int next = readRaw();
    if (next == '\n')
      return '\n';
    lookahead = next;
  }
  return c;
}

// Hands the bytes to put one by one, each LF after a CR.
template <class Put>
void Write(const unsigned char* bytes, long long count, Put put)
{
  for (long long i = 0; i < count; i++) {
    if (bytes[i] == '\n')
      put('\r');
    put(bytes[i]);
  }
}

}  // namespace GTextMode

#endif
