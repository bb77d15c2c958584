// The X11 display's keyboard: key symbols as PM's characters, virtual keys
// and scan codes, the modifier masks, and key events.
//
// Index:
//   tables: key symbols to characters, virtual keys and scan codes
//   modifier masks
//   key events: onKey
#include "X11Display-impl.h"

#include <cstring>

#include "os2/utf8.h"

namespace os2::display {

namespace x11 {

// The character of a key symbol, for the paths where no input method has
// given one (Ctrl combinations, releases, servers without an input method).
uint32_t keysymToCodePoint(KeySym k)
{
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF))
    return uint32_t(k);
  if (k >= 0x01000100 && k <= 0x0110FFFF)
    return uint32_t(k - 0x01000000);
  if (k >= XK_KP_0 && k <= XK_KP_9)
    return uint32_t('0' + (k - XK_KP_0));
  switch (k) {
  case XK_BackSpace:
    return 0x08;
  case XK_Tab:
  case XK_KP_Tab:
    return 0x09;
  case XK_Return:
  case XK_KP_Enter:
    return 0x0D;
  case XK_Escape:
    return 0x1B;
  case XK_KP_Space:
    return ' ';
  case XK_KP_Equal:
    return '=';
  case XK_KP_Multiply:
    return '*';
  case XK_KP_Add:
    return '+';
  case XK_KP_Separator:
    return ',';
  case XK_KP_Subtract:
    return '-';
  case XK_KP_Decimal:
    return '.';
  case XK_KP_Divide:
    return '/';
  case XK_EuroSign:
    return 0x20AC;
  default:
    return 0;
  }
}

// PM's virtual key of a key symbol, or 0.
unsigned virtualKeyOf(KeySym k)
{
  if (k >= XK_F1 && k <= XK_F12)
    return VK_F1 + unsigned(k - XK_F1);
  switch (k) {
  case XK_BackSpace:
    return VK_BACKSPACE;
  case XK_Tab:
  case XK_KP_Tab:
    return VK_TAB;
  case XK_ISO_Left_Tab:
    return VK_BACKTAB;
  case XK_Return:
    return VK_NEWLINE;
  case XK_KP_Enter:
    return VK_ENTER;
  case XK_Shift_L:
  case XK_Shift_R:
    return VK_SHIFT;
  case XK_Control_L:
  case XK_Control_R:
    return VK_CTRL;
  case XK_Alt_L:
  case XK_Alt_R:
  case XK_Meta_L:
  case XK_Meta_R:
    return VK_ALT;
  case XK_ISO_Level3_Shift:
  case XK_Mode_switch:
    return VK_ALTGRAF;
  case XK_Pause:
    return VK_PAUSE;
  case XK_Break:
    return VK_BREAK;
  case XK_Caps_Lock:
    return VK_CAPSLOCK;
  case XK_Escape:
    return VK_ESC;
  case XK_space:
  case XK_KP_Space:
    return VK_SPACE;
  case XK_Prior:
  case XK_KP_Prior:
    return VK_PAGEUP;
  case XK_Next:
  case XK_KP_Next:
    return VK_PAGEDOWN;
  case XK_End:
  case XK_KP_End:
    return VK_END;
  case XK_Home:
  case XK_KP_Home:
    return VK_HOME;
  case XK_Left:
  case XK_KP_Left:
    return VK_LEFT;
  case XK_Up:
  case XK_KP_Up:
    return VK_UP;
  case XK_Right:
  case XK_KP_Right:
    return VK_RIGHT;
  case XK_Down:
  case XK_KP_Down:
    return VK_DOWN;
  case XK_Print:
    return VK_PRINTSCRN;
  case XK_Sys_Req:
    return VK_SYSRQ;
  case XK_Insert:
  case XK_KP_Insert:
    return VK_INSERT;
  case XK_Delete:
  case XK_KP_Delete:
    return VK_DELETE;
  case XK_Scroll_Lock:
    return VK_SCRLLOCK;
  case XK_Num_Lock:
    return VK_NUMLOCK;
  case XK_Menu:
    return VK_LX_MENU;
  default:
    return 0;
  }
}

// Virtual keys that also carry their character, as PM's keyboard gives them.
bool virtualKeyHasCharacter(unsigned vk)
{
  return vk == 0 || vk == VK_SPACE || vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_BACKSPACE || vk == VK_TAB ||
         vk == VK_ESC;
}

