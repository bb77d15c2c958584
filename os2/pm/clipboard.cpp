// The clipboard: text only, kept by the display (the X11 CLIPBOARD
// selection, or the headless display's own store) and held here, in the
// process, when no display is open.
//
// One thread at a time has the clipboard open; another thread that opens it
// waits until it is closed. A CF_TEXT item is copied when it is set, so the
// caller's block is never kept; the text queried stays valid until the
// clipboard is emptied, set or closed.
#include <condition_variable>
#include <cstring>

#include "pm.h"

using namespace os2::pm;

namespace {

struct Clipboard {
  std::mutex lock;
  std::condition_variable released;
  std::thread::id owner;
  bool open = false;
  bool changed = false;       // emptied or set during this opening
  bool localHasText = false;  // the process's own text, without a display
  std::string localText;
  bool pendingHasText = false;  // what this opening set, given away at close
  std::string pending;
  std::string answered;  // the text WinQueryClipbrdData pointed to
};

Clipboard& clipboard()
{
  static auto* c = new Clipboard();
  return *c;
}

bool openedHere(Clipboard& c)
{
  if (!c.open || c.owner != std::this_thread::get_id()) {
    setError(PMERR_CALL_FROM_WRONG_THREAD);
    return false;
  }
  return true;
}

// The text now on the clipboard, from the display when there is one.
bool currentText(Clipboard& c, std::string& text)
{
  if (c.changed) {
    text = c.pending;
    return c.pendingHasText;
  }
  {
    std::lock_guard<std::mutex> g(state().lock);
    if (os2::display::Display* d = displayOf())
      return d->clipboardText(text);
  }
  text = c.localText;
  return c.localHasText;
}

}  // namespace

BOOL WinOpenClipbrd(HAB)
{
  Clipboard& c = clipboard();
  std::unique_lock<std::mutex> g(c.lock);
  if (c.open && c.owner == std::this_thread::get_id())
    return TRUE;
  c.released.wait(g, [&] { return !c.open; });
  c.open = true;
  c.owner = std::this_thread::get_id();
  c.changed = false;
  c.pendingHasText = false;
  c.pending.clear();
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB)
{
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> g(c.lock);
  if (!openedHere(c))
    return FALSE;
  c.changed = true;
  c.pendingHasText = false;
  c.pending.clear();
  return TRUE;
}

BOOL WinSetClipbrdData(HAB, uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo)
{
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> g(c.lock);
  if (!openedHere(c))
    return FALSE;
  if (fmt != CF_TEXT || (rgfFmtInfo & CFI_POINTER) == 0) {
    setError(PMERR_INVALID_FLAG);
    return FALSE;
  }
  if (!c.changed) {
    // Setting one format keeps the others; text is the only one here, so
    // this opening starts from nothing.
    c.changed = true;
    c.pendingHasText = false;
  }
  if (ulData == 0) {
    c.pendingHasText = false;
    c.pending.clear();
    return TRUE;
  }
  c.pending = reinterpret_cast<const char*>(ulData);
  c.pendingHasText = true;
  return TRUE;
}

uintptr_t WinQueryClipbrdData(HAB, ULONG fmt)
{
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> g(c.lock);
  if (!openedHere(c))
    return 0;
  if (fmt != CF_TEXT)
    return 0;
  std::string text;
  if (!currentText(c, text))
    return 0;
  c.answered = std::move(text);
  return reinterpret_cast<uintptr_t>(c.answered.c_str());
}

BOOL WinCloseClipbrd(HAB)
{
  Clipboard& c = clipboard();
  {
    std::lock_guard<std::mutex> g(c.lock);
    if (!openedHere(c))
      return FALSE;
    if (c.changed) {
      std::lock_guard<std::mutex> s(state().lock);
      if (os2::display::Display* d = displayOf())
        // An emptied clipboard offers the empty text, the nearest a
        // selection owner can come to offering nothing.
        d->setClipboardText(c.pendingHasText ? c.pending : std::string());
      else {
        c.localText = c.pending;
        c.localHasText = c.pendingHasText;
      }
    }
    c.open = false;
    c.changed = false;
    c.answered.clear();
    c.answered.shrink_to_fit();
  }
  clipboard().released.notify_all();
  return TRUE;
}
