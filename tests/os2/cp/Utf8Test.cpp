/*
 * Feeds byte strings to the functions of os2::utf8 and compares decoding, counting, repair,
 * stepping and encoding with results written out by hand. The shared rule is that a byte which
 * starts no well-formed character stands alone: it is one step long and yields one Invalid or one
 * replacement character, EF BF BD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os2/utf8.h"

namespace {

using os2::utf8::Invalid;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;  // Invalid for each byte that starts no character
};

TEST(Utf8Test, DecodesWellFormedTextAndStepsOverEachInvalidByteAlone)
{
  const char32_t X = Invalid;
  // The string of the case cut short by ASCII is split in two literals, since the hex escape would
  // otherwise take the A as a further digit.
  const DecodeCase cases[] = {
      {"ascii", "a.txt", U"a.txt"},
      {"two three four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE4, 0x20AC, 0x1F600}},
      {"lowest and highest", "\xC2\x80\xF4\x8F\xBF\xBF", {0x80, 0x10FFFF}},
      {"stray continuation", "a\x80z", {'a', X, 'z'}},
      {"overlong two bytes", "\xC0\xAF", {X, X}},
      {"overlong three bytes", "\xE0\x80\xAF", {X, X, X}},
      {"overlong four bytes", "\xF0\x80\x80\xAF", {X, X, X, X}},
      {"surrogate", "\xED\xA0\x80", {X, X, X}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {X, X, X, X}},
      {"lead bytes F5 to FF", "\xF5\xFF", {X, X}},
      {"cut short before the end", "\xE2\x82", {X, X}},
      {"cut short by ASCII",
       "\xE2\x82"
       "A",
       {X, X, 'A'}},
      {"zero byte", std::string("a\0b", 3), {'a', 0, 'b'}},
  };
  // Next() moves i itself, so the inner loop has no step of its own.
  for (const DecodeCase& c : cases) {
    std::u32string got;
    for (size_t i = 0; i < c.bytes.size();)
      got += os2::utf8::Next(c.bytes, i);
    EXPECT_EQ(c.expected, got) << c.name;
    EXPECT_EQ(c.expected.size(), os2::utf8::Count(c.bytes)) << c.name;
  }
}

TEST(Utf8Test, SanitizeShowsEveryInvalidByteAndKeepsTheRest)
{
  EXPECT_EQ("a\xEF\xBF\xBD\xEF\xBF\xBDz", os2::utf8::Sanitize("a\xC0\xAFz"));
  EXPECT_EQ("\xD0\x96\xEF\xBF\xBD", os2::utf8::Sanitize("\xD0\x96\xFF"));
  EXPECT_TRUE(os2::utf8::IsValid("\xE6\x97\xA5\xE6\x9C\xAC"));
  EXPECT_FALSE(os2::utf8::IsValid("\xED\xBF\xBF"));
}

TEST(Utf8Test, StepsForwardAndBackOverWholeCharacters)
{
  // Characters start at 0, 1, 4 and 8; the stray 0x80 at 3 is a step of its own in both
  // directions.
  const std::string s = "a\xD0\x96\x80\xF0\x9F\x98\x80z";
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += os2::utf8::Length(s, i))
    starts.push_back(i);
  EXPECT_EQ((std::vector<size_t>{0, 1, 3, 4, 8}), starts);
  std::vector<size_t> back;
  for (size_t i = s.size(); i > 0; i = os2::utf8::Previous(s, i))
    back.push_back(os2::utf8::Previous(s, i));
  EXPECT_EQ((std::vector<size_t>{8, 4, 3, 1, 0}), back);
}

TEST(Utf8Test, AppendEncodesAndReplacesWhatIsNoCharacter)
{
  std::string out;
  // The last two, a surrogate and a value above 0x10FFFF, each become EF BF BD.
  for (char32_t c :
       {char32_t('A'), char32_t(0x416), char32_t(0x20AC), char32_t(0x1F600), char32_t(0xD800), char32_t(0x110000)})
    os2::utf8::Append(out, c);
  EXPECT_EQ("A\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD", out);
}

}  // namespace
