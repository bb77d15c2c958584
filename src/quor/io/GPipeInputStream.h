#ifndef GPIPEINPUTSTREAM_H
#define GPIPEINPUTSTREAM_H

#include "quor/io/GFileInputStream.h"

// The reading end of a named pipe as a binary input stream.
class GPipeInputStream : public GFileInputStream
{
public:
  GPipeInputStream(GSysFileHandle hpipe, bool autoClose);
  virtual ~GPipeInputStream() override;

  // The bytes waiting in the pipe; 0 when the pipe cannot be asked, so that a
  // reader that polls never fails on a pipe that has ended.
  int getBytesAvailable() const;
};

#endif
