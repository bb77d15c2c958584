/*
 * Checks writing to files: line ends in text mode, creating and replacing files, the order of
 * buffered bytes, and errors. Streams are mostly closed by leaving a block before the file is read
 * back, because written bytes may still wait in the buffer. A write error can therefore appear
 * later than the write that caused it.
 */
#include "quor/io/GFileOutputStream.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/primitives/GVArgs.h"
#include "support/LibraryDrives.h"

class GFileOutputStreamTest : public support::LibraryTestDrive
{};

TEST_F(GFileOutputStreamTest, TextModeWritesCrLfForBlocksOnly)
{
  {
    GFileOutputStream out(os2("t.txt"), true, false, true);
    // The block write turns the LF into CR LF; the single-byte write below passes its LF on
    // unchanged.
    out.write("a\nb", 3, 1);
    out.write('\n');
  }
  EXPECT_EQ(readFile("t.txt"), "a\r\nb\n");
  {
    GFileOutputStream out(os2("b.txt"), true, false, false);
    out.write("a\nb", 1, 3);
  }
  EXPECT_EQ(readFile("b.txt"), "a\nb");
}

TEST_F(GFileOutputStreamTest, MissingFileWithoutCreateThrowsAndExistingIsReplaced)
{
  try {
    GFileOutputStream out(os2("none.txt"), false);
    FAIL();
  } catch (GFileNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), GString("Filename: ") + os2("none.txt"));
  }
  // The failed open must not leave an empty file behind.
  EXPECT_FALSE(exists("none.txt"));
  writeFile("old.txt", "a much longer old content");
  {
    GFileOutputStream out(os2("old.txt"), false);
    EXPECT_EQ(out.print("new"), 3);
  }
  EXPECT_EQ(readFile("old.txt"), "new");
}

TEST_F(GFileOutputStreamTest, BytesArriveInOrderAcrossTheBuffer)
{
  std::string expected;
  {
    GFileOutputStream out(os2("o.bin"), true);
    for (int round = 0; round < 5; round++) {
      std::string small(100, static_cast<char>('a' + round));
      std::string big(1500, static_cast<char>('A' + round));
      out.write(small.data(), 1, static_cast<int>(small.size()));
      out.write(big.data(), static_cast<int>(big.size()), 1);
      out.write('.');
      expected += small + big + ".";
    }
    // The answer is the length of the formatted text: "42-x" has 4 characters.
    EXPECT_EQ(out.printf("%d-%s", GVArgs(42).add("x")), 4);
    expected += "42-x";
    // Without the flush the last bytes could still be in the buffer when the file is read.
    out.flush();
    EXPECT_EQ(readFile("o.bin"), expected);
    out.close();
    // A second close must do nothing, neither throw nor write again.
    out.close();
  }
  EXPECT_EQ(readFile("o.bin"), expected);
}

TEST_F(GFileOutputStreamTest, FailedWriteRaisesAnIOException)
{
  GFileOutputStream out(0xFFFF, false, false, "bad");
  // This byte is only buffered, so the bad handle goes unnoticed until the flush.
  out.write('x');
  EXPECT_THROW(out.flush(), GIOException);
  std::string big(2000, 'b');
  EXPECT_THROW(out.write(big.data(), 1, 2000), GIOException);
}
