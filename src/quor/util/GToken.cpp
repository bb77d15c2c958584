/*
 * Keeps the text of a token together with whether, and in which character, it was quoted.
 */
#include "quor/util/GToken.h"

GToken::GToken() : text(128) {}

GToken::GToken(const GString& text) : text(text), quoted(text.containsWhiteSpace()) {}

GToken::~GToken() {}

GString GToken::toString() const
{
  return text;
}

bool GToken::isEmpty() const
{
  // A quoted empty string is still a token, so it differs from the state after reset().
  return text.isEmpty() && !quoted;
}

GString GToken::getString(bool quote) const
{
  if (!quote || !quoted)
    return text;
  GString ret(text.length() + 2);
  ret += quoteChar;
  ret += text;
  ret += quoteChar;
  return ret;
}

void GToken::reset()
{
  text.cutTailFrom(0);
  quoteChar = '"';
  quoted = false;
}
