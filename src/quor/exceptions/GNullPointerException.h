#ifndef GNULLPOINTEREXCEPTION_H
#define GNULLPOINTEREXCEPTION_H

#include "quor/exceptions/GException.h"

// The use of a null collector pointer.
class GNullPointerException : public GException
{
public:
  explicit GNullPointerException(const char* message = "");
  virtual ~GNullPointerException() override;
};

#endif
