#ifndef GMENUITEMPARAMS_H
#define GMENUITEMPARAMS_H

#include "quor/resource/GAbstractCommand.h"

// One entry of a menu resource: an item (a command), a popup or a separator.
// Texts are written as text keys and resolved when the menu is built.
class GMenuItemParams : public GAbstractCommand
{
public:
  enum Type : unsigned char { TYPE_ITEM = 0, TYPE_POPUP = 1, TYPE_SEPARATOR = 2 };

private:
  GString text;
  GString hint;
  GString icon;
  GString key;
  bool textDefined = false;
  bool hintDefined = false;
  bool iconDefined = false;
  bool keyDefined = false;
  bool userDataDefined = false;
  bool invisible = false;
  bool disabled = false;
  unsigned char type;

protected:
  explicit GMenuItemParams(unsigned char type);
  // Reads "(" settings ")" and applies the rules of the entry's type.
  void loadSettings(GRcTokenizer& tokenizer);

public:
  GMenuItemParams();
  virtual ~GMenuItemParams() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  const GString& getText() const { return text; }
  const GString& getHint() const { return hint; }
  const GString& getIconID() const { return icon; }
  const GString& getKey() const { return key; }
  bool isInvisible() const { return invisible; }
  bool isDisabled() const { return disabled; }
  unsigned char getType() const { return type; }
  bool isItem() const { return type == TYPE_ITEM; }
  bool isPopup() const { return type == TYPE_POPUP; }
  bool isSeparator() const { return type == TYPE_SEPARATOR; }
};

#endif
