/*
 * Checks reading from files: by byte, by block and by line, in binary and in text mode. The tests
 * write a file with known bytes, open a stream on its path or on a handle, and compare what comes
 * back. Much of the care goes to the internal buffer, since byte, block and line reads share one
 * position and must not lose or repeat bytes when mixed. The rest covers failures, the closing of
 * handles and the limit on the length of a line.
 */
#include "quor/io/GFileInputStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIOException.h"
#include "support/LibraryDrives.h"

namespace {

// Collects bytes until read() answers -1, so it relies on a byte 0xFF arriving as 255 and not as
// -1.
std::string ReadAll(GInputStream& in)
{
  std::string out;
  for (int c = in.read(); c != -1; c = in.read())
    out += static_cast<char>(c);
  return out;
}

}  // namespace

class GFileInputStreamTest : public support::LibraryTestDrive
{};

// A CR vanishes only directly before an LF: in "\r\r\n" the first CR is followed by another CR and
// stays, the second joins the LF. A CR before the byte 26 or the end of the file stays too.
TEST_F(GFileInputStreamTest, TextModeJoinsCrLfAndStopsAtByte26)
{
  struct Case {
    std::string raw, text;
  } cases[] = {
      {"a\r\nb\rc", "a\nb\rc"},
      {"a\r\nb\x1A"
       "c\r\n",
       "a\nb"},
      {"x\r\x1Ay", "x\r"},
      {"end\r", "end\r"},
      {"\r\r\n", "\r\n"},
  };
  for (const Case& c : cases) {
    writeFile("t.txt", c.raw);
    GFileInputStream in(os2("t.txt"), true);
    EXPECT_EQ(ReadAll(in), c.text);
    // The end is lasting: in text mode another read must not go on to the bytes behind the mark.
    EXPECT_EQ(in.read(), -1);
    GFileInputStream binary(os2("t.txt"), false);
    EXPECT_EQ(ReadAll(binary), c.raw);
  }
}

TEST_F(GFileInputStreamTest, ReadLineKeepsTheRawLineEnd)
{
  writeFile("l.txt", "x\r\ny");
  GFileInputStream in(os2("l.txt"));
  GString line;
  in.readLine(line);
  EXPECT_STREQ(line, "x\r\n");
  in.readLine(line);
  EXPECT_STREQ(line, "y");
  // At the end of the file readLine() gives an empty line and does not throw. An empty line of
  // text still holds its line end, so the two can be told apart.
  in.readLine(line);
  EXPECT_STREQ(line, "");
}

TEST_F(GFileInputStreamTest, LinesFromTheBufferMatchByteReads)
{
  // Line ends, CRs, the byte 26 and long lines at and across the edges of
  // the buffer; each file read by lines, with a byte read between some of
  // them, against the same reads made byte by byte.
  const int size = GFileInputStream::BufferSize;
  // Longer than two whole buffers, so a single line needs several fills.
  const std::string longLine(static_cast<size_t>(size) * 2 + 17, 'L');
  // Leaves one byte of the first buffer free: with "\r\n" after it, the CR is the last byte of one
  // fill and the LF the first of the next.
  const std::string toEdge(static_cast<size_t>(size) - 1, 'e');
  const std::string contents[] = {
      "one\ntwo\r\nthree\rfour\n\nlast",
      toEdge + "\r\nnext\n",
      toEdge + "\rx\n",
      toEdge + "\n\r\n",
      longLine + "\n" + longLine + "\r\n" + longLine,
      "before\x1A" + longLine + "\n",
      toEdge + "\x1A" + "after\n",
      "\r\r\n\r",
      "",
      std::string("nul\0inside\nend", 14),
  };
  for (const std::string& content : contents)
    for (bool text : {false, true}) {
      writeFile("lines.txt", content);
      GFileInputStream fast(os2("lines.txt"), text);
      GFileInputStream slow(os2("lines.txt"), text);
      // Twelve rounds go past the last line of each content, so the empty results after the end
      // are compared as well.
      for (int i = 0; i < 12; ++i) {
        GString a, b;
        fast.readLine(a);
        // The qualified call bypasses the stream's own readLine() and runs the base class version,
        // which serves as the reference.
        slow.GInputStream::readLine(b);
        // Compares by length, since one of the contents holds a zero byte that would end a C
        // string early.
        ASSERT_EQ(std::string(a.cstring(), static_cast<size_t>(a.length())),
                  std::string(b.cstring(), static_cast<size_t>(b.length())))
            << "line " << i << (text ? " in text mode" : "") << " of \"" << content.substr(0, 40) << "\"";
        // After rounds 1, 4, 7 and 10 a single byte is read, which shows a line read that left the
        // position wrong.
        if (i % 3 == 1) {
          ASSERT_EQ(fast.read(), slow.read());
        }
      }
    }
}

