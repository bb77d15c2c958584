// Buttons. A push or user button commands its owner with WM_COMMAND; radio
// buttons and check boxes tell it of clicks with WM_CONTROL. A user button
// draws nothing: every paint and every change of state is the owner's to
// draw, through BN_PAINT.
#include "button.h"

#include "../pm.h"
#include "control.h"

namespace os2::pm {

namespace {

using namespace controls;

// Made at WM_CREATE and given up at WM_DESTROY. Change check and hilite through setCheck and
// setHilite, which also redraw; a field written directly leaves the old picture on the screen.
struct Button {
  ULONG check = 0;  // 0, 1, or 2 for the indeterminate state
  bool hilite = false;
  bool tracking = false;  // the mouse pressed it and holds the capture
  bool spaceDown = false;
  bool isDefault = false;
  ULONG paintedState = 0;  // what the user button's owner last drew
};

// The circle and box of radio buttons and check boxes.
constexpr LONG MarkSize = 13;
constexpr LONG MarkGap = 4;

ULONG kindOf(ULONG style)
{
  return style & BS_PRIMARYSTYLES;
}

bool isRadio(ULONG kind)
{
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool isCheck(ULONG kind)
{
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool isPush(ULONG kind)
{
  return kind == BS_PUSHBUTTON || kind == BS_USERBUTTON;
}

ULONG userState(HWND hwnd, const Button& b)
{
  ULONG s = 0;
  if (b.hilite)
    s |= BDS_HILITED;
  if (!WinIsWindowEnabled(hwnd))
    s |= BDS_DISABLED;
  if (b.isDefault)
    s |= BDS_DEFAULT;
  return s;
}

// The owner paints a user button; the old state tells it what changed.
void askOwnerToPaint(HWND hwnd, Button& b, HPS hps, bool change)
{
  // In a plain paint the old and new states are equal. In a change they differ: a press on an idle
  // button gives BDS_HILITED as the new state and 0 as the old.
  USERBUTTON ub{hwnd, hps, userState(hwnd, b), change ? b.paintedState : userState(hwnd, b)};
  // Recorded before the owner is called, because notify sends rather than posts: a change the
  // owner makes while painting is then compared with the state being drawn now. ub is on the
  // stack, so its address is good only until notify returns.
  b.paintedState = ub.fsState;
  (void)notify(hwnd, BN_PAINT, MPFROMP(&ub));
}

// Works inward from the window's edge, shrinking r after each layer. An 80 by 24 default button
// has 78 by 22 left after the outline, 76 by 20 after the second one and 72 by 16 inside the
// bevel. BS_NOBORDER skips all of these, so the text gets the full rectangle.
void drawPushButton(HWND hwnd, HPS hps, const Button& b, const RECTL& all, const std::string& text, bool enabled)
{
  LONG light = colorOf(hwnd, PP_BORDERCOLOR, SYSCLR_BUTTONLIGHT);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG face = colorOf(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_BUTTONMIDDLE);
  LONG outline = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0);
  RECTL r = all;
  (void)WinFillRect(hps, &r, face);
  if ((styleOf(hwnd) & BS_NOBORDER) == 0) {
    drawFrame(hps, r, outline);
    (void)WinInflateRect(0, &r, -1, -1);
    if (b.isDefault) {
      drawFrame(hps, r, outline);
      (void)WinInflateRect(0, &r, -1, -1);
    }
    if (b.hilite)
      drawBevel(hps, r, dark, light, 2);
    else
      drawBevel(hps, r, light, dark, 2);
    (void)WinInflateRect(0, &r, -2, -2);
  }
  RECTL t = r;
  if (b.hilite)
    (void)WinOffsetRect(0, &t, 1, -1);
  LONG fore = enabled ? colorOf(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_MENUTEXT)
                      : colorOf(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_MENUDISABLEDTEXT);
  (void)WinDrawText(hps, -1, text.c_str(), &t, fore, face, DT_CENTER | DT_VCENTER | DT_MNEMONIC);
  if (hasFocus(hwnd)) {
    RECTL f = r;
    (void)WinInflateRect(0, &f, -1, -1);
    drawFocusFrame(hps, f, fore);
  }
}

void drawMark(HWND hwnd, HPS hps, ULONG kind, const Button& b, const RECTL& box)
{
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG ink = colorOf(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT);
  LONG field = b.hilite ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0)
                        : WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  if (isRadio(kind)) {
    // A circle: its rows are spans of the disc, the rim drawn pel by pel.
    LONG cx = box.xLeft + MarkSize / 2, cy = box.yBottom + MarkSize / 2, rad = MarkSize / 2;
    for (LONG dy = -rad; dy <= rad; dy++) {
      LONG dx = 0;
      // Finds half the width of this row. Adding rad to the squared radius rounds the disc out, as
      // if the radius were about 6.5: with rad 6 the limit is 42, so the middle row reaches dx 6
      // (36 fits, 49 does not) and the end rows reach dx 2, five pels wide.
      while ((dx + 1) * (dx + 1) + dy * dy <= rad * rad + rad)
        dx++;
      drawLine(hps, cx - dx, cy + dy, cx + dx, cy + dy, field);
      (void)GpiSetColor(hps, dy > 0 ? dark : light);
      POINTL l{cx - dx, cy + dy}, r{cx + dx, cy + dy};
      (void)GpiSetPel(hps, &l);
      (void)GpiSetColor(hps, dy > 0 || dx == 0 ? dark : light);
      (void)GpiSetPel(hps, &r);
      if (dy == -rad || dy == rad)
        drawLine(hps, cx - dx, cy + dy, cx + dx, cy + dy, dy > 0 ? dark : light);
    }
    if (b.check != 0) {
      RECTL dot{cx - 2, cy - 2, cx + 3, cy + 3};
      (void)WinFillRect(hps, &dot, ink);
    }
    return;
  }
  (void)WinFillRect(hps, &box, field);
  drawBevel(hps, box, dark, light, 1);
  if (b.check == 2) {
    RECTL in = box;
    (void)WinInflateRect(0, &in, -3, -3);
    (void)WinFillRect(hps, &in, dark);
  } else if (b.check == 1) {
    // A tick, two pels thick.
    for (LONG d = 0; d < 2; d++) {
      // Measured from the box's lower left corner, the tick runs from (3, 6) down to (5, 4) and up
      // to (9, 8); the second pass repeats it one pel higher.
      drawLine(hps, box.xLeft + 3, box.yBottom + 6 + d, box.xLeft + 5, box.yBottom + 4 + d, ink);
      drawLine(hps, box.xLeft + 5, box.yBottom + 4 + d, box.xLeft + 9, box.yBottom + 8 + d, ink);
    }
  }
}

void drawMarkedButton(HWND hwnd, HPS hps, ULONG kind, const Button& b, const RECTL& all, const std::string& text,
                      bool enabled)
{
  LONG back = colorOf(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
  (void)WinFillRect(hps, &all, back);
  LONG mid = (all.yBottom + all.yTop) / 2;
  // Taking the top from the bottom plus MarkSize keeps the box 13 pels high despite the rounding:
  // from yBottom 0 and yTop 20, mid is 10 and the box spans 4 to 17.
  RECTL box{all.xLeft, mid - MarkSize / 2, all.xLeft + MarkSize, mid - MarkSize / 2 + MarkSize};
  drawMark(hwnd, hps, kind, b, box);
  RECTL t{box.xRight + MarkGap, all.yBottom, all.xRight, all.yTop};
  LONG fore = enabled ? colorOf(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                      : colorOf(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_MENUDISABLEDTEXT);
  (void)WinDrawText(hps, -1, text.c_str(), &t, fore, back, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
  if (hasFocus(hwnd) && !text.empty()) {
    // DT_QUERYEXTENT draws nothing and sets e to the rectangle the text takes, so the focus frame
    // fits the label and not the whole window.
    RECTL e = t;
    (void)WinDrawText(hps, -1, text.c_str(), &e, fore, back, DT_LEFT | DT_VCENTER | DT_MNEMONIC | DT_QUERYEXTENT);
    RECTL f{e.xLeft - 2, std::max(all.yBottom, e.yBottom - 1), std::min(all.xRight, e.xRight + 2),
            std::min(all.yTop, e.yTop + 1)};
    drawFocusFrame(hps, f, fore);
  }
}

void paint(HWND hwnd, Button& b)
{
  RECTL update;
  HPS hps = beginPaint(hwnd, update);
  if (hps == NULLHANDLE)
    return;
  ULONG kind = kindOf(styleOf(hwnd));
  if (kind == BS_USERBUTTON) {
    askOwnerToPaint(hwnd, b, hps, false);
  } else {
    RECTL all;
    (void)WinQueryWindowRect(hwnd, &all);
    std::string text = windowText(hwnd);
    bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
    if (isPush(kind))
      drawPushButton(hwnd, hps, b, all, text, enabled);
    else
      drawMarkedButton(hwnd, hps, kind, b, all, text, enabled);
  }
  (void)WinEndPaint(hps);
}

// A change the button shows: a user button's owner draws it at once with the
// old state beside the new; the others repaint.
void changed(HWND hwnd, Button& b)
{
  if (kindOf(styleOf(hwnd)) == BS_USERBUTTON) {
    // The owner is not called when its last drawing still holds. Otherwise it draws now and not
    // through WM_PAINT, since an invalidated area would carry no old state.
    if (userState(hwnd, b) == b.paintedState)
      return;
    HPS hps = getPS(hwnd);
    if (hps == NULLHANDLE)
      return;
    askOwnerToPaint(hwnd, b, hps, true);
    (void)WinReleasePS(hps);
    return;
  }
  (void)WinInvalidateRect(hwnd, nullptr, FALSE);
}

void setHilite(HWND hwnd, Button& b, bool on)
{
  // WM_MOUSEMOVE calls this for every move while the button is tracked; leaving early spares a
  // redraw when the look stays the same.
  if (b.hilite == on)
    return;
  b.hilite = on;
  changed(hwnd, b);
}

void setCheck(HWND hwnd, Button& b, ULONG check)
{
  if (b.check == check)
    return;
  b.check = check;
  changed(hwnd, b);
}

// Auto radio buttons of one group: from the first item with WS_GROUP before
// this one (or the first sibling) to the next item with WS_GROUP.
std::vector<HWND> groupOf(HWND hwnd)
{
  // With siblings A, B, C and D and WS_GROUP on A and D, the walk from C goes back to A and the
  // loop below collects A, B and C. The result can hold windows of other kinds, so callers must
  // filter it.
  HWND first = hwnd;
  while ((styleOf(first) & WS_GROUP) == 0) {
    HWND prev = WinQueryWindow(first, QW_PREV);
    if (prev == NULLHANDLE)
      break;
    first = prev;
  }
  std::vector<HWND> group;
  for (HWND h = first; h != NULLHANDLE; h = WinQueryWindow(h, QW_NEXT)) {
    if (h != first && (styleOf(h) & WS_GROUP) != 0)
      break;
    group.push_back(h);
  }
  return group;
}

// Asks the window instead of reading its style, because the same style bits mean something else in
// another window class. Test this before kindOf on a window that came from groupOf.
bool isRadioWindow(HWND h)
{
  return (LONGFROMMR(WinSendMsg(h, WM_QUERYDLGCODE, 0, 0)) & DLGC_RADIOBUTTON) != 0;
}

// Only the auto kinds change their check here; for the plain ones the owner must send BM_SETCHECK
// if it wants a new state. Commands are posted, but BN_CLICKED is sent, so the owner has handled
// it by the time click returns.
void click(HWND hwnd, Button& b, bool pointer)
{
  ULONG style = styleOf(hwnd);
  ULONG kind = kindOf(style);
  USHORT id = idOf(hwnd);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (isPush(kind)) {
    // Commands are posted, as PM does, so that the owner acts on them after
    // the button has finished with the mouse.
    ULONG msg = (style & BS_HELP) != 0 ? WM_HELP : (style & BS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND : WM_COMMAND;
    if (owner != NULLHANDLE)
      (void)WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, pointer ? TRUE : FALSE));
    return;
  }
  if (kind == BS_AUTOCHECKBOX)
    setCheck(hwnd, b, b.check != 0 ? 0 : 1);
  else if (kind == BS_AUTO3STATE)
    setCheck(hwnd, b, (b.check + 1) % 3);
  else if (kind == BS_AUTORADIOBUTTON) {
    // The others are cleared first, by message because their state belongs to their own windows.
    // BM_SETCHECK does not notify, so the owner hears one BN_CLICKED, after the group is settled.
    for (HWND h : groupOf(hwnd))
      if (h != hwnd && isRadioWindow(h) && kindOf(styleOf(h)) == BS_AUTORADIOBUTTON)
        (void)WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(0), 0);
    setCheck(hwnd, b, 1);
  }
  (void)notify(hwnd, BN_CLICKED, MPFROMHWND(hwnd));
}

// Up and Left go to the previous radio button of the group, Down and Right
// to the next, round the group; the one reached is chosen unless it says
// BS_NOCURSORSELECT.
void moveAmongRadios(HWND hwnd, bool forward)
{
  std::vector<HWND> radios;
  for (HWND h : groupOf(hwnd))
    if (isRadioWindow(h) && WinIsWindowEnabled(h) && WinIsWindowVisible(h))
      radios.push_back(h);
  auto it = std::find(radios.begin(), radios.end(), hwnd);
  // Hidden and disabled buttons were left out above. With fewer than two left there is nowhere to
  // go, yet onChar still reports the key as handled.
  if (radios.size() < 2 || it == radios.end())
    return;
  size_t i = size_t(it - radios.begin());
  size_t n = radios.size();
  // Adding n before taking 1 keeps the unsigned index from wrapping below zero: with 3 buttons,
  // back from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
  HWND next = radios[forward ? (i + 1) % n : (i + n - 1) % n];
  (void)WinSetFocus(HWND_DESKTOP, next);
  if ((styleOf(next) & BS_NOCURSORSELECT) == 0)
    (void)WinSendMsg(next, BM_CLICK, MPFROMSHORT(TRUE), 0);
}

MRESULT onChar(HWND hwnd, Button& b, MPARAM mp1, MPARAM mp2)
{
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  ULONG kind = kindOf(styleOf(hwnd));
  if ((flags & KC_VIRTUALKEY) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0) {
    if (vk == VK_SPACE) {
      // A held key repeats the press, which changes nothing further. The click comes on release
      // and only if the press was seen here, so a space pressed in another window and released in
      // this one does nothing.
      if ((flags & KC_KEYUP) == 0) {
        b.spaceDown = true;
        setHilite(hwnd, b, true);
      } else if (b.spaceDown) {
        b.spaceDown = false;
        setHilite(hwnd, b, false);
        click(hwnd, b, false);
      }
      return MRFROMLONG(TRUE);
    }
    if (isRadio(kind) && (flags & KC_KEYUP) == 0 && (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT)) {
      moveAmongRadios(hwnd, vk == VK_DOWN || vk == VK_RIGHT);
      return MRFROMLONG(TRUE);
    }
  }
  // A typed space comes with the key; anything else is the owner's.
  if ((flags & KC_CHAR) != 0 && SHORT1FROMMP(mp2) == ' ')
    return MRFROMLONG(TRUE);
  return passToOwner(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT buttonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  Button* b = stateOf<Button>(hwnd);
  // A message that finds no state gets the default handling, so every case below except WM_CREATE
  // may use b without a test.
  if (b == nullptr && msg != WM_CREATE)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_CREATE: {
    auto* created = createState<Button>(hwnd);
    if (created == nullptr)
      return MRFROMLONG(TRUE);
    created->isDefault = (styleOf(hwnd) & BS_DEFAULT) != 0;
    // Starting from the present state keeps a button created disabled or default from reporting
    // that as a change later.
    created->paintedState = userState(hwnd, *created);
    return 0;
  }
  case WM_DESTROY:
    destroyState(hwnd, b);
    return 0;
  case WM_PAINT:
    paint(hwnd, *b);
    return 0;
  case WM_BUTTON1DOWN:
  case WM_BUTTON1DBLCLK: {
    if (!WinIsWindowEnabled(hwnd))
      return MRFROMLONG(TRUE);
    if ((styleOf(hwnd) & BS_NOPOINTERFOCUS) == 0 && !hasFocus(hwnd))
      (void)WinSetFocus(HWND_DESKTOP, hwnd);
    (void)WinSetCapture(HWND_DESKTOP, hwnd);
    b->tracking = true;
    setHilite(hwnd, *b, true);
    ULONG kind = kindOf(styleOf(hwnd));
    // The second press of a double click is still a press: it captures and hilites like the first,
    // and its release brings a BN_CLICKED after this BN_DBLCLICKED.
    if (msg == WM_BUTTON1DBLCLK && !isPush(kind))
      (void)notify(hwnd, BN_DBLCLICKED, MPFROMHWND(hwnd));
    return MRFROMLONG(TRUE);
  }
  case WM_MOUSEMOVE:
    if (b->tracking) {
      RECTL r;
      (void)WinQueryWindowRect(hwnd, &r);
      POINTL p = pointOf(mp1);
      // The capture brings moves from outside the window too; the hilite goes off out there and
      // returns with the pointer.
      setHilite(hwnd, *b, WinPtInRect(0, &r, &p) != FALSE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_BUTTON1UP: {
    if (!b->tracking)
      return MRFROMLONG(TRUE);
    b->tracking = false;
    (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    RECTL r;
    (void)WinQueryWindowRect(hwnd, &r);
    POINTL p = pointOf(mp1);
    bool inside = WinPtInRect(0, &r, &p) != FALSE;
    // The button is shown released before click runs. Keep click the last use of b here, since it
    // can send to the owner, which may do anything to this window before returning.
    setHilite(hwnd, *b, false);
    if (inside)
      click(hwnd, *b, true);
    return MRFROMLONG(TRUE);
  }
  case WM_CHAR:
    return onChar(hwnd, *b, mp1, mp2);
  case WM_SETFOCUS:
    if (SHORT1FROMMP(mp2) == 0) {
      // Losing the focus ends a press by key or mouse without a click.
      b->spaceDown = false;
      if (b->tracking) {
        b->tracking = false;
        (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
      }
      setHilite(hwnd, *b, false);
    }
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_ENABLE:
    changed(hwnd, *b);
    if (kindOf(styleOf(hwnd)) != BS_USERBUTTON)
      (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case WM_SETWINDOWPARAMS: {
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return r;
  }
  case WM_PRESPARAMCHANGED:
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  case BM_CLICK:
    // mp1 TRUE: the release only; otherwise a press shown, then the release.
    if (!WinIsWindowEnabled(hwnd))
      return 0;
    setHilite(hwnd, *b, false);
    click(hwnd, *b, false);
    return 0;
  case BM_QUERYCHECK:
    return MRFROMSHORT(b->check);
  case BM_SETCHECK: {
    ULONG old = b->check;
    ULONG kind = kindOf(styleOf(hwnd));
    ULONG want = SHORT1FROMMP(mp1);
    // Caps the request at what the kind can show: 2 sent to a BS_CHECKBOX becomes 1. Push and user
    // buttons ignore it, and the reply is the state before the call.
    ULONG most = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? 2 : 1;
    if (isCheck(kind) || isRadio(kind))
      setCheck(hwnd, *b, std::min(want, most));
    return MRFROMSHORT(old);
  }
  case BM_QUERYCHECKINDEX: {
    // Counts radio buttons only: in a group of a static text, a radio button and a checked radio
    // button the answer is 1. With none checked it is 0xFFFF, which is -1 as a SHORT.
    LONG i = 0;
    for (HWND h : groupOf(hwnd))
      if (isRadioWindow(h)) {
        if (SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, 0, 0)) != 0)
          return MRFROMSHORT(i);
        i++;
      }
    return MRFROMSHORT(USHORT(-1));
  }
  case BM_QUERYHILITE:
    return MRFROMLONG(b->hilite ? TRUE : FALSE);
  case BM_SETHILITE: {
    bool old = b->hilite;
    setHilite(hwnd, *b, SHORT1FROMMP(mp1) != 0);
    return MRFROMLONG(old ? TRUE : FALSE);
  }
  case BM_SETDEFAULT: {
    bool on = SHORT1FROMMP(mp1) != 0;
    if (b->isDefault != on) {
      // The flag and the style bit change together, because BS_DEFAULT is read into the flag only
      // at creation, while painting and WM_QUERYDLGCODE use the flag.
      b->isDefault = on;
      (void)WinSetWindowBits(hwnd, QWL_STYLE, on ? BS_DEFAULT : 0, BS_DEFAULT);
      changed(hwnd, *b);
    }
    return MRFROMLONG(TRUE);
  }
  case WM_QUERYDLGCODE: {
    ULONG kind = kindOf(styleOf(hwnd));
    // isRadioWindow depends on DLGC_RADIOBUTTON in this answer; without it, group clearing, arrow
    // keys and BM_QUERYCHECKINDEX would pass the button over.
    if (isRadio(kind))
      return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
    if (isCheck(kind))
      return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
    return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | (b->isDefault ? DLGC_DEFAULT : 0));
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void registerButtonClass()
{
  registerPredefinedClass(uintptr_t(WC_BUTTON), "", buttonProc, 0, ControlWindowData);
}

}  // namespace os2::pm
