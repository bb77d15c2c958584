// Dialog windows: frames made from a dialog template, their default
// procedure, dismissal and the modal loop.
#include <cstring>
#include <string>
#include <vector>

#include "../pm.h"
#include "dialog.h"
#include "frame.h"

namespace os2::pm {

namespace {

// One item of a template, read with bounds checks: the template comes from
// the program and is trusted no further than its own size says.
struct TemplateItem {
  // When cls stays null, className holds the class name; whoever creates the window must choose
  // between the two.
  PCSZ cls = nullptr;
  std::string className;
  std::string text;
  ULONG style = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  USHORT id = 0;
  bool hasCtlData = false;
  std::vector<uint8_t> ctlData;
};

// Copies cch bytes at off into out. A count of zero means the string runs to its NUL or, lacking
// one, to the end of the block. False means that it would leave the block.
bool readString(const uint8_t* base, size_t size, USHORT off, USHORT cch, std::string& out)
{
  if (off >= size)
    return false;
  size_t n = cch != 0 ? size_t(cch) : strnlen(reinterpret_cast<const char*>(base + off), size - off);
  // The sum is taken in size_t, so a 16-bit offset and length cannot wrap: offset 90 with 20 bytes
  // fails in a block of 100.
  if (size_t(off) + n > size)
    return false;
  out.assign(reinterpret_cast<const char*>(base + off), n);
  return true;
}

// Fills items with the frame first and its children after it, in template order. False may leave
// items partly filled, so the caller must drop them.
bool readTemplate(const DLGTEMPLATE* t, std::vector<TemplateItem>& items)
{
  if (t == nullptr || t->cbTemplate < offsetof(DLGTEMPLATE, adlgti) + sizeof(DLGTITEM))
    return false;
  const auto* base = reinterpret_cast<const uint8_t*>(t);
  size_t size = t->cbTemplate;
  if (size_t(t->offadlgti) + sizeof(DLGTITEM) > size)
    return false;
  DLGTITEM first;
  // The item is copied out because the program's block need not be aligned for a DLGTITEM.
  std::memcpy(&first, base + t->offadlgti, sizeof first);
  // The first item counts only its children, so 3 there means 4 items in the table.
  size_t count = size_t(first.cChildren) + 1;
  if (size_t(t->offadlgti) + count * sizeof(DLGTITEM) > size)
    return false;
  for (size_t i = 0; i < count; i++) {
    DLGTITEM d;
    std::memcpy(&d, base + t->offadlgti + i * sizeof(DLGTITEM), sizeof d);
    TemplateItem it;
    if (d.cchClassName == 0)
      // A predefined class by its number.
      it.cls = reinterpret_cast<PCSZ>(uintptr_t(0xFFFF0000u | d.offClassName));
    else if (!readString(base, size, d.offClassName, d.cchClassName, it.className))
      return false;
    // An offset of 0xFFFF or one past the block just leaves the text empty; a string that starts
    // inside and runs out of it fails the whole template.
    if (d.offText != 0xFFFF && d.offText < size && !readString(base, size, d.offText, d.cchText, it.text))
      return false;
    it.style = d.flStyle;
    it.x = d.x;
    it.y = d.y;
    it.cx = d.cx;
    it.cy = d.cy;
    it.id = d.id;
    if (d.offCtlData != 0xFFFF && d.offCtlData < size) {
      it.hasCtlData = true;
      // No length is read for control data, so everything from its offset to the end of the block
      // is kept: offset 180 in a block of 200 gives 20 bytes.
      it.ctlData.assign(base + d.offCtlData, base + size);
    }
    items.push_back(std::move(it));
  }
  return true;
}

PFNWP frameClassProc()
{
  CLASSINFO ci{};
  return WinQueryClassInfo(0, WC_FRAME, &ci) ? ci.pfnWindowProc : nullptr;
}

// The focus moves among the dialog's controls that take it.
void moveFocus(HWND dlg, bool forward)
{
  // Tab stops are gathered from the top of the z-order down, which is template order as long as
  // nobody restacks the controls.
  std::vector<HWND> stops;
  for (HWND c = WinQueryWindow(dlg, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT)) {
    USHORT id = WinQueryWindowUShort(c, QWS_ID);
    // Children with the frame's own control ids are no stops.
    if (id >= FID_SYSMENU && id <= FID_CLIENT)
      continue;
    if ((WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) != 0 && WinIsWindowVisible(c) && WinIsWindowEnabled(c))
      stops.push_back(c);
  }
  if (stops.empty())
    return;
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  // An index equal to the size means that the focus is on none of the stops.
  size_t at = stops.size();
  for (size_t i = 0; i < stops.size(); i++)
    if (stops[i] == focus)
      at = i;
  // Without a current stop either direction starts at the first. Going back adds size - 1 to stay
  // unsigned: with 4 stops, from 0 back is (0 + 3) % 4 = 3, and from 3 forward is 4 % 4 = 0.
  size_t next = at == stops.size() ? 0 : (forward ? at + 1 : at + stops.size() - 1) % stops.size();
  (void)WinSetFocus(HWND_DESKTOP, stops[next]);
}

ULONG dialogCodeOf(HWND hwnd)
{
  return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, 0, 0));
}

