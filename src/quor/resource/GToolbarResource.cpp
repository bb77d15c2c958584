/*
 * Builds the item list of a tool bar from its script block. Each keyword creates one item, which
 * then reads its own parameters from the same tokenizer.
 */
#include "quor/resource/GToolbarResource.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"

GToolbarResource::GToolbarResource(const GString& id) : GAbstractResource(id), items(16, -3) {}

GToolbarResource::~GToolbarResource() {}

void GToolbarResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  GRcParamList list(tokenizer);
  while (const GRcToken* token = list.next()) {
    std::unique_ptr<GToolbarButtonParams> item(new GToolbarButtonParams());
    // The kind must be set before the item loads, because its final checks depend on isButton.
    if (*token == GRcCompiler::KwItem)
      item->isButton = true;
    else if (*token != GRcCompiler::KwSeparator)
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    item->loadFromScript(tokenizer, table);
    items.add(item.get(), true);
    // Released only after add() has returned, so an exception before that still frees the item.
    item.release();
  }
}
