/*
 * Checks a dialog that asks for one line of text: how it limits the value, and what it returns for
 * OK and Cancel. The call that shows the dialog returns only after it is dismissed, so a helper
 * window with a timer plays the user from inside the dialog's own loop. It records what the dialog
 * shows, enters a text and clicks a button, and the test compares the records afterwards.
 */
#include "quor/gui/GUserStringDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/exceptions/GAddComponentException.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/ResourceLoan.h"

namespace {

// The dialog and its leader have empty texts here, so what the test reads there was filled in at
// run time. The helper finds the parts by the ids LEADER, 101, DLG_OK and DLG_CANCEL.
const char* const Script = R"(
T_US_TITLE = text("Name it")
T_US_LEADER = text("New name")
DlgUserString = dialog(text="" width=52 height=6 closebutton)(
  statictext(id=LEADER text="" xpos=2 ypos=1 width=48 leader)
  textentry(id=101 xpos=2 ypos=2.3 width=48)
  pushbutton(id=DLG_OK text=OK xpos=22 ypos=4 width=14 default)
  pushbutton(id=DLG_CANCEL text=Cancel xpos=37 ypos=4 width=14 escape)
)
)";

// Acts on the dialog once its loop runs: reads what it shows, types a text
// and presses a button.
class User : public GWindow
{
public:
  GString typed;
  GString press;
  GString shownTitle, shownLeader, shownValue;
  User() : GWindow("User", "", nullptr) {}
  // Ticks that come before a dialog frame is active and executing do nothing and leave the timer
  // running, so the next tick tries again.
  virtual bool onTimer(const GString&, GObject*) override
  {
    GDialogFrame* frame = dynamic_cast<GDialogFrame*>(GWindow::GetWindowFromHWND(WinQueryActiveWindow(HWND_DESKTOP)));
    if (frame == nullptr)
      return true;
    if (!frame->isExecuting())
      return true;
    // Stopped before the click, so that one start of the timer works on one dialog only.
    stopTimer("act");
    GDialogPanel& panel = frame->getTopLevelPanel();
    char title[64] = {0};
    (void)WinQueryWindowText(WinWindowFromID(frame->getHWND(), FID_TITLEBAR), sizeof title, title);
    shownTitle = title;
    shownLeader = panel.getComponentByID("LEADER").getText();
    GTextEntry& entry = dynamic_cast<GTextEntry&>(panel.getComponentByID("101"));
    shownValue = entry.queryValue();
    entry.changeValue(typed, false);
    dynamic_cast<GPushButton&>(panel.getComponentByID(press)).doClick();
    return true;
  }
};

class GUserStringDlgTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    GDialogToolkit::Install();
    guitest::LendResources(Script);
  }
};

TEST_F(GUserStringDlgTest, TheValueIsCutToTheMaximumLength)
{
  struct Case {
    int maxLength;
    int valueLength;
    int expectedMax;
    // A maximum of 0 or less stands for 1024, and only longer values are cut: 2000 becomes 1024,
    // 10 stays 10, and with a maximum of 8 a length of 20 becomes 8.
    int expectedLength;
  } cases[] = {{0, 2000, 1024, 1024}, {-5, 10, 1024, 10}, {8, 20, 8, 8}, {8, 8, 8, 8}};
  for (const Case& c : cases) {
    GUserStringDlg dlg("%T_US_TITLE", "Leader", GString(std::string(c.valueLength, 'v').c_str()), c.maxLength);
    EXPECT_EQ(c.expectedMax, dlg.getMaxLength()) << c.maxLength;
    EXPECT_EQ(c.expectedLength, dlg.getValue().length()) << c.maxLength;
  }
}

TEST_F(GUserStringDlgTest, OkReturnsTheEnteredTextAndCancelTheCancelValue)
{
  {
    aptr<GDialogFrame> probe = GProgram::GetProgram().makeDialog(GString::Empty, nullptr);
    // Tries out a text entry in a throwaway dialog, because without one the helper would have no
    // field to fill.
    try {
      (void)probe->getTopLevelPanel().addComponent("textentry(id=probe)");
    } catch (GAddComponentException&) {
      GTEST_SKIP() << "dialogs cannot make text entries yet";
    }
  }
  User user;
  user.typed = "edited";
  user.press = "DLG_OK";
  // Must be started before the call below, which does not return until the helper has pressed a
  // button.
  user.startTimer("act", 10);
  const std::string initial(2000, 'i');
  EXPECT_EQ(GString("edited"),
            GUserStringDlg::GetUserString(nullptr, "%T_US_TITLE", "%T_US_LEADER", initial.c_str(), "cancelled", 0));
  EXPECT_EQ(GString("Name it"), user.shownTitle);
  EXPECT_EQ(GString("New name"), user.shownLeader);
  // The 2000 characters were already cut when the field was filled, not only when the result was
  // returned.
  EXPECT_EQ(1024, user.shownValue.length());

  // `typed` still holds "edited", so the field is changed in this run too and Cancel has to
  // discard that.
  user.press = "DLG_CANCEL";
  user.startTimer("act", 10);
  EXPECT_EQ(GString("cancelled"), GUserStringDlg::GetUserString(nullptr, "T", "L", "start", "cancelled", 10));
  EXPECT_EQ(GString("start"), user.shownValue);
}

}  // namespace
