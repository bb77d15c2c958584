/*
 * Drives a spin button through messages and injected keys, mouse and wheel, then compares its
 * value, the text in its entry and the notifications its owner receives. spinner() makes the
 * control with limits 0 to 10 and empties the log, so a test starts with nothing recorded. value()
 * asks the control for its number, while shown() reads the entry itself, and the two can differ
 * after typing. The checks build on one another: each starts from the value and focus the one
 * before it left, and the log has to be emptied wherever earlier notifications are not wanted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ControlFixture.h"

using namespace controltest;
using Log = std::vector<std::string>;

namespace {

// These match the log entry for word: the owner's message, the control's id 70 and the
// notification code. A control made with another id, such as 71 or 72 below, produces none of
// them.
const std::string Change = "CONTROL 70 " + std::to_string(SPBN_CHANGE);
const std::string Up = "CONTROL 70 " + std::to_string(SPBN_UPARROW);
const std::string Down = "CONTROL 70 " + std::to_string(SPBN_DOWNARROW);
const std::string End = "CONTROL 70 " + std::to_string(SPBN_ENDSPIN);
const std::string SetFocus = "CONTROL 70 " + std::to_string(SPBN_SETFOCUS);
const std::string KillFocus = "CONTROL 70 " + std::to_string(SPBN_KILLFOCUS);

// A spin button 100 by 20: its entry, then arrows 18 wide at the right.
class SpinButtonTest : public ControlTest
{
protected:
  HWND spinner(ULONG style = SPBS_MASTER | SPBS_NUMERICONLY)
  {
    // The id 70 has to agree with the one in the expected log entries above.
    HWND h = control(WC_SPINBUTTON, "", style, 10, 10, 100, 20, 70);
    (void)WinSendMsg(h, SPBM_SETLIMITS, MPFROMLONG(10), MPFROMLONG(0));
    (void)heard();
    return h;
  }
  static LONG value(HWND h, USHORT how = SPBQ_DONOTUPDATE)
  {
    // -999 lies outside all limits used here, so a query that leaves v unwritten cannot pass for a
    // real value.
    LONG v = -999;
    (void)WinSendMsg(h, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, how));
    return v;
  }
  // The entry is the child window with id 1; its text is what the user sees, whatever value the
  // control holds.
  static std::string shown(HWND h) { return controls_text(WinWindowFromID(h, 1)); }
  static std::string controls_text(HWND e)
  {
    char buf[64];
    (void)WinQueryWindowText(e, sizeof buf, buf);
    return buf;
  }
};

TEST_F(SpinButtonTest, ValuesStayInTheLimitsAndSpinningWrapsRound)
{
  HWND h = spinner();
  (void)WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(5), 0);
  EXPECT_EQ(heard(), Log{Change});
  EXPECT_EQ(shown(h), "5");
  // Limits 0 to 10 make eleven values, so spinning counts modulo 11: 8 up 5 is 13, which becomes
  // 2, and 2 down 3 is -1, which becomes 10. Setting a value clamps instead: 99 gives 10 and -4
  // gives 0. The last step goes 23 down from 0, twice round and one more, to 10.
  struct Step {
    ULONG msg;
    LONG arg;
    LONG expected;
  } steps[] = {
      {SPBM_SPINUP, 3, 8}, {SPBM_SPINUP, 5, 2},           {SPBM_SPINDOWN, 3, 10}, {SPBM_SETCURRENTVALUE, 99, 10},
      {SPBM_SPINUP, 1, 0}, {SPBM_SETCURRENTVALUE, -4, 0}, {SPBM_SPINDOWN, 23, 10}};
  for (const Step& s : steps) {
    (void)WinSendMsg(h, s.msg, MPFROMLONG(s.arg), 0);
    EXPECT_EQ(value(h), s.expected) << s.msg << " " << s.arg;
  }
  // Setting the value it has already changes nothing.
  (void)heard();
  (void)WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(10), 0);
  EXPECT_EQ(heard(), Log{});
  LONG hi = 0, lo = 0;
  (void)WinSendMsg(h, SPBM_QUERYLIMITS, MPFROMP(&hi), MPFROMP(&lo));
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(lo, 0);
}

TEST_F(SpinButtonTest, AnArrayIsCopiedAndSpunThrough)
{
  HWND h = spinner(SPBS_MASTER | SPBS_READONLY);
  // Writable buffers, so that they can be overwritten once the control has the array.
  char a[8], b[8], c[8];
  std::strcpy(a, "Low");
  std::strcpy(b, "Mid");
  std::strcpy(c, "High");
  const char* texts[] = {a, b, c};
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(h, SPBM_SETARRAY, MPFROMP(texts), MPFROMSHORT(3))));
  std::strcpy(a, "XXX");
  std::strcpy(b, "YYY");
  EXPECT_EQ(shown(h), "Low");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, h));
  // Focus given to the spin button ends up in its entry child.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(h, 1));
  (void)heard();
  // From index 0, down wraps to the last text, index 2.
  key(VK_DOWN);
  EXPECT_EQ(shown(h), "High");
  EXPECT_EQ(heard(), (Log{Down, Change, End}));
  // Up from 2 wraps to 0 and then reaches 1. "Mid" also proves the copy, since b holds "YYY" by
  // now.
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ(shown(h), "Mid");
  // With an array the value is the index; a query with a buffer size, as below, returns the text
  // instead.
  EXPECT_EQ(value(h), 1);
  char text[16];
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(h, SPBM_QUERYVALUE, MPFROMP(text), MPFROM2SHORT(sizeof text, SPBQ_DONOTUPDATE))));
  EXPECT_STREQ(text, "Mid");
  // Read-only: typing changes nothing, spinning still does.
  type("Q");
  EXPECT_EQ(shown(h), "Mid");
}

TEST_F(SpinButtonTest, TypedTextCountsWhenQueriedAsAsked)
{
  HWND h = spinner(SPBS_MASTER);
  (void)WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(3), 0);
  HWND e = WinWindowFromID(h, 1);
  // One query of typed text: valid is the message's result, value the number it returns and
  // shownAfter what the entry holds afterwards.
  struct Case {
    const char* typed;
    USHORT how;
    bool valid;
    LONG value;
    const char* shownAfter;
  } cases[] = {
      {"7", SPBQ_UPDATEIFVALID, true, 7, "7"},   {"abc", SPBQ_UPDATEIFVALID, false, 7, "abc"},
      {"abc", SPBQ_ALWAYSUPDATE, false, 7, "7"}, {"99", SPBQ_ALWAYSUPDATE, false, 10, "10"},
      {"4", SPBQ_DONOTUPDATE, true, 4, "4"},     {"-2", SPBQ_ALWAYSUPDATE, false, 0, "0"},
  };
  // The cases run in order on one control. "abc" returns 7 because the first case stored it, and
  // only SPBQ_ALWAYSUPDATE puts 7 back in the entry. "99" counts as invalid yet gives the nearest
  // limit, 10.
  for (const Case& c : cases) {
    ASSERT_TRUE(WinSetWindowText(e, c.typed));
    LONG v = -1;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(h, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, c.how))) != 0, c.valid)
        << c.typed << " " << c.how;
    EXPECT_EQ(v, c.value) << c.typed << " " << c.how;
    EXPECT_EQ(shown(h), c.shownAfter) << c.typed << " " << c.how;
  }
  // A numeric-only field takes digits only; typing notifies.
  HWND n = control(WC_SPINBUTTON, "", SPBS_MASTER | SPBS_NUMERICONLY, 10, 40, 100, 20, 71);
  (void)WinSendMsg(n, SPBM_SETLIMITS, MPFROMLONG(500), MPFROMLONG(0));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, n));
  // The caret goes behind the "0" already there, so "1x2" makes "012", with the x dropped.
  key(VK_END);
  type("1x2");
  EXPECT_EQ(shown(n), "012");
  EXPECT_EQ(value(n, SPBQ_UPDATEIFVALID), 12);
  (void)WinSendMsg(n, SPBM_SETTEXTLIMIT, MPFROMSHORT(2), 0);
  ASSERT_TRUE(WinSetWindowText(WinWindowFromID(n, 1), ""));
  type("345");
  // The limit of two characters drops the 5.
  EXPECT_EQ(shown(n), "34");
  // Backspace comes as a character too, 0x08 with its virtual key: it edits.
  key(VK_BACKSPACE, 0, 0x08);
  EXPECT_EQ(shown(n), "3");
}

TEST_F(SpinButtonTest, ArrowsWheelAndFocusNotifyInOrder)
{
  HWND h = spinner();
  // The arrows cover x from 82 to 99, and y counts from the bottom, so y 15 is the up arrow and y
  // 4 the down arrow.
  mouse(LXIN_BUTTONDOWN, h, 91, 15);
  EXPECT_EQ(heard(), (Log{SetFocus, Up, Change}));
  // The mouse stays captured until the release, which is also when the end of spinning is
  // notified.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), h);
  mouse(LXIN_BUTTONUP, h, 91, 15);
  EXPECT_EQ(heard(), Log{End});
  click(h, 91, 4);
  EXPECT_EQ(heard(), (Log{Down, Change, End}));
  EXPECT_EQ(value(h), 0);
  wheel(h, 30, 10, 1);
  EXPECT_EQ(heard(), (Log{Up, Change, End}));
  EXPECT_EQ(value(h), 1);
  wheel(h, 91, 10, -2);
  // Two down from 1 wraps past 0 to 10.
  EXPECT_EQ(value(h), 10);
  (void)heard();
  // Keys it has no use for reach the owner.
  key(VK_TAB);
  EXPECT_EQ(heard(), (Log{"CHAR " + std::to_string(VK_TAB)}));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, top));
  EXPECT_EQ(heard(), Log{KillFocus});
}

TEST_F(SpinButtonTest, AHeldArrowRepeatsAndFastSpinAccelerates)
{
  // Short delays make forty repeats come quickly; both values are system-wide, so they are set
  // again after the loop.
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE, 2));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_SCROLLRATE, 2));
  for (ULONG fast : {ULONG(0), ULONG(SPBS_FASTSPIN)}) {
    HWND h = control(WC_SPINBUTTON, "", SPBS_MASTER | fast, 10, 10, 100, 20, 70);
    (void)WinSendMsg(h, SPBM_SETLIMITS, MPFROMLONG(1000000), MPFROMLONG(0));
    (void)heard();
    mouse(LXIN_BUTTONDOWN, h, 91, 15);
    int ups = 0;
    // Waits for 40 steps, but for no more than 1000 rounds of 5 ms of sleep.
    for (int i = 0; i < 1000 && ups < 40; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (const std::string& s : heard())
        ups += s == Up ? 1 : 0;
    }
    mouse(LXIN_BUTTONUP, h, 91, 15);
    // A repeat may still come before the release is handled; it counts too.
    for (const std::string& s : heard())
      ups += s == Up ? 1 : 0;
    ASSERT_GE(ups, 40);
    LONG v = value(h);
    // Without fast spin each step adds one to the starting 0, so the value equals the count of
    // steps. With it the average step has to be larger than two.
    if (fast == 0)
      EXPECT_EQ(v, ups);
    else
      EXPECT_GT(v, 2 * ups);
    ASSERT_TRUE(WinDestroyWindow(h));
  }
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE, 200));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_SCROLLRATE, 50));
}

TEST_F(SpinButtonTest, PicturesOfArrowsPressedArrowsAndJustifiedText)
{
  HWND left = spinner(SPBS_MASTER | SPBS_JUSTLEFT);
  HWND right = control(WC_SPINBUTTON, "", SPBS_MASTER | SPBS_JUSTRIGHT, 10, 40, 100, 20, 72);
  (void)WinSendMsg(right, SPBM_SETLIMITS, MPFROMLONG(10), MPFROMLONG(0));
  pump();
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  // This pel lies on the up arrow's left edge, which is light while raised and loses that colour
  // while pressed.
  EXPECT_EQ(pel(left, 82, 15), light);
  EXPECT_GT(pelsNear(left, RECTL{84, 11, 98, 19}, 0x000000, 0), 3);
  // Black pels stand for text: left-justified digits appear only near the left end,
  // right-justified ones only beside the arrows.
  EXPECT_GT(pelsNear(left, RECTL{3, 3, 20, 17}, 0x000000), 3);
  EXPECT_EQ(pelsNear(left, RECTL{60, 3, 80, 17}, 0x000000), 0);
  EXPECT_EQ(pelsNear(right, RECTL{3, 3, 20, 17}, 0x000000), 0);
  EXPECT_GT(pelsNear(right, RECTL{60, 3, 80, 17}, 0x000000), 3);
  mouse(LXIN_BUTTONDOWN, left, 91, 15);
  EXPECT_NE(pel(left, 82, 15), light);
  mouse(LXIN_BUTTONUP, left, 91, 15);
  EXPECT_EQ(pel(left, 82, 15), light);
  // Disabled: arrows and text grey, and the arrows answer no clicks.
  ASSERT_TRUE(WinEnableWindow(left, FALSE));
  pump();
  EXPECT_EQ(pelsNear(left, RECTL{84, 11, 98, 19}, 0x000000, 0), 0);
  EXPECT_EQ(pelsNear(left, RECTL{3, 3, 20, 17}, 0x000000), 0);
  (void)heard();
  click(left, 91, 15);
  EXPECT_EQ(heard(), Log{});
}

}  // namespace
