#ifndef GKEYMESSAGE_H
#define GKEYMESSAGE_H

#include "quor/gui/event/GWindowMessage.h"
#include "quor/primitives/GString.h"

// One keyboard event, decoded from WM_CHAR: the key state, the library's key
// code that controls switch on, and the key name that accelerator tables
// bind ("VK_F5_C", "C_C_S", "VK_HOME_N").
class GKeyMessage : public GObject
{
public:
  // Code 0 is any key or combination without a code; the others are
  // 1 + 63 * m + i, m the modifier group and i the key's index.
  enum KeyCode : unsigned short {
    KEY_UNKNOWN = 0,
    KEY_ENTER = 1,
    KEY_ESCAPE = 2,
    KEY_SPACE = 3,
    KEY_BACKSPACE = 4,
    KEY_TAB = 5,
    KEY_F1 = 6,
    KEY_F12 = 17,
    KEY_UP = 18,
    KEY_DOWN = 19,
    KEY_LEFT = 20,
    KEY_RIGHT = 21,
    KEY_INSERT = 22,
    KEY_DELETE = 23,
    KEY_HOME = 24,
    KEY_END = 25,
    KEY_PAGEUP = 26,
    KEY_PAGEDOWN = 27,
    KEY_A = 28,
    KEY_Z = 53,
    KEY_0 = 54,
    KEY_9 = 63,
    KEY_ALT_FIRST = 64,
    KEY_SHIFT_FIRST = 127,
    KEY_SHIFT_TAB = 131,
    KEY_CTRL_FIRST = 190,
    KEY_CTRL_SHIFT_FIRST = 253
  };
  // The number of keys in each modifier group.
  static constexpr int KeysPerGroup = 63;

private:
  bool keyUp = false;
  bool altDown = false;
  bool ctrlDown = false;
  bool shiftDown = false;
  bool numericKeypad = false;
  int repeatCount = 0;
  int scanCode = 0;
  unsigned char character = 0;
  char32_t codePoint = 0;
  int virtualKey = 0;
  unsigned short code = 0;
  GString keyName;
  GWindowMessage originalMessage;

  unsigned short computeCode() const;
  GString computeKeyName() const;

public:
  // Throws GIllegalArgumentException for any message but WM_CHAR. numLockOn
  // says whether keypad digits are digits; the first form asks the system.
  explicit GKeyMessage(const GWindowMessage& msg);
  GKeyMessage(const GWindowMessage& msg, bool numLockOn);
  virtual ~GKeyMessage() override;

  bool isKeyUp() const { return keyUp; }
  bool isKeyDown() const { return !keyUp; }
  bool isAltDown() const { return altDown; }
  bool isCtrlDown() const { return ctrlDown; }
  bool isShiftDown() const { return shiftDown; }
  bool isAnyModifierDown() const { return altDown || ctrlDown || shiftDown; }
  bool isNumericKeypad() const { return numericKeypad; }
  bool isCharacter() const { return character != 0; }
  char getCharacter() const { return static_cast<char>(character); }
  // The whole character, also beyond the first 256 (0 for none).
  char32_t getCodePoint() const { return codePoint; }
  int getVirtualKey() const { return virtualKey; }
  int getRepeatCount() const { return repeatCount; }
  int getScanCode() const { return scanCode; }
  const GWindowMessage& getOriginalMsg() const { return originalMessage; }
  unsigned short getCode() const { return code; }
  const GString& getKeyName() const { return keyName; }
};

#endif
