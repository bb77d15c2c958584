#include "quor/gui/GRadioButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"

namespace {

class GRadioButtonTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    GDialogToolkit::Install();
  }
  // The value reports heard since the last call, without the panel's name.
  std::vector<std::string> changes()
  {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.find("GM_CTRLCHANGED") != std::string::npos)
        out.push_back(line.substr(line.find(':') + 1));
    log.clear();
    return out;
  }
  aptr<GDialogFrame> frame;

  // A running modeless dialog: radios A, B, C, a separating component, D.
  void open()
  {
    frame = GProgram::GetProgram().makeDialog(GString::Empty, &handler);
    GDialogPanel& p = frame->getTopLevelPanel();
    for (const char* line :
         {"radiobutton(id=A text=Alpha)", "radiobutton(id=B text=Beta)", "radiobutton(id=C text=Gamma)",
          "groupbox(id=Sep text=Other)", "radiobutton(id=D text=Delta)"})
      (void)p.addComponent(line);
    frame->execute(nullptr, false, nullptr);
    pump();
    log.clear();
  }
  GRadioButton& rb(const char* id)
  {
    return dynamic_cast<GRadioButton&>(frame->getTopLevelPanel().getComponentByID(id));
  }
  std::string values()
  {
    std::string s;
    for (const char* id : {"A", "B", "C", "D"})
      s += rb(id).queryValue().cstring();
    return s;
  }
  void TearDown() override
  {
    if (frame.get() != nullptr && frame->isAlive())
      frame->dismiss("done");
    frame = aptr<GDialogFrame>();
    dialogtest::DialogTest::TearDown();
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
    rb("D").changeValue("1", false);
    rb("D").changeValue(c.value, false);
    EXPECT_EQ(GString(c.expected), rb("D").queryValue()) << c.value;
  }
}

TEST_F(GRadioButtonTest, CheckingOneUnchecksItsGroupAndReportsOnlyItself)
{
  open();
  rb("A").changeValue("1", false);
  rb("C").changeValue("1", false);
  rb("D").changeValue("1", false);
  log.clear();
  // The mouse way: the system button tells its owner it was clicked.
  GRadioButton& b = rb("B");
  (void)WinSendMsg(b.getHWND(), WM_CONTROL, MPFROM2SHORT(b.getPeer().getWindowID(), BN_CLICKED), 0);
  EXPECT_EQ("0101", values());
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED B|1"}, changes());

  log.clear();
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
