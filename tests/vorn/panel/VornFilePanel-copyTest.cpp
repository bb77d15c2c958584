// Copy and move from a panel: the items, the destination the copy dialog
// proposes and the user confirms, the checks before the job, each item's
// destination, and the item current afterwards.

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GDialogPanel.h"
#include "quor/primitives/GStringl.h"
#include "vorn/fileops/CopyFixture.h"
#include "vorn/mainwin/VornMainWindow.h"

using namespace copytest;

namespace {

// Each test writes files below root, starts the program, queues the answer to the copy dialog and
// then calls the panel's copy or move. What counts is the files on the disk, the current item, the
// tags and the message boxes that came up.
class PanelCopyTest : public CopyFixture
{
protected:
  // Filled while the dialog is answered, so they are meaningful only after the copy call that
  // opened it.
  std::string shownItem, shownDir, proposal;

  // The user reads the dialog, types the destination (or keeps the
  // proposal when null) and presses OK, or Escape with cancel.
  void answerDialog(const char* destination, bool cancel = false)
  {
    // This only queues the answer; it runs when the dialog opens, so it must be called before the
    // copy. The script keeps the pointer to the destination and not the text, so the text must
    // live until then.
    actor->play({[this, destination, cancel](GDialogPanel& dlg) {
      shownItem = dlg.getComponentValue("106").cstring();
      shownDir = dlg.getComponentValue("107").cstring();
      // The proposal and the typed destination share one field, so it has to be read before the
      // new text goes in.
      proposal = dlg.getComponentValue("102").cstring();
      if (destination != nullptr)
        dlg.setComponentValue("102", destination);
      vorntest::DialogActor::Press(dlg, cancel ? "DLG_CANCEL" : "DLG_OK");
    }});
  }

  int tag(VornFilePanel& panel, const char* name)
  {
    const int index = panel.findItem(name);
    EXPECT_GE(index, 0) << name;
    panel.tagItem(index, true, false);
    return index;
  }
};

TEST_F(PanelCopyTest, CopyOfTheCurrentFileProposesTheOtherPanelAndLeavesItCurrent)
{
  Write(root / "left" / "a.txt", "alpha");
  Write(root / "left" / "b.txt", "beta");
  startProgram();
  ASSERT_GE(left().selectItem(GString("b.txt")), 0);
  answerDialog(nullptr);
  // The first argument chooses between copy (false) and move (true), the second is set for a
  // rename within the panel's own directory.
  EXPECT_TRUE(left().copyOrMovePanelFiles(false, false));
  EXPECT_EQ("b.txt", shownItem);
  EXPECT_EQ("W:\\left\\", shownDir);
  EXPECT_EQ("W:\\right\\b.txt", proposal);
  EXPECT_EQ("beta", Read(root / "right" / "b.txt"));
  EXPECT_GE(right().findItem("b.txt"), 0);
  EXPECT_EQ(GString("b.txt"), left().getCurItemName());
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(PanelCopyTest, TaggedItemsNeedAnExistingDirectoryAndNeverTakeDotDot)
{
  Write(root / "left" / "a", "a");
  Write(root / "left" / "b", "b");
  Write(root / "right" / "file", "f");
  startProgram();
  ASSERT_EQ(0, left().selectItem(0));
  ASSERT_EQ(GString(".."), left().getCurItemName());
  // With nothing tagged and ".." current there is nothing to copy, and the result is null, not an
  // empty list.
  EXPECT_EQ(nullptr, left().makeArrayOfCopyFileItems().get());
  tag(left(), "a");
  tag(left(), "b");
  answerDialog("W:\\right\\file");
  // Two items cannot go into one file, so the job is refused before it starts: the file keeps its
  // content and both tags stay for another try.
  EXPECT_FALSE(left().copyOrMovePanelFiles(false, false));
  EXPECT_EQ(std::string(GStringl("%Txt_DlgCopyFile_CopyTagged", GVArgs(2)).cstring()), shownItem);
  // For several items the proposal is the other panel's directory alone, without a file name.
  EXPECT_EQ("W:\\right\\", proposal);
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_NE(std::string::npos, boxTexts()[0].find("W:\\right\\file"));
  EXPECT_EQ("f", Read(root / "right" / "file"));
  EXPECT_EQ(2, left().numTagged);

  // Into the directory, the tags go as the items are done.
  toolkit.boxes.clear();
  answerDialog(nullptr);
  EXPECT_TRUE(left().copyOrMovePanelFiles(false, false));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "file"}), Names(root / "right"));
  EXPECT_EQ(0, left().numTagged);
}

