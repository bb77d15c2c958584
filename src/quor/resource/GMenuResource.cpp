/*
 * Reads a menu as a bare entry list at depth 0, without settings.
 */
#include "quor/resource/GMenuResource.h"

GMenuResource::GMenuResource(const GString& id)
{
  setIDString(id);
}

GMenuResource::~GMenuResource() {}

void GMenuResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  loadEntries(tokenizer, table, 0);
}