// Enter presses the push button that has the focus, else the default one.
void pressDefault(HWND dlg)
{
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  HWND target = NULLHANDLE;
  // Only a direct child of this dialog counts, so a focused button elsewhere is not pressed.
  if (focus != NULLHANDLE && WinQueryWindow(focus, QW_PARENT) == dlg && (dialogCodeOf(focus) & DLGC_PUSHBUTTON) != 0)
    target = focus;
  for (HWND c = WinQueryWindow(dlg, QW_TOP); c != NULLHANDLE && target == NULLHANDLE; c = WinQueryWindow(c, QW_NEXT))
    if ((dialogCodeOf(c) & DLGC_DEFAULT) != 0 && WinIsWindowVisible(c) && WinIsWindowEnabled(c))
      target = c;
  if (target != NULLHANDLE)
    (void)WinSendMsg(target, BM_CLICK, MPFROMSHORT(TRUE), 0);
}

}  // namespace

LONG dialogUnitsToPels(LONG units, bool horizontal)
{
  // Multiplying before dividing keeps the fraction until the end: 5 units across are 30 / 4 = 7
  // pels, 5 down are 80 / 8 = 10.
  return horizontal ? units * DialogCharWidth / 4 : units * DialogCharHeight / 8;
}

}  // namespace os2::pm

using namespace os2::pm;

