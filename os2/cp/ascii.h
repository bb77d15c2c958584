// ASCII case for the layer: OS/2 names compare ignoring the case of the ASCII
// letters only, whatever the process locale says.
#ifndef OS2_CP_ASCII_H
#define OS2_CP_ASCII_H

#include <string>
#include <string_view>

namespace os2 {

inline bool IsAsciiLower(char c)
{
  return c >= 'a' && c <= 'z';
}

inline bool IsAsciiUpper(char c)
{
  return c >= 'A' && c <= 'Z';
}

inline bool IsAsciiLetter(char c)
{
  return IsAsciiLower(c) || IsAsciiUpper(c);
}

inline char AsciiUpper(char c)
{
  return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char AsciiLower(char c)
{
  return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// The same for a code point, which leaves everything but ASCII as it is.
inline char32_t AsciiUpper(char32_t c)
{
  return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
      return false;
  return true;
}

inline std::string AsciiUpperCase(std::string_view s)
{
  std::string out(s);
  for (char& c : out)
    c = AsciiUpper(c);
  return out;
}

}  // namespace os2

#endif
