// The menu window class (WC_MENU), private to the window layer.
#ifndef OS2_PM_CONTROLS_MENU_H
#define OS2_PM_CONTROLS_MENU_H

#include "os2/win.h"

namespace os2::pm {

// Asks a menu bar whether one of its items has the mnemonic mp1 (a
// character); with mp2 TRUE it also opens that item. Answers TRUE on a match.
// The number lies below WM_USER where no PM message or control uses it.
constexpr ULONG MenuMnemonicMsg = 0x0FE0;

// The frame's menu bar: its child FID_MENU that is a menu and no pull-down
// or pop-up (those may carry the same ID); NULLHANDLE when it has none.
HWND frameMenuBar(HWND hwndFrame);

// The height a menu bar needs when it is laid out in the given width.
LONG menuBarHeight(HWND hwndMenu, LONG width);

// The system menu of a frame: a title button whose pull-down holds the
// SC_* commands.
HWND createSystemMenu(HWND hwndFrame);

void registerMenuClass();

}  // namespace os2::pm

#endif
