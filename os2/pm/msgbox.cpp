// WinMessageBox. Start-up needs it before any window or resource exists, so
// without a display (or a message queue) it is built on nothing but the
// standard error stream; on a display it is a modal dialog: a frame with the
// text and the style's icon in a control of the box's own, and WC_BUTTON push
// buttons.
//
// Index:
//   1. The box's own controls
//   2. The dialog

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../cp/ascii.h"
#include "../cp/fd.h"
#include "controls/dialog.h"
#include "controls/look.h"
#include "os2/win.h"
#include "pm.h"

namespace os2::pm {
namespace {

// The answer that commits the caller to nothing, for a box nobody can see.
[[nodiscard]] ULONG UnattendedAnswer(ULONG style)
{
  // The low four bits of the style pick the button set. A set with Cancel answers Cancel, and
  // Yes/No without one answers No.
  switch (style & 0x000F) {
  case MB_OK:
  case MB_ENTER:
    return MBID_OK;
  case MB_OKCANCEL:
  case MB_RETRYCANCEL:
  case MB_YESNOCANCEL:
  case MB_CANCEL:
  case MB_ENTERCANCEL:
    return MBID_CANCEL;
  case MB_YESNO:
    return MBID_NO;
  case MB_ABORTRETRYIGNORE:
    return MBID_ABORT;
  default:
    return MBID_ERROR;
  }
}

// --- 1. The box's own controls -------------------------------------------------------

constexpr uintptr_t TextAtom = 0xFFFF0F03;
constexpr ULONG ControlData = 16;
// The icon of the box, in the text control's style.
constexpr ULONG IconMask = 0x00F0;

// The id is both the button's window id and the value the caller gets back. In the text, a tilde
// stands before the letter that answers from the keyboard.
struct Answer {
  ULONG id;
  const char* text;
};

// The order is the row's order from left to right, and the style's default button is an index into
// it. The list is never empty, which ShowBox relies on when it computes size() - 1 gaps.
std::vector<Answer> answersOf(ULONG style)
{
  switch (style & 0x000F) {
  case MB_OKCANCEL:
    return {{MBID_OK, "~OK"}, {MBID_CANCEL, "~Cancel"}};
  case MB_RETRYCANCEL:
    return {{MBID_RETRY, "~Retry"}, {MBID_CANCEL, "~Cancel"}};
  case MB_ABORTRETRYIGNORE:
    return {{MBID_ABORT, "~Abort"}, {MBID_RETRY, "~Retry"}, {MBID_IGNORE, "~Ignore"}};
  case MB_YESNO:
    return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}};
  case MB_YESNOCANCEL:
    return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}, {MBID_CANCEL, "~Cancel"}};
  case MB_CANCEL:
    return {{MBID_CANCEL, "~Cancel"}};
  case MB_ENTER:
    return {{MBID_ENTER, "~Enter"}};
  case MB_ENTERCANCEL:
    return {{MBID_ENTER, "~Enter"}, {MBID_CANCEL, "~Cancel"}};
  default:
    return {{MBID_OK, "~OK"}};
  }
}

// "~Retry" gives 'R'. A tilde at the very end marks nothing, and a text without a mark gives 0,
// which boxProc cannot match because it only looks up characters above the space.
char mnemonicOf(const char* text)
{
  for (const char* p = text; p[0] != '\0' && p[1] != '\0'; p++)
    if (p[0] == '~')
      return os2::AsciiUpper(p[1]);
  return 0;
}

// The text of the box, broken into lines that fit its width.
std::vector<std::string> wrap(HPS hps, const std::string& text, LONG width)
{
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that an empty text still gives one empty line, and "a\n" gives two: "a" and
  // an empty one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r')
      para.pop_back();
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      size_t sp = para.find(' ', i);
      // Each word keeps its trailing space, so "Disk full" splits into "Disk " and "full" and
      // joins up again unchanged. The space counts in the measured width.
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i + 1);
      std::string tried = line + word;
      // A single word wider than the box is not split: with the line still empty it is taken whole
      // and runs over the width.
      if (!line.empty() && look::textWidth(hps, tried, false) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      i = sp == std::string::npos ? para.size() : sp + 1;
    }
    // This also runs for an empty paragraph, so blank lines in the text keep their height.
    lines.push_back(line);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return lines;
}

