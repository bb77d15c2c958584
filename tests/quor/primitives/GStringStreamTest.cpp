/*
 * Reads strings through the stream interface, byte by byte, by line and by block, and compares the
 * stream's line read with the base class version. The end is -1 for a single byte and a count of 0
 * for a block.
 */
#include "quor/primitives/GStringStream.h"

#include <gtest/gtest.h>

TEST(GStringStreamTest, ReadsEachCharacterThenKeepsAnsweringEnd)
{
  GStringStream stream(GString("ab"));
  EXPECT_EQ(stream.read(), 97);
  EXPECT_EQ(stream.read(), 98);
  EXPECT_EQ(stream.read(), -1);
  EXPECT_EQ(stream.read(), -1);
}

TEST(GStringStreamTest, EmptyTextEndsAtOnce)
{
  GStringStream stream(GString::Empty);
  EXPECT_EQ(stream.read(), -1);
}

TEST(GStringStreamTest, HighBytesAreNotNegative)
{
  // Byte 0xc8 must arrive as 200; sign extension would give -56 and let byte 0xff pass for the end
  // mark.
  GStringStream stream(GString("\xc8"));
  EXPECT_EQ(stream.read(), 200);
  EXPECT_EQ(stream.read(), -1);
}

TEST(GStringStreamTest, ReadsAPrivateCopyOfTheText)
{
  GString text("xy");
  GStringStream stream(text);
  text = "zz";
  EXPECT_EQ(stream.read(), 'x');
}

TEST(GStringStreamTest, LineAndBlockReadsWorkOnTop)
{
  GStringStream stream(GString("one\ntwo"));
  GString line;
  stream.readLine(line);
  EXPECT_STREQ(line.cstring(), "one\n");
  char block[8] = {};
  EXPECT_EQ(stream.read(block, 8), 3);
  EXPECT_STREQ(block, "two");
  EXPECT_EQ(stream.read(block, 8), 0);
}

// The stream's own line read must give exactly what the byte-wise read of
// the base class gives, zero bytes and a missing last line end included.
TEST(GStringStreamTest, LineReadsMatchTheByteWiseRead)
{
  const GString texts[] = {GString(""), GString("\n"), GString("a\n\nb"), GString("x\r\ny\r\n"), GString("no end"), [] {
                             GString s("zero");
                             s.append('\0');
                             s += "\nrest";
                             return s;
                           }()};
  for (const GString& text : texts) {
    GStringStream fast(text);
    GStringStream slow(text);
    GString a, b;
    // Six reads exceed the lines in each text, so reads past the end are compared too.
    for (int i = 0; i < 6; i++) {
      fast.readLine(a);
      // The qualified name bypasses the stream's own readLine.
      slow.GInputStream::readLine(b);
      ASSERT_TRUE(a.equals(b)) << "line " << i << " of " << text.cstring();
    }
  }
}
