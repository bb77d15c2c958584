#ifndef GMENUPOPUPITEM_H
#define GMENUPOPUPITEM_H

#include "quor/resource/GAbstractCommand.h"

class GAccelItem;
class GIcon;
class GMenuItemParams;
class GMenuPopup;

// One item of a menu level: a command, the opener of a submenu, or a
// separator. Its numeric ID is the one the system menu reports in
// WM_COMMAND and WM_MENUSELECT.
class GMenuPopupItem : public GAbstractCommand
{
  friend class GMenuPopup;

public:
  enum Kind : unsigned char { KIND_ITEM = 0, KIND_SUBMENU = 1, KIND_SEPARATOR = 2 };

private:
  int id;
  GString text;
  GString hint;
  GIcon* icon;
  GString keyCommandID;
  int mnemonicIndex = -1;
  unsigned char kind;
  GMenuPopup* popup;
  // The level a submenu item opens; the item owns it, and the level's
  // system window goes before the one that holds the item.
  GMenuPopup* submenu = nullptr;

public:
  GMenuPopupItem(GMenuPopup* popup, const GMenuItemParams* entry, int id);
  virtual ~GMenuPopupItem() override;
  GMenuPopupItem(const GMenuPopupItem&) = delete;
  GMenuPopupItem& operator=(const GMenuPopupItem&) = delete;

  int getID() const { return id; }
  const GString& getText() const { return text; }
  const GString& getHint() const { return hint; }
  GIcon* getIcon() const { return icon; }
  const GString& getKeyCommandID() const { return keyCommandID; }
  int getMnemonicIndex() const { return mnemonicIndex; }
  unsigned char getKind() const { return kind; }
  bool isSeparator() const { return kind == KIND_SEPARATOR; }
  bool isSubmenu() const { return kind == KIND_SUBMENU; }
  GMenuPopup* getPopup() const { return popup; }
  GMenuPopup* getSubmenu() const { return submenu; }

  // The accelerator whose key the item shows: its own command's in the owner
  // window's tables, else the one of its key command; null for none.
  GAccelItem* getKeyAccelItem() const;
  // The text the system shows for a plain item: "~" before the mnemonic,
  // and a tab and the key text unless the text has a tab of its own.
  GString getMenuText() const;
  // The mnemonic character, or 0.
  char getHotKeyChar() const;
};

#endif
