/*
 * Holds the parsed items of one tool bar and gives access to them by index. loadFromScript()
 * appends to the list and does not clear it first.
 */
#ifndef GTOOLBARRESOURCE_H
#define GTOOLBARRESOURCE_H

#include "quor/resource/GAbstractResource.h"
#include "quor/resource/GToolbarButtonParams.h"
#include "quor/util/GArray.h"

// A tool bar definition: buttons and separators in script order.
class GToolbarResource : public GAbstractResource
{
private:
  GArray<GToolbarButtonParams> items;

public:
  explicit GToolbarResource(const GString& id);
  virtual ~GToolbarResource() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  const GArray<GToolbarButtonParams>& getItems() const { return items; }
  int getItemCount() const { return items.getCount(); }
  // The method is const, yet the item it returns can be changed.
  GToolbarButtonParams& getItem(int index) const { return items.get(index); }
};

#endif
