// The data of a window: its words, its enabled state, its text and its
// presentation parameters.
//
// Index:
//   1. Window words
//   2. Enable, text, presentation parameters
#include <cstring>

#include "pm.h"

using namespace os2::pm;

// --- 1. Window words -----------------------------------------------------------------

namespace {

// The index is a byte offset, and the whole value must fit: with 8 bytes of words a USHORT can be
// read at 6 but not at 7. A negative index is refused before the cast, which would make it huge.
// On failure out keeps its value.
template <typename T>
bool readWord(const Window* w, LONG index, T& out)
{
  if (index < 0 || size_t(index) + sizeof(T) > w->words.size()) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
  }
  // Offsets need not be aligned for T, so the bytes are copied rather than read through a cast
  // pointer.
  std::memcpy(&out, w->words.data() + index, sizeof(T));
  return true;
}

// Same bounds as readWord; a value that does not fit is refused whole, so neighbouring words stay
// intact.
template <typename T>
bool writeWord(Window* w, LONG index, T value)
{
  if (index < 0 || size_t(index) + sizeof(T) > w->words.size()) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
  }
  std::memcpy(w->words.data() + index, &value, sizeof(T));
  return true;
}

}  // namespace

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return nullptr;
  // The procedure lives in a field of its own, so its index must be caught before the range check
  // on the words.
  if (index == QWP_PFNWP)
    return reinterpret_cast<PVOID>(w->proc);
  // A pointer takes sizeof(uintptr_t) bytes of the words, 8 on a 64-bit platform, so the words
  // after it must leave that much room.
  uintptr_t v = 0;
  return readWord(w, index, v) ? reinterpret_cast<PVOID>(v) : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return FALSE;
  if (index == QWP_PFNWP) {
    // A window must keep a procedure, so null is refused and the old one stays.
    if (p == nullptr)
      return FALSE;
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  return writeWord(w, index, reinterpret_cast<uintptr_t>(p)) ? TRUE : FALSE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return 0;
  if (index == QWL_STYLE)
    return w->style;
  if (index == QWL_HMQ)
    return w->queue != nullptr ? w->queue->hmq : 0;
  ULONG v = 0;
  return readWord(w, index, v) ? v : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return FALSE;
  // The style is stored as given and nothing is sent: changing WS_DISABLED this way raises no
  // WM_ENABLE, unlike WinEnableWindow.
  if (index == QWL_STYLE) {
    w->style = ul;
    return TRUE;
  }
  return writeWord(w, index, ul) ? TRUE : FALSE;
}

// A stored 0 and a failure both return 0; for an offset out of range, readWord sets the error that
// tells them apart.
USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return 0;
  if (index == QWS_ID)
    return w->id;
  USHORT v = 0;
  return readWord(w, index, v) ? v : 0;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return FALSE;
  if (index == QWS_ID) {
    w->id = us;
    return TRUE;
  }
  return writeWord(w, index, us) ? TRUE : FALSE;
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask)
{
  LockedWindow locked(hwnd);
  Window* w = locked.w;
  if (w == nullptr)
    return FALSE;
  if (index == QWL_STYLE) {
    // Bits outside the mask survive and those inside come from flData: style 0xF0 with data 0x0F
    // and mask 0x3C gives 0xC0 | 0x0C = 0xCC.
    w->style = (w->style & ~flMask) | (flData & flMask);
    return TRUE;
  }
  ULONG v = 0;
  if (!readWord(w, index, v))
    return FALSE;
  return writeWord(w, index, (v & ~flMask) | (flData & flMask)) ? TRUE : FALSE;
}

// --- 2. Enable, text, presentation parameters ----------------------------------------

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
  // Kept outside the block because the message must go out after the lock is released: the window
  // procedure may call functions here that take the same mutex, which is not recursive. Setting
  // the state the window already has sends nothing and still returns TRUE.
  bool changed;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    ULONG style = fEnable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    changed = style != w->style;
    w->style = style;
  }
  if (changed)
    (void)WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), 0);
  return TRUE;
}

