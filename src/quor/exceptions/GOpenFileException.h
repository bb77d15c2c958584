#ifndef GOPENFILEEXCEPTION_H
#define GOPENFILEEXCEPTION_H

#include "quor/exceptions/GIOException.h"

// A file that cannot be opened.
class GOpenFileException : public GIOException
{
public:
  explicit GOpenFileException(const char* message = "");
  virtual ~GOpenFileException() override;
};

#endif
