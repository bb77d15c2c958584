#ifndef VORNDLGCONFIRMFILEDELETE_H
#define VORNDLGCONFIRMFILEDELETE_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GString.h"

class GWindow;

// The question before anything is deleted, with the choice of the trash.
// Its answer is a message-box answer, so that the delete treats it like the
// answers of its later questions: Yes, Yes to all, or Cancel (also for No);
// 0 when the dialog was closed without a button.
class VornDlgConfirmFileDelete : public GDialogMessageHandler
{
private:
  GString question;
  bool toTrashCan;
  GMessageBox::Answer answer = GMessageBox::Answer(0);

public:
  VornDlgConfirmFileDelete(const GString& question, bool toTrashCan);
  virtual ~VornDlgConfirmFileDelete() override;

  GMessageBox::Answer execute(GWindow& owner);
  bool getToTrashCan() const { return toTrashCan; }
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
