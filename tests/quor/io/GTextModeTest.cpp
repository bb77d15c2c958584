// The text mode every file stream shares, on bytes in memory.
#include <gtest/gtest.h>

#include <string>

#include "quor/io/GTextMode.h"

namespace {

// Reads the whole text as a stream would: the raw source gives the byte kept
// aside first.
std::string ReadText(const std::string& raw, bool textMode)
{
  size_t pos = 0;
  int lookahead = -1;
  bool endMarkSeen = false;
  auto readRaw = [&] {
    if (lookahead != -1) {
      int c = lookahead;
      lookahead = -1;
      return c;
    }
    return pos < raw.size() ? static_cast<unsigned char>(raw[pos++]) : -1;
  };
  std::string out;
  for (int c; (c = GTextMode::Read(textMode, lookahead, endMarkSeen, readRaw)) != -1;)
    out += static_cast<char>(c);
  return out;
}

TEST(GTextModeTest, ReadJoinsCrLfAndEndsAtTheMark)
{
  struct Case {
    std::string raw, text;
  } cases[] = {
      {"a\r\nb", "a\nb"},
      {"a\rb\r", "a\rb\r"},
      {"\r\r\n", "\r\n"},
      // The mark ends the text, also right after a lone CR.
      {std::string("a\x1A") + "b", "a"},
      {std::string("a\r\x1A") + "b", "a\r"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, ReadText(c.raw, true)) << c.raw;
    EXPECT_EQ(c.raw, ReadText(c.raw, false)) << "binary mode keeps every byte";
  }
}

TEST(GTextModeTest, WriteSendsEveryLfAfterACr)
{
  const std::string text = "a\nb\r\n\n";
  std::string out;
  GTextMode::Write(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long long>(text.size()),
                   [&](int byte) { out += static_cast<char>(byte); });
  EXPECT_EQ("a\r\nb\r\r\n\r\n", out);
}

}  // namespace
