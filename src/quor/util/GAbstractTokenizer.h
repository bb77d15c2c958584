#ifndef GABSTRACTTOKENIZER_H
#define GABSTRACTTOKENIZER_H

#include "quor/primitives/GObject.h"
#include "quor/util/GAbstractToken.h"

// A source of tokens with a position for error messages. The returned token
// belongs to the tokenizer and is valid until the next call.
class GAbstractTokenizer : public GObject
{
public:
  virtual ~GAbstractTokenizer() override = default;

  virtual const GAbstractToken& getNextAbstractToken() = 0;
  virtual int getCurrentColumnNr() const = 0;
  virtual int getCurrentLineNr() const = 0;
};

#endif
