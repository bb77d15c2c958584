/*
 * Drives button controls with injected mouse and key input and checks what the owner is told, what
 * state the button reports and which pels it presents. The fixture's owner window turns
 * notifications into text: "COMMAND" with the ID and source, or "CONTROL" with the ID and
 * notification code, plus new and old state for a paint request. Reading them through heard first
 * runs the queue and then empties the log, so each expectation covers only what happened since the
 * previous reading. Buttons left at the end go away with the owner window.
 */
#include <gtest/gtest.h>

#include "ControlFixture.h"

using namespace controltest;
using Log = std::vector<std::string>;

namespace {

class ButtonTest : public ControlTest
{};

TEST_F(ButtonTest, PushButtonCommandsItsOwnerOnlyWhenReleasedOverIt)
{
  HWND b = control(WC_BUTTON, "~OK", BS_PUSHBUTTON, 10, 10, 80, 30, 7);
  pump();
  struct Case {
    const char* what;
    LONG upX;
    Log expected;
  } cases[] = {
      {"released inside", 40, {"COMMAND 7 1"}},
      {"dragged out and released", 200, {}},
  };
  for (const Case& c : cases) {
    mouse(LXIN_BUTTONDOWN, b, 40, 15);
    // Capture is what lets the button follow the pointer to x 200, well outside its width of 80,
    // and see the release there.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), b) << c.what;
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(b, BM_QUERYHILITE, 0, 0))) << c.what;
    mouse(LXIN_MOTION, b, c.upX, 15);
    // The highlight follows the pointer while the button is held: on at x 40, off at x 200.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_QUERYHILITE, 0, 0)) != 0, c.upX < 80) << c.what;
    mouse(LXIN_BUTTONUP, b, c.upX, 15);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << c.what;
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(b, BM_QUERYHILITE, 0, 0))) << c.what;
    // A release outside gives up the capture and the highlight like one inside, but sends no
    // command.
    EXPECT_EQ(heard(), c.expected) << c.what;
  }
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
  // Space presses it as the mouse does; BM_CLICK does so for the program.
  press(VK_SPACE, 0, ' ');
  // Holding the key only highlights the button; the command waits for the release.
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(b, BM_QUERYHILITE, 0, 0)));
  EXPECT_EQ(heard(), Log{});
  release(VK_SPACE);
  EXPECT_EQ(heard(), (Log{"COMMAND 7 1"}));
  (void)WinSendMsg(b, BM_CLICK, MPFROMSHORT(FALSE), 0);
  EXPECT_EQ(heard(), (Log{"COMMAND 7 1"}));
  // Keys it has no use for go to the owner; a disabled button ignores the mouse.
  key(VK_TAB);
  // One entry, although the key was pressed and released, because the owner does not log key-up
  // messages.
  EXPECT_EQ(heard(), (Log{"CHAR " + std::to_string(VK_TAB)}));
  ASSERT_TRUE(WinEnableWindow(b, FALSE));
  click(b, 40, 15);
  EXPECT_EQ(heard(), Log{});
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, 0, 0)), ULONG(DLGC_BUTTON | DLGC_PUSHBUTTON));
}

