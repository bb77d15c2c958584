#ifndef GTHREADSTARTEXCEPTION_H
#define GTHREADSTARTEXCEPTION_H

#include "quor/exceptions/GException.h"

// A thread that the system refused to start.
class GThreadStartException : public GException
{
public:
  explicit GThreadStartException(const char* message = "");
  virtual ~GThreadStartException() override;
};

#endif
