// Percent-encoding of paths: every byte survives the round trip, and broken
// escapes are refused rather than guessed.
#include <gtest/gtest.h>

#include <string>

#include "../../../os2/cp/percent.h"

namespace {

TEST(PercentTest, EncodesAndDecodesEveryByte)
{
  struct Case {
    std::string plain, encoded;
  } cases[] = {{"/home/u/a b.txt", "/home/u/a%20b.txt"},
               {"/home/u/50%.txt", "/home/u/50%25.txt"},
               {"/x/(it's)~!*", "/x/(it's)~!*"},
               {"/\xC3\xA4#?\n", "/%C3%A4%23%3F%0A"}};
  // Bytes are encoded singly: C3 A4 becomes %C3%A4 and a newline %0A, while slashes, brackets and
  // ~!* stay as they are.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(os2::PercentEncode(c.plain), c.encoded);
    std::string back;
    ASSERT_TRUE(os2::PercentDecode(c.encoded, back));
    EXPECT_EQ(back, c.plain);
  }
  std::string all;
  // Starts at 1 because the decoder refuses an encoded zero byte, as the next test shows.
  for (int b = 1; b < 256; b++)
    all += char(b);
  std::string back;
  ASSERT_TRUE(os2::PercentDecode(os2::PercentEncode(all), back));
  EXPECT_EQ(back, all);
}

TEST(PercentTest, RefusesBrokenEscapesAndNul)
{
  // In order: no digits, one digit, digits that are not hexadecimal, a zero byte, and a bad first
  // digit.
  for (const char* bad : {"/a%", "/a%2", "/a%zz", "/a%00b", "%G1"}) {
    std::string out;
    EXPECT_FALSE(os2::PercentDecode(bad, out)) << bad;
  }
}

}  // namespace