TEST_F(ButtonTest, NoPointerFocusKeepsTheFocusWhereItWas)
{
  HWND other = control(WC_BUTTON, "A", BS_PUSHBUTTON, 100, 10, 80, 30, 8);
  HWND b = control(WC_BUTTON, "B", BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 10, 10, 80, 30, 7);
  // The focus has to be placed explicitly, so that the test can tell a button that leaves it alone
  // from one that takes it.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
  click(b, 40, 15);
  EXPECT_EQ(heard(), (Log{"COMMAND 7 1"}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
}

TEST_F(ButtonTest, UserButtonAsksItsOwnerToPaintEveryChangeOfState)
{
  HWND b = control(WC_BUTTON, "", BS_USERBUTTON, 10, 10, 40, 20, 9);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
  pump();
  std::string paintNow = "CONTROL 9 3 state 0 old 0";
  // Code 3 is the paint request. The states are decimal: 256 is the highlighted bit and 512 the
  // disabled bit.
  EXPECT_EQ(heard(), Log{paintNow});
  mouse(LXIN_BUTTONDOWN, b, 5, 5);
  EXPECT_EQ(heard(), (Log{"CONTROL 9 3 state 256 old 0"}));
  // The owner fills the button red when it is highlighted and green otherwise, so this colour
  // shows that its drawing reached the screen.
  EXPECT_EQ(pel(b, 20, 10), 0xFF0000);
  // Leaves the 40 wide button and comes back before the log is read, so both changes must appear,
  // in order.
  mouse(LXIN_MOTION, b, 100, 5);
  mouse(LXIN_MOTION, b, 6, 5);
  EXPECT_EQ(heard(), (Log{"CONTROL 9 3 state 0 old 256", "CONTROL 9 3 state 256 old 0"}));
  mouse(LXIN_BUTTONUP, b, 6, 5);
  // The button is repainted as released before the command is sent.
  EXPECT_EQ(heard(), (Log{"CONTROL 9 3 state 0 old 256", "COMMAND 9 1"}));
  EXPECT_EQ(pel(b, 20, 10), 0x00FF00);
  // Disabling is a change of state too; the button itself draws nothing.
  ASSERT_TRUE(WinEnableWindow(b, FALSE));
  EXPECT_EQ(heard(), (Log{"CONTROL 9 3 state 512 old 0"}));
  paintUserButtons = false;
  ASSERT_TRUE(WinInvalidateRect(b, nullptr, FALSE));
  // Old and new state are equal because this is a plain repaint, not a change.
  EXPECT_EQ(heard(), (Log{"CONTROL 9 3 state 512 old 512"}));
  // The owner painted nothing this time, so the green from the previous request is still there.
  EXPECT_EQ(pel(b, 20, 10), 0x00FF00);
}

TEST_F(ButtonTest, RadioButtonsReportClicksAndOnlyAutoOnesCheckThemselves)
{
  // WS_GROUP starts a group, and controls are created at the bottom of the order, so creation
  // order decides the groups: r1 and r2, then a1, a2 and a3.
  HWND r1 = control(WC_BUTTON, "One", BS_RADIOBUTTON | WS_GROUP, 10, 100, 100, 20, 11);
  HWND r2 = control(WC_BUTTON, "Two", BS_RADIOBUTTON, 10, 80, 100, 20, 12);
  HWND a1 = control(WC_BUTTON, "Three", BS_AUTORADIOBUTTON | WS_GROUP, 150, 100, 100, 20, 21);
  HWND a2 = control(WC_BUTTON, "Four", BS_AUTORADIOBUTTON, 150, 80, 100, 20, 22);
  HWND a3 = control(WC_BUTTON, "Five", BS_AUTORADIOBUTTON | BS_NOCURSORSELECT, 150, 60, 100, 20, 23);
  pump();
  click(r2, 5, 10);
  EXPECT_EQ(heard(), (Log{"CONTROL 12 1"}));
  // A plain radio button only reports the click; checking it is left to the program, as the next
  // line does.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r2, BM_QUERYCHECK, 0, 0)), 0);
  // BM_SETCHECK returns the previous state, here 0.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r2, BM_SETCHECK, MPFROMSHORT(1), 0)), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r2, BM_QUERYCHECK, 0, 0)), 1);
  // The index is counted from 0 within the group, so r2 gives 1 even though r1 is asked. The cast
  // to SHORT keeps a "none checked" answer of -1 negative.
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(r1, BM_QUERYCHECKINDEX, 0, 0))), 1);
  // The arrows move within the group, round it, and choose as they go.
  key(VK_DOWN);
  // r2 is the last of its group, so moving down wraps to r1.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r1);
  EXPECT_EQ(heard(), (Log{"CONTROL 11 1"}));
  // Auto radio buttons check themselves and clear the rest of their group.
  click(a1, 5, 10);
  click(a2, 5, 10);
  EXPECT_EQ(heard(), (Log{"CONTROL 21 1", "CONTROL 22 1"}));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(a1, BM_QUERYCHECK, 0, 0)), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(a2, BM_QUERYCHECK, 0, 0)), 1);
  // Clearing stays within the group: the check set on r2 survives the clicks in the other one.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r2, BM_QUERYCHECK, 0, 0)), 1);
  key(VK_UP);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a1);
  EXPECT_EQ(heard(), (Log{"CONTROL 21 1"}));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(a1, BM_QUERYCHECK, 0, 0)), 1);
  // A button that does not select by cursor only takes the focus.
  key(VK_UP);
  // Up from a1, the first of its group, wraps to a3, which takes the focus without a click, so a1
  // stays checked.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a3);
  EXPECT_EQ(heard(), Log{});
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(a1, BM_QUERYCHECK, 0, 0)), 1);
  // A double click is a click and then a double click.
  doubleClick(r1, 5, 10);
  EXPECT_EQ(heard(), (Log{"CONTROL 11 1", "CONTROL 11 2", "CONTROL 11 1"}));
}

