// The default window procedure, where the messages that a window, a control
// or a dialog does not handle itself end, and subclassing.
#include <cstring>

#include "pm.h"

using namespace os2::pm;

// --- Default processing ---------------------------------------------------------

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_PAINT: {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE)
      (void)WinEndPaint(hps);
    return 0;
  }
  case WM_WINDOWPOSCHANGED: {
    // PM reports size and move changes from here, so a window that answers
    // WM_WINDOWPOSCHANGED itself decides whether they are reported.
    const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
    if (swp == nullptr)
      return 0;
    const SWP& now = swp[0];
    const SWP& before = swp[1];
    if ((now.fl & SWP_SIZE) != 0 && (now.cx != before.cx || now.cy != before.cy))
      (void)WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(before.cx, before.cy), MPFROM2SHORT(now.cx, now.cy));
    bool moveNotify = false;
    {
      std::lock_guard<std::mutex> g(state().lock);
      Window* w = find(hwnd);
      moveNotify = w != nullptr && w->cls != nullptr && (w->cls->style & CS_MOVENOTIFY) != 0;
    }
    if (moveNotify && (now.fl & SWP_MOVE) != 0 && (now.x != before.x || now.y != before.y))
      (void)WinSendMsg(hwnd, WM_MOVE, 0, 0);
    return 0;
  }
  case WM_CLOSE: {
    // Closing a window that does not handle it ends the message loop.
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w != nullptr && w->queue != nullptr)
      (void)postMessage(w->queue, 0, WM_QUIT, 0, 0);
    return 0;
  }
  case WM_SETWINDOWPARAMS: {
    const WNDPARAMS* p = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (p == nullptr || (p->fsStatus & WPM_TEXT) == 0)
      return FALSE;
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    if (p->pszText == nullptr)
      w->text.clear();
    else if ((p->fsStatus & WPM_CCHTEXT) != 0)
      w->text.assign(p->pszText, strnlen(p->pszText, p->cchText));
    else
      w->text = p->pszText;
    if (w->buffer && w->buffer->onDisplay && state().display)
      state().display->setTitle(w->hwnd, w->text);
    return TRUE;
  }
  case WM_QUERYWINDOWPARAMS: {
    WNDPARAMS* p = static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (p == nullptr)
      return FALSE;
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr)
      return FALSE;
    if ((p->fsStatus & WPM_CCHTEXT) != 0)
      p->cchText = ULONG(w->text.size());
    if ((p->fsStatus & WPM_TEXT) != 0 && p->pszText != nullptr && p->cchText > 0) {
      size_t n = std::min<size_t>(w->text.size(), p->cchText - 1);
      std::memcpy(p->pszText, w->text.data(), n);
      p->pszText[n] = '\0';
      p->cchText = ULONG(n);
    }
    return TRUE;
  }
  case WM_CHAR: {
    // A key a child does not take goes on to its owner, as the controls
    // pass theirs: a plain client so reaches its frame, which knows the
    // system keys (Alt, F10, Alt+F4, Alt+Space, the menu's letters). A
    // top-level window passes nothing on, so a dialog's keys stay its own.
    HWND owner = NULLHANDLE;
    {
      std::lock_guard<std::mutex> g(state().lock);
      Window* w = find(hwnd);
      if (w != nullptr && w->parent != HWND_DESKTOP && w->parent != HWND_OBJECT && w->parent != 0)
        owner = w->owner;
    }
    if (owner == NULLHANDLE || owner == HWND_DESKTOP || owner == hwnd)
      return 0;
    return WinSendMsg(owner, WM_CHAR, mp1, mp2);
  }
  case WM_CONTROLPOINTER:
    return mp2;
  case WM_MOUSEMOVE:
    return defaultMouseMove(hwnd);
  case WM_TIMER:
    if (SHORT1FROMMP(mp1) == TID_CURSOR)
      cursorBlink(hwnd);
    return 0;
  case WM_HITTEST:
    return 0;
  default:
    (void)mp1;
    (void)mp2;
    return 0;
  }
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return nullptr;
  if (w->queue == nullptr || pfnwp == nullptr) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return nullptr;
  }
  PFNWP old = w->proc != nullptr ? w->proc : WinDefWindowProc;
  w->proc = pfnwp;
  return old;
}
