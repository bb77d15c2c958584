/*
 * Resets and marks the reused token; setQuoted makes even "" count as non-empty.
 */
#include "quor/resource/GRcToken.h"

GRcToken::GRcToken() : text(128) {}

GRcToken::~GRcToken() {}

void GRcToken::clear()
{
  text.clear();
  quoteCharacter = '"';
  quoted = false;
}

void GRcToken::setQuoted(char quote)
{
  quoted = true;
  quoteCharacter = quote;
}
