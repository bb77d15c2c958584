/*
 * Runs a modal text prompt with the dialog object as its own message handler. GM_INITDIALOG fills
 * the panel from the members, GM_COMMAND copies the entry back on "DLG_OK", and GetUserString
 * turns the dialog's answer into the returned text.
 */
#include "quor/gui/GUserStringDlg.h"

#include "quor/GProgram.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"

namespace {
const GString EntryID("101");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");
}  // namespace

GUserStringDlg::GUserStringDlg(const GString& title, const GString& leaderText, const GString& initialValue,
                               int maxLength)
    : title(GStringl::LoadText(title.cstring(), 1, 0)), leaderText(GStringl::LoadText(leaderText.cstring(), 1, 0)),
      value(initialValue), maxLength(maxLength > 0 ? maxLength : DefaultMaxLength)
{
  // The member is meant here, not the parameter of the same name: with a maximum of 0 the member
  // holds 1024, while the parameter would cut every non-empty value.
  if (value.length() > this->maxLength)
    value.cutTailFrom(this->maxLength);
}

GUserStringDlg::~GUserStringDlg() {}

bool GUserStringDlg::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& panel = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    panel.getDialogFrame().setText(title);
    panel.setComponentText("LEADER", leaderText);
    GTextEntry& entry = dynamic_cast<GTextEntry&>(panel.getComponentByID(EntryID));
    entry.setMaxTextLength(maxLength);
    entry.setText(value);
    return true;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      // Read before the dismissal, while the panel is still up; a cancel leaves value as it was.
      value = panel.getComponentValue(EntryID);
      panel.dismiss(OkID);
    } else if (cmd == CancelID) {
      panel.dismiss(CancelID);
    }
    return true;
  }
  default:
    return false;
  }
}

GString GUserStringDlg::GetUserString(GWindow* parent, const GString& title, const GString& leaderText,
                                      const GString& initialValue, const GString& cancelValue, int maxLength)
{
  GUserStringDlg dlg(title, leaderText, initialValue, maxLength);
  const GString answer = GProgram::GetProgram().executeDialog(parent, "DlgUserString", &dlg);
  // Confirming an empty entry returns the empty text, not cancelValue.
  return answer == OkID ? dlg.getValue() : cancelValue;
}
