// Percent-encoding of paths.
#include "percent.h"

#include <cstring>

#include "ascii.h"

namespace os2 {

namespace {

// Turns path bytes into percent escapes and back. The encoder treats each byte alone, so a
// multi-byte UTF-8 character becomes several escapes, and the decoder accepts hex digits of either
// case, refusing the input when the helper answers -1.
int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view s)
{
  static const char HexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    // strchr also finds the string's own terminator, so without the test for zero a NUL byte would
    // pass unescaped.
    if (IsAsciiLetter(ch) || (c >= '0' && c <= '9') || (c != 0 && strchr("-_.!~*'()/", c) != nullptr)) {
      out += ch;
    } else {
      out += '%';
      out += HexDigits[c >> 4];
      out += HexDigits[c & 15];
    }
  }
  return out;
}

bool PercentDecode(std::string_view s, std::string& out)
{
  out.clear();
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size())
      return false;
    int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
      return false;
    out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

}  // namespace os2
