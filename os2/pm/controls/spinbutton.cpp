// The spin button: an entry field of its own beside two arrows. Its value
// is a number between limits or an index into texts it copied; spinning
// past either end wraps round. Every change of the shown value reaches the
// owner as SPBN_CHANGE, by program, arrow, key, wheel or typing.
#include "spinbutton.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../cp/ascii.h"
#include "../pm.h"
#include "control.h"

namespace os2::pm {

namespace {

using namespace controls;

// WM_CONTROL is matched against this id, so notices from other windows are ignored.
constexpr ULONG EntryId = 1;
constexpr ULONG SpinTimer = 1;
// Fast spinning doubles the step every this many repeats, up to MaxStep.
constexpr int RepeatsPerDoubling = 8;
constexpr LONG MaxStep = 64;

// While the user types, the entry may hold text that value does not reflect; value stays the last
// good one until a spin or a query takes the text in. With texts set, value is an index and the
// limits are ignored.
struct SpinButton {
  HWND entry = 0;
  LONG lower = 0, upper = 0;
  LONG value = 0;
  std::vector<std::string> texts;  // the array, when one was set
  int pressed = 0;                 // +1 up arrow, -1 down arrow
  int repeats = 0;
  Repeater repeater{SpinTimer};
};

// The entry field class's procedure, which the spin button's entry passes on to.
std::atomic<PFNWP> entryProc{nullptr};

// The mode has no flag of its own: filling texts turns the array on, clearing them goes back to
// the number limits.
bool isArray(const SpinButton& s)
{
  return !s.texts.empty();
}

LONG arrowWidth(HWND hwnd)
{
  if ((styleOf(hwnd) & SPBS_MASTER) == 0)
    return 0;
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  // As wide as the control is high, held to 12..18, but no more than half the width. A control 100
  // wide and 24 high gets 18; one 20 wide gets 10.
  return std::min<LONG>(r.xRight / 2, std::max<LONG>(12, std::min<LONG>(r.yTop, 18)));
}

std::string textOf(HWND hwnd, const SpinButton& s, LONG value)
{
  if (isArray(s))
    return value >= 0 && size_t(value) < s.texts.size() ? s.texts[size_t(value)] : std::string();
  // Widened before abs, because the lowest LONG has no positive counterpart in its own type.
  std::string t = std::to_string(std::abs(int64_t(value)));
  if ((styleOf(hwnd) & SPBS_PADWITHZEROS) != 0) {
    // The limit with more digits sets the width and the sign stays outside it: with limits -5 and
    // 100, 7 shows as 007 and -5 as -005.
    size_t digits =
        std::max(std::to_string(std::abs(int64_t(s.upper))).size(), std::to_string(std::abs(int64_t(s.lower))).size());
    if (t.size() < digits)
      t.insert(0, digits - t.size(), '0');
  }
  return value < 0 ? "-" + t : t;
}

// Shows the value; the entry's EN_CHANGE becomes SPBN_CHANGE.
void show(HWND hwnd, SpinButton& s)
{
  std::string t = textOf(hwnd, s, s.value);
  // Setting the text raises EN_CHANGE, so an unchanged text is left alone and the owner gets no
  // SPBN_CHANGE for it.
  if (windowText(s.entry) != t)
    (void)WinSetWindowText(s.entry, t.c_str());
}

// The value the typed text stands for, if it is one.
bool parse(const SpinButton& s, const std::string& text, LONG& out, bool& outOfRange)
{
  // On failure out keeps what the caller put there, with one exception: a number beyond the limits
  // returns false but leaves the nearest limit in out and sets outOfRange.
  outOfRange = false;
  if (isArray(s)) {
    // The whole text has to match; among equal texts the first index wins.
    for (size_t i = 0; i < s.texts.size(); i++)
      if (EqualsIgnoringAsciiCase(s.texts[i], text)) {
        out = LONG(i);
        return true;
      }
    return false;
  }
  if (text.empty())
    return false;
  // strtoll sets errno on overflow but never clears it, so an old error would make a good number
  // look bad.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The number must run to the end of the text, so "12a" is no value. One too large even for long
  // long is no value either, rather than out of range.
  if (errno != 0 || end == text.c_str() || *end != '\0')
    return false;
  // With limits 0 and 10, "15" gives out = 10, outOfRange = true and a false return.
  out = LONG(std::clamp<long long>(v, s.lower, s.upper));
  outOfRange = out != v;
  return !outOfRange;
}

// Takes the typed text into the value when it is valid.
void takeTyped(HWND hwnd, SpinButton& s)
{
  (void)hwnd;
  LONG v = 0;
  bool outOfRange = false;
  // A failed parse drops v, even a clamped one: with limits 0 and 10 and value 4, spinning up from
  // a typed "15" goes to 5.
  if (parse(s, windowText(s.entry), v, outOfRange))
    s.value = v;
}

// Holds a value set by program to the nearest end, where spin would wrap it, and overwrites
// whatever was typed.
void setValue(HWND hwnd, SpinButton& s, LONG v)
{
  LONG lo = isArray(s) ? 0 : s.lower;
  LONG hi = isArray(s) ? LONG(s.texts.size()) - 1 : s.upper;
  s.value = std::clamp(v, lo, std::max(lo, hi));
  show(hwnd, s);
}

// Steps round the range: past the top is the bottom and back.
void spin(HWND hwnd, SpinButton& s, LONG steps)
{
  // Typed text is taken first, so the step counts from what the user sees when that is a valid
  // value.
  takeTyped(hwnd, s);
  int64_t lo = isArray(s) ? 0 : s.lower;
  int64_t hi = isArray(s) ? int64_t(s.texts.size()) - 1 : s.upper;
  if (hi < lo)
    return;
  // 64 bits, since the full LONG range has more values than a LONG can count.
  int64_t span = hi - lo + 1;
  // With limits 1 and 10, 9 plus 3 steps gives (8 + 3) % 10 = 1, so 2. From 2, -3 steps leave a
  // remainder of -2, since % keeps the sign; adding the span makes it 8, so 9.
  int64_t v = (int64_t(s.value) - lo + steps) % span;
  if (v < 0)
    v += span;
  s.value = LONG(lo + v);
  show(hwnd, s);
}

RECTL arrowRect(HWND hwnd, int which)
{
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  // Window coordinates start at the bottom left, so the up arrow is the half from mid to yTop.
  // With no arrows the width is 0 and both rectangles are empty.
  LONG w = arrowWidth(hwnd);
  LONG mid = r.yTop / 2;
  if (which > 0)
    return RECTL{r.xRight - w, mid, r.xRight, r.yTop};
  return RECTL{r.xRight - w, 0, r.xRight, mid};
}

void layout(HWND hwnd, const SpinButton& s)
{
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  (void)WinSetWindowPos(s.entry, NULLHANDLE, 0, 0, std::max<LONG>(0, r.xRight - arrowWidth(hwnd)), r.yTop,
                        SWP_MOVE | SWP_SIZE);
}

void drawArrowButton(HPS hps, const RECTL& r, bool up, bool pressed, bool enabled)
{
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  (void)WinFillRect(hps, &r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  // Swapping the light and dark edges makes a pressed button look sunken.
  drawBevel(hps, r, pressed ? dark : light, pressed ? light : dark, 1);
  LONG ink = enabled ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0) : dark;
  LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
  LONG size = std::max<LONG>(1, std::min(w / 3, h / 2));
  LONG cx = r.xLeft + w / 2, cy = r.yBottom + h / 2;
  // Draws a triangle row by row from its tip, each row two pixels wider than the last. In a button
  // 18 by 12, size is 6: the up arrow's tip is at cy + 3 and its widest row, cx - 5 to cx + 5, at
  // cy - 2.
  for (LONG i = 0; i < size; i++) {
    LONG y = up ? cy + size / 2 - i : cy - size / 2 + i;
    drawLine(hps, cx - i, y, cx + i, y, ink);
  }
}

void paint(HWND hwnd, const SpinButton& s)
{
  RECTL update;
  HPS hps = beginPaint(hwnd, update);
  if (hps == NULLHANDLE)
    return;
  if (arrowWidth(hwnd) > 0) {
    bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
    drawArrowButton(hps, arrowRect(hwnd, 1), true, s.pressed > 0, enabled);
    drawArrowButton(hps, arrowRect(hwnd, -1), false, s.pressed < 0, enabled);
  }
  (void)WinEndPaint(hps);
}

LONG stepOf(HWND hwnd, const SpinButton& s)
{
  if ((styleOf(hwnd) & SPBS_FASTSPIN) == 0)
    return 1;
  // Repeats 0 to 7 step by 1, 8 to 15 by 2, and from 48 on by 64. The cap of 6 keeps the shift in
  // range however long the button is held.
  return std::min<LONG>(MaxStep, LONG(1) << std::min(s.repeats / RepeatsPerDoubling, 6));
}

void arrow(HWND hwnd, SpinButton& s, int direction, LONG steps)
{
  (void)notify(hwnd, direction > 0 ? SPBN_UPARROW : SPBN_DOWNARROW, MPFROMHWND(hwnd));
  spin(hwnd, s, direction * steps);
}

void press(HWND hwnd, SpinButton& s, int direction)
{
  if (!WinIsWindowEnabled(hwnd))
    return;
  (void)WinSetFocus(HWND_DESKTOP, s.entry);
  (void)WinSetCapture(HWND_DESKTOP, hwnd);
  // Set before the invalidation, so the repaint finds the arrow pressed. The capture taken above
  // brings the button's release here even when the pointer has left the window.
  s.pressed = direction;
  s.repeats = 0;
  RECTL r = arrowRect(hwnd, direction);
  (void)WinInvalidateRect(hwnd, &r, FALSE);
  // The first step comes at once; the repeater supplies the later ones.
  arrow(hwnd, s, direction, 1);
  s.repeater.start(hwnd);
}

void release(HWND hwnd, SpinButton& s)
{
  // A button release that follows no press on an arrow must not send SPBN_ENDSPIN.
  if (s.pressed == 0)
    return;
  s.repeater.stop(hwnd);
  // Taken while pressed still names the arrow; with 0, arrowRect would return the lower one.
  RECTL r = arrowRect(hwnd, s.pressed);
  s.pressed = 0;
  (void)WinInvalidateRect(hwnd, &r, FALSE);
  if (WinQueryCapture(HWND_DESKTOP) == hwnd)
    (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  (void)notify(hwnd, SPBN_ENDSPIN, MPFROMHWND(hwnd));
}

// The entry of a spin button: Up and Down spin, the wheel spins, and a
// numeric field takes only what a number can be made of.
MRESULT spinEntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // The state belongs to the spin button, which is this entry's parent.
  HWND spinner = WinQueryWindow(hwnd, QW_PARENT);
  SpinButton* s = stateOf<SpinButton>(spinner);
  if (s != nullptr && msg == WM_CHAR) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT vk = SHORT2FROMMP(mp2);
    if ((flags & KC_VIRTUALKEY) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 && (vk == VK_UP || vk == VK_DOWN)) {
      // Each key-down, auto-repeated ones included, is one step; letting the key go ends the spin.
      if ((flags & KC_KEYUP) == 0)
        arrow(spinner, *s, vk == VK_UP ? 1 : -1, 1);
      else
        (void)notify(spinner, SPBN_ENDSPIN, MPFROMHWND(spinner));
      return MRFROMLONG(TRUE);
    }
    // Editing keys (Backspace, Delete and the like come with a virtual key
    // and a control character) are the field's, not characters to refuse.
    bool editing = (flags & KC_VIRTUALKEY) != 0 && SHORT1FROMMP(mp2) < ' ';
    if ((flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT | KC_KEYUP)) == 0 && !editing &&
        (styleOf(spinner) & SPBS_NUMERICONLY) != 0) {
      USHORT c = SHORT1FROMMP(mp2);
      // A minus is accepted at any position when the lower limit is negative; parse decides later
      // whether the text is a number.
      if (!(c >= '0' && c <= '9') && !(c == '-' && s->lower < 0)) {
        (void)WinAlarm(HWND_DESKTOP, WA_WARNING);
        return MRFROMLONG(TRUE);
      }
    }
  }
  if (s != nullptr && (msg == WM_VSCROLL || msg == WM_HSCROLL))
    return WinSendMsg(spinner, msg, mp1, mp2);
  // Null until the first spin button has stored the class's procedure, hence the fallback.
  PFNWP next = entryProc.load();
  return next != nullptr ? next(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The low half of mp2 is the buffer size, where 0 asks for a LONG instead of text; the high half
// says whether the typed text may change the value. The result tells whether that text was valid,
// even when a clamped value was stored.
MRESULT queryValue(HWND hwnd, SpinButton& s, MPARAM mp1, MPARAM mp2)
{
  USHORT size = SHORT1FROMMP(mp2);
  USHORT how = SHORT2FROMMP(mp2);
  std::string typed = windowText(s.entry);
  LONG v = s.value;
  bool outOfRange = false;
  bool valid = parse(s, typed, v, outOfRange);
  if (how == SPBQ_ALWAYSUPDATE) {
    // An out-of-range number is held to the limits; anything else that is
    // no value shows the last good one again.
    if (valid || outOfRange)
      s.value = v;
    show(hwnd, s);
  } else if (how == SPBQ_UPDATEIFVALID && valid) {
    s.value = v;
    show(hwnd, s);
  }
  // With limits 0 and 10, value 4 and "15" typed, SPBQ_ALWAYSUPDATE answers 10 and shows it,
  // SPBQ_UPDATEIFVALID answers 4 and leaves the text, and SPBQ_DONOTUPDATE gives 4 as a LONG but
  // "15" as text.
  LONG answer = how == SPBQ_DONOTUPDATE && valid ? v : s.value;
  if (void* out = PVOIDFROMMP(mp1); out != nullptr) {
    if (size == 0) {
      *static_cast<LONG*>(out) = answer;
    } else {
      std::string t = how == SPBQ_DONOTUPDATE ? typed : textOf(hwnd, s, answer);
      // The size includes the closing zero: a buffer of 4 gets "123" from "12345". Size 0 was
      // handled above, so size - 1 cannot wrap.
      size_t n = std::min<size_t>(t.size(), size - 1);
      std::copy_n(t.data(), n, static_cast<char*>(out));
      static_cast<char*>(out)[n] = '\0';
    }
  }
  return MRFROMLONG(valid ? TRUE : FALSE);
}

MRESULT spinButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  SpinButton* s = stateOf<SpinButton>(hwnd);
  if (s == nullptr && msg != WM_CREATE)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_CREATE: {
    auto* created = createState<SpinButton>(hwnd);
    if (created == nullptr)
      return MRFROMLONG(TRUE);
    ULONG style = styleOf(hwnd);
    ULONG es = ES_AUTOSCROLL | WS_VISIBLE;
    if ((style & SPBS_NOBORDER) == 0)
      es |= ES_MARGIN;
    if ((style & SPBS_READONLY) != 0)
      es |= ES_READONLY;
    // The centre style holds the bits of both the left and right styles, so it serves as the mask
    // and must be compared whole, before right.
    ULONG just = style & SPBS_JUSTCENTER;
    es |= just == SPBS_JUSTCENTER ? ES_CENTER : just == SPBS_JUSTRIGHT ? ES_RIGHT : ES_LEFT;
    // The spin button is also the owner, so the entry's WM_CONTROL messages arrive here. The size
    // is zero until layout sets it.
    created->entry =
        WinCreateWindow(hwnd, WC_ENTRYFIELD, "0", es, 0, 0, 0, 0, hwnd, HWND_TOP, EntryId, nullptr, nullptr);
    // The window word is cleared before the delete, so later messages find no state rather than a
    // freed one. A TRUE result makes the creation fail.
    if (created->entry == NULLHANDLE) {
      (void)WinSetWindowPtr(hwnd, StateWord, nullptr);
      delete created;
      return MRFROMLONG(TRUE);
    }
    PFNWP old = WinSubclassWindow(created->entry, spinEntryProc);
    // One saved procedure serves all spin buttons, as their entries share a class. Storing
    // spinEntryProc itself would make it call itself without end.
    if (old != spinEntryProc)
      entryProc.store(old);
    layout(hwnd, *created);
    return 0;
  }
  case WM_DESTROY:
    s->repeater.stop(hwnd);
    destroyState(hwnd, s);
    return 0;
  case WM_SIZE:
    layout(hwnd, *s);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_PAINT:
    paint(hwnd, *s);
    return 0;
  case WM_SETFOCUS:
    // The entry takes the spin button's focus.
    if (SHORT1FROMMP(mp2) != 0)
      (void)WinSetFocus(HWND_DESKTOP, s->entry);
    return 0;
  case WM_BUTTON1DOWN:
  // The second press of a quick pair arrives as a double click and has to step as well.
  case WM_BUTTON1DBLCLK: {
    POINTL p = pointOf(mp1);
    for (int d : {1, -1}) {
      RECTL r = arrowRect(hwnd, d);
      if (arrowWidth(hwnd) > 0 && WinPtInRect(0, &r, &p))
        press(hwnd, *s, d);
    }
    return MRFROMLONG(TRUE);
  }
  case WM_BUTTON1UP:
    release(hwnd, *s);
    return MRFROMLONG(TRUE);
  case WM_TIMER:
    if (SHORT1FROMMP(mp1) == SpinTimer) {
      // A tick may still be queued when the button is released; it must not step.
      if (s->pressed == 0) {
        s->repeater.stop(hwnd);
        return 0;
      }
      s->repeater.tick(hwnd);
      // Counted even while the pointer is off the arrow, so on its return the step matches the
      // whole time held.
      s->repeats++;
      // Only while the pointer stays on the arrow.
      POINTL p = pointerIn(hwnd);
      RECTL r = arrowRect(hwnd, s->pressed);
      if (WinPtInRect(0, &r, &p))
        arrow(hwnd, *s, s->pressed, stepOf(hwnd, *s));
      return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_VSCROLL:
  case WM_HSCROLL: {
    USHORT cmd = SHORT2FROMMP(mp2);
    // One scroll line is a complete spin, so its end is reported at once. Other scroll commands do
    // nothing.
    if (cmd == SB_LINEUP || cmd == SB_LINEDOWN) {
      arrow(hwnd, *s, cmd == SB_LINEUP ? 1 : -1, 1);
      (void)notify(hwnd, SPBN_ENDSPIN, MPFROMHWND(hwnd));
    }
    return 0;
  }
  case WM_CONTROL:
    if (SHORT1FROMMP(mp1) == EntryId) {
      switch (SHORT2FROMMP(mp1)) {
      // Reached both by typing and by show. The value is not updated here, so text that is still
      // half typed is not judged.
      case EN_CHANGE:
        (void)notify(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd));
        break;
      case EN_SETFOCUS:
        (void)notify(hwnd, SPBN_SETFOCUS, MPFROMHWND(hwnd));
        break;
      case EN_KILLFOCUS:
        (void)notify(hwnd, SPBN_KILLFOCUS, MPFROMHWND(hwnd));
        break;
      default:
        break;
      }
    }
    return 0;
  case WM_CHAR:
    // What the entry leaves goes on to the spin button's owner.
    return passToOwner(hwnd, msg, mp1, mp2);
  case WM_ENABLE:
    (void)WinEnableWindow(s->entry, SHORT1FROMMP(mp1) != 0 ? TRUE : FALSE);
    (void)WinInvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  case WM_QUERYDLGCODE:
    return MRFROMLONG(DLGC_ENTRYFIELD);
  case SPBM_SETLIMITS:
  case SPBM_OVERRIDESETLIMITS: {
    // The upper limit comes first; limits given in the wrong order are swapped.
    LONG hi = LONG(LONGFROMMP(mp1)), lo = LONG(LONGFROMMP(mp2));
    s->texts.clear();
    s->lower = std::min(lo, hi);
    s->upper = std::max(lo, hi);
    // Brings the old value inside the new limits: 50 becomes 10 under 0 and 10.
    setValue(hwnd, *s, s->value);
    return MRFROMLONG(TRUE);
  }
  case SPBM_QUERYLIMITS:
    if (auto* hi = static_cast<LONG*>(PVOIDFROMMP(mp1)))
      *hi = isArray(*s) ? LONG(s->texts.size()) - 1 : s->upper;
    if (auto* lo = static_cast<LONG*>(PVOIDFROMMP(mp2)))
      *lo = isArray(*s) ? 0 : s->lower;
    return MRFROMLONG(TRUE);
  case SPBM_SETARRAY: {
    // The texts are copied: the caller's array need not outlive the call.
    const char* const* texts = static_cast<const char* const*>(PVOIDFROMMP(mp1));
    USHORT n = SHORT1FROMMP(mp2);
    // Refused before anything is cleared, so the old array survives. No texts at all is allowed
    // and leaves a number field with both limits 0.
    if (texts == nullptr && n > 0)
      return FALSE;
    s->texts.clear();
    for (USHORT i = 0; i < n; i++)
      s->texts.push_back(texts[i] != nullptr ? texts[i] : "");
    if (s->texts.empty()) {
      s->lower = s->upper = 0;
    }
    setValue(hwnd, *s, 0);
    return MRFROMLONG(TRUE);
  }
  case SPBM_SETCURRENTVALUE:
    setValue(hwnd, *s, LONG(LONGFROMMP(mp1)));
    return MRFROMLONG(TRUE);
  case SPBM_QUERYVALUE:
    return queryValue(hwnd, *s, mp1, mp2);
  case SPBM_SPINUP:
    // Steps asked for by program send no arrow notice, though show still leads to SPBN_CHANGE.
    spin(hwnd, *s, LONG(LONGFROMMP(mp1)));
    return MRFROMLONG(TRUE);
  case SPBM_SPINDOWN:
    spin(hwnd, *s, -LONG(LONGFROMMP(mp1)));
    return MRFROMLONG(TRUE);
  case SPBM_SETTEXTLIMIT:
    return WinSendMsg(s->entry, EM_SETTEXTLIMIT, mp1, 0);
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void registerSpinButtonClass()
{
  registerPredefinedClass(uintptr_t(WC_SPINBUTTON), "", spinButtonProc, 0, ControlWindowData);
}

}  // namespace os2::pm
