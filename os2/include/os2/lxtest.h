// The layer's own window calls, marked by the prefix Lx, which OS/2 has not:
// the hooks the class library sets (discarded messages, input handed on, the
// display's name) and, for tests, input given as a display would give it and
// the picture as presented. os2.h does not include this header: what uses
// it names it.
#ifndef OS2_LXTEST_H
#define OS2_LXTEST_H

#include "os2/win.h"

// The name of the display in use: "headless" or "x11".
PCSZ LxQueryDisplayName(void);
// Called for every posted message that is dropped undelivered (its window or
// queue was destroyed), so that the class library can release what such a
// message carries: a waiting sender, an owned payload.
BOOL LxSetDiscardHook(void (*hook)(const QMSG* pqmsg));
// Queues a keyboard or mouse message for the window as input, behind the
// input already queued: a program hands on input that it held back.
BOOL LxPostInput(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Input for the display, given in the top-level window's own coordinates
// (bottom-up). It takes the same entry as the X11 display's events; only the
// headless display accepts it from a caller.
#define LXIN_KEY 0
#define LXIN_BUTTONDOWN 1
#define LXIN_BUTTONUP 2
#define LXIN_MOTION 3
#define LXIN_CLOSE 5
#define LXIN_FOCUSIN 6
#define LXIN_FOCUSOUT 7
typedef struct _LXINPUT {
  ULONG kind;
  HWND hwndTop;
  LONG x;
  LONG y;
  ULONG button;
  BOOL doubleClick;
  ULONG keyFlags;  // KC_SHIFT, KC_CTRL, KC_ALT, KC_KEYUP
  ULONG virtualKey;
  ULONG scanCode;
  ULONG codePoint;
  ULONG time;  // milliseconds; 0 stamps the event when it arrives
} LXINPUT, *PLXINPUT;
BOOL LxInjectInput(const LXINPUT* pInput);
// A pixel as the display shows it (0xRRGGBB), at a point of the window in its
// own coordinates; -1 where nothing was presented. Headless display only.
LONG LxQueryPresentedPel(HWND hwnd, LONG x, LONG y);
// Writes a top-level window's surface as presented to a PNG file.
BOOL LxWriteWindowPng(HWND hwndTop, PCSZ pszPath);
// The drag records alive: drag information, string handles and transfers.
BOOL LxQueryDragResources(PULONG infos, PULONG strings, PULONG transfers);

#endif
