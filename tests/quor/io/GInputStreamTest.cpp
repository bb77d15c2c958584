/*
 * Checks what the base class of the input streams builds from the read methods of a subclass:
 * reading lines, reading blocks, and reading an exact number of bytes. One source implements the
 * single-byte read, so the inherited block and line reads run on top of it. The other scripts the
 * answers of block reads, to show how an exact read deals with short, empty and failing ones.
 */
#include "quor/io/GInputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/exceptions/GIOException.h"
#include "quor/primitives/GString.h"

namespace {

// Delivers the bytes of a text one read() at a time.
class ByteSource : public GInputStream
{
private:
  std::string bytes;
  size_t pos = 0;

public:
  explicit ByteSource(std::string bytes) : bytes(std::move(bytes)) {}
  using GInputStream::read;
  virtual int read() override
  {
    if (pos >= bytes.size())
      return -1;
    // The cast keeps a byte 0xFF at 255; as a signed char it would become -1 and look like the
    // end.
    return static_cast<unsigned char>(bytes[pos++]);
  }
};

// Answers block reads with a scripted list of counts; a negative count is
// answered as it stands.
class ChunkSource : public GInputStream
{
private:
  std::vector<int> chunks;
  size_t next = 0;
  char fill = 'a';

public:
  // Counts the calls and not the bytes, including calls that deliver nothing or fail.
  int blockReads = 0;

  explicit ChunkSource(std::vector<int> chunks) : chunks(std::move(chunks)) {}
  virtual int read() override { return -1; }
  virtual int read(void* buffer, int count) override
  {
    blockReads++;
    // Once the script is used up each further call answers 0, which an exact read would take for
    // "nothing yet" and ask again.
    int n = next < chunks.size() ? chunks[next++] : 0;
    if (n > count)
      n = count;
    for (int i = 0; i < n; i++)
      static_cast<char*>(buffer)[i] = fill++;
    return n;
  }
};

}  // namespace

TEST(GInputStreamTest, ReadLineKeepsTheLineEnd)
{
  ByteSource source("x\r\ny");
  // The old content shows that readLine() replaces the text and does not append to it.
  GString line("old");
  source.readLine(line);
  EXPECT_STREQ(line.cstring(), "x\r\n");
  source.readLine(line);
  EXPECT_STREQ(line.cstring(), "y");
  source.readLine(line);
  EXPECT_TRUE(line.isEmpty());
}

TEST(GInputStreamTest, ReadLineKeepsALoneCarriageReturn)
{
  ByteSource source("a\rb\n\n");
  GString line;
  source.readLine(line);
  EXPECT_STREQ(line.cstring(), "a\rb\n");
  source.readLine(line);
  EXPECT_STREQ(line.cstring(), "\n");
}

TEST(GInputStreamTest, BlockReadStopsAtTheEnd)
{
  // The length is given because of the zero byte inside, and the literal is split because "c"
  // would otherwise be read as part of the hexadecimal escape.
  ByteSource source(std::string("ab\0\xff"
                                "c",
                                5));
  unsigned char block[4] = {};
  EXPECT_EQ(source.read(block, 0), 0);
  EXPECT_EQ(source.read(block, -3), 0);
  EXPECT_EQ(source.read(block, 4), 4);
  EXPECT_EQ(block[2], 0);
  EXPECT_EQ(block[3], 0xff);
  EXPECT_EQ(source.read(block, 4), 1);
  EXPECT_EQ(block[0], 'c');
  EXPECT_EQ(source.read(block, 4), 0);
}

TEST(GInputStreamTest, ReadExactCollectsPartialReads)
{
  ChunkSource source({4, 3, 3, 5});
  char block[11] = {};
  source.readExact(block, 10);
  EXPECT_STREQ(block, "abcdefghij");
  // 4 + 3 + 3 bytes fill the 10 asked for, so the fourth chunk is never requested.
  EXPECT_EQ(source.blockReads, 3);
}

TEST(GInputStreamTest, ReadExactWaitsWhenNothingHasArrived)
{
  ChunkSource source({2, 0, 1});
  char block[4] = {};
  source.readExact(block, 3);
  EXPECT_STREQ(block, "abc");
  // The read that gave 0 bytes counts too: 2, then none, then the last 1.
  EXPECT_EQ(source.blockReads, 3);
}

TEST(GInputStreamTest, ReadExactThrowsOnANegativeCount)
{
  ChunkSource source({2, -1});
  char block[4] = {};
  try {
    source.readExact(block, 4);
    FAIL() << "no exception";
  } catch (const GIOException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "Unexpected EOF");
  }
  ChunkSource untouched({});
  // A count of 0 returns before touching the source, even one that has nothing to give.
  untouched.readExact(block, 0);
  EXPECT_EQ(untouched.blockReads, 0);
}
