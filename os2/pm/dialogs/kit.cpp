// The standard dialogs' shared frame, placement, text window and modal run.
#include "kit.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "os2/gpi.h"

namespace os2::pm::dialogs {

namespace {

// Builds and runs the modal windows behind the standard dialogs. createDialog makes and sizes a
// frame from a template in memory, addControl and addText then place children in it, and runDialog
// runs it until dismissal and destroys it. Text windows keep a heap TextColors in their first
// window word from WM_CREATE to WM_DESTROY; setPreviewColors writes it and textProc paints with
// it.
constexpr const char* TextClass = "LxDialogText";

struct TextColors {
  LONG fore = CLR_BLACK;
  LONG back = CLR_WHITE;
};

MRESULT textProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  auto* colors = static_cast<TextColors*>(WinQueryWindowPtr(hwnd, 0));
  switch (msg) {
  case WM_CREATE:
    if (!WinSetWindowPtr(hwnd, 0, new TextColors()))
      return MRFROMLONG(TRUE);
    return 0;
  // The word is cleared before the delete, so a message that still arrives finds null and not
  // freed memory.
  case WM_DESTROY:
    (void)WinSetWindowPtr(hwnd, 0, nullptr);
    delete colors;
    return 0;
  case WM_SETWINDOWPARAMS: {
    // The default procedure stores the new text first; the repaint then reads it through textOf.
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return r;
  }
  case WM_PRESPARAMCHANGED:
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_PAINT: {
    RECTL update;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    if (hps == NULLHANDLE)
      return 0;
    RECTL r;
    (void)WinQueryWindowRect(hwnd, &r);
    std::string text = textOf(hwnd);
    bool preview = (WinQueryWindowULong(hwnd, QWL_STYLE) & TextPreview) != 0;
    if (preview && colors != nullptr) {
      (void)WinFillRect(hps, &r, colors->back);
      (void)WinDrawBorder(hps, &r, 1, 1, CLR_DARKGRAY, colors->back, DB_STANDARD);
      RECTL in{r.xLeft + 4, r.yBottom + 1, r.xRight - 4, r.yTop - 1};
      (void)WinDrawText(hps, LONG(text.size()), text.c_str(), &in, colors->fore, colors->back, DT_CENTER | DT_VCENTER);
    } else {
      (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      // WinQuerySysColor answers RGB values, hence the switch to an RGB table just above. The
      // preview branch stays in index mode, which the CLR_ constants need.
      LONG back = WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0);
      (void)WinFillRect(hps, &r, back);
      (void)WinDrawText(hps, LONG(text.size()), text.c_str(), &r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0),
                        back, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
    }
    (void)WinEndPaint(hps);
    return 0;
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The inside of the frame, in frame coordinates.
RECTL insideOf(HWND dlg)
{
  // The rectangle is reduced in the frame's parent coordinates and then shifted by the frame's
  // origin: a frame at x 100 whose inside starts at 104 gives 4.
  SWP swp{};
  (void)WinQueryWindowPos(dlg, &swp);
  RECTL r{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  if (!WinCalcFrameRect(dlg, &r, TRUE))
    return RECTL{0, 0, swp.cx, swp.cy};
  return RECTL{r.xLeft - swp.x, r.yBottom - swp.y, r.xRight - swp.x, r.yTop - swp.y};
}

}  // namespace

HWND createDialog(HWND owner, const std::string& title, LONG cx, LONG cy, bool center, LONG x, LONG y, PFNWP proc,
                  void* data)
{
  // One frame item with a title bar and system menu, as dialog templates
  // make it; the controls are added afterwards.
  struct Template {
    DLGTEMPLATE t;
    ULONG fcf;
    char title[1];
  };
  // Template, item, control data and title share one zeroed block, and the offsets below count
  // from its start. The extra byte stays zero and ends the title.
  std::vector<uint8_t> bytes(offsetof(Template, title) + title.size() + 1, 0);
  auto* tp = reinterpret_cast<Template*>(bytes.data());
  tp->t.cbTemplate = USHORT(bytes.size());
  tp->t.codepage = 1208;
  tp->t.offadlgti = USHORT(offsetof(DLGTEMPLATE, adlgti));
  tp->t.iItemFocus = 0xFFFF;
  DLGTITEM& f = tp->t.adlgti[0];
  // A class length of zero marks offClassName as the low word of a predefined WC_ constant, not an
  // offset.
  f.cchClassName = 0;
  f.offClassName = USHORT(uintptr_t(WC_FRAME) & 0xFFFF);
  f.cchText = USHORT(title.size());
  f.offText = USHORT(offsetof(Template, title));
  f.flStyle = WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
  f.offPresParams = 0xFFFF;
  f.offCtlData = USHORT(offsetof(Template, fcf));
  tp->fcf = FCF_TITLEBAR | FCF_SYSMENU;
  std::memcpy(tp->title, title.data(), title.size());
  HWND dlg = WinCreateDlg(HWND_DESKTOP, owner, proc, &tp->t, data);
  if (dlg == NULLHANDLE)
    return NULLHANDLE;
  // The frame around an inside of cx by cy.
  RECTL r{0, 0, cx, cy};
  if (!WinCalcFrameRect(dlg, &r, FALSE))
    r = RECTL{0, 0, cx, cy};
  LONG fw = r.xRight - r.xLeft, fh = r.yTop - r.yBottom;
  if (center) {
    RECTL area{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    // The owner may be a child, so this climbs to its top-level window; without one the screen is
    // used. A frame 440 wide over a window at x 100, 640 wide, lands at x 200.
    HWND top = owner;
    while (top != NULLHANDLE && WinQueryWindow(top, QW_PARENT) != HWND_DESKTOP)
      top = WinQueryWindow(top, QW_PARENT);
    SWP o{};
    if (top != NULLHANDLE && top != HWND_DESKTOP && WinQueryWindowPos(top, &o))
      area = RECTL{o.x, o.y, o.x + o.cx, o.y + o.cy};
    x = area.xLeft + (area.xRight - area.xLeft - fw) / 2;
    y = area.yBottom + (area.yTop - area.yBottom - fh) / 2;
  }
  (void)WinSetWindowPos(dlg, HWND_TOP, x, y, fw, fh, SWP_MOVE | SWP_SIZE);
  return dlg;
}

HWND addControl(HWND dlg, PCSZ cls, const std::string& text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id,
                void* ctlData)
{
  // Measured from the frame's current size, so createDialog must have sized it. HWND_BOTTOM puts
  // each control behind the earlier ones, which makes creation order the Tab order.
  RECTL in = insideOf(dlg);
  return WinCreateWindow(dlg, cls, text.c_str(), style | WS_VISIBLE, in.xLeft + x, in.yBottom + y, cx, cy, dlg,
                         HWND_BOTTOM, id, ctlData, nullptr);
}

// The class reserves one pointer of window data, the word textProc uses for its colours. The kind
// is passed on as style bits, where WM_PAINT looks for TextPreview.
HWND addText(HWND dlg, const std::string& text, ULONG kind, LONG x, LONG y, LONG cx, LONG cy, USHORT id)
{
  (void)WinRegisterClass(WinQueryAnchorBlock(dlg), TextClass, textProc, CS_SIZEREDRAW, sizeof(void*));
  return addControl(dlg, TextClass, text, kind, x, y, cx, cy, id);
}

void setPreviewColors(HWND text, LONG fore, LONG back)
{
  if (auto* c = static_cast<TextColors*>(WinQueryWindowPtr(text, 0))) {
    c->fore = fore;
    c->back = back;
    (void)WinInvalidateRect(text, nullptr, FALSE);
  }
}

ULONG runDialog(HWND dlg, HWND focus)
{
  if (focus != NULLHANDLE)
    (void)WinSetFocus(HWND_DESKTOP, focus);
  ULONG result = WinProcessDlg(dlg);
  // Dismissing a dialog only hides it, so it is destroyed here unless its procedure has done so
  // already.
  if (WinIsWindow(0, dlg))
    (void)WinDestroyWindow(dlg);
  return result;
}

MRESULT defaultDialogProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CHAR) {
    USHORT fs = SHORT1FROMMP(mp1);
    // The virtual key field counts only when KC_VIRTUALKEY is set. Key releases are passed over
    // below, so one press of Enter posts one DID_OK.
    USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    if ((fs & KC_KEYUP) == 0 && (vk == VK_ENTER || vk == VK_NEWLINE)) {
      (void)WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return MRFROMLONG(TRUE);
    }
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

std::string textOf(HWND hwnd)
{
  LONG n = WinQueryWindowTextLength(hwnd);
  if (n <= 0)
    return std::string();
  // The additional byte takes the terminator; the resize below drops it and leaves an empty string
  // if the query fails.
  std::string s(size_t(n) + 1, '\0');
  LONG got = WinQueryWindowText(hwnd, n + 1, s.data());
  s.resize(size_t(std::max<LONG>(0, got)));
  return s;
}

}  // namespace os2::pm::dialogs
