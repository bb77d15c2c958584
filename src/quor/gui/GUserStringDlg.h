#ifndef GUSERSTRINGDLG_H
#define GUSERSTRINGDLG_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GWindow;

// Asks the user for one line of text in the dialog "DlgUserString": a leader
// text, an entry field and the buttons "DLG_OK" and "DLG_CANCEL".
class GUserStringDlg : public GDialogMessageHandler
{
public:
  // The longest text when the caller gives no positive maximum.
  static constexpr int DefaultMaxLength = 1024;

private:
  GString title;
  GString leaderText;
  GString value;
  int maxLength;

public:
  // The title and the leader text may be "%" keys.
  GUserStringDlg(const GString& title, const GString& leaderText, const GString& initialValue, int maxLength);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual ~GUserStringDlg() override;

  const GString& getValue() const { return value; }
  int getMaxLength() const { return maxLength; }

  // The entered text after "DLG_OK", otherwise cancelValue.
  static GString GetUserString(GWindow* parent, const GString& title, const GString& leaderText,
                               const GString& initialValue, const GString& cancelValue, int maxLength);
};

#endif
