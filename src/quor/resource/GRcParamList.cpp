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
    const GRcToken* token = pending != nullptr ? pending : &tokenizer.nextPreCompiledToken(false);
    pending = nullptr;
    if (*token == GRcCompiler::RightParen)
      return nullptr;
    if (!commas || *token != GRcCompiler::Comma)
      return token;
  }
}

bool GRcParamList::ReadPlacement(GRcTokenizer& tokenizer, const GRcToken& key, GComponentPos& pos, GComponentSize& size)
{
  // A value of 0.0 is the one not given yet, so each may be set once.
  if (key == GRcCompiler::KwXPos) {
    if (pos.x != 0.0)
      gthrow_(GRcException(tokenizer, 56));
    pos.x = tokenizer.nextDoubleArgument();
  } else if (key == GRcCompiler::KwYPos) {
    if (pos.y != 0.0)
      gthrow_(GRcException(tokenizer, 57));
    pos.y = tokenizer.nextDoubleArgument();
  } else if (key == GRcCompiler::KwWidth) {
    if (size.width != 0.0)
      gthrow_(GRcException(tokenizer, 43));
    size.width = tokenizer.nextDoubleArgument();
    if (!(size.width > 0.0))
      gthrow_(GRcException(tokenizer, 33));
  } else if (key == GRcCompiler::KwHeight) {
    if (size.height != 0.0)
      gthrow_(GRcException(tokenizer, 42));
    size.height = tokenizer.nextDoubleArgument();
    if (!(size.height > 0.0))
      gthrow_(GRcException(tokenizer, 34));
  } else {
    return false;
  }
  return true;
}
