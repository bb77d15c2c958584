#ifndef GNOSUCHRESOURCEEXCEPTION_H
#define GNOSUCHRESOURCEEXCEPTION_H

#include "quor/exceptions/GException.h"

// A resource ID missing from the resource table: the script that filled
// the table lacks it.
class GNoSuchResourceException : public GException
{
public:
  explicit GNoSuchResourceException(const char* message = "");
  virtual ~GNoSuchResourceException() override;

  virtual bool isExpected() const override { return true; }
};

#endif
