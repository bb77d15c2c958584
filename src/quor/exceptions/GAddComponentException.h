#ifndef GADDCOMPONENTEXCEPTION_H
#define GADDCOMPONENTEXCEPTION_H

#include "quor/exceptions/GException.h"

// A child window that cannot be added to its parent.
class GAddComponentException : public GException
{
public:
  explicit GAddComponentException(const char* message = "");
  virtual ~GAddComponentException() override;
};

#endif
