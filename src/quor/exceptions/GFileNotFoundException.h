#ifndef GFILENOTFOUNDEXCEPTION_H
#define GFILENOTFOUNDEXCEPTION_H

#include "quor/exceptions/GOpenFileException.h"

// A file to be opened that does not exist.
class GFileNotFoundException : public GOpenFileException
{
public:
  explicit GFileNotFoundException(const char* message = "");
  virtual ~GFileNotFoundException() override;
};

#endif
