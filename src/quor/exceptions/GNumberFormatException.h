#ifndef GNUMBERFORMATEXCEPTION_H
#define GNUMBERFORMATEXCEPTION_H

#include "quor/exceptions/GException.h"

// A text that does not parse as a number; the message is the offending text.
class GNumberFormatException : public GException
{
public:
  explicit GNumberFormatException(const char* message = "");
  virtual ~GNumberFormatException() override;
};

#endif
