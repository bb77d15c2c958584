/*
 * Turns a window message into readable text for its ID. A table lookup comes first, then the one
 * message whose text also tells its first parameter, and last the bare number. An ID without a
 * name therefore still gives a usable text.
 */
#include "quor/gui/event/GWindowMessage.h"

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GWindowMessage::InputFlags::~InputFlags() {}

GWindowMessage::~GWindowMessage() {}

namespace {

struct MessageName {
  ULONG id;
  const char* name;
};

// Each ID appears once, and the search runs from the top, so the ascending order is for the reader
// and not a requirement. The IDs from 0x1000 on are the library's own messages, shown with their
// GWindow prefix; a change to one of those numbers must be repeated here.
const MessageName MessageNames[] = {{0x0001, "WM_CREATE"},
                                    {0x0002, "WM_DESTROY"},
                                    {0x0004, "WM_ENABLE"},
                                    {0x0005, "WM_SHOW"},
                                    {0x0007, "WM_SIZE"},
                                    {0x0008, "WM_ADJUSTWINDOWPOS"},
                                    {0x000A, "WM_SETWINDOWPARAMS"},
                                    {0x000D, "WM_ACTIVATE"},
                                    {0x000F, "WM_SETFOCUS"},
                                    {0x0020, "WM_COMMAND"},
                                    {0x0023, "WM_PAINT"},
                                    {0x0024, "WM_TIMER"},
                                    {0x0029, "WM_CLOSE"},
                                    {0x0030, "WM_CONTROL"},
                                    {0x0033, "WM_INITMENU"},
                                    {0x0034, "WM_MENUSELECT"},
                                    {0x0035, "WM_MENUEND"},
                                    {0x0036, "WM_DRAWITEM"},
                                    {0x0037, "WM_MEASUREITEM"},
                                    {0x0043, "WM_FOCUSCHANGE"},
                                    {0x004B, "WM_TRANSLATEACCEL"},
                                    {0x0055, "WM_WINDOWPOSCHANGED"},
                                    {0x0070, "WM_MOUSEMOVE"},
                                    {0x0071, "WM_BUTTON1DOWN"},
                                    {0x0072, "WM_BUTTON1UP"},
                                    {0x0073, "WM_BUTTON1DBLCLK"},
                                    {0x0074, "WM_BUTTON2DOWN"},
                                    {0x0075, "WM_BUTTON2UP"},
                                    {0x0076, "WM_BUTTON2DBLCLK"},
                                    {0x007A, "WM_CHAR"},
                                    {0x032D, "DM_DRAGLEAVE"},
                                    {0x032E, "DM_DRAGOVER"},
                                    {0x032F, "DM_DROP"},
                                    {0x0413, "WM_BUTTON1CLICK"},
                                    {0x0416, "WM_BUTTON2CLICK"},
                                    {0x0420, "WM_BEGINDRAG"},
                                    {0x1000, "GWindow::GM_ABSTRACTCOMMAND"},
                                    {0x1001, "GWindow::GM_PRESPARAMCHANGED"},
                                    {0x1002, "GWindow::GM_USERMESSAGE"},
                                    {0x1003, "GWindow::GM_USERMESSAGE_FROM_THREAD"},
                                    {0x1004, "GWindow::GM_ASYNC_PAINT"},
                                    {0x1005, "GWindow::GM_CREATE_CARET"}};

}  // namespace

GString GWindowMessage::toString() const
{
  // The first match ends the search, and the message parameters are left out of the text.
  for (const MessageName& m : MessageNames)
    if (m.id == id)
      return m.name;
  // Kept out of the table on purpose of its longer text: an entry there would return first, and
  // the changed attribute would never be shown.
  if (id == WM_PRESPARAMCHANGED) {
    GString text("WM_PRESPARAMCHANGED, param1=");
    // For this message the first parameter identifies the presentation parameter that changed.
    switch (param1) {
    case PP_FONTNAMESIZE:
      return text + "PP_FONTNAMESIZE";
    case PP_BACKGROUNDCOLOR:
      return text + "PP_BACKGROUNDCOLOR";
    case PP_FOREGROUNDCOLOR:
      return text + "PP_FOREGROUNDCOLOR";
    default:
      // Other attributes appear as a decimal number in angle brackets, so 99 gives
      // "WM_PRESPARAMCHANGED, param1=<99>".
      return text + GString("<%d>", GVArgs(static_cast<int>(param1)));
    }
  }
  // Hexadecimal matches the way the table writes its IDs, so an unnamed 0x0100 shows as "0x100".
  return GString("0x%X", GVArgs(static_cast<int>(id)));
}
