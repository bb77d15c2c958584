/*
 * Reads an accelerator table from a script and finds its items by key name or by command ID. Both
 * bags point to the same items, but just the one sorted by key name deletes them.
 */
#include "quor/resource/GAccelResource.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"

GAccelResource::GAccelResource(const GString& id)
    : GAbstractResource(id), itemsByKeyName(32, -3, true), itemsByCommandID(32, -3, false)
{}

// The bag that owns nothing goes first, so that it never holds a deleted item.
GAccelResource::~GAccelResource()
{
  itemsByCommandID.removeAll();
  itemsByKeyName.removeAll();
}

void GAccelResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  GRcParamList list(tokenizer, GRcParamList::NoCommas);
  while (const GRcToken* token = list.next()) {
    std::unique_ptr<GAccelItem> item(new GAccelItem(token->getText()));
    item->loadFromScript(tokenizer, table);
    // Until the table has accepted the item, the unique_ptr owns it, so a key bound twice throws
    // without leaking it.
    if (!addAccelItem(item.get()))
      gthrow_(GRcException(tokenizer, 51));
    item.release();
  }
}

bool GAccelResource::addAccelItem(GAccelItem* item)
{
  // This bag goes first because it can refuse the item; the other must not keep a pointer to an
  // item the caller still owns.
  if (!itemsByKeyName.put(item->getKeyName(), item, true))
    return false;
  // The first item of a command stays the one found by command.
  itemsByCommandID.put(item->getIDString(), item, false);
  return true;
}

GAccelItem* GAccelResource::getAccelItemByKeyName(const GString& keyName) const
{
  GAccelItem* item = itemsByKeyName.get(keyName);
  if (item != nullptr)
    return item;
  // "VK_ENTER_C_N" falls back to "VK_ENTER_C".
  if (keyName.endsWith("_N"))
    return itemsByKeyName.get(keyName.substring(0, keyName.length() - 2));
  return nullptr;
}

GAccelItem* GAccelResource::getAccelItemByCommandID(const GString& commandID) const
{
  return itemsByCommandID.get(commandID);
}
