/*
 * Drives a spinner through its methods, through injected keys and through script definitions, and
 * checks three things against each other: the value the spinner returns, the text its peer window
 * shows, and the number of reports it made. Shown reads the text from the peer, so a difference
 * between spinner and peer becomes visible. RecordingProc is put in front of the peer's window
 * procedure to count the messages that reach it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/exceptions/GAddComponentException.h"
#include "quor/gui/ControlFixture.h"
#include "quor/gui/GSpinner.h"

namespace {

using guitest::Counting;

class GSpinnerTest : public guitest::ControlTest
{};

// Asks the peer for its text rather than its number, so value texts such as "blue" come back as
// shown. SPBQ_DONOTUPDATE keeps the query from changing the spin button, and the zeroed buffer
// gives an empty string if nothing is written.
std::string Shown(const GSpinner& s)
{
  char text[64] = {0};
  (void)s.getPeer().sendMessage(SPBM_QUERYVALUE, MPFROMP(text), MPFROM2SHORT(sizeof text, SPBQ_DONOTUPDATE));
  return text;
}

GArray<GString> Texts(std::initializer_list<const char*> texts)
{
  GArray<GString> a;
  for (const char* t : texts)
    a.add(new GString(t));
  return a;
}

// Records the messages sent to a system window.
std::vector<ULONG> sentToPeer;
PFNWP peerProc = nullptr;
// Passes each message on to peerProc, which must therefore hold the window's former procedure for
// as long as this one is installed.
MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  sentToPeer.push_back(msg);
  return peerProc(hwnd, msg, mp1, mp2);
}

TEST_F(GSpinnerTest, StepsWrapAtTheLimits)
{
  Counting<GSpinner> s("Spin", "", *top, WS_VISIBLE, 0, GTextEntry::RIGHT, 1, 10);
  struct {
    int from;
    bool up;
    int to;
  } cases[] = {{10, true, 1}, {1, false, 10}, {4, true, 5}, {4, false, 3}};
  for (const auto& c : cases) {
    s.setCurrentValue(c.from, false);
    // Read after the starting value is set, so that the difference counts the step alone.
    const int before = s.reports;
    EXPECT_EQ(c.to, c.up ? s.stepUp() : s.stepDown()) << c.from;
    EXPECT_EQ(c.to, s.getCurrentValue());
    EXPECT_EQ(before + 1, s.reports);
  }
}

TEST_F(GSpinnerTest, CtrlArrowKeysStep)
{
  GSpinner s("Spin", "", *top, WS_VISIBLE, 0, GTextEntry::RIGHT, 1, 10);
  place(s, 80, 24);
  s.setCurrentValue(10, false);
  s.grabFocus(true);
  pump();
  LXINPUT in{};
  in.kind = LXIN_KEY;
  in.hwndTop = top->getHWND();
  in.keyFlags = KC_CTRL;
  in.virtualKey = VK_UP;
  ASSERT_TRUE(LxInjectInput(&in));
  // The release must not step again: the press wraps 10 to 1, and a second step would leave 2.
  in.keyFlags = KC_CTRL | KC_KEYUP;
  ASSERT_TRUE(LxInjectInput(&in));
  pump();
  EXPECT_EQ(1, s.getCurrentValue());
  in.keyFlags = KC_CTRL;
  in.virtualKey = VK_DOWN;
  ASSERT_TRUE(LxInjectInput(&in));
  pump();
  EXPECT_EQ(10, s.getCurrentValue());
}

TEST_F(GSpinnerTest, ValuesFromText)
{
  Counting<GSpinner> s("Spin", "", *top, WS_VISIBLE, 0, GTextEntry::RIGHT, 0, 20);
  s.setCurrentValue(3, false);
  s.changeValue("abc", true);
  EXPECT_EQ(3, s.getCurrentValue());
  EXPECT_EQ(0, s.reports);
  // Hexadecimal text is accepted but the value is given back in decimal: "0x0A" becomes "10". With
  // false nothing is reported, so the single report counted below belongs to "12".
  s.changeValue("0x0A", false);
  EXPECT_EQ(10, s.getCurrentValue());
  EXPECT_STREQ("10", s.queryValue().cstring());
  s.changeValue("12", true);
  EXPECT_EQ(12, s.getCurrentValue());
  EXPECT_EQ(1, s.reports);
  EXPECT_FALSE(s.isEmpty());
}

TEST_F(GSpinnerTest, ValueOutsideTheLimitsIsIgnored)
{
  Counting<GSpinner> s("Spin", "", *top, WS_VISIBLE, 0, GTextEntry::RIGHT, 1, 10);
  s.setCurrentValue(4, false);
  for (int v : {11, 0, -100}) {
    s.setCurrentValue(v, true);
    EXPECT_EQ(4, s.getCurrentValue()) << v;
  }
  EXPECT_EQ(0, s.reports);
}

TEST_F(GSpinnerTest, TextsOnlyWhenThereIsOneForEachValue)
{
  GSpinner shown("A", "", *top, WS_VISIBLE, 0, GTextEntry::LEFT, 0, 2, Texts({"red", "green", "blue"}));
  EXPECT_TRUE(shown.hasValueTexts());
  shown.setCurrentValue(2, false);
  EXPECT_EQ("blue", Shown(shown));
  // The limits 5 to 8 make four values for three texts, so the texts are dropped as a whole and
  // the numbers are shown.
  GSpinner numeric("B", "", *top, WS_VISIBLE, 0, GTextEntry::LEFT, 5, 8, Texts({"red", "green", "blue"}));
  EXPECT_FALSE(numeric.hasValueTexts());
  numeric.setCurrentValue(6, false);
  EXPECT_EQ("6", Shown(numeric));
  EXPECT_EQ(6, numeric.getCurrentValue());
}

TEST_F(GSpinnerTest, TextValuesRunFromTheLowerLimit)
{
  GSpinner s("Spin", "", *top, WS_VISIBLE, 0, GTextEntry::CENTER, 5, 7, Texts({"one", "two", "three"}));
  const char* texts[] = {"one", "two", "three"};
  for (int v = 5; v <= 7; v++) {
    s.setCurrentValue(v, false);
    EXPECT_EQ(v, s.getCurrentValue());
    EXPECT_EQ(texts[v - 5], Shown(s));
  }
  s.setCurrentValue(6, false);
  EXPECT_EQ("two", Shown(s));
  // The texts change the display only; the value as a string remains the number.
  EXPECT_STREQ("6", s.queryValue().cstring());
}

TEST_F(GSpinnerTest, LimitSettersSendOnlyChanges)
{
  GSpinner s("Spin", "", *top, WS_VISIBLE, 0, GTextEntry::RIGHT, 1, 10);
  const HWND peer = s.getPeer().getHWND();
  // Hooked in after construction, so the messages sent while the spinner was being built are not
  // counted. The former procedure goes back in before the limits are queried and the spinner is
  // destroyed.
  peerProc = WinSubclassWindow(peer, RecordingProc);
  sentToPeer.clear();
  s.setMinValue(1);
  s.setMaxValue(10);
  EXPECT_EQ(0, std::count(sentToPeer.begin(), sentToPeer.end(), ULONG(SPBM_SETLIMITS)));
  s.setMinValue(3);
  s.setMaxValue(4);
  EXPECT_EQ(2, std::count(sentToPeer.begin(), sentToPeer.end(), ULONG(SPBM_SETLIMITS)));
  (void)WinSubclassWindow(peer, peerProc);
  LONG upper = 0, lower = 0;
  (void)s.getPeer().sendMessage(SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
  EXPECT_EQ(4, upper);
  EXPECT_EQ(3, lower);
  EXPECT_EQ(3, s.getMinValue());
  EXPECT_EQ(4, s.getMaxValue());
}

TEST_F(GSpinnerTest, JustificationOfThePeer)
{
  struct {
    GTextEntry::ADJUST adjust;
    ULONG style;
  } cases[] = {
      {GTextEntry::LEFT, SPBS_JUSTLEFT}, {GTextEntry::CENTER, SPBS_JUSTCENTER}, {GTextEntry::RIGHT, SPBS_JUSTRIGHT}};
  int n = 0;
  for (const auto& c : cases) {
    GSpinner s(GString("S") + GString(char('0' + n++)), "", *top, WS_VISIBLE, 0, c.adjust, 0, 9);
    const ULONG style = WinQueryWindowULong(s.getPeer().getHWND(), QWL_STYLE);
    // The mask takes in the three justification styles and the result is compared as a whole, so
    // an extra justification bit fails the test as well.
    EXPECT_EQ(c.style, style & (SPBS_JUSTLEFT | SPBS_JUSTRIGHT | SPBS_JUSTCENTER)) << n;
    EXPECT_EQ(ULONG(SPBS_MASTER | SPBS_FASTSPIN), style & (SPBS_MASTER | SPBS_FASTSPIN));
  }
}

}  // namespace

namespace {

class GSpinnerInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GSpinnerInDialogTest, ADialogCreatesSpinnersFromTheScript)
{
  GDialogPanel& panel = this->panel();
  // Without MIN and MAX the limits are 1 and 100. B has no text for 5, so it shows numbers, and
  // its "9" lies outside 3 to 5, so it starts at the minimum. C has a text for each value: 4 is
  // the second one and shows "y". D shows that the starting text may be hexadecimal.
  struct {
    const char* definition;
    bool texts;
    int minimum, maximum, value;
    std::string shown;
  } cases[] = {
      {"spinner(id=A)", false, 1, 100, 1, "1"},
      {"spinner(id=B MIN=3 MAX=5 3=\"x\" 4=\"y\" text=\"9\")", false, 3, 5, 3, "3"},
      {"spinner(id=C MIN=3 MAX=5 3=\"x\" 4=\"y\" 5=\"z\" text=\"4\")", true, 3, 5, 4, "y"},
      {"spinner(id=D MIN=2 MAX=9 text=\"0x5\")", false, 2, 9, 5, "5"},
  };
  for (const auto& c : cases) {
    GSpinner* s = dynamic_cast<GSpinner*>(&panel.addComponent(c.definition));
    ASSERT_NE(nullptr, s) << c.definition;
    EXPECT_EQ(c.texts, s->hasValueTexts()) << c.definition;
    EXPECT_EQ(c.minimum, s->getMinValue()) << c.definition;
    EXPECT_EQ(c.maximum, s->getMaxValue()) << c.definition;
    EXPECT_EQ(c.value, s->getCurrentValue()) << c.definition;
    EXPECT_EQ(c.shown, Shown(*s)) << c.definition;
  }
  // A minimum above the maximum is refused with an exception instead of being swapped or bounded.
  EXPECT_THROW(panel.addComponent("spinner(id=E MIN=9 MAX=2)"), GAddComponentException);
}

}  // namespace
