#ifndef GABSTRACTTOKEN_H
#define GABSTRACTTOKEN_H

#include "quor/primitives/GObject.h"

class GString;

// One token as the readers of a token stream see it; the expression parser
// reads through this interface so that any tokenizer can feed it.
class GAbstractToken : public GObject
{
public:
  virtual ~GAbstractToken() override = default;

  virtual bool isQuoted() const = 0;
  virtual char getQuoteCharacter() const = 0;
  // True at the end of the input. A quoted empty string is not empty.
  virtual bool isEmpty() const = 0;
  virtual char getCharacter(int index) const = 0;
  virtual int getLength() const = 0;
  virtual bool operator==(const GString& str) const = 0;
  virtual bool operator!=(const GString& str) const = 0;
};

#endif
