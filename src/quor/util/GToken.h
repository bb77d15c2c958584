#ifndef GTOKEN_H
#define GTOKEN_H

#include "quor/primitives/GString.h"
#include "quor/util/GAbstractToken.h"

// A token read by GTokenizer, or built from a text that may need quoting.
class GToken : public GAbstractToken
{
  friend class GTokenizer;

private:
  GString text;
  char quoteChar = '"';
  bool quoted = false;

public:
  // Empty, with room for 128 characters so that a scan rarely reallocates.
  GToken();
  // Quoted when the text holds white space, so that getString(true) protects it.
  explicit GToken(const GString& text);
  virtual ~GToken() override;

  virtual GString toString() const override;

  virtual bool isQuoted() const override { return quoted; }
  virtual char getQuoteCharacter() const override { return quoteChar; }
  virtual bool isEmpty() const override;
  // No range test: the index must lie inside the text.
  virtual char getCharacter(int index) const override { return text.charAt(index); }
  virtual int getLength() const override { return text.length(); }
  virtual bool operator==(const GString& str) const override { return text.equals(str); }
  virtual bool operator!=(const GString& str) const override { return !text.equals(str); }

  const GString& getText() const { return text; }

  // The text; when asked and the token is quoted, inside its quote character.
  // Nothing inside is escaped.
  GString getString(bool quote = false) const;

private:
  // Empties the text but keeps its buffer.
  void reset();
};

#endif
