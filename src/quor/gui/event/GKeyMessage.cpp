/*
 * Decodes a WM_CHAR message once, in the constructor, into plain fields that the getters hand out.
 * The flags, scan code and key are unpacked first, then Num Lock may turn a keypad key into a
 * character. Only after that are the key code and the key name derived, since both read the
 * settled fields. The code ignores key-up and the keypad, while the name records both.
 */
#include "quor/gui/event/GKeyMessage.h"

#include <cstdint>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/sys/GSystem.h"

namespace {

// The keys of the numeric keypad and of the separate cursor block.
bool IsKeypadScanCode(int sc)
{
  return sc == 0x37 || (sc >= 0x45 && sc <= 0x53) || sc == 0x5A || sc == 0x5C || sc == 0x5D || sc == 0x5F ||
         (sc >= 0x60 && sc <= 0x69);
}

// The keypad digits and the decimal point, which Num Lock turns into
// characters.
bool IsKeypadDigitScanCode(int sc)
{
  // Lies within the keypad range but leaves out 0x4A and 0x4E, which therefore keep their decoding
  // whatever the state of Num Lock.
  switch (sc) {
  case 0x47:
  case 0x48:
  case 0x49:
  case 0x4B:
  case 0x4C:
  case 0x4D:
  case 0x4F:
  case 0x50:
  case 0x51:
  case 0x52:
  case 0x53:
    return true;
  default:
    return false;
  }
}

// The index of a virtual key in the key-code table, or -1.
int VirtualKeyIndex(int vk)
{
  // An index is the unmodified KeyCode minus 1, so the two lists must change together. F1 to F12
  // take 5 to 16: VK_F5 gives 5 + 4 = 9, and KEY_F1 + 4 is 10.
  switch (vk) {
  case VK_ENTER:
  case VK_NEWLINE:
    return 0;
  case VK_ESC:
    return 1;
  case VK_SPACE:
    return 2;
  case VK_BACKSPACE:
    return 3;
  case VK_TAB:
    return 4;
  case VK_UP:
    return 17;
  case VK_DOWN:
    return 18;
  case VK_LEFT:
    return 19;
  case VK_RIGHT:
    return 20;
  case VK_INSERT:
    return 21;
  case VK_DELETE:
    return 22;
  case VK_HOME:
    return 23;
  case VK_END:
    return 24;
  case VK_PAGEUP:
    return 25;
  case VK_PAGEDOWN:
    return 26;
  default:
    if (vk >= VK_F1 && vk <= VK_F12)
      return 5 + vk - VK_F1;
    return -1;
  }
}

// The base of a key name for a virtual key, or null.
const char* VirtualKeyBaseName(int vk)
{
  // Accelerator tables bind these texts, so changing one breaks its bindings. Some keys named
  // here, such as VK_NUMLOCK, have no index above and so get KEY_UNKNOWN as their code.
  static const char* const FKeys[] = {"VK_F1", "VK_F2", "VK_F3", "VK_F4",  "VK_F5",  "VK_F6",
                                      "VK_F7", "VK_F8", "VK_F9", "VK_F10", "VK_F11", "VK_F12"};
  if (vk >= VK_F1 && vk <= VK_F12)
    return FKeys[vk - VK_F1];
  switch (vk) {
  case VK_DOWN:
    return "VK_DOWN";
  case VK_UP:
    return "VK_UP";
  case VK_LEFT:
    return "VK_LEFT";
  case VK_RIGHT:
    return "VK_RIGHT";
  case VK_PAGEUP:
    return "VK_PAGEUP";
  case VK_PAGEDOWN:
    return "VK_PAGEDOWN";
  case VK_HOME:
    return "VK_HOME";
  case VK_END:
    return "VK_END";
  case VK_INSERT:
    return "VK_INSERT";
  case VK_DELETE:
    return "VK_DELETE";
  case VK_BACKSPACE:
    return "VK_BACKSPACE";
  case VK_ESC:
    return "VK_ESC";
  case VK_SPACE:
    return "VK_SPACE";
  case VK_TAB:
  // Shares the name of the plain Tab key; the shift suffix tells the two apart.
  case VK_BACKTAB:
    return "VK_TAB";
  case VK_NEWLINE:
  case VK_ENTER:
    return "VK_ENTER";
  case VK_NUMLOCK:
    return "VK_NUMLOCK";
  case VK_PRINTSCRN:
    return "VK_PRINTSCREEN";
  case VK_SCRLLOCK:
    return "VK_SCROLLLOCK";
  case 0x1F:
    return "VK_PAUSE";
  case VK_LX_MENU:
    return "VK_MENU";
  default:
    return nullptr;
  }
}

char UpperAscii(unsigned char c)
{
  // Bytes outside a to z, including those above 127, pass through unchanged.
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

// The ID is tested first so that Num Lock is asked for only with a keyboard message; the other
// constructor rejects the rest.
GKeyMessage::GKeyMessage(const GWindowMessage& msg)
    : GKeyMessage(msg, msg.getID() == WM_CHAR && GSystem::IsShiftKeyToggledOn(GSystem::SK_NUM_LOCK))
{}

GKeyMessage::GKeyMessage(const GWindowMessage& msg, bool numLockOn) : originalMessage(msg)
{
  if (msg.getID() != WM_CHAR)
    gthrow_(GIllegalArgumentException(GString::Empty));
  const USHORT flags = msg.getParam1LoUShort();
  keyUp = (flags & KC_KEYUP) != 0;
  altDown = (flags & KC_ALT) != 0;
  ctrlDown = (flags & KC_CTRL) != 0;
  shiftDown = (flags & KC_SHIFT) != 0;
  // The low 16 bits hold the flags, the next 8 the repeat count and the top 8 the scan code:
  // 0x47010000 means scan code 0x47, repeated once.
  const ULONG p1 = msg.getParam1ULong();
  repeatCount = static_cast<int>((p1 >> 16) & 0xFF);
  scanCode = static_cast<int>((p1 >> 24) & 0xFF);
  if ((flags & KC_VIRTUALKEY) != 0)
    virtualKey = msg.getParam2HiUShort();
  else {
    character = static_cast<unsigned char>(msg.getParam2ULong() & 0xFF);
    // The bits above the first plane ride in bits 32 to 36 of mp2.
    const uint64_t mp2 = static_cast<uint64_t>(msg.getParam2());
    // For example, 0xF600 in the low 16 bits and 1 in bits 32 to 36 give 0x1F600.
    codePoint = static_cast<char32_t>((mp2 & 0xFFFF) | (((mp2 >> 32) & 0x1F) << 16));
  }
  numericKeypad = IsKeypadScanCode(scanCode);
  // Dropping the virtual key makes the later steps see a character: scan code 0x47 carrying '7'
  // becomes code 61 and name "7_N" instead of the Home key.
  if (numLockOn && numericKeypad && IsKeypadDigitScanCode(scanCode)) {
    virtualKey = 0;
    character = static_cast<unsigned char>(msg.getParam2ULong() & 0xFF);
    codePoint = character;
  }
  // Must come last, because both results depend on the Num Lock correction above.
  code = computeCode();
  keyName = computeKeyName();
}

GKeyMessage::~GKeyMessage() {}

unsigned short GKeyMessage::computeCode() const
{
  // The modifier group: 0 none, 1 Alt, 2 Shift, 3 Ctrl, 4 Ctrl with Shift. Alt together with
  // another modifier has no code, though the key name still shows the combination.
  int m;
  if (!altDown && !ctrlDown && !shiftDown)
    m = 0;
  else if (altDown && !ctrlDown && !shiftDown)
    m = 1;
  else if (shiftDown && !altDown && !ctrlDown)
    m = 2;
  else if (ctrlDown && !altDown && !shiftDown)
    m = 3;
  else if (ctrlDown && shiftDown && !altDown)
    m = 4;
  else
    return KEY_UNKNOWN;
  // Back-tab already implies Shift, so it gives the same code with or without the flag: 1 + 63 * 2
  // + 4 = 131, which is also what VK_TAB with Shift yields.
  if (virtualKey == VK_BACKTAB)
    return m == 0 || m == 2 ? KEY_SHIFT_TAB : KEY_UNKNOWN;
  int index = VirtualKeyIndex(virtualKey);
  // Letters follow the virtual keys at 27 to 52 and digits at 53 to 62, which fills the 63 places
  // of a group.
  if (index < 0 && character != 0) {
    const char c = UpperAscii(character);
    if (c >= 'A' && c <= 'Z')
      index = 27 + (c - 'A');
    else if (c >= '0' && c <= '9')
      index = 53 + (c - '0');
  }
  if (index < 0)
    return KEY_UNKNOWN;
  // Ctrl+Shift+C has group 4 and index 29, so its code is 1 + 252 + 29 = 282.
  return static_cast<unsigned short>(1 + KeysPerGroup * m + index);
}

GString GKeyMessage::computeKeyName() const
{
  GString name(16);
  const char* base = VirtualKeyBaseName(virtualKey);
  if (base != nullptr)
    name += base;
  else if (character != 0)
    name += UpperAscii(character);
  // The order of the suffixes is part of the name, since bindings spell it out: releasing Home on
  // the keypad with Ctrl held gives "VK_HOME_C_N_U".
  if (ctrlDown)
    name += "_C";
  if (altDown)
    name += "_A";
  if (shiftDown)
    name += "_S";
  if (numericKeypad)
    name += "_N";
  if (keyUp)
    name += "_U";
  return name;
}
