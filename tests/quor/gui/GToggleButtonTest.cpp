/*
 * Checks how a toggle button turns values into states, which changes it reports, and how its hot
 * key steps through the states. The tests run it in a dialog that is opened anew for two or three
 * states, then read the state with queryValue() and the reported changes from the fixture's log.
 */
#include "quor/gui/GToggleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/TestLogFile.h"
#include "quor/gui/RunningDialog.h"

namespace {

class GToggleButtonTest : public guitest::RunningDialogTest
{
protected:
  // A dialog with one toggle button "T".
  void open(bool threeState)
  {
    RunningDialogTest::open({threeState ? "togglebutton(id=T text=Tick is3state)" : "togglebutton(id=T text=Tick)"});
  }
  GToggleButton& toggle() { return component<GToggleButton>("T"); }
};

TEST_F(GToggleButtonTest, ValuesCheckOnlyInTheirTrueForms)
{
  struct Case {
    const char* value;
    bool threeState;
    const char* expected;
  } cases[] = {
      {"1", false, "1"}, {"yes", false, "1"}, {"ON", false, "1"}, {"True", false, "1"},
      {"y", false, "0"}, {"x", false, "0"},   {"", false, "0"},   {" 1", false, "0"},
      {"2", false, "0"}, {"2", true, "2"},    {"yEs", true, "1"}, {"0", true, "0"},
  };
  for (const Case& c : cases) {
    open(c.threeState);
    // The button starts out checked, so an expected "0" shows that the value really cleared it and
    // was not just ignored.
    toggle().changeValue("1", false);
    toggle().changeValue(c.value, false);
    EXPECT_EQ(GString(c.expected), toggle().queryValue()) << c.value << " " << c.threeState;
  }
}

TEST_F(GToggleButtonTest, ChangesAreReportedOnceAndOnlyWhenTheStateChanges)
{
  open(true);
  toggle().changeValue("1", true);
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED T|1"}, changes());
  log.clear();
  // With false the state changes silently. It is now indeterminate, so setting that state again is
  // no change, while the step to CLEARED is one and is reported.
  toggle().changeValue("2", false);
  EXPECT_TRUE(changes().empty());
  toggle().setToggleState(GToggleButton::INDETERMINATE);
  EXPECT_TRUE(changes().empty()) << "the same state again";
  toggle().setToggleState(GToggleButton::CLEARED);
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED T|0"}, changes());
}

TEST_F(GToggleButtonTest, UnsupportedStatesAreLoggedAndChangeNothing)
{
  REQUIRE_TEST_LOG_();
  struct Case {
    bool threeState;
    // 2 is out of range here because its button has two states; 3 is too high even for three.
    int state;
  } cases[] = {{true, 3}, {false, 2}, {false, -1}};
  for (const Case& c : cases) {
    open(c.threeState);
    toggle().changeValue("1", false);
    const std::string line = "Unsupported state: " + std::to_string(c.state);
    // The log may already hold the same line, so the test counts how many there are before and
    // expects one more.
    const int before = TestLogFile::Count(TestLogFile::Text(), line);
    toggle().setToggleState(c.state);
    EXPECT_EQ(before + 1, TestLogFile::Count(TestLogFile::Text(), line)) << line;
    EXPECT_EQ(GString("1"), toggle().queryValue());
    EXPECT_TRUE(changes().empty());
  }
}

TEST_F(GToggleButtonTest, TheHotKeyCyclesTheStates)
{
  open(true);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; i++) {
    toggle().hotKeyAction();
    seen.push_back(toggle().queryValue().cstring());
  }
  // From the cleared state the cycle is 1, 2, 0 and then 1 again; with two states, two steps lead
  // back to 0.
  EXPECT_EQ((std::vector<std::string>{"1", "2", "0", "1"}), seen);
  // Each step reported once, the indeterminate one too.
  EXPECT_EQ(4u, changes().size());

  open(false);
  toggle().hotKeyAction();
  toggle().hotKeyAction();
  EXPECT_EQ(GString("0"), toggle().queryValue());
}

TEST_F(GToggleButtonTest, TheSystemLabelCarriesTheHotKeyOnlyWithAutomaticHotKeys)
{
  open(false);
  char buffer[32] = {0};
  (void)WinQueryWindowText(toggle().getPeer().getHWND(), sizeof buffer, buffer);
  // The tilde marks the letter after it as the hot key in the system's label. The button built
  // below without automatic hot keys must show its text unchanged.
  EXPECT_EQ(std::string("~Tick"), buffer);
  GToggleButton plain("P", "", &frame->getTopLevelPanel().getClientArea(), WS_VISIBLE, 0, false, false, false);
  plain.setText("Plain");
  (void)WinQueryWindowText(plain.getPeer().getHWND(), sizeof buffer, buffer);
  EXPECT_EQ(std::string("Plain"), buffer);
}

}  // namespace