// A handle that is not found counts as not enabled, and no error is set.
BOOL WinIsWindowEnabled(HWND hwnd)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(hwnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
  {
    std::lock_guard<std::mutex> g(state().lock);
    if (find(hwnd) == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
  }
  // The text travels by message, so the window's procedure decides what becomes of it. The
  // structure is on the stack, which works because WinSendMsg returns after the message is
  // handled.
  WNDPARAMS p{};
  p.fsStatus = WPM_TEXT;
  p.pszText = const_cast<PSZ>(pszText);
  p.cchText = pszText != nullptr ? ULONG(std::strlen(pszText)) : 0;
  return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&p), 0) != 0 ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
  WNDPARAMS p{};
  p.fsStatus = WPM_CCHTEXT;
  if (WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&p), 0) == 0)
    return 0;
  return LONG(p.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer)
{
  if (pchBuffer == nullptr || cchBufferMax <= 0)
    return 0;
  // Terminated before the message goes out, so the caller has an empty string if the query fails
  // and strlen has an end to find if the procedure writes nothing.
  pchBuffer[0] = '\0';
  WNDPARAMS p{};
  p.fsStatus = WPM_TEXT;
  p.cchText = ULONG(cchBufferMax);
  p.pszText = pchBuffer;
  if (WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&p), 0) == 0)
    return 0;
  return LONG(std::strlen(pchBuffer));
}

namespace {

// Everyone below the window that takes the parameter from it.
void collectInheritors(Window* w, ULONG id, std::vector<HWND>& out)
{
  for (HWND h : w->children) {
    Window* c = find(h);
    // A child with its own value shields its whole subtree, since its descendants find that value
    // first. Parents enter the list before their children. The caller must hold state().lock, as
    // the window tree is walked here.
    if (c == nullptr || c->presParams.count(id) != 0)
      continue;
    out.push_back(h);
    collectInheritors(c, id, out);
  }
}

// The change and the list of affected windows are made under one lock, and the messages follow
// after it. Handles are kept instead of pointers, because a procedure told early may destroy a
// window further down the list.
BOOL changePresParam(HWND hwnd, ULONG id, const void* value, ULONG cb, bool remove)
{
  std::vector<HWND> notify;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* w = find(hwnd);
    if (w == nullptr || w->queue == nullptr) {
      setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if (remove) {
      // Removing a parameter the window does not have itself returns FALSE without an error or a
      // message, even if it inherits one.
      if (w->presParams.erase(id) == 0)
        return FALSE;
    } else {
      const BYTE* b = static_cast<const BYTE*>(value);
      // A size of 0 stores an empty value, which still counts as present and hides the ancestor's.
      w->presParams[id].assign(b, b + cb);
    }
    notify.push_back(hwnd);
    collectInheritors(w, id, notify);
  }
  for (HWND h : notify)
    (void)WinSendMsg(h, WM_PRESPARAMCHANGED, MPFROMLONG(id), 0);
  return TRUE;
}

}  // namespace

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
  if (pbParam == nullptr && cbParam != 0) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  return changePresParam(hwnd, id, pbParam, cbParam, false);
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id)
{
  return changePresParam(hwnd, id, nullptr, 0, true);
}

namespace os2::pm {
// The parameter of the window or of its nearest ancestor that has it.
const std::vector<uint8_t>* presParamOf(const Window* w, ULONG id, bool inherit)
{
  // The walk ends at the desktop and object roots without looking at their parameters. The pointer
  // returned leads into the window's own map, so it must not be kept once the lock is gone or the
  // parameter changes.
  while (w != nullptr && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT) {
    auto it = w->presParams.find(id);
    if (it != w->presParams.end())
      return &it->second;
    if (!inherit)
      return nullptr;
    w = find(w->parent);
  }
  return nullptr;
}
}  // namespace os2::pm

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs)
{
  LockedWindow locked(hwnd);
  const Window* w = locked.w;
  if (w == nullptr)
    return 0;
  bool inherit = (fs & QPF_NOINHERIT) == 0;
  // Each level is asked for the first identifier, then the second.
  for (const Window* a = w; a != nullptr && a->hwnd != HWND_DESKTOP && a->hwnd != HWND_OBJECT;
       a = inherit ? find(a->parent) : nullptr) {
    // Nearness beats the order of the identifiers: if the window has id2 and its parent id1, id2
    // is returned. An identifier of 0 stands for none.
    for (ULONG id : {id1, id2}) {
      if (id == 0)
        continue;
      auto it = a->presParams.find(id);
      if (it == a->presParams.end())
        continue;
      if (pulId != nullptr)
        *pulId = id;
      // A value longer than the buffer is cut without an error: 16 bytes into a buffer of 4 copies
      // 4 and returns 4. A found value also returns 0 if it is empty or cbBuf is 0, though pulId
      // is then set.
      ULONG n = std::min<ULONG>(cbBuf, ULONG(it->second.size()));
      if (pbBuf != nullptr && n > 0)
        std::memcpy(pbBuf, it->second.data(), n);
      return n;
    }
  }
  return 0;
}
