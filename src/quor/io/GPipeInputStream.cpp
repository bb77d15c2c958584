/*
 * Passes a pipe handle to the file stream in binary mode and adds a way to ask how much is
 * waiting.
 */
#include "quor/io/GPipeInputStream.h"

#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

GPipeInputStream::GPipeInputStream(GSysFileHandle hpipe, bool autoClose)
    : GFileInputStream(hpipe, autoClose, false, "[GPipeInputStream]")
{
  GTRACE_(GLog::DEBUG,
          GString("hpipe=0x%04X, autoClose=%s", GVArgs(static_cast<unsigned>(hpipe)).add(GString::ValueOf(autoClose))));
}

GPipeInputStream::~GPipeInputStream() {}

int GPipeInputStream::getBytesAvailable() const
{
  AVAILDATA avail{};
  ULONG bytesRead = 0;
  ULONG state = 0;
  // Peeking with no buffer removes nothing from the pipe. Bytes already in the stream's own buffer
  // are not counted.
  APIRET rc = DosPeekNPipe(getHandle(), nullptr, 0, &bytesRead, &avail, &state);
  return rc == NO_ERROR ? avail.cbpipe : 0;
}
