// The text model of the multi-line entry field: conversions, selection
// bounds, words, and the import and export of text in its formats.
#include <algorithm>
#include <cstring>

#include "mle-text.h"
#include "os2/utf8.h"

namespace os2::pm::mle {

std::string toUtf8(const std::u32string& s, size_t from, size_t to)
{
  std::string out;
  for (size_t i = from; i < to && i < s.size(); i++)
    utf8::Append(out, s[i]);
  return out;
}

// Text as the control keeps it: every line end (CR LF, CR or LF) becomes one
// LF, and bytes that are not UTF-8 become U+FFFD.
std::u32string fromUtf8(std::string_view s)
{
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    char32_t c = utf8::NextOrReplacement(s, i);
    if (c == U'\r') {
      if (i < s.size() && s[i] == '\n')
        i++;
      c = U'\n';
    }
    if (c == U'\0')
      break;
    out.push_back(c);
  }
  return out;
}

size_t bytesOf(char32_t c)
{
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The byte offset of a character index, and the index of the character at or
// before a byte offset (a negative offset is the text's end).
LONG toBytes(const Mle& m, size_t index)
{
  size_t n = 0;
  for (size_t i = 0; i < index && i < m.text.size(); i++)
    n += bytesOf(m.text[i]);
  return LONG(n);
}

size_t toIndex(const Mle& m, LONG bytes)
{
  if (bytes < 0)
    return m.text.size();
  size_t n = 0, i = 0;
  for (; i < m.text.size(); i++) {
    n += bytesOf(m.text[i]);
    if (n > size_t(bytes))
      return i;
  }
  return i;
}

size_t selMin(const Mle& m)
{
  return std::min(m.anchor, m.cursor);
}

size_t selMax(const Mle& m)
{
  return std::max(m.anchor, m.cursor);
}

bool isWordChar(char32_t c)
{
  return c != U' ' && c != U'\t' && c != U'\n';
}

size_t wordLeft(const Mle& m, size_t at)
{
  while (at > 0 && !isWordChar(m.text[at - 1]))
    at--;
  while (at > 0 && isWordChar(m.text[at - 1]))
    at--;
  return at;
}

size_t wordRight(const Mle& m, size_t at)
{
  while (at < m.text.size() && isWordChar(m.text[at]))
    at++;
  while (at < m.text.size() && !isWordChar(m.text[at]))
    at++;
  return at;
}

// A character in the import and export format.
void appendFormatted(const Mle& m, std::string& out, char32_t c)
{
  if (c == U'\n' && m.format == MLFIE_CFTEXT)
    out += "\r\n";
  else
    utf8::Append(out, c);
}

MRESULT exportText(Mle& m, PIPT offset, PULONG count)
{
  if (offset == nullptr || count == nullptr || m.ieBuffer == nullptr)
    return 0;
  size_t at = toIndex(m, std::max<LONG>(0, *offset));
  size_t end = toIndex(m, toBytes(m, at) + LONG(std::min<ULONG>(*count, 0x7FFFFFFF - ULONG(toBytes(m, at)))));
  size_t bytes = 0;
  size_t i = at;
  std::string one;
  for (; i < end; i++) {
    one.clear();
    appendFormatted(m, one, m.text[i]);
    if (bytes + one.size() > m.ieSize)
      break;
    std::memcpy(m.ieBuffer + bytes, one.data(), one.size());
    bytes += one.size();
  }
  ULONG taken = ULONG(toBytes(m, i) - toBytes(m, at));
  *count -= std::min(*count, taken);
  *offset = toBytes(m, i);
  return MRFROMLONG(bytes);
}

MRESULT importText(Mle& m, PIPT offset, ULONG bytes)
{
  if (offset == nullptr || m.ieBuffer == nullptr)
    return 0;
  std::string_view raw(m.ieBuffer, std::min(bytes, m.ieSize));
  // A character cut at the end of the buffer waits for the next import.
  size_t whole = raw.size();
  for (size_t back = 1; back <= 3 && back <= raw.size(); back++) {
    unsigned char b = static_cast<unsigned char>(raw[raw.size() - back]);
    if ((b & 0xC0) == 0x80)
      continue;
    size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (need > back)
      whole = raw.size() - back;
    break;
  }
  std::u32string t = fromUtf8(raw.substr(0, whole));
  size_t at = *offset < 0 ? m.cursor : toIndex(m, *offset);
  if (!replace(m, at, at, t))
    return 0;
  *offset = toBytes(m, at + t.size());
  return MRFROMLONG(whole);
}

}  // namespace os2::pm::mle