TEST_F(PanelCopyTest, CopyOntoItselfIsRefusedAndCancelDoesNothing)
{
  Write(root / "left" / "a", "keep");
  startProgram();
  ASSERT_GE(left().selectItem(GString("a")), 0);
  // A bare name is taken relative to the panel's directory, so "a" means W:\left\a, the source
  // itself.
  answerDialog("a");
  EXPECT_FALSE(left().copyOrMovePanelFiles(false, false));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(std::string(GStringl("%Txt_Copy_Error_CantCopyToSelf").cstring()), boxTexts()[0]);
  EXPECT_EQ("keep", Read(root / "left" / "a"));

  // The destination typed here is a good one, so only the cancel can keep the copy from happening.
  answerDialog("W:\\right\\", true);
  EXPECT_FALSE(left().copyOrMovePanelFiles(false, false));
  EXPECT_TRUE(Names(root / "right").empty());
}

TEST_F(PanelCopyTest, RenamesInPlaceAndTheNewNameIsCurrent)
{
  Write(root / "left" / "old.txt", "text");
  Write(root / "left" / "zzz", "z");
  startProgram();
  // The three ways to give a name: a bare one, a full path without the same-directory form, and
  // one that differs only in case. The last names the file itself on a drive that ignores case,
  // yet must pass as a rename and not be refused as a copy onto itself.
  struct Case {
    const char* typed;
    bool sameDir;
    const char* expected;
  } cases[] = {
      {"new.txt", true, "new.txt"}, {"W:\\left\\second.txt", false, "second.txt"}, {"SECOND.TXT", true, "SECOND.TXT"}};
  const char* current = "old.txt";
  for (const Case& c : cases) {
    ASSERT_GE(left().selectItem(GString(current)), 0) << current;
    answerDialog(c.typed);
    EXPECT_TRUE(left().copyOrMovePanelFiles(true, c.sameDir)) << c.typed;
    EXPECT_EQ((std::vector<std::string>{c.expected, "zzz"}), Names(root / "left")) << c.typed;
    EXPECT_EQ(GString(c.expected), left().getCurItemName()) << c.typed;
    // Each case renames the file the case before has left, so the cases depend on their order.
    current = c.expected;
  }
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(PanelCopyTest, ADirectoryOntoOneOfTheSameNameNamesTheTarget)
{
  Write(root / "left" / "d" / "x", "x");
  startProgram();
  ASSERT_GE(left().selectItem(GString("d")), 0);
  // The destination does not exist: the copy takes that name.
  answerDialog("W:\\right\\e");
  EXPECT_TRUE(left().copyOrMovePanelFiles(false, false));
  EXPECT_EQ("x", Read(root / "right" / "e" / "x"));
  // An existing directory of the same name is the target itself (merged).
  answers = {GMessageBox::ANSWER_YES};
  fs::create_directories(root / "right" / "d");
  answerDialog("W:\\right\\d");
  EXPECT_TRUE(left().copyOrMovePanelFiles(false, false));
  EXPECT_EQ("x", Read(root / "right" / "d" / "x"));
  // A typed separator at the end puts the item inside.
  answerDialog("W:\\right\\e\\");
  EXPECT_TRUE(left().copyOrMovePanelFiles(false, false));
  EXPECT_EQ("x", Read(root / "right" / "e" / "d" / "x"));
}

TEST_F(PanelCopyTest, TheKeysCommandsReachThePanel)
{
  Write(root / "left" / "m", "move me");
  startProgram();
  ASSERT_GE(left().selectItem(GString("m")), 0);
  answerDialog(nullptr);
  // The command is given neither a panel nor a mode, so the outcome shows that the main window
  // chose the left panel and a move. Both panels must show the change without being told to read
  // again.
  vorn->getVornMainWindow().cmdMoveFile();
  EXPECT_FALSE(fs::exists(root / "left" / "m"));
  EXPECT_EQ("move me", Read(root / "right" / "m"));
  EXPECT_LT(left().findItem("m"), 0);
  EXPECT_GE(right().findItem("m"), 0);
}

}  // namespace
