#include "quor/gui/GToggleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/TestLogFile.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"

namespace {

class GToggleButtonTest : public dialogtest::DialogTest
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
  // A running modeless dialog with one toggle button "T".
  GDialogFrame& open(bool threeState)
  {
    frame = GProgram::GetProgram().makeDialog(GString::Empty, &handler);
    (void)frame->getTopLevelPanel().addComponent(threeState ? "togglebutton(id=T text=Tick is3state)"
                                                            : "togglebutton(id=T text=Tick)");
    frame->execute(nullptr, false, nullptr);
    pump();
    log.clear();
    return *frame;
  }
  GToggleButton& toggle() { return dynamic_cast<GToggleButton&>(frame->getTopLevelPanel().getComponentByID("T")); }
  void TearDown() override
  {
    if (frame.get() != nullptr && frame->isAlive())
      frame->dismiss("done");
    frame = aptr<GDialogFrame>();
    dialogtest::DialogTest::TearDown();
  }
  aptr<GDialogFrame> frame;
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
    toggle().changeValue("1", false);
    toggle().changeValue(c.value, false);
    EXPECT_EQ(GString(c.expected), toggle().queryValue()) << c.value << " " << c.threeState;
    frame->dismiss("done");
  }
}

TEST_F(GToggleButtonTest, ChangesAreReportedOnceAndOnlyWhenTheStateChanges)
{
  open(true);
  toggle().changeValue("1", true);
  EXPECT_EQ(std::vector<std::string>{"GM_CTRLCHANGED T|1"}, changes());
  log.clear();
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
    int state;
  } cases[] = {{true, 3}, {false, 2}, {false, -1}};
  for (const Case& c : cases) {
    open(c.threeState);
    toggle().changeValue("1", false);
    const std::string line = "Unsupported state: " + std::to_string(c.state);
    const int before = TestLogFile::Count(TestLogFile::Text(), line);
    toggle().setToggleState(c.state);
    EXPECT_EQ(before + 1, TestLogFile::Count(TestLogFile::Text(), line)) << line;
    EXPECT_EQ(GString("1"), toggle().queryValue());
    EXPECT_TRUE(changes().empty());
    frame->dismiss("done");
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
  EXPECT_EQ((std::vector<std::string>{"1", "2", "0", "1"}), seen);
  // Each step reported once, the indeterminate one too.
  EXPECT_EQ(4u, changes().size());
  frame->dismiss("done");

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
  EXPECT_EQ(std::string("~Tick"), buffer);
  GToggleButton plain("P", "", &frame->getTopLevelPanel().getClientArea(), WS_VISIBLE, 0, false, false, false);
  plain.setText("Plain");
  (void)WinQueryWindowText(plain.getPeer().getHWND(), sizeof buffer, buffer);
  EXPECT_EQ(std::string("Plain"), buffer);
}

}  // namespace
