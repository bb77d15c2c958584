#ifndef GSYNTAXERROREXCEPTION_H
#define GSYNTAXERROREXCEPTION_H

#include "quor/exceptions/GException.h"

// An error of the expression language, with the offending position in the
// parsed text.
class GSyntaxErrorException : public GException
{
private:
  int column;
  int line;

public:
  GSyntaxErrorException(const char* message, int column, int line);
  virtual ~GSyntaxErrorException() override;

  int getColumn() const { return column; }
  int getLine() const { return line; }
};

#endif
