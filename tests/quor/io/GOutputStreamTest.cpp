/*
 * Checks that the base class of the output streams sends blocks and formatted text through the
 * single-byte write of a subclass, and that printing answers the number of characters.
 */
#include "quor/io/GOutputStream.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

namespace {

// Collects the single-byte writes that the base class makes of everything.
class ByteSink : public GOutputStream
{
public:
  std::string bytes;
  int flushes = 0;
  void flush() override { flushes++; }
  void write(int byte) override { bytes += static_cast<char>(byte); }
  using GOutputStream::write;
};

}  // namespace

TEST(GOutputStreamTest, BlockWriteSendsSizeTimesCountBytes)
{
  ByteSink sink;
  sink.write("abcdef", 2, 3);
  EXPECT_EQ(sink.bytes, "abcdef");
  // A size of 0 or a negative count writes nothing and throws nothing.
  sink.write("zz", 0, 5);
  sink.write("zz", 2, -1);
  EXPECT_EQ(sink.bytes, "abcdef");
}

TEST(GOutputStreamTest, PrintAnswersTheLength)
{
  ByteSink sink;
  EXPECT_EQ(sink.print(GString("x\ny")), 3);
  EXPECT_EQ(sink.printf("%s=%d", GVArgs("n").add(7)), 3);
  EXPECT_EQ(sink.bytes, "x\nyn=7");
}
