/*
 * Checks a file that is read, written and positioned through one object. The opening mode decides
 * what is allowed: a wrong mode fails in the constructor, a forbidden read or write when it is
 * called. Other tests cover positions beyond 32 bits, the text mode, and exact reads that meet the
 * end of the file.
 */
#include "quor/io/GRandomAccessFile.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "support/LibraryDrives.h"

namespace fs = std::filesystem;

class GRandomAccessFileTest : public support::LibraryTestDrive
{};

TEST_F(GRandomAccessFileTest, ModesAndTheirMessages)
{
  try {
    GRandomAccessFile f(os2("x"), "x");
    FAIL();
  } catch (GIllegalArgumentException& e) {
    EXPECT_STREQ(e.getMessage(), "Mode must be r, w, rw or a.");
  }
  try {
    GRandomAccessFile f(os2("missing"), "r");
    FAIL();
  } catch (GFileNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), GString("Filename: ") + os2("missing"));
  }
  writeFile("r.txt", "data");
  GRandomAccessFile reader(os2("r.txt"), "r");
  try {
    reader.write('x');
    FAIL();
  } catch (GIOException& e) {
    EXPECT_STREQ(e.getMessage(), "File not writable.");
  }
  EXPECT_THROW(reader.print("x"), GIOException);
  try {
    reader.seek(-1);
    FAIL();
  } catch (GIOException& e) {
    EXPECT_STREQ(e.getMessage(), "Invalid offset: -1");
  }
  // None of the refused writes may have changed the file.
  EXPECT_EQ(readFile("r.txt"), "data");

  // The writing modes make a new file and leave an existing one alone.
  EXPECT_THROW(GRandomAccessFile(os2("r.txt"), "w"), GOpenFileException);
  EXPECT_EQ(readFile("r.txt"), "data");
  GRandomAccessFile writer(os2("w.txt"), "w");
  writer.write("abc", 3, 1);
  try {
    writer.read();
    FAIL();
  } catch (GIOException& e) {
    EXPECT_STREQ(e.getMessage(), "File not readable.");
  }
  GString line("stale");
  EXPECT_THROW(writer.readLine(line), GIOException);
  // The line is emptied before the exception is thrown, so a caller does not find the old text in
  // it.
  EXPECT_STREQ(line, "");
  // The writer is still open and was not flushed, so the bytes must already have reached the file.
  EXPECT_EQ(readFile("w.txt"), "abc");
}

TEST_F(GRandomAccessFileTest, ReadWriteAndSeekBeyondFourGigabytes)
{
  // 5 GiB does not fit in 32 bits, so an offset cut to that size would land in the wrong place.
  const long long big = 5LL * 1024 * 1024 * 1024;
  {
    GRandomAccessFile f(os2("big.bin"), "rw");
    // Seeking past the end of the new file is allowed; the write that follows extends it to
    // exactly big bytes.
    f.seek(big - 4);
    f.write("tail", 4, 1);
    EXPECT_EQ(f.length(), big);
    f.seek(big - 4);
    char buffer[8] = {};
    // Eight bytes are asked for and the four up to the end are delivered.
    EXPECT_EQ(f.read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "tail");
    f.seekFromEnd(-2);
    EXPECT_EQ(f.read(), 'i');
    // The read of 'i' left the position at big - 1, so going back 3 reaches the 't' at big - 4.
    f.seekFromCurrent(-3);
    EXPECT_EQ(f.read(), 't');
    f.seekFromCurrent(0);
    EXPECT_EQ(f.read(), 'a');
  }
  EXPECT_EQ(fs::file_size(native("big.bin")), static_cast<uintmax_t>(big));
}

TEST_F(GRandomAccessFileTest, TextModeReadsLinesAndStopsAtByte26)
{
  // The literal is split because the "a" of "after" would otherwise belong to the hexadecimal
  // escape.
  writeFile("t.txt", "one\r\ntwo\rthree\r\n\x1A"
                     "after");
  GRandomAccessFile f(os2("t.txt"), "r", true);
  GString line;
  f.readLine(line);
  EXPECT_STREQ(line, "one\n");
  f.readLine(line);
  EXPECT_STREQ(line, "two\rthree\n");
  f.readLine(line);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(f.read(), -1);
  // Seeking also has to forget that the end mark was met, or each later read would still answer
  // -1.
  f.seek(0);
  char buffer[4];
  // The count is in translated bytes: five raw bytes, with CR LF at their end, give these four.
  EXPECT_EQ(f.read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "one\n");
}

TEST_F(GRandomAccessFileTest, TextModeWritesCrLf)
{
  {
    GRandomAccessFile f(os2("o.txt"), "a", true);
    // The answer counts the characters passed in, 3, although four bytes reach the file.
    EXPECT_EQ(f.print("a\nb"), 3);
    f.write('\n');
    f.flush();
  }
  EXPECT_EQ(readFile("o.txt"), "a\r\nb\n");
}

TEST_F(GRandomAccessFileTest, ReadExactThrowsAtTheEnd)
{
  writeFile("s.bin", "12345");
  GRandomAccessFile f(os2("s.bin"), "r");
  char buffer[8];
  f.readExact(buffer, 5);
  EXPECT_EQ(std::string(buffer, 5), "12345");
  // Two bytes are left from here, one fewer than the exact read below asks for.
  f.seek(3);
  try {
    f.readExact(buffer, 3);
    FAIL();
  } catch (GIOException& e) {
    EXPECT_STREQ(e.getMessage(), "Unexpected EOF");
  }
}
