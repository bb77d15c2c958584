/*
 * Checks the readable form of window messages and the splitting of their two parameters into
 * 16-bit halves. Known IDs get a name and others a hexadecimal number, while a changed
 * presentation parameter is also named or numbered.
 */
#include <gtest/gtest.h>

#include "quor/gui/event/GWindowMessage.h"

namespace {

TEST(GWindowMessageTest, TextFormNamesKnownMessagesAndPresentationParameters)
{
  // An ID without a name is written in hexadecimal without leading zeros, so 0x0099 becomes
  // "0x99".
  struct Case {
    ULONG id;
    MPARAM mp1;
    const char* expected;
  } cases[] = {
      {WM_CHAR, 0, "WM_CHAR"},
      {WM_CLOSE, 0, "WM_CLOSE"},
      {0x0420, 0, "WM_BEGINDRAG"},
      {0x032E, 0, "DM_DRAGOVER"},
      {0x1003, 0, "GWindow::GM_USERMESSAGE_FROM_THREAD"},
      {0x1005, 0, "GWindow::GM_CREATE_CARET"},
      {0x1006, 0, "0x1006"},
      {0x0099, 0, "0x99"},
      {WM_PRESPARAMCHANGED, 7, "WM_PRESPARAMCHANGED, param1=<7>"},
      {WM_PRESPARAMCHANGED, PP_FONTNAMESIZE, "WM_PRESPARAMCHANGED, param1=PP_FONTNAMESIZE"},
      {WM_PRESPARAMCHANGED, PP_BACKGROUNDCOLOR, "WM_PRESPARAMCHANGED, param1=PP_BACKGROUNDCOLOR"},
      {WM_PRESPARAMCHANGED, PP_FOREGROUNDCOLOR, "WM_PRESPARAMCHANGED, param1=PP_FOREGROUNDCOLOR"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, GWindowMessage(c.id, c.mp1, 0).toString().cstring()) << c.id;
}

TEST(GWindowMessageTest, HalvesAreSignedOrUnsignedAsAsked)
{
  // The first argument of MPFROM2SHORT is the low half. Read as signed, 0xFFFE is 65534 - 65536 =
  // -2 and 0x8000 is -32768.
  GWindowMessage m(WM_MOUSEMOVE, MPFROM2SHORT(0xFFFE, 0x8000), MPFROM2SHORT(7, KC_SHIFT | KC_ALT));
  EXPECT_EQ(-2, m.getParam1LoShort());
  EXPECT_EQ(-32768, m.getParam1HiShort());
  EXPECT_EQ(0xFFFE, m.getParam1LoUShort());
  EXPECT_EQ(0x8000, m.getParam1HiUShort());
  EXPECT_EQ(7, m.getParam2LoShort());
  GWindowMessage::InputFlags flags(m.getParam2HiUShort());
  EXPECT_TRUE(flags.isShiftKeyDown());
  EXPECT_TRUE(flags.isAltKeyDown());
  EXPECT_FALSE(flags.isControlKeyDown());
  EXPECT_FALSE(GWindowMessage(WM_NULL, 0, 0).getParam2Bool());
}

}  // namespace
