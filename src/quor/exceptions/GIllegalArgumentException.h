/*
 * Leaves isExpected() at the base's false, so GException::UserText wraps the message instead of
 * showing it alone.
 */
#ifndef GILLEGALARGUMENTEXCEPTION_H
#define GILLEGALARGUMENTEXCEPTION_H

#include "quor/exceptions/GException.h"

// Bad arguments and unknown IDs.
class GIllegalArgumentException : public GException
{
public:
  explicit GIllegalArgumentException(const char* message = "");
  virtual ~GIllegalArgumentException() override;
};

#endif
