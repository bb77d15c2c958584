#ifndef GNOSUCHRESOURCEEXCEPTION_H
#define GNOSUCHRESOURCEEXCEPTION_H

#include "quor/exceptions/GException.h"

// A resource ID missing from the resource table.
class GNoSuchResourceException : public GException
{
public:
  explicit GNoSuchResourceException(const char* message = "");
  virtual ~GNoSuchResourceException() override;
};

#endif
