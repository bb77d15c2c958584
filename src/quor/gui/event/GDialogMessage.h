#ifndef GDIALOGMESSAGE_H
#define GDIALOGMESSAGE_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/event/GUserMessage.h"

class GDialogPanel;

// The user message that a dialog panel gives its dialog handler.
class GDialogMessage : public GUserMessage
{
private:
  GDialogMessageHandler::MessageID id;
  GDialogPanel& dialog;

public:
  GDialogMessage(GDialogPanel& dialog, GDialogMessageHandler::MessageID id, const GString& param1,
                 const GString& param2);
  GDialogMessage(GDialogPanel& dialog, GDialogMessageHandler::MessageID id, const GString& param1,
                 GObject* param2 = nullptr);
  GDialogMessage(GDialogPanel& dialog, GDialogMessageHandler::MessageID id, GObject* param1, GObject* param2);
  virtual ~GDialogMessage() override;

  GDialogMessageHandler::MessageID getID() const { return id; }
  GDialogPanel& getDialog() const { return dialog; }

  // "GM_INITDIALOG" to "GM_USER", and "GM_USER+n" for the IDs above.
  static GString GetMessageIDName(GDialogMessageHandler::MessageID id);
  // "%s, p1=\"%s\", p2=\"%s\"" with the ID's name and both parameter texts.
  virtual GString toString() const override;
};

#endif
