#ifndef GMENUPOPUPPARAMS_H
#define GMENUPOPUPPARAMS_H

#include "quor/resource/GMenuItemParams.h"
#include "quor/util/GArray.h"

// A submenu: its own settings, then its entries in script order.
class GMenuPopupParams : public GMenuItemParams
{
public:
  // Popups nest; this bounds the recursion of reading them.
  static constexpr int MaxNesting = 64;

private:
  GArray<GMenuItemParams> items;

public:
  GMenuPopupParams();
  virtual ~GMenuPopupParams() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  const GArray<GMenuItemParams>& getItems() const { return items; }
  int getItemCount() const { return items.getCount(); }
  GMenuItemParams& getItem(int index) const { return items.get(index); }

protected:
  // Reads "(" entries ")"; depth counts the popups around this one.
  void loadEntries(GRcTokenizer& tokenizer, GResourceTable* table, int depth);
  void loadPopup(GRcTokenizer& tokenizer, GResourceTable* table, int depth);
};

#endif