// The PC scan code of a key, from its unshifted symbol for the keys that the
// enhanced keyboard added (PM gives them codes of their own: the cursor block
// 0x60 to 0x69, keypad Enter 0x5A, keypad slash 0x5C), else from the key
// code. In both key code sets of X servers, key codes 9 to 96 are the scan
// codes 1 to 88 plus 8.
unsigned scanCodeOf(unsigned keycode, KeySym base)
{
  switch (base) {
  case XK_KP_Enter:
    return 0x5A;
  case XK_Control_R:
    return 0x5B;
  case XK_KP_Divide:
    return 0x5C;
  case XK_Print:
  case XK_Sys_Req:
    return 0x5D;
  case XK_Alt_R:
  case XK_ISO_Level3_Shift:
    return 0x5E;
  case XK_Pause:
  case XK_Break:
    return 0x5F;
  case XK_Home:
    return 0x60;
  case XK_Up:
    return 0x61;
  case XK_Prior:
    return 0x62;
  case XK_Left:
    return 0x63;
  case XK_Right:
    return 0x64;
  case XK_End:
    return 0x65;
  case XK_Down:
    return 0x66;
  case XK_Next:
    return 0x67;
  case XK_Insert:
    return 0x68;
  case XK_Delete:
    return 0x69;
  case XK_Menu:
    return 0x7C;
  case XK_Super_L:
    return 0x7E;
  case XK_Super_R:
    return 0x7F;
  default:
    break;
  }
  return keycode >= 9 && keycode <= 96 ? keycode - 8 : 0;
}

bool isLeftOrRightAlt(KeySym k)
{
  return k == XK_Alt_L || k == XK_Alt_R || k == XK_Meta_L || k == XK_Meta_R;
}

}  // namespace x11

void X11Display::Impl::readModifierMasks()
{
  XModifierKeymap* map = XGetModifierMapping(dpy);
  if (map == nullptr)
    return;
  KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock), altL = XKeysymToKeycode(dpy, XK_Alt_L);
  for (int mod = 0; mod < 8; mod++)
    for (int k = 0; k < map->max_keypermod; k++) {
      KeyCode c = map->modifiermap[mod * map->max_keypermod + k];
      if (c == 0)
        continue;
      if (c == numLock)
        numLockMask = 1u << mod;
      if (c == altL)
        altMask = 1u << mod;
    }
  (void)XFreeModifiermap(map);
}

