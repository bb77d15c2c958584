/*
 * A failed system call counts as unexpected here: isExpected() stays false, so UserText puts
 * what() into its format.
 */
#ifndef GSYSTEMERRORLEVELEXCEPTION_H
#define GSYSTEMERRORLEVELEXCEPTION_H

#include "quor/exceptions/GException.h"

// A failed window-system call.
class GSystemErrorLevelException : public GException
{
public:
  explicit GSystemErrorLevelException(const char* message = "");
  virtual ~GSystemErrorLevelException() override;
};

#endif
