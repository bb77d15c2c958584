/*
 * Packs key flags, scan code, character and virtual key into WM_CHAR parameters by hand, and
 * checks what GKeyMessage decodes from them. Tables cover the numeric code, the name and the code
 * point; single messages cover the state queries and the refusal of other message kinds. Num Lock
 * is passed in as an argument, so the keyboard's real state plays no part.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/gui/event/GKeyMessage.h"

namespace {

// A WM_CHAR as the window system makes it.
GWindowMessage Char(ULONG flags, int scanCode, int character, int virtualKey)
{
  // Table rows give modifiers only; a nonzero virtual key brings its own flag.
  if (virtualKey != 0)
    flags |= KC_VIRTUALKEY;
  // Flags fill the low 16 bits, the repeat count of 1 the next 8, the scan code the top 8: plain
  // "a" with scan code 0x1E gives 0x1E010000.
  const MPARAM mp1 = MPARAM(uintptr_t(flags & 0xFFFF) | (uintptr_t(1) << 16) | (uintptr_t(scanCode & 0xFF) << 24));
  // Both halves can be filled at once, as keypad 7 does with '7' and VK_HOME.
  const MPARAM mp2 = MPARAM(uintptr_t(character & 0xFFFF) | (uintptr_t(virtualKey & 0xFFFF) << 16));
  return GWindowMessage(WM_CHAR, mp1, mp2);
}

TEST(GKeyMessageTest, CodesAndNamesOfKeyCombinations)
{
  // Modifiers shift the code by fixed steps: "a" is 28 and 154 with Shift, 126 more; Ctrl+C is 219
  // and 282 with Shift added, 63 more. A combination without a code yields 0 but still has a name,
  // as Ctrl+Alt+F1 does. Back-tab counts as Shift+Tab in the code, 131, even when the Shift flag
  // is missing, while the name follows the flag.
  struct Case {
    const char* what;
    ULONG flags;
    int scanCode;
    int character;
    int virtualKey;
    bool numLock;
    int code;
    const char* name;
  } cases[] = {
      {"Enter", 0, 0x1C, 0x0D, VK_NEWLINE, false, 1, "VK_ENTER"},
      {"F1", 0, 0x3B, 0, VK_F1, false, 6, "VK_F1"},
      {"a", 0, 0x1E, 'a', 0, false, 28, "A"},
      {"A", KC_SHIFT, 0x1E, 'A', 0, false, 154, "A_S"},
      {"Shift+a", KC_SHIFT, 0x1E, 'a', 0, false, 154, "A_S"},
      {"9", 0, 0x0A, '9', 0, false, 63, "9"},
      {"Alt+F4", KC_ALT, 0x3E, 0, VK_F4, false, 72, "VK_F4_A"},
      {"Ctrl+F5", KC_CTRL, 0x3F, 0, VK_F5, false, 199, "VK_F5_C"},
      {"Ctrl+C", KC_CTRL, 0x2E, 'c', 0, false, 219, "C_C"},
      {"Ctrl+Shift+c", KC_CTRL | KC_SHIFT, 0x2E, 'c', 0, false, 282, "C_C_S"},
      {"Ctrl+Shift+End (keypad block)", KC_CTRL | KC_SHIFT, 0x65, 0, VK_END, false, 277, "VK_END_C_S_N"},
      {"Shift+Tab", KC_SHIFT, 0x0F, 0, VK_BACKTAB, false, 131, "VK_TAB_S"},
      {"Back-tab alone", 0, 0x0F, 0, VK_BACKTAB, false, 131, "VK_TAB"},
      {"Ctrl+back-tab", KC_CTRL, 0x0F, 0, VK_BACKTAB, false, 0, "VK_TAB_C"},
      {"Ctrl+Alt+F1", KC_CTRL | KC_ALT, 0x3B, 0, VK_F1, false, 0, "VK_F1_C_A"},
      {"Alt+Shift+A", KC_ALT | KC_SHIFT, 0x1E, 'A', 0, false, 0, "A_A_S"},
      {"Keypad 7, Num Lock on", 0, 0x47, '7', VK_HOME, true, 61, "7_N"},
      {"Keypad 7, Num Lock off", 0, 0x47, 0, VK_HOME, false, 24, "VK_HOME_N"},
      {"Grey Home", 0, 0x60, 0, VK_HOME, true, 24, "VK_HOME_N"},
      {"F1 released", KC_KEYUP, 0x3B, 0, VK_F1, false, 6, "VK_F1_U"},
      {"Shift alone", KC_SHIFT, 0x2A, 0, VK_SHIFT, false, 0, "_S"},
      {"Print screen", 0, 0x5D, 0, VK_PRINTSCRN, false, 0, "VK_PRINTSCREEN_N"},
      {"Menu key", 0, 0x7C, 0, VK_LX_MENU, false, 0, "VK_MENU"},
      {"Shift+Menu key", KC_SHIFT, 0x7C, 0, VK_LX_MENU, false, 0, "VK_MENU_S"},
      {"Nothing at all", 0, 0, 0, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    GKeyMessage key(Char(c.flags, c.scanCode, c.character, c.virtualKey), c.numLock);
    EXPECT_EQ(c.code, key.getCode()) << c.what;
    EXPECT_STREQ(c.name, key.getKeyName().cstring()) << c.what;
  }
}

TEST(GKeyMessageTest, StateOfTheKey)
{
  GKeyMessage down(Char(KC_SHIFT | KC_CTRL, 0x1E, 'a', 0), false);
  EXPECT_TRUE(down.isKeyDown());
  EXPECT_TRUE(down.isShiftDown());
  EXPECT_TRUE(down.isCtrlDown());
  EXPECT_FALSE(down.isAltDown());
  EXPECT_TRUE(down.isAnyModifierDown());
  EXPECT_TRUE(down.isCharacter());
  EXPECT_EQ('a', down.getCharacter());
  EXPECT_EQ(0x1E, down.getScanCode());
  EXPECT_EQ(1, down.getRepeatCount());
  GKeyMessage vk(Char(KC_KEYUP, 0x3B, 0, VK_F1), false);
  EXPECT_TRUE(vk.isKeyUp());
  EXPECT_FALSE(vk.isCharacter());
  EXPECT_EQ(VK_F1, vk.getVirtualKey());
  EXPECT_EQ(WM_CHAR, vk.getOriginalMsg().getID());
}

TEST(GKeyMessageTest, TheCodePointIsTheWholeCharacter)
{
  // The character's upper bits start at bit 32, above the virtual key: 0xF600 with a 1 there reads
  // as 0x1F600.
  struct Case {
    const char* what;
    uint64_t mp2;
    char32_t codePoint;
    char character;
  } cases[] = {
      {"a", 'a', U'a', 'a'},
      {"e acute", 0xE9, U'\u00E9', '\xE9'},
      // The low byte is 0: no character in the one-byte sense.
      {"CJK one", 0x4E00, U'\u4E00', '\0'},
      {"emoji beyond the first plane", 0xF600 | (uint64_t(1) << 32), U'\U0001F600', '\0'},
      {"virtual key", uint64_t(VK_F1) << 16, 0, '\0'},
  };
  for (const Case& c : cases) {
    const ULONG flags = c.codePoint == 0 ? KC_VIRTUALKEY : KC_CHAR;
    // Built without Char, whose 16-bit mask would cut off the bits above the first plane.
    GKeyMessage key(GWindowMessage(WM_CHAR, MPARAM(uintptr_t(flags | (1u << 16))), MPARAM(uintptr_t(c.mp2))), false);
    EXPECT_EQ(uint32_t(c.codePoint), uint32_t(key.getCodePoint())) << c.what;
    EXPECT_EQ(c.character, key.getCharacter()) << c.what;
  }
}

TEST(GKeyMessageTest, OnlyKeyMessagesDecode)
{
  // The constructor itself throws, so no key object exists for a message other than a key's.
  EXPECT_THROW(GKeyMessage(GWindowMessage(WM_COMMAND, 0, 0), false), GIllegalArgumentException);
}

}  // namespace
