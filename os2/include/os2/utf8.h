// UTF-8 for the layer and the library alike: one decoder with the strict rules,
// used wherever text is matched, drawn, measured, edited or passed to the
// display. Not part of os2.h: it is the layer's own helper, not an OS/2 call.
//
// Linux names are bytes; most are UTF-8, some are not. A byte that does not
// start a well-formed sequence (a stray continuation byte, an overlong form, a
// surrogate, a value above U+10FFFF, a sequence cut short) is stepped over
// alone, so no byte is ever dropped and decoding picks up at the next one.
#ifndef OS2_UTF8_H
#define OS2_UTF8_H

#include <string>
#include <string_view>

namespace os2::utf8 {

// What Next answers for a byte that starts no well-formed sequence.
inline constexpr char32_t Invalid = 0xFFFFFFFF;
inline constexpr char32_t Replacement = 0xFFFD;

// A byte of the form 10xxxxxx, which never starts a character.
inline constexpr bool IsContinuation(unsigned char b)
{
  return (b & 0xC0) == 0x80;
}

// Decodes the character at s[i] and steps i over it (over one byte when it
// answers Invalid). i must be below s.size().
char32_t Next(std::string_view s, size_t& i);

// The same, with U+FFFD for an invalid byte: what text drawing shows.
inline char32_t NextOrReplacement(std::string_view s, size_t& i)
{
  char32_t c = Next(s, i);
  return c == Invalid ? Replacement : c;
}

// The number of bytes of the character at s[i] (1 for an invalid byte).
size_t Length(std::string_view s, size_t i);

// The start of the character that ends at i (i - 1 when the bytes before i
// are not the end of one well-formed sequence). i must be above 0.
size_t Previous(std::string_view s, size_t i);

// Appends c encoded; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& out, char32_t c);

// s with every invalid byte replaced by U+FFFD.
std::string Sanitize(std::string_view s);

bool IsValid(std::string_view s);

// Characters of s, an invalid byte counting as one.
size_t Count(std::string_view s);

}  // namespace os2::utf8

#endif
