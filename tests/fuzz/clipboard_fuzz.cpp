// Feeds what another program might send for the clipboard: the pieces of a
// property read and the chunks of an incremental (INCR) transfer, each
// prefixed by a kind byte and a 16-bit length, under a limit the first byte
// picks. Whatever comes, the reading ends, keeps to the limit and joins the
// chunks in order; text received as Latin-1 turns into UTF-8 that gives the
// same bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../os2/display/incoming.h"
#include "../../os2/display/x11/X11Display-impl.h"

namespace {

struct Piece {
  unsigned char kind;
  std::string data;
};

std::vector<Piece> Split(const uint8_t* data, size_t size)
{
  std::vector<Piece> pieces;
  size_t i = 0;
  while (i + 3 <= size) {
    Piece p;
    p.kind = data[i];
    size_t n = size_t(data[i + 1]) | size_t(data[i + 2]) << 8;
    i += 3;
    n = n < size - i ? n : size - i;
    p.data.assign(reinterpret_cast<const char*>(data + i), n);
    i += n;
    pieces.push_back(std::move(p));
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > 256 * 1024)
    return 0;
  const size_t limit = size_t(data[0]) * 64;
  const std::vector<Piece> pieces = Split(data + 1, size - 1);

  // The pieces as answers of the property reads.
  size_t next = 0;
  auto fetch = [&](long offset, os2::display::PropertyRead& read) {
    if (offset < 0 || next >= pieces.size())
      return false;
    const Piece& p = pieces[next++];
    read.incr = (p.kind & 1) != 0;
    read.format = (p.kind & 6) == 0 ? 8 : (p.kind & 6) == 2 ? 16 : 32;
    read.after = (p.kind & 8) != 0 ? 4096 : 0;
    read.data = p.data;
    return true;
  };
  std::string whole;
  bool incr = false, failed = false;
  if (os2::display::ReadWholeProperty(fetch, limit, whole, incr, failed) && whole.size() > limit)
    std::abort();
  if (failed && next < pieces.size())
    std::abort();

  // The rest as chunks of an incremental transfer.
  std::string expected;
  bool ended = false;
  for (size_t k = next; k < pieces.size() && !ended; k++) {
    ended = pieces[k].data.empty();
    expected += pieces[k].data;
  }
  auto nextChunk = [&](std::string& chunk) {
    if (next >= pieces.size())
      return false;
    chunk = pieces[next++].data;
    return true;
  };
  std::string joined;
  if (os2::display::ReceiveIncrements(nextChunk, limit, joined)) {
    if (!ended || joined != expected || joined.size() > limit)
      std::abort();
  }

  const std::string latin(reinterpret_cast<const char*>(data), size);
  if (os2::display::x11::utf8ToLatin1(os2::display::x11::latin1ToUtf8(latin)) != latin)
    std::abort();
  return 0;
}