TEST_F(ButtonTest, CheckBoxesCycleThroughTheirStates)
{
  struct Case {
    ULONG style;
    std::vector<int> afterClicks;  // the check state after each click
    int setTwo;                    // what BM_SETCHECK 2 leaves
  } cases[] = {
      {BS_CHECKBOX, {0, 0, 0}, 1},
      {BS_AUTOCHECKBOX, {1, 0, 1}, 1},
      {BS_3STATE, {0, 0, 0}, 2},
      {BS_AUTO3STATE, {1, 2, 0}, 2},
  };
  for (const Case& c : cases) {
    // All cases share the ID 30, and the owner looks a button up by ID, so each one is destroyed
    // before the next is made.
    HWND b = control(WC_BUTTON, "Check", c.style, 10, 10, 100, 20, 30);
    for (size_t i = 0; i < c.afterClicks.size(); i++) {
      click(b, 5, 10);
      EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECK, 0, 0)), c.afterClicks[i]) << c.style << " click " << i;
    }
    // A click is reported whether or not the state changed, so the boxes that stay at 0 send three
    // as well.
    EXPECT_EQ(heard(), (Log{"CONTROL 30 1", "CONTROL 30 1", "CONTROL 30 1"})) << c.style;
    (void)WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(2), 0);
    // A two-state box turns the value 2 into 1; a three-state box keeps it.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECK, 0, 0)), c.setTwo) << c.style;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, 0, 0)), ULONG(DLGC_BUTTON | DLGC_CHECKBOX));
    ASSERT_TRUE(WinDestroyWindow(b));
  }
}

TEST_F(ButtonTest, PushButtonPicturesShowPressFocusDefaultAndDisabled)
{
  HWND b = control(WC_BUTTON, "~Go", BS_PUSHBUTTON, 10, 10, 80, 30, 7);
  pump();
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG face = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  // Raised: light above and left, dark below and right, a black outline.
  EXPECT_EQ(pel(b, 0, 0), 0x000000);
  // Column 0 is the outline, so the bevel is at 1 on the left and 78 on the right. Row 15 is
  // halfway up, away from the corners.
  EXPECT_EQ(pel(b, 1, 15), light);
  EXPECT_EQ(pel(b, 78, 15), dark);
  EXPECT_EQ(pel(b, 5, 5), face);
  // Counts exact matches in the middle of the button, away from the outline, the bevel and the
  // focus frame at row 4, so what it finds is text.
  auto inkIn = [&](LONG colour) {
    int n = 0;
    for (LONG x = 20; x < 60; x++)
      for (LONG y = 6; y < 24; y++)
        n += pel(b, x, y) == colour ? 1 : 0;
    return n;
  };
  EXPECT_GT(inkIn(0x000000), 10);
  // Pressed: the bevel turns over.
  mouse(LXIN_BUTTONDOWN, b, 40, 15);
  EXPECT_EQ(pel(b, 1, 15), dark);
  EXPECT_EQ(pel(b, 78, 15), light);
  mouse(LXIN_BUTTONUP, b, 40, 15);
  (void)heard();
  // Focused: a dotted frame inside the bevel.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
  int dots = 0;
  for (LONG x = 4; x < 76; x++)
    dots += pel(b, x, 4) == 0x000000 ? 1 : 0;
  // The row has 72 pels. Alternate dots give about 36, while a solid line would give 72 and a
  // missing frame close to none.
  EXPECT_GT(dots, 20);
  EXPECT_LT(dots, 50);
  // Default: a second outline.
  (void)WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(TRUE), 0);
  pump();
  // The second outline takes the place of the bevel, which was light at this same pel.
  EXPECT_EQ(pel(b, 1, 15), 0x000000);
  // Disabled: the text greys.
  ASSERT_TRUE(WinEnableWindow(b, FALSE));
  pump();
  // No black may remain in the text area; the next check finds the greyed text in its place.
  EXPECT_EQ(inkIn(0x000000), 0);
  EXPECT_GT(inkIn(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0)), 10);
}

