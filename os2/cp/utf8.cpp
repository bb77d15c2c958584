/*
 * Decodes and encodes UTF-8, with one strict decoder, Next, beneath the other readers. It moves
 * the caller's index past one character, or past a single byte where the sequence is malformed, so
 * every scan advances and ends. Length, Previous, Sanitize, IsValid and Count all step through it
 * and so agree on where characters begin. No state is kept between calls.
 */
#include "os2/utf8.h"

namespace os2::utf8 {

// The index must be below s.size(), as the lead byte is read unchecked.
char32_t Next(std::string_view s, size_t& i)
{
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  // The lead byte gives the length and the range the second byte must lie in;
  // those ranges exclude overlong forms, surrogates and values past U+10FFFF.
  size_t n;
  unsigned char low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF)
    n = 2;
  else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0)
      low = 0xA0;
    else if (b == 0xED)
      high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0)
      low = 0x90;
    else if (b == 0xF4)
      high = 0x8F;
  } else {
    ++i;
    return Invalid;
  }
  if (s.size() - i < n) {
    ++i;
    return Invalid;
  }
  const auto second = static_cast<unsigned char>(s[i + 1]);
  if (second < low || second > high) {
    ++i;
    return Invalid;
  }
  // The shift leaves the lead byte's payload bits: for E2 82 AC, n is 3, the mask 0x0F and c
  // starts at 2, then grows to 0x82 and 0x20AC.
  char32_t c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(t)) {
      ++i;
      return Invalid;
    }
    c = (c << 6) | (t & 0x3F);
  }
  i += n;
  return c;
}

size_t Length(std::string_view s, size_t i)
{
  size_t j = i;
  (void)Next(s, j);
  return j - i;
}

// Needs i of at least 1. One-byte characters and malformed bytes both end in the i - 1 at the
// bottom.
size_t Previous(std::string_view s, size_t i)
{
  for (size_t back = 2; back <= 4 && back <= i; ++back) {
    const size_t start = i - back;
    const auto b = static_cast<unsigned char>(s[start]);
    if (IsContinuation(b))
      continue;
    size_t j = start;
    // The character must end exactly at i: in C3 A9 A9 with i = 3, the one at 0 ends at 2, so the
    // last byte stands alone.
    if (Next(s, j) != Invalid && j == i)
      return start;
    break;
  }
  return i - 1;
}

void Append(std::string& out, char32_t c)
{
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    c = Replacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Sanitize(std::string_view s)
{
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    if (Next(s, i) == Invalid)
      out.append("\xEF\xBF\xBD");
    else
      out.append(s.substr(start, i - start));
  }
  return out;
}

bool IsValid(std::string_view s)
{
  for (size_t i = 0; i < s.size();)
    if (Next(s, i) == Invalid)
      return false;
  return true;
}

// A malformed byte counts as one character: 80 80 gives 2.
size_t Count(std::string_view s)
{
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n)
    (void)Next(s, i);
  return n;
}

}  // namespace os2::utf8
