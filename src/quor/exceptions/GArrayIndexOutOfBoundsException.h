#ifndef GARRAYINDEXOUTOFBOUNDSEXCEPTION_H
#define GARRAYINDEXOUTOFBOUNDSEXCEPTION_H

#include "quor/exceptions/GException.h"

// A bounds-checked index outside the elements; the index checks pass the empty message.
class GArrayIndexOutOfBoundsException : public GException
{
public:
  explicit GArrayIndexOutOfBoundsException(const char* message = "");
  virtual ~GArrayIndexOutOfBoundsException() override;
};

#endif
