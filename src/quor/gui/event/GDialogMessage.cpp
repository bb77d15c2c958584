/*
 * Adds a message ID and the sending panel to a user message and names the ID in its text form. The
 * constructors differ only in which parameters are strings, which the base class copies, and which
 * are objects. The panel is kept as a reference, so it must outlive the message.
 */
#include "quor/gui/event/GDialogMessage.h"

#include "quor/primitives/GVArgs.h"

GDialogMessage::GDialogMessage(GDialogPanel& dialog, GDialogMessageHandler::MessageID id, const GString& param1,
                               const GString& param2)
    : GUserMessage(param1, param2), id(id), dialog(dialog)
{}

GDialogMessage::GDialogMessage(GDialogPanel& dialog, GDialogMessageHandler::MessageID id, const GString& param1,
                               GObject* param2)
    : GUserMessage(param1, param2), id(id), dialog(dialog)
{}

GDialogMessage::GDialogMessage(GDialogPanel& dialog, GDialogMessageHandler::MessageID id, GObject* param1,
                               GObject* param2)
    : GUserMessage(param1, param2), id(id), dialog(dialog)
{}

GDialogMessage::~GDialogMessage() {}

GString GDialogMessage::GetMessageIDName(GDialogMessageHandler::MessageID id)
{
  // Ordered by ID from 1, so a new ID before GM_USER needs its name inserted at the same place.
  static const char* const Names[] = {"GM_INITDIALOG", "GM_DISMISSDIALOG", "GM_CTRLCHANGED",      "GM_FOCUSLOSS",
                                      "GM_FOCUSSET",   "GM_CTRLNOTIFY",    "GM_QUERYPROFILE",     "GM_WRITEPROFILE",
                                      "GM_COMMAND",    "GM_CLOSEWIN",      "GM_LISTBOX_DBLCLICK", "GM_TIMER",
                                      "GM_USER"};
  if (id >= 1 && id <= GDialogMessageHandler::GM_USER)
    return Names[id - 1];
  // An ID of GM_USER plus 2 gives "GM_USER+2".
  if (id > GDialogMessageHandler::GM_USER)
    return GString("GM_USER%c%d", GVArgs('+').add(id - GDialogMessageHandler::GM_USER));
  // Only IDs below 1 get here, and they show as plain numbers.
  return GString("%d", GVArgs(static_cast<int>(id)));
}

GString GDialogMessage::toString() const
{
  // Both texts go in at full length, unlike in the base class, which cuts them.
  return GString("%s, p1=\"%s\", p2=\"%s\"",
                 GVArgs(GetMessageIDName(id)).add(getParam1String()).add(getParam2String()));
}
