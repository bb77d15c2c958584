#ifndef GILLEGALSTATEEXCEPTION_H
#define GILLEGALSTATEEXCEPTION_H

#include "quor/exceptions/GException.h"

// An operation called in a state that does not allow it.
class GIllegalStateException : public GException
{
public:
  explicit GIllegalStateException(const char* message = "");
  virtual ~GIllegalStateException() override;
};

#endif
