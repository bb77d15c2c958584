// What the standard dialogs share: a modal dialog frame of the layer's own,
// its controls placed in pels from the lower-left corner of its inside, and
// a text window for labels and previews. Private to the window layer.
#ifndef OS2_PM_DIALOGS_KIT_H
#define OS2_PM_DIALOGS_KIT_H

#include <string>

#include "os2/win.h"

namespace os2::pm::dialogs {

// A hidden dialog frame with a title bar, whose inside is cx by cy pels,
// centred over the owner (or the screen) or at (x, y) on the desktop. The
// procedure gets the frame's messages; data is WM_INITDLG's second
// parameter. 0 when it cannot be made.
HWND createDialog(HWND owner, const std::string& title, LONG cx, LONG cy, bool center, LONG x, LONG y, PFNWP proc,
                  void* data);

// A control at (x, y) of the dialog's inside, owned by the dialog.
HWND addControl(HWND dlg, PCSZ cls, const std::string& text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id,
                void* ctlData = nullptr);

// A text window: its window text on the dialog's background, or with
// TextPreview inside a border on the colours given by setPreviewColors.
constexpr ULONG TextPreview = 0x0001;
HWND addText(HWND dlg, const std::string& text, ULONG kind, LONG x, LONG y, LONG cx, LONG cy, USHORT id = 0);
void setPreviewColors(HWND text, LONG fore, LONG back);

// Gives the focus to the control, runs the dialog until it is dismissed,
// destroys it, and answers its result.
ULONG runDialog(HWND dlg, HWND focus);

// The standard dialogs' default: Enter anywhere is OK (a WM_COMMAND of
// DID_OK), the rest as WinDefDlgProc does it (Esc is Cancel, Tab moves on).
MRESULT defaultDialogProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// The control's text, whole.
std::string textOf(HWND hwnd);

}  // namespace os2::pm::dialogs

#endif
