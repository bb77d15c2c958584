#ifndef GACCELITEM_H
#define GACCELITEM_H

#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GKeyBag.h"

// One binding of an accelerator table: a key combination and the command it
// issues. The key name is the base key in upper case followed by "_C", "_A",
// "_S", "_N" and "_U" for Ctrl, Alt, Shift, keypad and release, in this order
// ("VK_F5_C"); the key text is its display form ("Ctrl+F5").
class GAccelItem : public GAbstractCommand
{
private:
  GString keyName;
  GString keyText;
  bool userDataDefined = false;

public:
  explicit GAccelItem(const GString& commandID);
  virtual ~GAccelItem() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  void setKey(const GString& key, bool control, bool alt, bool shift, bool num, bool up);
  const GString& getKeyName() const { return keyName; }
  const GString& getKeyText() const { return keyText; }

  // Base key name to display text, compared without regard to case.
  static const GKeyBag<GString>& GetKeyNameTable();
};

#endif
