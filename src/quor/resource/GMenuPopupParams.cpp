/*
 * Reads a submenu as two lists, first its settings and then its entries, and recurses for each
 * popup among them. The entries go into items in script order, and the depth is handed down so
 * that nesting stays bounded.
 */
#include "quor/resource/GMenuPopupParams.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GMenuSeparatorParams.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"

GMenuPopupParams::GMenuPopupParams() : GMenuItemParams(TYPE_POPUP), items(8, -3) {}

GMenuPopupParams::~GMenuPopupParams() {}

void GMenuPopupParams::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  loadPopup(tokenizer, table, 1);
}

void GMenuPopupParams::loadPopup(GRcTokenizer& tokenizer, GResourceTable* table, int depth)
{
  // The order is that of the script: the settings list must be used up before the "(" of the
  // entries can be read.
  loadSettings(tokenizer);
  loadEntries(tokenizer, table, depth);
}

void GMenuPopupParams::loadEntries(GRcTokenizer& tokenizer, GResourceTable* table, int depth)
{
  GRcParamList list(tokenizer, GRcParamList::NoCommas);
  while (const GRcToken* token = list.next()) {
    if (*token == GRcCompiler::KwItem) {
      std::unique_ptr<GMenuItemParams> item(new GMenuItemParams());
      item->loadFromScript(tokenizer, table);
      // The release comes after the add, so an entry whose loading throws is still deleted by its
      // unique_ptr.
      items.add(item.get(), true);
      item.release();
    } else if (*token == GRcCompiler::KwSeparator) {
      std::unique_ptr<GMenuSeparatorParams> item(new GMenuSeparatorParams());
      item->loadFromScript(tokenizer, table);
      items.add(item.get(), true);
      item.release();
    } else if (*token == GRcCompiler::KwPopup) {
      // A menu starts at depth 0 and its popups read their entries at depth 1. The 64th level is
      // therefore read at depth 64, and a popup inside it is refused.
      if (depth >= MaxNesting) {
        GString text("Too deeply nested POPUP (more than %d levels)!", GVArgs(MaxNesting));
        gthrow_(GRcException(tokenizer, text, 9));
      }
      std::unique_ptr<GMenuPopupParams> popup(new GMenuPopupParams());
      popup->loadPopup(tokenizer, table, depth + 1);
      items.add(popup.get(), true);
      popup.release();
    } else {
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
  }
}
