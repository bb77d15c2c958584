/*
 * Joins text that arrives in pieces through the caller's callbacks. ReadWholeProperty asks for
 * successive offsets until nothing is left, and ReceiveIncrements appends chunks until an empty
 * one. Both clear the output first and can leave partial text in it when they return false.
 */
#include "incoming.h"

namespace os2::display {

bool ReadWholeProperty(const std::function<bool(long offset, PropertyRead& read)>& fetch, size_t limit,
                       std::string& out, bool& incr, bool& failed)
{
  out.clear();
  incr = false;
  failed = false;
  long offset = 0;
  for (;;) {
    PropertyRead read;
    if (!fetch(offset, read)) {
      failed = true;
      return false;
    }
    incr = read.incr;
    if (read.format == 8)
      out += read.data;
    else if (read.incr)
      out = read.data;
    // Offsets count 32-bit units: 262144 bytes advance it by 65536.
    if (read.format == 8)
      offset += long(read.data.size() / 4);
    // A piece that brings nothing would ask for the same offset again.
    if (read.after == 0 || read.format != 8 || out.size() > limit || read.data.size() < 4)
      break;
  }
  return out.size() <= limit;
}

bool ReceiveIncrements(const std::function<bool(std::string& chunk)>& nextChunk, size_t limit, std::string& out)
{
  out.clear();
  for (;;) {
    std::string part;
    if (!nextChunk(part))
      return false;
    if (part.empty())
      return true;
    out += part;
    if (out.size() > limit)
      return false;
  }
}

}  // namespace os2::display
