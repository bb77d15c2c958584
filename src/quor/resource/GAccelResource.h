#ifndef GACCELRESOURCE_H
#define GACCELRESOURCE_H

#include "quor/resource/GAccelItem.h"
#include "quor/resource/GAbstractResource.h"
#include "quor/util/GKeyBag.h"

// An accelerator table: key names bound to commands. One key name binds one
// command; one command may have several keys, of which the first in the script
// is the one that menus and tooltips show.
class GAccelResource : public GAbstractResource
{
private:
  GKeyBag<GAccelItem> itemsByKeyName;    // owns the items; keys ignore case
  GKeyBag<GAccelItem> itemsByCommandID;  // the same items, with case

public:
  explicit GAccelResource(const GString& id);
  virtual ~GAccelResource() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  // False, with nothing changed and the item still the caller's, when its key
  // name is bound already.
  bool addAccelItem(GAccelItem* item);

  // A keypad key ("..._N" last) falls back to the same key off the keypad.
  GAccelItem* getAccelItemByKeyName(const GString& keyName) const;
  GAccelItem* getAccelItemByCommandID(const GString& commandID) const;

  int getItemCount() const { return itemsByKeyName.getCount(); }
  GAccelItem& getIndexedItem(int index) const { return itemsByKeyName.getIndexedItem(index); }
};

#endif
