/*
 * Tests radio buttons in a running dialog where A, B and C form one group and D, behind a group
 * box, another. Each test opens the dialog, checks buttons by value, click, hot key or Space, and
 * then compares two things: the state of all four buttons and the change reports in the log. The
 * log is cleared after the preparations, so that it holds just the reports of the step under test.
 */
#include "quor/gui/GRadioButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/gui/RunningDialog.h"

namespace {

class GRadioButtonTest : public guitest::RunningDialogTest
{
protected:
  // Radios A, B, C, a separating component, D.
  void open()
  {
    RunningDialogTest::open({"radiobutton(id=A text=Alpha)", "radiobutton(id=B text=Beta)",
                             "radiobutton(id=C text=Gamma)", "groupbox(id=Sep text=Other)",
                             "radiobutton(id=D text=Delta)"});
  }
  GRadioButton& rb(const char* id) { return component<GRadioButton>(id); }
  // One digit for each button in the order A to D: "0101" means that B and D are checked.
  std::string values()
  {
    std::string s;
    for (const char* id : {"A", "B", "C", "D"})
      s += rb(id).queryValue().cstring();
    return s;
  }
};

TEST_F(GRadioButtonTest, ValuesCheckOnlyInTheirTrueForms)
{
  open();
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {{"1", "1"}, {"TRUE", "1"}, {"Yes", "1"}, {"on", "1"}, {"2", "0"}, {"", "0"}, {"no", "0"}};
  for (const Case& c : cases) {
    // Checks the button first, so that an expected "0" proves that the value unchecked it.
    rb("D").changeValue("1", false);
    rb("D").changeValue(c.value, false);
    EXPECT_EQ(GString(c.expected), rb("D").queryValue()) << c.value;
  }
}

TEST_F(GRadioButtonTest, CheckingOneUnchecksItsGroupAndReportsOnlyItself)
{
  open();
  rb("A").changeValue("1", false);
  // Checking C unchecks A again, so the click on B below finds C checked.
  rb("C").changeValue("1", false);
  rb("D").changeValue("1", false);
  log.clear();
  // The mouse way: the system button tells its owner it was clicked.
  GRadioButton& b = rb("B");
  (void)WinSendMsg(b.getHWND(), WM_CONTROL, MPFROM2SHORT(b.getPeer().getWindowID(), BN_CLICKED), 0);
  EXPECT_EQ("0101", values());
  // C lost its check without a report of its own, and D in the other group kept its check.
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED B|1"}, changes());

  log.clear();
  // Unchecks D silently, because the hot key on a checked button would have nothing to change or
  // report.
  rb("D").changeValue("0", false);
  rb("D").hotKeyAction();
  EXPECT_EQ("0101", values());
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED D|1"}, changes());

  // A button already checked changes nothing and says nothing.
  log.clear();
  (void)WinSendMsg(b.getHWND(), WM_CONTROL, MPFROM2SHORT(b.getPeer().getWindowID(), BN_CLICKED), 0);
  EXPECT_TRUE(changes().empty());
}

TEST_F(GRadioButtonTest, ChangeValueReportsOnlyWithNotifyAndWhenChecked)
{
  open();
  rb("A").changeValue("1", false);
  EXPECT_TRUE(changes().empty());
  rb("B").changeValue("1", true);
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED B|1"}, changes());
  log.clear();
  rb("B").changeValue("0", true);
  EXPECT_TRUE(changes().empty()) << "an unchecked button reports nothing";
}

TEST_F(GRadioButtonTest, SpaceChecksOnceAndShiftSpaceIsNotTheButtons)
{
  open();
  rb("A").changeValue("1", false);
  // Sends a key press of Space to the button's peer, with extra flags such as KC_SHIFT.
  const auto space = [&](const char* id, ULONG flags) {
    (void)WinSendMsg(rb(id).getPeer().getHWND(), WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_VIRTUALKEY | flags, 1, 0),
                     MPFROM2SHORT(' ', VK_SPACE));
  };
  log.clear();
  space("A", 0);
  EXPECT_TRUE(changes().empty()) << "checked already";
  EXPECT_EQ("1000", values());
  rb("B").grabFocus(true);
  pump();
  // Cleared after the focus has moved, so that a report caused by the focus change would not be
  // taken for the key's.
  log.clear();
  space("B", 0);
  EXPECT_EQ("0100", values());
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED B|1"}, changes());
  rb("C").grabFocus(true);
  pump();
  space("C", KC_SHIFT);
  EXPECT_EQ("0100", values()) << "Shift+Space goes to the default handling";
}

}  // namespace
