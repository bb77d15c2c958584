#ifndef GCHECKVALUE_H
#define GCHECKVALUE_H

#include "quor/gui/GWindow.h"
#include "quor/primitives/GString.h"

// What the check boxes and radio buttons share: the texts that check them
// and the label their system button shows.
namespace gcheck {

// "1", or "true", "yes" or "on" in any case; every other text, "2" and the
// empty text included, is false.
inline bool IsCheckedValue(const GString& value)
{
  return value == "1" || value.equalsIgnoreCase("true") || value.equalsIgnoreCase("yes") ||
         value.equalsIgnoreCase("on");
}

// The text with the system's mnemonic sign before the hot-key character;
// unchanged for an index of -1.
inline GString WithMnemonicSign(const GString& text, int mnemonicIndex)
{
  GString label(text);
  if (mnemonicIndex >= 0 && mnemonicIndex < label.length())
    label.insert('~', mnemonicIndex);
  return label;
}

// Called once the button has taken its text: the system button shows it with
// the mnemonic sign before the hot key the dialog gave the button. The text
// goes straight to the system button, since it is resolved already and a
// resolved text that begins with "%" must not be taken for a key again.
inline void ShowLabel(GWindow& button, const GWindow& peer, bool hotKey)
{
  const int mnemonic = hotKey ? button.autoAssocAHotKey(button.getText()) : -1;
  const GString label = WithMnemonicSign(button.getText(), mnemonic);
  (void)WinSetWindowText(peer.getHWND(), label.cstring());
}

}  // namespace gcheck

#endif
