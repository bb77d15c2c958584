#ifndef GRCTOKEN_H
#define GRCTOKEN_H

#include "quor/primitives/GString.h"
#include "quor/util/GAbstractToken.h"

// One token of a resource script after escape processing. The tokenizer owns
// one and refills it on every read, so readers copy what they keep.
class GRcToken : public GAbstractToken
{
private:
  GString text;
  char quoteCharacter = '"';
  bool quoted = false;

public:
  GRcToken();
  virtual ~GRcToken() override;

  virtual bool isQuoted() const override { return quoted; }
  virtual char getQuoteCharacter() const override { return quoteCharacter; }
  // An empty quoted string is a token; only the end of the input is empty.
  virtual bool isEmpty() const override { return !quoted && text.isEmpty(); }
  virtual char getCharacter(int index) const override { return text.charAt(index); }
  virtual int getLength() const override { return text.length(); }
  // Exact and case-sensitive: every keyword of the language is lower case.
  virtual bool operator==(const GString& str) const override { return text.equals(str); }
  virtual bool operator!=(const GString& str) const override { return !text.equals(str); }
  virtual GString toString() const override { return text; }

  const GString& getText() const { return text; }
  void clear();
  void append(char c) { text.append(c); }
  void setQuoted(char quote);
  bool endsWithCarriageReturn() const { return text.lastChar() == '\r'; }
};

#endif
