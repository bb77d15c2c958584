#ifndef GEXECUTEDIALOGEXCEPTION_H
#define GEXECUTEDIALOGEXCEPTION_H

#include "quor/exceptions/GException.h"

// A dialog that cannot be executed.
class GExecuteDialogException : public GException
{
public:
  explicit GExecuteDialogException(const char* message = "");
  virtual ~GExecuteDialogException() override;
};

#endif
