// The confirmation before a delete: what it shows and which answer and
// trash choice each way of leaving it gives.

#include "vorn/fileops/VornDlgConfirmFileDelete.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GDialogFrame.h"
#include "vorn/DialogActor.h"

namespace {

// Each table row runs one confirmation: a scripted step, queued before execute() is called, reads
// the text and the trash box, may flip the box, then leaves by a button or the window's close. The
// answer comes back from execute() and the trash choice from getToTrashCan() afterwards, so both
// are compared once the dialog has ended.
class VornDlgConfirmFileDeleteTest : public vorntest::PanelDialogTest
{};

TEST_F(VornDlgConfirmFileDeleteTest, EachButtonGivesItsAnswerWithTheTrashChoice)
{
  const struct {
    const char* button;  // "close": the window's close button
    bool startTicked;
    bool clickBox;
    int answer;
    bool trash;
  } cases[] = {
      {"DLG_YES", true, true, GMessageBox::ANSWER_YES, false},
      {"DLG_YES", false, false, GMessageBox::ANSWER_YES, false},
      {"DLG_YESTOALL", false, true, GMessageBox::ANSWER_YESTOALL, true},
      {"DLG_NO", true, false, GMessageBox::ANSWER_CANCEL, true},
      {"DLG_CANCEL", false, false, GMessageBox::ANSWER_CANCEL, false},
      // The library closes a dialog through its Cancel command.
      {"close", true, false, GMessageBox::ANSWER_CANCEL, true},
  };
  for (const auto& c : cases) {
    std::string shownText;
    // Starts as the opposite of the expected value, so a step that never ran fails the comparison
    // below.
    bool shownTicked = !c.startTicked;
    actor->play({[&](GDialogPanel& dlg) {
      shownText = dlg.getComponentValue("201").cstring();
      shownTicked = dlg.getComponentBoolValue("105", false);
      // A click reverses the start value: ticked and clicked gives false. The choice is reported
      // even when the answer is Cancel.
      if (c.clickBox)
        dlg.setComponentValue("105", !c.startTicked, true);
      if (std::string(c.button) == "close")
        (void)WinPostMsg(dlg.getDialogFrame().getHWND(), WM_CLOSE, 0, 0);
      else
        vorntest::DialogActor::Press(dlg, c.button);
    }});
    VornDlgConfirmFileDelete dlg("Delete the 3 tagged items?", c.startTicked);
    EXPECT_EQ(c.answer, static_cast<int>(dlg.execute(*main))) << c.button;
    EXPECT_FALSE(actor->timedOut);
    EXPECT_EQ("Delete the 3 tagged items?", shownText);
    EXPECT_EQ(c.startTicked, shownTicked) << c.button;
    EXPECT_EQ(c.trash, dlg.getToTrashCan()) << c.button;
  }
}

}  // namespace
