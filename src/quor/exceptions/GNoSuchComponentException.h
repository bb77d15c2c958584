#ifndef GNOSUCHCOMPONENTEXCEPTION_H
#define GNOSUCHCOMPONENTEXCEPTION_H

#include "quor/exceptions/GException.h"

// A child window looked up by a name or index that does not exist; the
// message is the name in double quotes.
class GNoSuchComponentException : public GException
{
public:
  explicit GNoSuchComponentException(const char* componentName);
  virtual ~GNoSuchComponentException() override;
};

#endif
