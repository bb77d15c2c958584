// Text coming in from another program's selection, apart from the display
// that carries it, so that what a foreign program sends can be checked on
// its own; private to the layer.
#ifndef OS2_DISPLAY_INCOMING_H
#define OS2_DISPLAY_INCOMING_H

#include <cstddef>
#include <functional>
#include <string>

namespace os2::display {

// One answer of a property read.
struct PropertyRead {
  bool incr = false;        // the property announces an incremental transfer
  int format = 8;           // 8, 16 or 32 bits an item
  std::string data;         // the items' bytes
  unsigned long after = 0;  // bytes still to read
};

// A property whole: fetch answers the read at an offset in 32-bit units and
// false when the read fails. An 8-bit property comes piece by piece; of any
// other format only the announcement of an incremental transfer is kept.
// False when a read fails (failed then set) or the text grows beyond limit.
bool ReadWholeProperty(const std::function<bool(long offset, PropertyRead& read)>& fetch, size_t limit,
                       std::string& out, bool& incr, bool& failed);

// The chunks of an incremental transfer, in order, up to the empty one that
// ends it: nextChunk gives each, or false when none comes in time. False
// then, and when the text grows beyond limit.
bool ReceiveIncrements(const std::function<bool(std::string& chunk)>& nextChunk, size_t limit, std::string& out);

}  // namespace os2::display

#endif