void drawIcon(HPS hps, ULONG kind, LONG x, LONG y)
{
  if (kind == MB_NOICON)
    return;
  LONG color = kind == MB_ICONHAND ? 0xC00000 : kind == MB_ICONEXCLAMATION ? 0xE0A000 : 0x0000A0;
  const char* mark = kind == MB_ICONHAND ? "X" : kind == MB_ICONEXCLAMATION ? "!" : kind == MB_ICONQUESTION ? "?" : "i";
  RECTL r{x, y, x + 32, y + 32};
  // A round mark: a disc of rows, then the sign in white.
  for (LONG row = 0; row < 32; row++) {
    // The centre lies between rows 15 and 16, so distances are doubled to stay whole: dy runs from
    // -31 to 31. Row 15 has dy = -1 and reaches half = 15, a line from x + 1 to x + 30; rows 0 and
    // 31 get half = 0 and are left out.
    LONG dy = row * 2 - 31;
    LONG half = 0;
    while ((half + 1) * (half + 1) * 4 + dy * dy <= 31 * 31)
      half++;
    if (half > 0)
      look::line(hps, x + 16 - half, y + row, x + 15 + half, y + row, color);
  }
  look::text(hps, mark, r, 0xFFFFFF, DT_CENTER | DT_VCENTER, false);
}

void paintText(HWND hwnd)
{
  look::Paint paint(hwnd);
  if (!paint)
    return;
  HPS hps = paint.hps;
  const RECTL& r = paint.rect;
  look::fill(hps, r, look::sys(SYSCLR_DIALOGBACKGROUND));
  ULONG icon = WinQueryWindowULong(hwnd, QWL_STYLE) & IconMask;
  LONG left = 0;
  if (icon != MB_NOICON) {
    // The icon hangs from the top edge, level with the first line. The text starts at 44, the
    // icon's 32 plus a gap of 12; ShowBox reserves the same 44, so the two must change together.
    drawIcon(hps, icon, 0, r.yTop - 32);
    left = 44;
  }
  std::vector<char> text(size_t(WinQueryWindowTextLength(hwnd)) + 1, '\0');
  (void)WinQueryWindowText(hwnd, LONG(text.size()), text.data());
  LONG h = look::fontHeight(hps);
  LONG y = r.yTop;
  // The text is wrapped again at the control's real width. ShowBox makes that at least as wide as
  // the widest line it measured, so the lines do not outgrow the height it set aside.
  for (const std::string& line : wrap(hps, text.data(), r.xRight - left)) {
    RECTL lr{left, y - h, r.xRight, y};
    look::text(hps, line, lr, look::sys(SYSCLR_WINDOWTEXT), DT_LEFT | DT_TOP, false);
    y -= h;
  }
}

