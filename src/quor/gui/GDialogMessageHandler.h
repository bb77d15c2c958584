#ifndef GDIALOGMESSAGEHANDLER_H
#define GDIALOGMESSAGEHANDLER_H

class GDialogMessage;

// What an application gives a dialog to hear its messages: one operation,
// true when it handled the message.
class GDialogMessageHandler
{
public:
  // The dialog message IDs; the application's own IDs start above GM_USER.
  typedef unsigned char MessageID;
  enum : unsigned char {
    GM_INITDIALOG = 1,
    GM_DISMISSDIALOG = 2,
    GM_CTRLCHANGED = 3,
    GM_FOCUSLOSS = 4,
    GM_FOCUSSET = 5,
    GM_CTRLNOTIFY = 6,
    GM_QUERYPROFILE = 7,
    GM_WRITEPROFILE = 8,
    GM_COMMAND = 9,
    GM_CLOSEWIN = 10,
    GM_LISTBOX_DBLCLICK = 11,
    GM_TIMER = 12,
    GM_USER = 13
  };

  virtual ~GDialogMessageHandler() {}
  virtual bool handleDialogMessage(GDialogMessage& msg) = 0;
};

#endif
