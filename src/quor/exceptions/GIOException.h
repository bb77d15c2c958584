#ifndef GIOEXCEPTION_H
#define GIOEXCEPTION_H

#include "quor/exceptions/GException.h"

// Any input/output or file-system error; the error code is the OS/2 return
// code of the failed call, or 0 when there is none.
class GIOException : public GException
{
public:
  explicit GIOException(const char* message = "", int errorCode = 0);
  virtual ~GIOException() override;

  virtual bool isExpected() const override { return true; }
};

#endif