TEST_F(ButtonTest, MarksShowTheCheckStateInThePresentationColours)
{
  ULONG fore = 0x0000C0;
  HWND radio = control(WC_BUTTON, "Radio", BS_RADIOBUTTON, 10, 10, 100, 20, 1);
  HWND check = control(WC_BUTTON, "Check", BS_3STATE, 10, 40, 100, 20, 2);
  // The colour is set on the owner, not on the buttons, so they can only get it by inheritance.
  ASSERT_TRUE(WinSetPresParam(top, PP_FOREGROUNDCOLOR, sizeof fore, &fore));
  pump();
  LONG field = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  // The mark is at the left end, centred near 6,10. While unchecked, its middle shows the field
  // colour.
  EXPECT_EQ(pel(radio, 6, 10), field);
  EXPECT_EQ(pel(check, 6, 10), field);
  (void)WinSendMsg(radio, BM_SETCHECK, MPFROMSHORT(1), 0);
  (void)WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(1), 0);
  pump();
  EXPECT_EQ(pel(radio, 6, 10), 0x0000C0);
  int tick = 0;
  for (LONG x = 0; x < 13; x++)
    for (LONG y = 4; y < 17; y++)
      tick += pel(check, x, y) == 0x0000C0 ? 1 : 0;
  // The tick is a thin shape, so its pels are counted over the 13 by 13 box instead of testing one
  // point.
  EXPECT_GT(tick, 8);
  (void)WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(2), 0);
  pump();
  EXPECT_EQ(pel(check, 6, 10), WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
  // The text is in the inherited colour too.
  EXPECT_GT(pelsNear(radio, RECTL{17, 2, 60, 18}, 0x0000C0), 10);
}

TEST_F(ButtonTest, TheMnemonicIsUnderlinedAndNotShown)
{
  // Both buttons have the same size and visible text, so the only difference expected between them
  // is the underline.
  HWND marked = control(WC_BUTTON, "~Go", BS_PUSHBUTTON, 10, 10, 80, 30, 1);
  HWND plain = control(WC_BUTTON, "Go", BS_PUSHBUTTON, 100, 10, 80, 30, 2);
  pump();
  RECTL g{0, 0, 1000, 100}, go{0, 0, 1000, 100};
  HPS hps = WinGetPS(plain);
  (void)WinDrawText(hps, -1, "G", &g, 0, 0, DT_QUERYEXTENT);
  (void)WinDrawText(hps, -1, "Go", &go, 0, 0, DT_QUERYEXTENT);
  (void)WinReleasePS(hps);
  // The label is centred: a text 16 wide, for example, would start at (80 - 16) / 2 = 32.
  LONG textLeft = (80 - (go.xRight - go.xLeft)) / 2;
  int differ = 0, outsideG = 0;
  for (LONG x = 0; x < 80; x++)
    for (LONG y = 0; y < 30; y++)
      if (pel(marked, x, y) != pel(plain, x, y)) {
        differ++;
        // One pel of slack is allowed on each side of the G. A tilde drawn as text would shift the
        // label and cause differences beyond it.
        outsideG += (x < textLeft - 1 || x > textLeft + (g.xRight - g.xLeft) + 1) ? 1 : 0;
      }
  EXPECT_GT(differ, 3);
  EXPECT_EQ(outsideG, 0);
}

}  // namespace