// Builds the frame hidden, then its controls, then installs the dialog procedure and sends
// WM_INITDLG, and shows the dialog last, so that the program can fill the controls before they
// appear.
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PDLGTEMPLATE pdlgt, PVOID pCreateParams)
{
  std::vector<TemplateItem> items;
  if (!readTemplate(pdlgt, items) || items.empty()) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  const TemplateItem& f = items.front();
  PCSZ cls = f.cls != nullptr ? f.cls : f.className.c_str();
  ULONG fcf = 0;
  // The frame's control data starts with its creation flags; data too short for them leaves the
  // flags at zero.
  if (f.hasCtlData && f.ctlData.size() >= sizeof fcf)
    std::memcpy(&fcf, f.ctlData.data(), sizeof fcf);
  HWND parent = hwndParent == NULLHANDLE ? HWND_DESKTOP : hwndParent;
  HWND dlg =
      WinCreateWindow(parent, cls, f.text.c_str(), f.style & ~WS_VISIBLE, dialogUnitsToPels(f.x, true),
                      dialogUnitsToPels(f.y, false), dialogUnitsToPels(f.cx, true), dialogUnitsToPels(f.cy, false),
                      hwndOwner, HWND_TOP, f.id, f.hasCtlData ? static_cast<PVOID>(&fcf) : nullptr, nullptr);
  if (dlg == NULLHANDLE)
    return NULLHANDLE;
  for (size_t i = 1; i < items.size(); i++) {
    const TemplateItem& c = items[i];
    // A copy, because creation takes a pointer to writable data and the item is const here.
    std::vector<uint8_t> data = c.ctlData;
    // Each control goes below the one before, so a walk from QW_TOP meets them in template order.
    HWND h = WinCreateWindow(dlg, c.cls != nullptr ? c.cls : c.className.c_str(), c.text.c_str(), c.style,
                             dialogUnitsToPels(c.x, true), dialogUnitsToPels(c.y, false), dialogUnitsToPels(c.cx, true),
                             dialogUnitsToPels(c.cy, false), dlg, HWND_BOTTOM, c.id,
                             c.hasCtlData ? data.data() : nullptr, nullptr);
    if (h == NULLHANDLE) {
      // Destroying the half-built dialog may set an error of its own; the one that explains the
      // failure is put back afterwards.
      ERRORID e = thread().lastError;
      (void)WinDestroyWindow(dlg);
      thread().lastError = e;
      return NULLHANDLE;
    }
  }
  (void)WinSetWindowUShort(dlg, QWS_FLAGS, USHORT(WinQueryWindowUShort(dlg, QWS_FLAGS) & ~FF_DLGDISMISSED));
  // Subclassing waits until now, so messages sent during creation go to the class's procedure, not
  // to the program's.
  if (pfnDlgProc != nullptr)
    (void)WinSubclassWindow(dlg, pfnDlgProc);
  HWND first = NULLHANDLE;
  for (HWND c = WinQueryWindow(dlg, QW_TOP); c != NULLHANDLE && first == NULLHANDLE; c = WinQueryWindow(c, QW_NEXT))
    if ((WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) != 0)
      first = c;
  (void)WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), MPFROMP(pCreateParams));
  // The program may have destroyed the dialog while handling WM_INITDLG, hence the check here and
  // at the return.
  if (WinIsWindow(0, dlg) && (f.style & WS_VISIBLE) != 0)
    (void)WinShowWindow(dlg, TRUE);
  return WinIsWindow(0, dlg) ? dlg : NULLHANDLE;
}

ULONG WinDlgBox(HWND, HWND, PFNWP, ULONG, ULONG, PVOID)
{
  // Dialog templates in resources are not read by the layer.
  setError(PMERR_RESOURCE_NOT_FOUND);
  return DID_ERROR;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_INITDLG:
    return MRFROMLONG(FALSE);
  case WM_COMMAND:
    // A command ends the dialog with its number as the answer.
    (void)WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
    return 0;
  // Closing is posted as a cancel command, so the dialog procedure sees it as WM_COMMAND and can
  // refuse it by not passing it on.
  case WM_CLOSE:
    (void)WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return 0;
  case WM_CHAR: {
    USHORT fs = SHORT1FROMMP(mp1);
    USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    // Key releases and keys with Alt or Ctrl fall through to the frame's procedure.
    if ((fs & KC_KEYUP) == 0 && (fs & (KC_ALT | KC_CTRL)) == 0) {
      if (vk == VK_ESC) {
        (void)WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return MRFROMLONG(TRUE);
      }
      if (vk == VK_ENTER || vk == VK_NEWLINE) {
        pressDefault(hwndDlg);
        return MRFROMLONG(TRUE);
      }
      if (vk == VK_TAB || vk == VK_BACKTAB) {
        // Going back may arrive as VK_BACKTAB or as VK_TAB with Shift; both count.
        moveFocus(hwndDlg, vk == VK_TAB && (fs & KC_SHIFT) == 0);
        return MRFROMLONG(TRUE);
      }
    }
    break;
  }
  default:
    break;
  }
  PFNWP frame = frameClassProc();
  return frame != nullptr ? frame(hwndDlg, msg, mp1, mp2) : WinDefWindowProc(hwndDlg, msg, mp1, mp2);
}