TEST_F(GFileInputStreamTest, BlockReadsServeBufferedBytesFirst)
{
  std::string content;
  for (int i = 0; i < 3000; i++)
    content += static_cast<char>('a' + i % 26);
  writeFile("m.bin", content);
  GFileInputStream in(os2("m.bin"));
  std::string got;
  // This first single read may buffer more than one byte; the block read after it has to begin
  // with the second byte of the file.
  got += static_cast<char>(in.read());
  char block[700];
  while (true) {
    int n = in.read(block, sizeof(block));
    if (n <= 0)
      break;
    // A block read may deliver fewer bytes than asked for, so only the n bytes that arrived are
    // appended.
    got.append(block, static_cast<size_t>(n));
    int c = in.read();
    if (c == -1)
      break;
    got += static_cast<char>(c);
  }
  EXPECT_EQ(got, content);
  EXPECT_EQ(in.read(block, 0), 0);
}

TEST_F(GFileInputStreamTest, ReadExactThrowsAtTheEndOfAFile)
{
  writeFile("s.bin", "0123456789");
  GFileInputStream in(os2("s.bin"));
  char buffer[16] = {};
  in.readExact(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  in.readExact(buffer, 6);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  // All 10 bytes are used up by now (4 + 6), yet asking for none must not count as reaching the
  // end.
  in.readExact(buffer, 0);
  try {
    in.readExact(buffer, 1);
    FAIL();
  } catch (GIOException& e) {
    EXPECT_STREQ(e.getMessage(), "Unexpected EOF");
  }
}

TEST_F(GFileInputStreamTest, MissingFileNamesThePath)
{
  try {
    GFileInputStream in(os2("none.txt"));
    FAIL();
  } catch (GFileNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), GString("Filename: ") + os2("none.txt"));
  }
}

TEST_F(GFileInputStreamTest, StreamOnAHandleClosesItOnlyWhenTold)
{
  writeFile("h.txt", "hi");
  int err = 0;
  GSysFileHandle h = GFile::OpenFile(os2("h.txt"), &err, false, 0, 0, 0, nullptr);
  ASSERT_NE(h, 0u);
  {
    GFileInputStream in(h, false, false, "h.txt");
    EXPECT_EQ(in.read(), 'h');
  }
  // The seek succeeds only if the first stream left the handle open. It also rewinds, so that the
  // second stream finds "hi" from its start.
  EXPECT_EQ(GFile::SeekFromStart(h, 0), 0u);
  {
    GFileInputStream in(h, true, false, "h.txt");
    EXPECT_EQ(ReadAll(in), "hi");
  }
  // The second stream has closed the handle, so closing it again must report an error.
  EXPECT_NE(GFile::CloseFile(h), 0u);
}

TEST_F(GFileInputStreamTest, ReadErrorNamesTheFile)
{
  // No file is open under this handle, yet the constructor accepts it; the error appears at the
  // first read and carries the name given here.
  GFileInputStream in(0xFFFF, false, false, "bad");
  try {
    in.read();
    FAIL();
  } catch (GIOException& e) {
    EXPECT_STREQ(e.getMessage(), "Filename: bad");
  }
  char b[4];
  EXPECT_THROW(in.read(b, 4), GIOException);
}

// A device or a binary file read line by line would fill the memory: a line
// of the longest length reads, one byte more is refused, in both modes and
// also from a device that never ends.
TEST_F(GFileInputStreamTest, ALineLongerThanTheLimitIsRefused)
{
  const int max = GInputStream::MaxLineLength;
  // The line end counts towards the limit: max - 1 letters and the LF make exactly max bytes,
  // while the second line has max + 1.
  writeFile("long.txt", std::string(max - 1, 'a') + "\n" + std::string(max + 1, 'b'));
  for (bool textMode : {false, true}) {
    GFileInputStream in(os2("long.txt"), textMode);
    GString line;
    in.readLine(line);
    EXPECT_EQ(max, line.length());
    EXPECT_THROW(in.readLine(line), GIOException);
  }
  char zero[CCHMAXPATH];
  // The stream takes a path in the library's own form, so the device path is converted first; the
  // message is later searched for that same form.
  ASSERT_EQ(NO_ERROR, LxFromNativePath("/dev/zero", zero, sizeof zero));
  GFileInputStream device(zero, false);
  GString line;
  try {
    device.readLine(line);
    ADD_FAILURE() << "no exception";
  } catch (GIOException& e) {
    EXPECT_NE(nullptr, std::strstr(e.getMessage().cstring(), zero));
  }
}