MRESULT textProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_PAINT) {
    paintText(hwnd);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// --- 2. The dialog -------------------------------------------------------------------

ULONG cancelAnswer(HWND dlg)
{
  // A result of 0 means the box has no harmless way out: Yes/No gives 0, so Esc and Close do
  // nothing there, while a lone OK button gives MBID_OK.
  for (ULONG id : {MBID_CANCEL})
    if (WinWindowFromID(dlg, id) != NULLHANDLE)
      return id;
  // A box of one button answers with it.
  HWND only = NULLHANDLE;
  int count = 0;
  // Buttons are told from the other children by WS_TABSTOP, which the text control is made
  // without.
  for (HWND c = WinQueryWindow(dlg, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT))
    if ((WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) != 0) {
      only = c;
      count++;
    }
  return count == 1 ? WinQueryWindowUShort(only, QWS_ID) : 0;
}

// Takes the frame's messages once ShowBox has subclassed it. Whatever it does not settle itself
// goes on to WinDefDlgProc.
MRESULT boxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_CHAR: {
    USHORT fs = SHORT1FROMMP(mp1);
    USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
    USHORT ch = SHORT1FROMMP(mp2);
    if ((fs & KC_KEYUP) != 0)
      return 0;
    if (vk == VK_ESC) {
      if (ULONG id = cancelAnswer(hwnd); id != 0)
        (void)WinDismissDlg(hwnd, id);
      // Esc is consumed even when there is no answer for it; the default dialog procedure would
      // otherwise dismiss the box with an id it does not offer.
      return MRFROMLONG(TRUE);
    }
    if ((vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) && (fs & (KC_ALT | KC_CTRL)) == 0) {
      // The arrows move along the row of buttons; Enter and Tab are the
      // dialog's.
      bool back = vk == VK_LEFT || vk == VK_UP;
      HWND focus = WinQueryFocus(HWND_DESKTOP);
      if (WinQueryWindow(focus, QW_PARENT) != hwnd)
        return MRFROMLONG(TRUE);
      // ShowBox puts each button at the bottom of the z-order, so QW_NEXT runs from left to right.
      // At either end the walk finds nothing and the focus stays; it does not wrap round.
      HWND next = WinQueryWindow(focus, back ? QW_PREV : QW_NEXT);
      while (next != NULLHANDLE && (WinQueryWindowULong(next, QWL_STYLE) & WS_TABSTOP) == 0)
        next = WinQueryWindow(next, back ? QW_PREV : QW_NEXT);
      if (next != NULLHANDLE)
        (void)WinSetFocus(HWND_DESKTOP, next);
      return MRFROMLONG(TRUE);
    }
    // A button's letter answers with it, with or without Alt.
    if (ch > ' ' && ch < 0x80 && (fs & KC_CTRL) == 0)
      for (HWND c = WinQueryWindow(hwnd, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT)) {
        char text[64];
        // Both sides are upper-cased, so 'r' or 'R' finds "~Retry" and dismisses the box with that
        // button's id.
        if ((WinQueryWindowULong(c, QWL_STYLE) & WS_TABSTOP) != 0 && WinQueryWindowText(c, sizeof text, text) > 0 &&
            mnemonicOf(text) == os2::AsciiUpper(char(ch))) {
          (void)WinDismissDlg(hwnd, WinQueryWindowUShort(c, QWS_ID));
          return MRFROMLONG(TRUE);
        }
      }
    break;
  }
  case WM_CLOSE:
    if (ULONG id = cancelAnswer(hwnd); id != 0)
      (void)WinDismissDlg(hwnd, id);
    return 0;
  default:
    break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool onDisplay()
{
  State& s = state();
  // The lock is given up on return, before ShowBox runs: calls such as WinGetPS take the same
  // mutex, which is not recursive.
  std::lock_guard<std::mutex> g(s.lock);
  // The dialog needs a message queue on this thread for its modal loop. A headless display counts
  // as none, since nobody could answer there.
  return thread().queue != nullptr && s.display && std::string(s.display->name()) != "headless";
}

ULONG ShowBox(HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU;
  HWND owner = hwndOwner != NULLHANDLE && WinIsWindow(0, hwndOwner) ? hwndOwner : NULLHANDLE;
  // The frame is made hidden and without size, because measuring the text needs a presentation
  // space of an existing window.
  HWND dlg = WinCreateWindow(HWND_DESKTOP, WC_FRAME, pszCaption != nullptr ? pszCaption : "",
                             FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS, 0, 0, 0, 0, owner, HWND_TOP,
                             idWindow != 0 ? idWindow : 1, &fcf, nullptr);
  if (dlg == NULLHANDLE)
    return MBID_ERROR;
  std::vector<Answer> answers = answersOf(flStyle);
  // Sizes: the text wraps at a third of the screen, the buttons share a row.
  HPS hps = WinGetPS(dlg);
  // Without a presentation space, fixed guesses stand in: 16 pels for a line, 7 for a character
  // and 40 for a button's text, and the text is not wrapped.
  LONG fontH = hps != NULLHANDLE ? look::fontHeight(hps) : 16;
  LONG maxText = std::max<LONG>(240, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 3);
  std::string text = pszText != nullptr ? pszText : "";
  std::vector<std::string> lines = hps != NULLHANDLE ? wrap(hps, text, maxText) : std::vector<std::string>{text};
  LONG textW = 0;
  for (const std::string& l : lines)
    textW = std::max(textW, hps != NULLHANDLE ? look::textWidth(hps, l, false) : LONG(l.size()) * 7);
  LONG buttonW = 72, buttonH = fontH + 12;
  for (const Answer& a : answers)
    buttonW = std::max(buttonW, (hps != NULLHANDLE ? look::textWidth(hps, a.text) : 40) + 24);
  if (hps != NULLHANDLE)
    (void)WinReleasePS(hps);
  ULONG icon = flStyle & IconMask;
  LONG iconW = icon != MB_NOICON ? 44 : 0;
  LONG gap = 8, margin = 12;
  LONG rowW = LONG(answers.size()) * buttonW + LONG(answers.size() - 1) * gap;
  LONG innerW = std::max(rowW, iconW + textW) + 2 * margin;
  LONG textH = std::max<LONG>(LONG(lines.size()) * fontH, icon != MB_NOICON ? 32 : 0);
  // From the bottom up: margin, buttons, margin, text, margin. One line of a 16 pel font without
  // an icon gives 12 + 28 + 12 + 16 + 12 = 80.
  LONG innerH = margin + textH + margin + buttonH + margin;
  RECTL fr{0, 0, innerW, innerH};
  (void)WinCalcFrameRect(dlg, &fr, FALSE);
  LONG cx = fr.xRight - fr.xLeft, cy = fr.yTop - fr.yBottom;
  LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2;
  LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2;
  (void)WinSetWindowPos(dlg, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
  // WinCalcFrameRect widened the client rectangle outwards from 0,0, so its negated left and
  // bottom are where the client area starts inside the frame. With a border of 4, xLeft is -4 and
  // ox is 4.
  LONG ox = -fr.xLeft, oy = -fr.yBottom;
  (void)WinCreateWindow(dlg, reinterpret_cast<PCSZ>(TextAtom), text.c_str(), WS_VISIBLE | icon, ox + margin,
                        oy + margin + buttonH + margin, innerW - 2 * margin, textH, dlg, HWND_BOTTOM, 0xFFF0, nullptr,
                        nullptr);
  // 0x0100 selects the second button. An index beyond the row, such as 0x0200 with OK and Cancel,
  // falls back to the first.
  ULONG defaultIndex = (flStyle & 0x0F00) >> 8;
  if (defaultIndex >= answers.size())
    defaultIndex = 0;
  HWND focus = NULLHANDLE;
  LONG bx = ox + (innerW - rowW) / 2;
  for (size_t i = 0; i < answers.size(); i++) {
    ULONG style =
        WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0) | (i == defaultIndex ? BS_DEFAULT : 0);
    HWND b = WinCreateWindow(dlg, WC_BUTTON, answers[i].text, style, bx + LONG(i) * (buttonW + gap), oy + margin,
                             buttonW, buttonH, dlg, HWND_BOTTOM, answers[i].id, nullptr, nullptr);
    if (i == defaultIndex)
      focus = b;
  }
  (void)WinSubclassWindow(dlg, boxProc);
  // Close answers Cancel where there is one; a box without leaves it greyed.
  if (cancelAnswer(dlg) == 0)
    if (HWND sys = WinWindowFromID(dlg, FID_SYSMENU); sys != NULLHANDLE)
      (void)WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  if (icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION)
    (void)WinAlarm(HWND_DESKTOP, icon == MB_ICONHAND ? WA_ERROR : WA_WARNING);
  (void)WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  if (focus != NULLHANDLE)
    (void)WinSetFocus(HWND_DESKTOP, focus);
  ULONG answer = WinProcessDlg(dlg);
  // WinDismissDlg ends the loop but leaves the window in being, so it is destroyed here, unless it
  // already went while the loop ran.
  if (WinIsWindow(0, dlg))
    (void)WinDestroyWindow(dlg);
  return answer == DID_ERROR ? MBID_ERROR : answer;
}

}  // namespace

// Must run before the first box on a display, as ShowBox creates its text control by this atom.
void registerMessageBoxClass()
{
  registerPredefinedClass(TextAtom, "", textProc, CS_CLIPSIBLINGS, ControlData);
}

}  // namespace os2::pm

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
  if ((flStyle & 0x000F) > MB_ENTERCANCEL)
    return MBID_ERROR;
  if (os2::pm::onDisplay())
    return os2::pm::ShowBox(hwndOwner, pszText, pszCaption, idWindow, flStyle);
  // Settled before anything is written, so a style without an answer leaves no output.
  ULONG answer = os2::pm::UnattendedAnswer(flStyle);
  if (answer == MBID_ERROR)
    return MBID_ERROR;
  std::string line = pszCaption != nullptr ? pszCaption : "";
  line += ": ";
  line += pszText != nullptr ? pszText : "";
  line += '\n';
  // If the text could not be written, nobody was told, so the caller gets an error instead of an
  // answer.
  if (!os2::WriteAll(STDERR_FILENO, line))
    return MBID_ERROR;
  return answer;
}
