/*
 * Builds a menu item from its resource entry and composes the strings it shows. Text and hint are
 * loaded once, in the constructor, but the accelerator is looked up in the owner window at each
 * call, so getMenuText() reflects the accelerators that window has at that moment.
 */
#include "quor/gui/GMenuPopupItem.h"

#include "quor/gui/GIcon.h"
#include "quor/gui/GMenuPopup.h"
#include "quor/gui/GWindow.h"
#include "quor/primitives/GStringl.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GMenuItemParams.h"
#include "quor/resource/GResourceTable.h"

GMenuPopupItem::GMenuPopupItem(GMenuPopup* popup, const GMenuItemParams* entry, int id)
    : GAbstractCommand(entry->getIDString(), GString::Empty), id(id),
      text(GStringl::LoadText(entry->getText().cstring(), LT_PREFER_TEXT, 0)),
      hint(GStringl::LoadText(entry->getHint().cstring(), LT_PREFER_HINT, 0)),
      icon(GIcon::GetIcon(entry->getIconID(), false)), keyCommandID(entry->getKey()), kind(entry->getType()),
      popup(popup)
{
  setUserData(entry->getUserData());
}

GMenuPopupItem::~GMenuPopupItem()
{
  // The submenu level goes before this item's own ID is released; for an item without one the
  // pointer is null, which delete ignores.
  delete submenu;
  GMenuPopup::ReleaseMenuItemID(id);
}

GAccelItem* GMenuPopupItem::getKeyAccelItem() const
{
  const GWindow* owner = popup != nullptr ? popup->getOwnerWindow() : nullptr;
  if (owner == nullptr)
    return nullptr;
  GAccelItem* accel = owner->getAccelItemByCommandID(getIDString());
  if (accel == nullptr && !keyCommandID.isEmpty())
    accel = owner->getAccelItemByCommandID(keyCommandID);
  return accel;
}

GString GMenuPopupItem::getMenuText() const
{
  GString result = text;
  if (text.indexOf('\t') < 0) {
    if (const GAccelItem* accel = getKeyAccelItem())
      result += GString("\t") + accel->getKeyText();
  }
  // The index counts within text, and the key text was appended behind it, so the position still
  // holds: "Save" with index 0 and key text "Ctrl+S" gives "~Save", a tab, then "Ctrl+S".
  if (mnemonicIndex >= 0 && mnemonicIndex < text.length())
    result.insert('~', mnemonicIndex);
  return result;
}

char GMenuPopupItem::getHotKeyChar() const
{
  if (mnemonicIndex < 0 || mnemonicIndex >= text.length())
    return '\0';
  return text.charAt(mnemonicIndex);
}
