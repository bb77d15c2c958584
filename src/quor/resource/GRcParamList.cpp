/*
 * Walks through a parenthesised list while the caller reads what belongs to each entry from the
 * same tokenizer. The caller must use up an entry's value before it calls next again, or the value
 * would be taken for the next entry.
 */
#include "quor/resource/GRcParamList.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GComponentPos.h"
#include "quor/resource/GComponentSize.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"

GRcParamList::GRcParamList(GRcTokenizer& tokenizer, Separators separators)
    : tokenizer(tokenizer), commas(separators == CommasBetween)
{
  const GRcToken& token = tokenizer.nextPreCompiledToken(false);
  if (token != GRcCompiler::LeftParen)
    gthrow_(GRcException(tokenizer, 14, GVArgs(token.getText())));
}

const GRcToken* GRcParamList::next()
{
  for (;;) {
    // A token given back is served once before the tokenizer is read again.
    const GRcToken* token = pending != nullptr ? pending : &tokenizer.nextPreCompiledToken(false);
    pending = nullptr;
    if (*token == GRcCompiler::RightParen)
      return nullptr;
    // Repeated commas are skipped too, so "a,,b" gives a and b. In a list without commas a comma
    // is returned like an entry, for the caller to judge.
    if (!commas || *token != GRcCompiler::Comma)
      return token;
  }
}

bool GRcParamList::ReadPlacement(GRcTokenizer& tokenizer, const GRcToken& key, GComponentPos& pos, GComponentSize& size)
{
  // A value of 0.0 is the one not given yet, so each may be set once; a size
  // must be positive as well.
  auto readOnce = [&tokenizer](double& value, int givenTwiceCode, int notPositiveCode) {
    if (value != 0.0)
      gthrow_(GRcException(tokenizer, givenTwiceCode));
    value = tokenizer.nextDoubleArgument();
    // The negated comparison also refuses a NaN, which "value <= 0.0" would let through.
    if (notPositiveCode != 0 && !(value > 0.0))
      gthrow_(GRcException(tokenizer, notPositiveCode));
  };
  if (key == GRcCompiler::KwXPos)
    readOnce(pos.x, 56, 0);
  else if (key == GRcCompiler::KwYPos)
    readOnce(pos.y, 57, 0);
  else if (key == GRcCompiler::KwWidth)
    readOnce(size.width, 43, 33);
  else if (key == GRcCompiler::KwHeight)
    readOnce(size.height, 42, 34);
  else
    return false;
  return true;
}