// Ends the dialog without destroying it, so its controls can still be read. The result is stored
// before the mark, since the mark is what makes it valid, and only its low 16 bits are kept.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
  if (!WinIsWindow(0, hwndDlg)) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  // The dialog hides and is marked; whoever runs its loop sees the mark.
  (void)WinSetWindowUShort(hwndDlg, QWS_RESULT, USHORT(usResult));
  (void)WinSetWindowUShort(hwndDlg, QWS_FLAGS, USHORT(WinQueryWindowUShort(hwndDlg, QWS_FLAGS) | FF_DLGDISMISSED));
  (void)WinShowWindow(hwndDlg, FALSE);
  return TRUE;
}

ULONG WinProcessDlg(HWND hwndDlg)
{
  if (!WinIsWindow(0, hwndDlg)) {
    setError(PMERR_INVALID_HWND);
    return DID_ERROR;
  }
  auto dismissed = [&] { return (WinQueryWindowUShort(hwndDlg, QWS_FLAGS) & FF_DLGDISMISSED) != 0; };
  // A dialog dismissed already, for instance during WM_INITDLG, answers at once without a loop.
  if (dismissed())
    return WinQueryWindowUShort(hwndDlg, QWS_RESULT);
  // The owner's window takes no input while the dialog runs.
  HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
  HWND ownerTop = NULLHANDLE;
  {
    // The lock covers only the lookup of the owner's top-level window; a handle, not the pointer,
    // is carried out of it.
    std::lock_guard<std::mutex> g(state().lock);
    Window* o = find(owner);
    Window* t = o != nullptr ? topLevelOf(o) : nullptr;
    ownerTop = t != nullptr ? t->hwnd : NULLHANDLE;
  }
  // An owner that was already disabled, say by an outer dialog, must stay disabled when this one
  // ends.
  bool reenable = ownerTop != NULLHANDLE && WinIsWindowEnabled(ownerTop);
  if (reenable)
    (void)WinEnableWindow(ownerTop, FALSE);
  (void)WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  HAB hab = WinQueryAnchorBlock(hwndDlg);
  bool quit = false;
  QMSG q;
  // The loop takes messages for all the thread's windows, not just the dialog's, and also ends
  // when the dialog is destroyed without being dismissed.
  while (!dismissed() && WinIsWindow(hab, hwndDlg)) {
    if (!WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
      // WM_QUIT ends every loop: the next one out sees it too.
      (void)WinPostQueueMsg(WinQueryWindowULong(hwndDlg, QWL_HMQ), WM_QUIT, q.mp1, q.mp2);
      quit = true;
      break;
    }
    (void)WinDispatchMsg(hab, &q);
  }
  // The owner may have gone while the loop ran. It is enabled before it is activated, as a
  // disabled window should not become the active one.
  if (reenable && WinIsWindow(hab, ownerTop)) {
    (void)WinEnableWindow(ownerTop, TRUE);
    (void)WinSetActiveWindow(HWND_DESKTOP, ownerTop);
  }
  // After WM_QUIT or the dialog's destruction there is no answer to read.
  if (quit || !WinIsWindow(hab, hwndDlg))
    return DID_ERROR;
  return WinQueryWindowUShort(hwndDlg, QWS_RESULT);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText)
{
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (item == NULLHANDLE) {
    setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  return WinSetWindowText(item, pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer)
{
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (item == NULLHANDLE) {
    setError(PMERR_INVALID_HWND);
    // A missing item still leaves the caller an empty string, provided that the buffer has room
    // for the NUL.
    if (pchBuffer != nullptr && cchBufferMax > 0)
      pchBuffer[0] = '\0';
    return 0;
  }
  return ULONG(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}