void X11Display::Impl::onKey(XKeyEvent& k, bool press)
{
  auto it = byWindow.find(k.window);
  if (it == byWindow.end() || k.keycode > 255)
    return;
  Surface* s = it->second;
  unsigned code = k.keycode;

  // Without detectable auto-repeat, a repeat is a release and a press of the
  // same key at the same moment: the release is no release.
  if (!press && !detectableRepeat && XEventsQueued(dpy, QueuedAfterReading) > 0) {
    XEvent next;
    (void)XPeekEvent(dpy, &next);
    if (next.type == KeyPress && next.xkey.keycode == k.keycode && next.xkey.time == k.time)
      return;
  }

  char buffer[64];
  KeySym sym = NoSymbol;
  (void)XLookupString(&k, buffer, sizeof buffer, &sym, nullptr);
  KeySym base = XkbKeycodeToKeysym(dpy, KeyCode(code), 0, 0);
  unsigned vk = virtualKeyOf(sym);
  if (vk == 0 && sym == NoSymbol)
    vk = virtualKeyOf(base);
  // A release is of the key that was pressed, even where a modifier let go
  // first changed its symbol (Shift+Tab, keypad keys): the layer's key state
  // goes by virtual keys.
  if (!press && keyDown[code])
    vk = pressedVirtualKey[code];

  // The state of the event is the one before it; the key's own modifier
  // counts from its press to its release.
  unsigned flags = 0;
  if ((k.state & ShiftMask) != 0)
    flags |= KC_SHIFT;
  if ((k.state & ControlMask) != 0)
    flags |= KC_CTRL;
  if ((k.state & altMask) != 0)
    flags |= KC_ALT;
  unsigned own = vk == VK_SHIFT ? KC_SHIFT : vk == VK_CTRL ? KC_CTRL : vk == VK_ALT ? KC_ALT : 0;
  flags = press ? (flags | own) : (flags & ~own);

  int locks =
      ((k.state & LockMask) != 0 ? InputEvent::LockCaps : 0) | ((k.state & numLockMask) != 0 ? InputEvent::LockNum : 0);
  bool repeat = press && keyDown[code];
  if (press && !repeat) {
    if (vk == VK_CAPSLOCK)
      locks ^= InputEvent::LockCaps;
    else if (vk == VK_NUMLOCK)
      locks ^= InputEvent::LockNum;
    else if (vk == VK_SCRLLOCK)
      scrollLock = !scrollLock;
  }
  if (scrollLock)
    locks |= InputEvent::LockScroll;

  // The characters: the input method's on a press, the key symbol's with
  // Ctrl (PM gives Ctrl+A as 'a', not as a control character), the press's
  // again on the release.
  std::vector<uint32_t> chars;
  if (press) {
    if ((k.state & ControlMask) == 0 && s->ic != nullptr) {
      char text[64];
      KeySym got = NoSymbol;
      Status status = 0;
      int n = Xutf8LookupString(s->ic, &k, text, sizeof text - 1, &got, &status);
      if ((status == XLookupChars || status == XLookupBoth) && n > 0) {
        std::string t(text, size_t(n));
        for (size_t i = 0; i < t.size();)
          chars.push_back(utf8::NextOrReplacement(t, i));
      } else if (status == XLookupKeySym && keysymToCodePoint(sym) != 0)
        chars.push_back(keysymToCodePoint(sym));
    } else {
      // Ctrl+Shift on a digit key is the digit with both shift states, as on
      // PM: tables bind Ctrl+Shift+3, never Ctrl+'#'.
      const bool digit = base >= XK_0 && base <= XK_9;
      uint32_t c = keysymToCodePoint(digit ? base : sym);
      if (c != 0)
        chars.push_back(c);
    }
    // Control characters of the input method (Delete as 0x7F) are no text.
    std::erase_if(
        chars, [](uint32_t c) { return c == 0x7F || (c < 0x20 && c != 0x08 && c != 0x09 && c != 0x0D && c != 0x1B); });
    if (!virtualKeyHasCharacter(vk))
      chars.clear();
  }
  uint32_t cp = press ? (chars.empty() ? 0 : chars.front()) : pressedCodePoint[code];

  InputEvent e;
  e.kind = InputEvent::Key;
  e.surface = s->id;
  e.virtualKey = vk;
  e.scanCode = scanCodeOf(code, base);
  e.codePoint = cp;
  e.locks = locks;
  if (!press)
    flags |= KC_KEYUP;
  if (repeat)
    flags |= KC_PREVDOWN;
  // Alt pressed and released with nothing between is the menu key of PM.
  if (!press && vk == VK_ALT && lastPressed == code && isLeftOrRightAlt(sym != NoSymbol ? sym : base))
    flags |= KC_LONEKEY;
  if (vk != 0)
    flags |= KC_VIRTUALKEY;
  if (e.scanCode != 0)
    flags |= KC_SCANCODE;
  if (cp != 0 && (flags & (KC_CTRL | KC_ALT)) == 0)
    flags |= KC_CHAR;
  e.keyFlags = flags;

  if (press) {
    lastPressed = code;
    keyDown[code] = true;
    pressedCodePoint[code] = cp;
    pressedVirtualKey[code] = vk;
  } else {
    keyDown[code] = false;
    pressedCodePoint[code] = 0;
    pressedVirtualKey[code] = 0;
  }

  // A run of repeats of one key becomes one event with a repeat count.
  if (repeat && !batch.empty()) {
    InputEvent& last = batch.back().event;
    if (last.kind == InputEvent::Key && batch.back().keycode == code && (last.keyFlags & KC_KEYUP) == 0 &&
        last.keyFlags == e.keyFlags && last.codePoint == e.codePoint && chars.size() <= 1 && last.repeat < 255) {
      last.repeat++;
      return;
    }
  }
  push(e, code);
  // Further characters of one key (a compose sequence that did not compose)
  // follow as characters of their own.
  for (size_t i = 1; i < chars.size(); i++) {
    InputEvent more;
    more.kind = InputEvent::Key;
    more.surface = s->id;
    more.codePoint = chars[i];
    more.keyFlags = KC_CHAR | (flags & KC_SHIFT);
    more.locks = locks;
    push(more);
  }
}

}  // namespace os2::display
