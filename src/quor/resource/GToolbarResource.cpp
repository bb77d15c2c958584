#include "quor/resource/GToolbarResource.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"

GToolbarResource::GToolbarResource(const GString& id) : GAbstractResource(id), items(16, -3) {}

GToolbarResource::~GToolbarResource() {}

void GToolbarResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  const GRcToken* token = &tokenizer.nextPreCompiledToken(false);
  if (*token != GRcCompiler::LeftParen)
    gthrow_(GRcException(tokenizer, 14, GVArgs(token->getText())));
  for (;;) {
    token = &tokenizer.nextPreCompiledToken(false);
    if (*token == GRcCompiler::RightParen)
      return;
    if (*token == GRcCompiler::Comma)
      continue;
    std::unique_ptr<GToolbarButtonParams> item(new GToolbarButtonParams());
    if (*token == GRcCompiler::KwItem)
      item->isButton = true;
    else if (*token != GRcCompiler::KwSeparator)
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    item->loadFromScript(tokenizer, table);
    items.add(item.get(), true);
    item.release();
  }
}
